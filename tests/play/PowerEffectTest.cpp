/*
 * Runs power shots against small drawn boards and checks which cells each effect empties, in what
 * order and after how long. A test draws a board, rests a shot over a cell with PowerShot, usually
 * ends its flight with Stop, and then advances the engine frame by frame while it reads the grid.
 * Two signals drive the checks: the launcher callback, whose calls gather in the shared reports
 * list, and the view's stop flag, which rises when an effect has finished. Both outlive a single
 * shot, so a test that runs several cases has to reset whichever it reads before each new shot.
 */
#include "GameViewProbe.h"
#include "MatchFixture.h"

#include "engine/core/Time.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/AnimationClip.h"
#include "engine/render/SortingGroup.h"
#include "core/ResourceManager.h"
#include "events/BossChallengeActivity.h"
#include "play/DartEffectMovement.h"
#include "play/Emitter.h"
#include "play/MoveAndRotate.h"
#include "play/MoveParam.h"
#include "play/obstacles/BossObstacle.h"
#include "play/obstacles/BubbleObstacle.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

using Cell = std::pair<int, int>;
using Power = Bubble::SuperPower;

// An obstacle that writes every hit it is asked about into a shared log; it shields when told to.
class LoggingObstacle : public BubbleObstacle {
public:
    std::string label;
    // Not owned: it points at a vector local to the test body, so Shielding must not be called
    // once that body has returned. It stays null until AddLogging sets it, hence the check before
    // writing.
    std::vector<std::string>* log = nullptr;
    bool shields = false;
    explicit LoggingObstacle(int priority) { _priority = priority; }
    bool Shielding(Bubble*) override {
        if (log) log->push_back(label);
        return shields;
    }
};

// One call of the launcher's callback. The defaulted equality lets a test compare the whole list,
// which checks the number of calls along with their values.
struct Report {
    int count, power;
    bool operator==(const Report&) const = default;
};

class PowerEffectTest : public MatchFixture {
protected:
    static constexpr double kFrame = 1.0 / 60;
    std::vector<Report> reports;

    void SetUp() override {
        MatchFixture::SetUp();
        // Makes a physics step as long as the default frame, so that one Step() stands for one
        // physics step. The bomb test counts its rings this way.
        eng::Time::fixedDeltaTime = float(kFrame);
    }
    void TearDown() override {
        // The boss switch sits on a shared instance. A failed ASSERT returns from a test before
        // its own reset, so it is switched off here as well, or the next test would start on a
        // boss level.
        if (BossChallengeActivity* b = BossChallengeActivity::Instance()) b->SetIsBossLevel(false);
        MatchFixture::TearDown();
    }

    /// A power shot resting over a cell's centre (not in the cell), carrying the launcher's callback.
    Bubble* PowerShot(Power power, int row, int col) {
        // The shot is only positioned and never entered into the grid, so the cell beneath it
        // still reads as empty. The callback captures the fixture and appends to reports, which
        // therefore keeps growing over several shots.
        eng::GameObject* obj = Factory::Instance()->CreateBubble();
        Bubble* shot = obj->GetComponent<Bubble>();
        shot->gameView = view;
        shot->Build(power);
        const eng::Vec2 p = view->GetCellCenterWorldPosition(row, col);
        shot->transform()->SetPosition({p.x, p.y, 0});
        shot->onBubbleHit = [this](int count, int pw) { reports.push_back({count, pw}); };
        return shot;
    }
    // With stopEnd false the stop is the one cut short by the boss: no report is made and no cell
    // is hit, but the stop flag still rises.
    static void Stop(Bubble* shot, bool stopEnd = true, eng::Vec2 dir = {0, 1}) {
        shot->BubbleStopped(MoveParam{dir, stopEnd});
    }
    static void Step(double seconds = kFrame) { eng::Engine::Get().Step(seconds); }
    // True for a cell that never held a bubble too, so it proves a hit only for cells the test has
    // drawn.
    bool Taken(Cell c) const { return view->GetBubbleAtCell(c.first, c.second) == nullptr; }
    // Keeps the order of the input. A result equal to the input means no cell has been emptied
    // yet, and an empty result means all of them have.
    std::vector<Cell> Remaining(const std::vector<Cell>& cells) const {
        std::vector<Cell> out;
        for (Cell c : cells)
            if (!Taken(c)) out.push_back(c);
        return out;
    }
    /// Frames of kFrame until `done` holds (at most `limit` seconds); the game time it took.
    double Until(const std::function<bool()>& done, double limit = 5) {
        // The condition is tested before the first step, so one that already holds costs 0 s.
        // Running into the limit is not a failure here, so callers check the condition again
        // afterwards. A condition that is never true simply lets `limit` seconds pass.
        const double start = eng::Time::time;
        while (!done() && eng::Time::time - start < limit) Step();
        return eng::Time::time - start;
    }
    // Leaves shields off, so the obstacle logs the question and the hit goes on to the bubble; the
    // beam test switches it on through the returned pointer. The log is kept by address and must
    // outlive the obstacle's last use.
    LoggingObstacle* AddLogging(Bubble* b, const std::string& label, int priority, std::vector<std::string>& log) {
        auto* o = eng::GameObject::Create(label, b->gameObject())->AddComponent<LoggingObstacle>(priority);
        o->label = label;
        o->log = &log;
        o->bubble = b;
        // Asked first, before the bubble's own obstacles.
        b->obstacles().insert(b->obstacles().begin(), o);
        return o;
    }
};

