#include "BoardFixture.h"
#include "GameViewProbe.h"
#include "LevelFlowFixture.h"

#include "core/EventDef.h"
#include "core/EventDispatcher.h"
#include "core/Prefs.h"
#include "core/PrefsKeyDef.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteAnimator.h"
#include "engine/tween/Tween.h"
#include "events/BossChallengeActivity.h"
#include "events/BossLevelOrderData.h"
#include "play/LevelUtils.h"
#include "play/MoveParam.h"
#include "play/obstacles/BossObstacle.h"
#include "ui/LayerDef.h"

#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

using Kind = BubbleModel::SpecialEffectType;
using Cell = std::pair<int, int>;
constexpr double kFrame = 1.0 / 60;

BossChallengeActivity* BossRun() { return BossChallengeActivity::Instance(); }

void ResetRun() {
    if (BossLevelOrderData::Instance().dataMap.empty()) BossLevelOrderData::Instance().LoadData();
    BossChallengeActivity* run = BossRun();
    run->SetIsBossLevel(true);
    run->SetBossLevelIndex(1);
    run->bossLevelWin = false;
    Prefs::Instance().SetBool(Emitter::kNeedBossLevelGuide, false);
}

int LastStage() { return int(BossLevelOrderData::Instance().dataMap.size()); }

// ---------------------------------------------------------------- the boss on a bare board

class BossObstacleTest : public BoardFixture {
protected:
    Bubble* bossBubble = nullptr;
    BossObstacle* boss = nullptr;

    void SetUp() override {
        BoardFixture::SetUp();
        eng::Time::fixedDeltaTime = float(kFrame);
        EventDispatcher::Clear();
        ResetRun();
    }
    void TearDown() override {
        BossRun()->SetIsBossLevel(false);
        BossRun()->bossLevelWin = false;
        EventDispatcher::Clear();
        BoardFixture::TearDown();
    }

    /// Path points by number, each at a cell; the boss bubble stands at point 1's cell.
    void MakeBoss(const std::map<int, Cell>& path) {
        view->bossMovePoints.clear();
        for (auto& [order, cell] : path)
            view->bossMovePoints[order] = {view->GetCellCenterLocalPosition(cell.first, cell.second), cell.first, cell.second};
        eng::GameObject* obj = Factory::Instance()->CreateBubble();
        bossBubble = obj->GetComponent<Bubble>();
        bossBubble->gameView = view;
        bossBubble->bubbleModel.colors = {Color::Purple};
        bossBubble->bubbleModel.specialEffectTypes = {Kind::Boss};
        bossBubble->Build(Bubble::SuperPower::None);
        const Cell start = path.at(1);
        view->SetBubbleAtCell(start.first, start.second, bossBubble, true, false, true);
        view->SetBubbleAtCell(start.first, start.second, nullptr, false, false);
        bossBubble->transform()->SetLocalPosition(view->bossMovePoints.at(1).pos);
        boss = BossObstacle::Instance.get();
        ASSERT_NE(boss, nullptr);
        ASSERT_EQ(boss->bubble.get(), bossBubble);
        Step();  // the boss becomes active: it listens to the game start and its animation event
    }
    static void Step(double seconds = kFrame) { eng::Engine::Get().Step(seconds); }
    void Until(const std::function<bool()>& done, double limit) {
        const double start = eng::Time::time;
        while (!done() && eng::Time::time - start < limit) Step();
    }
    eng::Vec3 Local() const { return bossBubble->transform()->localPosition(); }
    eng::SpriteAnimator* Animator() const { return boss->bossAnimator.get(); }
};