// ---------------------------------------------------------------- templates

TEST_F(PowerEffectTest, ThePowerEffectTemplatesBuildWithTheirParts) {
    struct Case {
        const char* path;
        int darts;  // flying darts with their mover and collider under child 1
    } cases[] = {{"Effects/NewBubble/Laser", 0}, {"Effects/NewBubble/BlackHoleDestroy", 0}, {"Bubbles/DartEffect", 6},
                 {"Bubbles/BlackHole", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        ResourceManager::ResourcePtr prefab = ResourceManager::LoadPrefab(c.path, true);
        ASSERT_TRUE(prefab);
        eng::GameObject* obj = prefab->Instantiate(nullptr);
        ASSERT_NE(obj, nullptr);
        // A count of 0 only skips this part; it does not check that the template has no darts.
        if (c.darts > 0) {
            ASSERT_NE(obj->GetChild(1), nullptr);
            const auto darts = obj->GetChild(1)->GetComponentsInChildren<DartEffectMovement>(true);
            EXPECT_EQ(int(darts.size()), c.darts);
            for (DartEffectMovement* d : darts) {
                auto* collider = d->gameObject()->GetComponent<eng::Collider2D>();
                ASSERT_NE(collider, nullptr);
                EXPECT_TRUE(collider->isTrigger());
                EXPECT_FALSE(collider->enabled()) << "off until the dart lands";
            }
        }
    }
    // The black hole's finish clips, one per grade.
    Bubble* hole = PowerShot(Power::BlackHole, 3, 3);
    ASSERT_NE(hole->blackHoleAnimator, nullptr);
    for (const std::string& clip : hole->blackHoleAnim)
        EXPECT_NE(eng::AnimationClip::Load("Animations/Bubbles/" + clip), nullptr) << clip;
}

// ---------------------------------------------------------------- bomb

TEST_F(PowerEffectTest, ABombBlastsItselfFirstThenOneRingPerPhysicsStepAndStopsAStepLater) {
    Draw({"BBBBBBB", "GGG.GGG", "RRRRRRR", "YYYYYYY"});
    Bubble* shot = PowerShot(Power::Bomb, 1, 3);
    // The reference turns false once the shot is destroyed, which is how the test sees the shot
    // go. The raw pointer must not be used after that.
    eng::Ref<Bubble> held(shot);
    // (1, 3) is an odd row: its neighbours, then the cells two steps away.
    const std::vector<Cell> ring1{{1, 4}, {0, 4}, {0, 3}, {1, 2}, {2, 3}, {2, 4}};
    const std::vector<Cell> ring2{{0, 2}, {0, 5}, {1, 1}, {1, 5}, {2, 2}, {2, 5}, {3, 2}, {3, 3}, {3, 4}};

    Stop(shot);
    // Six bubbles in the first ring, nine in the second and the shot itself make 16. A full second
    // ring has 12 cells, but three of them would lie above row 0.
    ASSERT_EQ(reports, (std::vector<Report>{{int(ring1.size() + ring2.size()) + 1, int(Power::Bomb)}}));
    // The marks are set within the stop itself, while the cells stay full until the following
    // steps: (0, 3) is marked here and is still in its cell below.
    EXPECT_TRUE(shot->clearFlag);
    EXPECT_TRUE(At(0, 3)->clearFlag);
    EXPECT_FALSE(shot->renderObject()->activeSelf()) << "the bomb's picture goes with its own blast";
    EXPECT_EQ(Remaining(ring1), ring1);

    Step();
    EXPECT_TRUE(Remaining(ring1).empty());
    EXPECT_EQ(Remaining(ring2), ring2);
    EXPECT_FALSE(GameViewProbe::_stopFlag(*view));
    Step();
    EXPECT_TRUE(Remaining(ring2).empty());
    EXPECT_FALSE(GameViewProbe::_stopFlag(*view));
    EXPECT_FALSE(Taken({0, 0})) << "three steps away";
    Step();
    EXPECT_TRUE(GameViewProbe::_stopFlag(*view));
    EXPECT_FALSE(held) << "the shot goes as soon as its effect has ended";
}

TEST_F(PowerEffectTest, StopsCutShortByTheBossReportNothingAndStillEnd) {
    struct Case {
        Power power;
        // The limit is the sum of the effect's waits plus two frames of slack; for lightning that
        // is 0.2 + 2/60, about 0.233 s.
        double maxSeconds;  // the stop flag comes within this
    } cases[] = {{Power::Bomb, 2 * kFrame}, {Power::Lightning, 0.2 + 2 * kFrame}, {Power::BlackHole, 0.95 + 2 * kFrame},
                 {Power::Dart, 0.3 + 0.2 + 2 * kFrame}};
    for (const Case& c : cases) {
        SCOPED_TRACE("power " + std::to_string(int(c.power)));
        Draw({"BBBBBBB", "GG.GGGG"});
        // The previous case left the flag raised. If it stayed so, Until would return 0 s at once
        // and the time limit would pass without testing anything.
        GameViewProbe::_stopFlag(*view) = false;
        reports.clear();
        Bubble* shot = PowerShot(c.power, 1, 2);
        Stop(shot, false);
        EXPECT_TRUE(reports.empty());
        const double took = Until([&] { return GameViewProbe::_stopFlag(*view); });
        EXPECT_TRUE(GameViewProbe::_stopFlag(*view));
        EXPECT_LE(took, c.maxSeconds);
        EXPECT_FALSE(Taken({0, 2})) << "nothing is hit";
        // Lets one more second go by, because an effect can outlast its stop flag: the black hole
        // stays another 0.5 s. The board is cleared only after that.
        Until([&] { return false; }, 1.0);
        view->ClearBubbles();
        // Both maps still refer to the bubbles just cleared, so they are emptied along with the
        // board before the next Draw.
        at.clear();
        cellOf.clear();
        Step();
    }
}

// ---------------------------------------------------------------- black hole

TEST_F(PowerEffectTest, AnEmptyBlackHoleStillClosesAndGoes145SecondsAfterItsStop) {
    Bubble* shot = PowerShot(Power::BlackHole, 5, 5);
    eng::Ref<Bubble> held(shot);
    Stop(shot);
    // With nothing to pull, the count is 0: the shot does not count itself here, though it does
    // once the hole takes a bubble.
    EXPECT_EQ(reports, (std::vector<Report>{{0, int(Power::BlackHole)}}));
    const double closed = Until([&] { return GameViewProbe::_stopFlag(*view); });
    EXPECT_NEAR(closed, 0.95, kFrame + 1e-6);
    EXPECT_TRUE(GameViewProbe::_blastFlag(*view));
    EXPECT_TRUE(held) << "the hole waits another 0.5 s";
    const double gone = closed + Until([&] { return !held; });
    // 0.95 s to the flag and 0.5 s more make 1.45 s. Each of the two waits can end up to a frame
    // late, so the tolerance is two frames.
    EXPECT_NEAR(gone, 1.45, 2 * kFrame + 1e-6);
}

TEST_F(PowerEffectTest, ABlackHolePullsItsRingInAndClosesOnceTheLastHasArrived) {
    Draw({"BBBBB", "GG.GG", "RRRRR"});
    Bubble* shot = PowerShot(Power::BlackHole, 1, 2);
    eng::Ref<Bubble> held(shot);
    const std::vector<Cell> ring{{1, 3}, {0, 3}, {0, 2}, {1, 1}, {2, 2}, {2, 3}};
    std::vector<eng::Ref<Bubble>> pulled;
    // The references are taken before the stop, while the cells still lead to the bubbles; later
    // they show when each one is destroyed on arrival.
    for (Cell c : ring) pulled.emplace_back(At(c.first, c.second));

    Stop(shot);
    // Grade 1 without game data: the six neighbours.
    EXPECT_EQ(reports, (std::vector<Report>{{7, int(Power::BlackHole)}}));
    EXPECT_FALSE(At(1, 3)->clearFlag) << "pulled bubbles are not marked";
    Step();
    for (auto& p : pulled) {
        ASSERT_TRUE(p);
        EXPECT_NE(p->gameObject()->GetComponent<MoveAndRotate>(), nullptr);
        // One above the normal order, so a pulled bubble is drawn over those that stay in place.
        EXPECT_EQ(p->gameObject()->GetComponent<eng::SortingGroup>()->sortingOrder, GameView::BUBBLE_SORTING_ORDER + 1);
    }
    EXPECT_EQ(Remaining(ring), ring) << "cells stay taken until their bubble arrives";

    Until([&] { return std::none_of(pulled.begin(), pulled.end(), [](auto& p) { return bool(p); }); });
    EXPECT_TRUE(Remaining(ring).empty());
    // Reading through the raw pointer is fine at this point: the shot outlives the stop flag,
    // which has not risen yet.
    EXPECT_EQ(shot->blackHoleRemoveCount, 6);
    EXPECT_FALSE(GameViewProbe::_stopFlag(*view)) << "the finish is 0.95 s after the last arrival";
    Until([&] { return GameViewProbe::_stopFlag(*view); });
    EXPECT_TRUE(GameViewProbe::_stopFlag(*view));
    EXPECT_FALSE(Taken({0, 0})) << "outside the ring";
    Until([&] { return !held; });
    EXPECT_FALSE(held);
}

TEST_F(PowerEffectTest, ABlackHoleDoesNotWaitForAPulledBubbleThatWentAnotherWay) {
    Draw({"BBB", "G.G"});
    Bubble* shot = PowerShot(Power::BlackHole, 1, 1);
    Stop(shot);
    Step();
    // A pulled bubble is taken by something else on its way.
    Bubble* taken = At(1, 2);
    // Proves the bubble is already on its way, so that removing it below really interrupts a pull.
    ASSERT_NE(taken->gameObject()->GetComponent<MoveAndRotate>(), nullptr);
    // The cell is emptied before the object is destroyed. The hole gets no arrival from this
    // bubble, so a finish that waited for the full number would never start, and the 5 s limit of
    // Until would turn that into a failure.
    view->SetBubbleAtCell(1, 2, nullptr, false, true, false);
    eng::GameObject::Destroy(taken->gameObject());
    Until([&] { return GameViewProbe::_stopFlag(*view); });
    EXPECT_TRUE(GameViewProbe::_stopFlag(*view));
}

TEST_F(PowerEffectTest, ABlackHoleThatSwallowsTheBossHurtsItAndCountsItAsArrivedAtOnce) {
    BossChallengeActivity::Instance()->SetIsBossLevel(true);
    BubbleModel model;
    model.specialEffectTypes = {Kind::Boss};
    Bubble* bossBubble = MakeModel(model);
    // The boss stands over (2, 3), the upper left neighbour of the shot's cell (3, 3), and so
    // within the hole's first ring.
    const eng::Vec2 p = view->GetCellCenterWorldPosition(2, 3);
    bossBubble->transform()->SetPosition({p.x, p.y, 0});
    BossObstacle* boss = BossObstacle::Instance.get();
    ASSERT_NE(boss, nullptr);
    // A finder passes over a boss that is already marked. The count of 2 below, boss and shot, is
    // therefore reached only if the stop drops this mark first.
    boss->NeedHit = true;  // left over from the aim line: the stop clears it

    Bubble* shot = PowerShot(Power::BlackHole, 3, 3);
    Stop(shot);
    EXPECT_EQ(reports, (std::vector<Report>{{2, int(Power::BlackHole)}}));
    Step();
    EXPECT_EQ(shot->blackHoleRemoveCount, 1);
    EXPECT_EQ(boss->hitCount, 1);
    EXPECT_TRUE(GameViewProbe::bossHitFlag(*view));
    EXPECT_EQ(bossBubble->gameObject()->GetComponent<MoveAndRotate>(), nullptr) << "the boss is not pulled";
    const double closed = Until([&] { return GameViewProbe::_stopFlag(*view); });
    EXPECT_NEAR(closed, 0.95, kFrame + 1e-6) << "the finish follows the boss at once";
    BossChallengeActivity::Instance()->SetIsBossLevel(false);
}

// ---------------------------------------------------------------- beam

TEST_F(PowerEffectTest, ABeamTakesEveryBubbleOnItsLineNearestFirstShieldedOnesStay) {
    // A column above the shot at (6, 3); (2, 3) carries an obstacle that shields it.
    Draw({"...B...", "...R...", "...B...", "...G...", "...Y...", ".......", "......."});
    std::vector<std::string> log;
    AddLogging(At(2, 3), "shield", 70, log)->shields = true;
    Bubble* shot = PowerShot(Power::Beam, 6, 3);
    // No step has run since the bubbles were positioned, so their places are handed to physics
    // before the cast.
    eng::Physics2D::SyncTransforms();
    const auto hits = CellsOf(shot->GetHits({0, 1}));
    // Odd rows sit half a cell to the right, yet column 3 of rows 3 and 1 still lies within the
    // beam.
    EXPECT_EQ(hits, (std::vector<Cell>{{4, 3}, {3, 3}, {2, 3}, {1, 3}, {0, 3}})) << "not the shot itself";

    Stop(shot, true, {0, 1});
    ASSERT_EQ(reports.size(), 1u);
    // Five hits and the shot make 6. The shielded bubble is counted as well, although it stays on
    // the board.
    EXPECT_EQ(reports[0], (Report{int(hits.size()) + 1, int(Power::Beam)}));
    EXPECT_FALSE(Taken({4, 3})) << "hits come 0.2 s later";
    Until([&] { return GameViewProbe::_stopFlag(*view); });
    EXPECT_TRUE(Taken({4, 3}));
    EXPECT_TRUE(Taken({3, 3}));
    EXPECT_TRUE(Taken({1, 3}));
    EXPECT_FALSE(Taken({2, 3})) << "the stone keeps its bubble";
}

// ---------------------------------------------------------------- lightning

TEST_F(PowerEffectTest, LightningHitsTheCloudsBesideTheShotBeforeItsTargets) {
    // (0, 3), up-left of the shot's cell (1, 3), is a cloud.
    Draw({"BBBcBBB", "GGG.GGG"});
    std::vector<std::string> log;
    AddLogging(At(1, 4), "target right", 70, log);
    AddLogging(At(1, 2), "target left", 71, log);
    AddLogging(At(0, 3), "cloud", 72, log);
    Bubble* shot = PowerShot(Power::Lightning, 1, 3);
    Stop(shot);
    // Grade 1 without game data: two cells each side.
    EXPECT_EQ(reports, (std::vector<Report>{{5, int(Power::Lightning)}}));
    // Drops whatever was asked during the stop, so the log holds only the delayed hits when the
    // order is checked.
    log.clear();
    Step();
    EXPECT_TRUE(log.empty()) << "the hits come 0.2 s later";
    Until([&] { return GameViewProbe::_stopFlag(*view); });
    // At least three, since an obstacle may be asked more than once; the assertion also guards the
    // indexing below.
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log[0], "cloud");
    EXPECT_EQ(std::vector<std::string>(log.begin() + 1, log.begin() + 3), (std::vector<std::string>{"target right", "target left"}));
    // Two cells each way from column 3 are 4 and 5, then 2 and 1, so column 0 is out of reach.
    // These four and the shot make the 5 reported; the cloud is not counted.
    EXPECT_TRUE(Remaining({{1, 4}, {1, 5}, {1, 2}, {1, 1}}).empty());
    EXPECT_FALSE(Taken({1, 0}));
}