// The boss walks to each point in turn and turns back past either end of an unbroken numbering;
// each leg takes its length over the walking speed.
TEST_F(BossObstacleTest, TheWalkPatrolsBetweenTheFirstAndTheLastPointOfAnUnbrokenNumbering) {
    struct Case {
        const char* name;
        std::map<int, Cell> path;
        std::vector<int> visits;  // the points reached, in order, after point 1
    } cases[] = {
        {"points 1 to 4", {{1, {6, 1}}, {2, {6, 4}}, {3, {6, 7}}, {4, {7, 9}}}, {2, 3, 4, 3, 2, 1, 2, 3}},
        {"points 1, 2 and 4", {{1, {6, 1}}, {2, {6, 5}}, {4, {6, 9}}}, {2, 1, 2, 1, 2}},
    };
    for (const Case& c : cases) {
        eng::Engine::Get().DestroyAll();
        BoardFixture::SetUp();
        ResetRun();
        MakeBoss(c.path);
        EventDispatcher::TriggerEvent(EventDef::EVENT_GAME_START);
        std::vector<int> reached;
        int target = boss->targetIndex;
        eng::Vec3 from = Local();
        double legStart = eng::Time::time;
        while (reached.size() < c.visits.size() && eng::Time::time < legStart + 30) {
            Step();
            if (boss->targetIndex == target) continue;
            // Arrived at `target`: exactly on its point, after its leg's length at speed 3.
            const eng::Vec3 at = view->bossMovePoints.at(target).pos;
            const float leg = (at - from).Length();
            EXPECT_NEAR(eng::Time::time - legStart, leg / BossObstacle::kWalkSpeed, 2 * kFrame) << c.name << " to " << target;
            reached.push_back(target);
            from = at;
            legStart = eng::Time::time;
            target = boss->targetIndex;
        }
        EXPECT_EQ(reached, c.visits) << c.name;
    }
}

TEST_F(BossObstacleTest, AHitOnAMiddleStageStopsTheBossWhereItStandsAndPlaysTheHit) {
    MakeBoss({{1, {6, 1}}, {2, {6, 9}}});
    boss->OnGameStart();
    Until([] { return false; }, 0.5);
    BossRun()->SetBossLevelIndex(3);
    boss->OnBossHit();
    const eng::Vec3 stoppedAt = Local();
    EXPECT_EQ(Animator()->currentState(), "demonhit");
    EXPECT_EQ(boss->hitCount, 1);
    Until([] { return false; }, 2);
    EXPECT_NEAR((Local() - stoppedAt).Length(), 0, 1e-5) << "the walk ended where the boss stood";
    EXPECT_EQ(BossObstacle::Instance.get(), boss) << "the boss serves the next stage";
    EXPECT_FALSE(BossRun()->bossLevelWin);

    // The walk to the next stage's start: at speed 5, and MoveEnd only on arrival.
    const eng::Vec3 next = view->GetCellCenterLocalPosition(8, 5);
    boss->StartMoveToNextLevel(next.xy());
    EXPECT_FALSE(boss->MoveEnd());
    const double start = eng::Time::time;
    Until([this] { return boss->MoveEnd(); }, 10);
    EXPECT_TRUE(boss->MoveEnd());
    EXPECT_NEAR(eng::Time::time - start, (next - stoppedAt).Length() / BossObstacle::kNextStageSpeed, 2 * kFrame);
    EXPECT_NEAR((Local() - next).Length(), 0, 1e-4);
}

TEST_F(BossObstacleTest, OnTheLastStageTheBossDiesOnlyWhenItsDeathAnimationSaysSo) {
    MakeBoss({{1, {6, 1}}, {2, {6, 9}}});
    BossRun()->SetBossLevelIndex(LastStage());
    eng::Ref<Bubble> bubble(bossBubble);
    boss->OnBossHit();
    EXPECT_EQ(Animator()->currentState(), "demondead");
    Step();
    EXPECT_TRUE(BossObstacle::Instance) << "alive while the death plays";
    EXPECT_FALSE(BossRun()->bossLevelWin);
    Until([] { return !BossObstacle::Instance; }, 3);
    EXPECT_FALSE(BossObstacle::Instance);
    EXPECT_TRUE(BossRun()->bossLevelWin);
    Step();
    EXPECT_FALSE(bubble) << "the boss bubble went with it";
}

// Mended: a death that never calls its event (no clip, or a clip without the event) still ends in
// the boss's destruction and the win.
TEST_F(BossObstacleTest, ADeathWithoutItsEventStillDestroysTheBossAndRaisesTheWin) {
    struct Case {
        const char* name;
        std::function<void(eng::SpriteAnimator&)> spoil;
    } cases[] = {
        {"no death state", [](eng::SpriteAnimator& a) { a.states.erase("demondead"); }},
        {"death clip without its event", [](eng::SpriteAnimator& a) { a.states["demondead"] = "Animations/Bubbles/demonhit"; }},
    };
    for (const Case& c : cases) {
        eng::Engine::Get().DestroyAll();
        BoardFixture::SetUp();
        ResetRun();
        BossRun()->SetBossLevelIndex(LastStage());
        MakeBoss({{1, {6, 1}}, {2, {6, 9}}});
        c.spoil(*Animator());
        boss->OnBossHit();
        Until([] { return !BossObstacle::Instance; }, 3);
        EXPECT_FALSE(BossObstacle::Instance) << c.name;
        EXPECT_TRUE(BossRun()->bossLevelWin) << c.name;
    }
}

// Mended: the board's handle to the boss reads empty once the boss's object is destroyed by anyone.
TEST_F(BossObstacleTest, TheInstanceReadsEmptyOnceTheBossIsDestroyed) {
    MakeBoss({{1, {6, 1}}, {2, {6, 9}}});
    view->ClearBubbles();
    Step();
    EXPECT_FALSE(BossObstacle::Instance);
    EXPECT_EQ(BossObstacle::Instance.get(), nullptr);
}

TEST_F(BossObstacleTest, HitResolutionNeverRemovesTheBoss) {
    MakeBoss({{1, {6, 1}}, {2, {6, 9}}});
    for (Bubble::SuperPower p : {Bubble::SuperPower::None, Bubble::SuperPower::Bomb, Bubble::SuperPower::Beam}) {
        Bubble* source = Place(0, 5);
        source->superPower = int(p);
        EXPECT_TRUE(boss->Shielding(source));
        EXPECT_FALSE(boss->EarlyTakeHit(source));
        EXPECT_FALSE(boss->LateTakeHit(source));
    }
}

// A bomb whose blast reaches the boss from several cells hurts it once.
TEST_F(BossObstacleTest, ABombCountsOneHitHoweverManyOfItsCellsReachTheBoss) {
    for (int c = 0; c < view->colCount(); c++) Place(0, c);
    MakeBoss({{1, {2, 5}}, {2, {2, 9}}});
    eng::GameObject* obj = Factory::Instance()->CreateBubble();
    Bubble* bomb = obj->GetComponent<Bubble>();
    bomb->gameView = view;
    bomb->Build(Bubble::SuperPower::Bomb);
    const eng::Vec2 p = view->GetCellCenterWorldPosition(1, 5);
    bomb->transform()->SetPosition({p.x, p.y, 0});
    bomb->BubbleStopped(MoveParam{{0, 1}, true});
    Until([] { return false; }, 1);
    EXPECT_EQ(boss->hitCount, 1);
    EXPECT_TRUE(GameViewProbe::bossHitFlag(*view));
}

// ---------------------------------------------------------------- the run on the game scene

class BossFlowTest : public LevelFlowFixture {
protected:
    void SetUp() override {
        LevelFlowFixture::SetUp();
        ResetRun();
        Open(901);
        view->StopAllCoroutines();
        view->gameFlow = 0;
        view->ClearBubbles();
        Step(1);
    }
    void TearDown() override {
        BossRun()->SetIsBossLevel(false);
        BossRun()->bossLevelWin = false;
        LevelFlowFixture::TearDown();
    }

    /// A stage drawn like Board, plus: 1 the boss's start (the boss bubble on a first stage), 2..9
    /// later path points.
    static LevelModel Stage(const std::vector<std::string>& rows, int moves = 30) {
        std::vector<std::string> plain = rows;
        for (auto& r : plain)
            for (char& ch : r)
                if (ch >= '1' && ch <= '9') ch = '.';
        LevelModel m = Board(plain, moves);
        for (size_t r = 0; r < rows.size(); r++)
            for (size_t c = 0; c < rows[r].size(); c++) {
                const char ch = rows[r][c];
                if (ch < '1' || ch > '9') continue;
                BubbleModel b;
                b.colors = {Color::Blue};
                b.bossOrder = ch - '0';
                if (ch == '1') b.specialEffectTypes = {Kind::Boss};
                m.stagedBubbles[r * size_t(m.colCount) + c] = b;
            }
        return m;
    }
    /// Starts a stage as PlayBossLevel does, on a board of our own.
    void StartStage(const LevelModel& stage, int index, bool first) {
        BossRun()->SetBossLevelIndex(index);
        if (first) {
            emitter->InitParam(GameView::BossLevel_TotalMoves);
            emitter->SetBubbleCount(GameView::BossLevel_TotalMoves);
        }
        view->StartCoroutine(view->LoadBossLevel(stage, first));
        GameViewProbe::bossHitFlag(*view) = false;
        view->StartCoroutine(view->StartBossGameDelay(true));
    }
    int BossCount() const {
        int n = 0;
        for (Bubble* b : AllBubbles()) n += b->bubbleModel.HasObstacle(Kind::Boss);
        return n;
    }
    std::vector<Bubble*> AllBubbles() const {
        std::vector<Bubble*> out;
        for (const auto& child : view->bubblesContainer()->children())
            if (Bubble* b = child->GetComponent<Bubble>(); b && !child->pendingDestroy()) out.push_back(b);
        return out;
    }
    /// Counts game starts from now.
    int* CountGameStarts() {
        static int starts;
        starts = 0;
        EventDispatcher::AddEventListener(EventDef::EVENT_GAME_START, EventDispatcher::Func(&starts, [] { starts++; }));
        return &starts;
    }
};