// ---------------------------------------------------------------- dart

TEST_F(PowerEffectTest, DartEntriesAreHitInPairsFromBothEndsInwardWithTheLaunchersDelays) {
    Emitter* emitter = view->emitter();
    ASSERT_NE(emitter, nullptr);
    // Times a frame of 1/64 s meets exactly, so that waits do not drift.
    const double start = 0.25, delay = 0.125, end = 0.2, frame = 1.0 / 64;
    emitter->shurikenBombStartTime = float(start);
    emitter->shurikenBombDelayTime = float(delay);
    struct Case {
        std::string row;        // the entries, '.' an empty one
        std::vector<int> when;  // per entry, the delays after the start time; -1 for none
        // One delay follows each pair, even a pair with an empty entry, and a lone middle entry
        // adds none: 5 / 2 = 2, 4 / 2 = 2, 2 / 2 = 1. For BGRYP the hits come at 0.25, 0.375 and
        // 0.5 s, and the finish at 0.25 + 2 * 0.125 + 0.2 = 0.7 s.
        int delays;             // delays before the finish
    } cases[] = {
        {"BGRYP", {0, 1, 2, 1, 0}, 2},
        {"BG.YP", {0, 1, -1, 1, 0}, 2},
        {"BGRY", {0, 1, 1, 0}, 2},
        {"B.", {0, -1}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        view->ClearBubbles();
        at.clear();
        cellOf.clear();
        GameViewProbe::_stopFlag(*view) = false;
        Draw({c.row});
        std::vector<eng::Ref<Bubble>> list;
        for (int i = 0; i < int(c.row.size()); i++) list.emplace_back(At(0, i));
        Bubble* shot = PowerShot(Power::Dart, 3, 3);
        const double t0 = eng::Time::time;
        // Starts the effect directly on a list made by hand, which leaves out the stop and the
        // search for the dart's pattern.
        shot->StartCoroutine(shot->CreateDartEffect(list));
        std::map<int, double> hitAt;
        double stoppedAt = -1;
        // If the flag never rises, the loop ends at 1.5 s with stoppedAt still -1, and the
        // comparison below fails.
        while (eng::Time::time - t0 < 1.5 && stoppedAt < 0) {
            Step(frame);
            for (int i = 0; i < int(c.row.size()); i++)
                if (c.row[size_t(i)] != '.' && Taken({0, i}) && !hitAt.count(i)) hitAt[i] = eng::Time::time - t0;
            if (GameViewProbe::_stopFlag(*view)) stoppedAt = eng::Time::time - t0;
        }
        for (int i = 0; i < int(c.row.size()); i++) {
            if (c.when[size_t(i)] < 0) continue;
            ASSERT_TRUE(hitAt.count(i)) << "entry " << i;
            EXPECT_NEAR(hitAt[i], start + c.when[size_t(i)] * delay, frame + 1e-9) << "entry " << i;
        }
        // The last wait of 0.2 s ends on the first frame past it.
        EXPECT_NEAR(stoppedAt, start + c.delays * delay + end, frame + 1e-9);
        Step(frame);
    }
}

TEST_F(PowerEffectTest, ADartShotReportsItsPatternsBubblesAndSwitchesItsDartsOn) {
    Draw({"BBBBBBB", "GGG.GGG", "RRRRRRR"});
    Bubble* shot = PowerShot(Power::Dart, 1, 3);
    Stop(shot);
    // Row 1: (1,0..2) and (1,4..6); row 0 above: (0,0..6) of which the pattern takes 8 cells, 7 exist.
    const std::vector<Cell> pattern{{1, 2}, {1, 1}, {1, 0}, {0, 0}, {0, 1}, {0, 2}, {0, 3},
                                    {0, 4}, {0, 5}, {0, 6}, {1, 6}, {1, 5}, {1, 4}};
    // Three cells to the left, seven above and three to the right are 13 bubbles; the shot makes
    // 14.
    EXPECT_EQ(reports, (std::vector<Report>{{int(pattern.size()) + 1, int(Power::Dart)}}));
    ASSERT_FALSE(shot->effectMoves.empty());
    for (DartEffectMovement* d : shot->effectMoves) {
        EXPECT_EQ(d->parentBubble.get(), shot);
        ASSERT_TRUE(d->effectCollider);
        EXPECT_TRUE(d->effectCollider->enabled());
    }
    shot->ShowEffectCollider(false, nullptr);
    for (DartEffectMovement* d : shot->effectMoves) EXPECT_FALSE(d->effectCollider->enabled());
    // Switches the colliders back on with the shot as parent, as the stop had left them, before
    // the effect runs on.
    shot->ShowEffectCollider(true, shot);
    const eng::Ref<Bubble> held(shot);
    Until([&] { return GameViewProbe::_stopFlag(*view); });
    EXPECT_TRUE(Remaining(pattern).empty());
    EXPECT_FALSE(Taken({2, 3})) << "the row below is not in the pattern";
    Step();
    EXPECT_FALSE(held) << "the spent shot leaves the board with its stop";
}

}  // namespace