// Row 0 full of red, the boss's lane at the left, far from a straight-up shot.
const std::vector<std::string> kRedRow = {"RRRRRRRRRRR", "...........", "...........", "1.2........"};

TEST_F(BossFlowTest, TheFirstStageMakesTheBossFromOrderOneAndLaterStagesOnlyRecordIt) {
    StartStage(Stage({"RRRRRRRRRRR", "GGGGGGGGGGG", "...........", ".1...2...3."}), 1, true);
    ASSERT_TRUE(BossObstacle::Instance);
    EXPECT_EQ(BossCount(), 1);
    EXPECT_EQ(view->bossMovePoints.size(), 3u);
    for (int c = 0; c < 11; c++) EXPECT_EQ(view->GetBubbleAtCell(3, c), nullptr) << "no cell holds the boss";
    EXPECT_EQ(GameViewProbe::totalBubbleCount(*view), 22);
    BossObstacle* boss = BossObstacle::Instance.get();

    // A later stage: the same boss walks to the new start before any new bubble appears.
    view->StopAllCoroutines();
    StartStage(Stage({"BBBBBBBBBBB", "...........", "...1.....2."}), 2, false);
    EXPECT_EQ(BossObstacle::Instance.get(), boss);
    EXPECT_FALSE(boss->MoveEnd());
    const int before = int(AllBubbles().size());
    ASSERT_TRUE(RunUntil([boss] { return boss->MoveEnd(); }, 10));
    Step(1);
    EXPECT_EQ(BossCount(), 1) << "no second boss";
    EXPECT_GT(int(AllBubbles().size()), before) << "the new bubbles came after the walk";
    ASSERT_EQ(view->bossMovePoints.count(1), 1u);
    EXPECT_EQ(view->bossMovePoints.at(1).rowNum, 2);
    EXPECT_EQ(view->bossMovePoints.at(1).colNum, 3);
}

TEST_F(BossFlowTest, PlayStartsExactlyWhenTheLastBubbleReachesItsCell) {
    int* starts = CountGameStarts();
    StartStage(Stage({"RRRGGGBBBYY", "RGB........", "...........", ".1...2....."}), 1, true);
    const int n = GameViewProbe::totalBubbleCount(*view);
    ASSERT_EQ(n, 14);
    std::vector<eng::Ref<Bubble>> placed;
    for (int r = 0; r < 2; r++)
        for (int c = 0; c < 11; c++)
            if (Bubble* b = view->GetBubbleAtCell(r, c)) placed.emplace_back(b);
    auto arrived = [&] {
        int k = 0;
        for (int r = 0; r < 2; r++)
            for (int c = 0; c < 11; c++)
                if (Bubble* b = view->GetBubbleAtCell(r, c)) {
                    const eng::Vec2 at = view->GetCellCenterWorldPosition(r, c);
                    k += !eng::Tween::IsTweening(b->gameObject()) && (b->transform()->position().xy() - at).Length() < 1e-3f;
                }
        return k;
    };
    EXPECT_FALSE(view->setBubblePosEnd);
    bool sawAll = false;
    for (int i = 0; i < 200 && !sawAll; i++) {
        Step(1);
        sawAll = arrived() == n;
        EXPECT_EQ(view->setBubblePosEnd, sawAll) << "frame " << i << ": " << arrived() << " of " << n << " arrived";
    }
    ASSERT_TRUE(sawAll);
    ASSERT_TRUE(RunUntil([starts] { return *starts > 0; }, 5)) << "the game never started";
}

// Mended: a stage with nothing but the boss's path is set up at once and played (and, its board
// being clear, counted as a hit).
TEST_F(BossFlowTest, AStageWithoutOrdinaryBubblesStillStarts) {
    int* starts = CountGameStarts();
    StartStage(Stage({"...........", ".1...2....."}), 1, true);
    ASSERT_TRUE(RunUntil([this] { return view->setBubblePosEnd; }, 2));
    ASSERT_TRUE(RunUntil([starts] { return *starts > 0; }, 5));
    ASSERT_TRUE(RunUntil([] { return BossRun()->BossLevelIndex() == 2; }, 5));
    EXPECT_EQ(BossObstacle::Instance->hitCount, 1);
}

// A shot that clears the board without touching the boss hurts it; the middle stage's win keeps the
// moves left for the next stage, uncounted.
TEST_F(BossFlowTest, AClearedBoardCountsAsAHitAndAMiddleStageKeepsItsMovesUncounted) {
    StartStage(Stage(kRedRow), 1, true);
    ASSERT_TRUE(BossObstacle::Instance);
    BossObstacle* boss = BossObstacle::Instance.get();
    EXPECT_EQ(emitter->bubbleCount(), 45);
    const int score = Score();
    Shoot(0);
    ASSERT_TRUE(RunUntil([] { return BossRun()->BossLevelIndex() == 2; }, 10)) << "the stage never ended";
    EXPECT_EQ(boss->hitCount, 1);
    EXPECT_EQ(boss->bossAnimator->currentState(), "demonhit");
    EXPECT_EQ(emitter->bubbleCount(), 44) << "one move spent, none counted off";
    EXPECT_FALSE(Logged("BossEndWindow"));
    // Only the popped row scored.
    EXPECT_GT(Score(), score);
    EXPECT_LT(Score() - score, 1000);
}

// The last stage turns the moves left into points and declares the win only after the boss's death
// event, which here comes late.
TEST_F(BossFlowTest, TheLastStageCountsTheMovesAndWaitsForTheDeathEvent) {
    StartStage(Stage(kRedRow), LastStage(), true);
    BossObstacle* boss = BossObstacle::Instance.get();
    ASSERT_NE(boss, nullptr);
    boss->bossAnimator->speed = 0.1f;  // the death takes about 9 s
    Shoot(0);
    ASSERT_TRUE(RunUntil([this] { return emitter->bubbleCount() == 0; }, 10)) << "the moves were never counted";
    Run(2);
    EXPECT_EQ(BossRun()->BossLevelIndex(), LastStage()) << "no win before the death event";
    EXPECT_TRUE(BossObstacle::Instance);
    EXPECT_NE(Top(), LayerDef::LAYER_BOSSCOMPLETE);
    ASSERT_TRUE(RunUntil([this] { return Top() == LayerDef::LAYER_BOSSCOMPLETE; }, 15)) << "top is " << Top();
    EXPECT_EQ(BossRun()->BossLevelIndex(), LastStage() + 1);
    EXPECT_FALSE(BossRun()->bossLevelWin) << "cleared when the run ended";
    EXPECT_FALSE(BossObstacle::Instance);
}

// Mended: a boss destroyed without its event (here by someone else while it dies) does not hold the
// last stage's win.
TEST_F(BossFlowTest, TheLastStageDoesNotWaitPastTheBossDestruction) {
    StartStage(Stage(kRedRow), LastStage(), true);
    BossObstacle* boss = BossObstacle::Instance.get();
    ASSERT_NE(boss, nullptr);
    boss->bossAnimator->speed = 0.01f;  // the death would take 90 s
    Shoot(0);
    ASSERT_TRUE(RunUntil([this] { return emitter->bubbleCount() == 0; }, 10));
    Run(2);
    ASSERT_EQ(BossRun()->BossLevelIndex(), LastStage());
    eng::GameObject::Destroy(boss->bubble->gameObject());
    ASSERT_TRUE(RunUntil([this] { return Top() == LayerDef::LAYER_BOSSCOMPLETE; }, 5)) << "top is " << Top();
    EXPECT_EQ(BossRun()->BossLevelIndex(), LastStage() + 1);
}

TEST_F(BossFlowTest, MovesRunningOutWithTheBossStandingOfferMoreMoves) {
    StartStage(Stage({"RRRRRRRRRRR", "GGGGGGGGGGG", "BBBBBBBBBBB", "...........", "1.2........"}), 1, true);
    emitter->SetBubbleCount(1);
    ASSERT_TRUE(RunUntil([this] { return Aiming(); }, 5));
    Shoot(0);
    ASSERT_TRUE(RunUntil([this] { return Top() == LayerDef::LAYER_BUBBLEBUYDIALOG; }, 10)) << "top is " << Top();
    EXPECT_EQ(BossRun()->BossLevelIndex(), 1);
    EXPECT_EQ(BossObstacle::Instance->hitCount, 0);

    // Bought moves restart the stage's own sequence in its short form: the launcher takes aim again.
    emitter->AddBubbleCount(5);
    EXPECT_TRUE(RunUntil([this] { return Aiming(); }, 5)) << "the stage never went on after the purchase";
    EXPECT_EQ(emitter->bubbleCount(), 5);
}

// The real stages: 45 moves on the first whatever its asset says, carried into the next stage.
TEST_F(BossFlowTest, TheRunStartsWithFortyFiveMovesAndCarriesThemOver) {
    view->PlayBossLevel(true);
    EXPECT_EQ(emitter->bubbleCount(), 45);
    const std::optional<LevelModel> asset = LevelUtils::LoadLevel(view->levelId);
    ASSERT_TRUE(asset.has_value());
    EXPECT_NE(asset->moves, 45);
    EXPECT_EQ(Prefs::Instance().GetInt(PrefsKeyDef::CURRENT_BOSS_LEVEL_ID, 0), view->levelId);
    EXPECT_GE(view->bossMovePoints.size(), 2u);
    ASSERT_TRUE(RunUntil([this] { return Aiming(); }, 10));
    emitter->SetBubbleCount(30);
    view->StopAllCoroutines();
    view->gameFlow = 0;
    view->BossWin();
    ASSERT_TRUE(RunUntil([] { return BossRun()->BossLevelIndex() == 2 && BossObstacle::Instance->MoveEnd(); }, 15));
    EXPECT_EQ(emitter->bubbleCount(), 30);
    const BossLevelOrderData* row = BossLevelOrderData::Instance().Find(2);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(view->levelId, row->Column(BossRun()->levelOrder)) << "the run keeps its column";
}

// Mended: a stage whose asset is missing is played as a random stage with a boss lane.
TEST_F(BossFlowTest, AMissingStageAssetIsLoggedAndARandomStagePlaysInItsPlace) {
    BossLevelOrderData& table = BossLevelOrderData::Instance();
    BossLevelOrderData* row = const_cast<BossLevelOrderData*>(table.Find(1));
    ASSERT_NE(row, nullptr);
    const BossLevelOrderData saved = *row;
    row->one = row->two = row->three = row->four = row->five = row->six = 1199;
    MarkLog();
    view->PlayBossLevel(true);
    *row = saved;
    EXPECT_TRUE(Logged("not packaged"));
    ASSERT_TRUE(BossObstacle::Instance);
    EXPECT_EQ(view->bossMovePoints.size(), 3u);
    EXPECT_GT(GameViewProbe::totalBubbleCount(*view), 0);
    ASSERT_TRUE(RunUntil([this] { return Aiming(); }, 10)) << "the random stage never came to play";
}

// The level layer in a boss run: stage 1, and no info dialog.
TEST_F(BossFlowTest, PushingTheLevelLayerInABossRunStartsTheRunWithoutTheInfoDialog) {
    BossRun()->SetBossLevelIndex(7);
    gm->PushLayer(LayerDef::LAYER_MAP);
    Step(60);
    gm->PushLayer(LayerDef::LAYER_GAME);
    Step(120);
    EXPECT_EQ(BossRun()->BossLevelIndex(), 1);
    EXPECT_TRUE(BossObstacle::Instance);
    EXPECT_EQ(Top(), LayerDef::LAYER_GAME) << "no info dialog over the run";
}

}  // namespace
