/*
 * Checks the level's top bar: score text and fill, star marks, boss HP, the event item counter,
 * the hammer, the moves and the placement on different screens. FixStarPos starts a level on the
 * bar: it takes the star thresholds and the level order and clears score, stars and hammer, so the
 * tests call it before they add gains. ShowCurrentScore then takes a gain, not a total, and moves
 * the text, the fill, the stars and their sounds together. Event state is set before FixStarPos,
 * because that call decides whether the counter shows. The last test runs the whole game and reads
 * its dump and screenshot.
 */
#include "BoardFixture.h"

#include "app/GameMain.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioRecorder.h"
#include "engine/core/RectTransform.h"
#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "engine/store/PlayerPrefs.h"
#include "events/BossChallengeActivity.h"
#include "events/EventServices.h"
#include "events/ItemCollectActivity.h"
#include "events/SockCollectActivity.h"
#include "play/Emitter.h"
#include "play/GameScoreManager.h"
#include "support/GameProcess.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Sounds = std::vector<std::string>;

// The level's top bar from its template, on the board's test scene, with an app root whose sounds
// are recorded.
class ScoreBarTest : public BoardFixture {
protected:
    GameScoreManager* bar = nullptr;

    void SetUp() override {
        BoardFixture::SetUp();
        // Preferences and event services are reached through static calls and outlive a single
        // test, so they are cleared here and again in TearDown; otherwise an event opened by one
        // test could show its counter in the next.
        eng::PlayerPrefs::DeleteAll();
        EventServices::Reset();
        AddSilentGameMain("sounds");

        eng::GameObject* hud = eng::SceneLoader::Instantiate("Layers/Prefab/GameHud");
        ASSERT_NE(hud, nullptr);
        bar = hud->GetComponent<GameScoreManager>();
        ASSERT_NE(bar, nullptr);
        ASSERT_EQ(GameScoreManager::Instance(), bar);
    }
    void TearDown() override {
        BoardFixture::TearDown();
        EventServices::Reset();
        eng::PlayerPrefs::DeleteAll();
        // The device switch is static too, so it is put back on for whatever test runs next in
        // this process.
        eng::Audio::SetDeviceEnabled(true);
    }

    static Sounds Heard() {
        Sounds out;
        for (const auto& s : eng::AudioRecorder::sounds()) out.push_back(s.name);
        return out;
    }
    float MarkX(int i) const { return bar->stars[size_t(i)]->rectTransform()->anchoredPosition.x; }
    int LitStars() const {
        int n = 0;
        // The second child of a mark is its lit picture; activeSelf adds 1 for each mark that
        // shows it.
        for (auto& mark : bar->stars) n += mark->GetChild(1)->activeSelf();
        return n;
    }
    float Fill() const { return bar->scoreBar->fillAmount; }
    std::string ScoreText() const { return bar->scoreText->text; }
    // The counter is switched on and off through the parent of its text, so visibility is read
    // there and not on the text itself.
    eng::GameObject* Counter() const { return bar->scorpionCountText->gameObject()->parent(); }
    // The order is that of scorpionTipIcons: item collect, its holiday look, sock collect.
    std::vector<bool> Icons() const {
        std::vector<bool> out;
        for (auto& icon : bar->scorpionTipIcons) out.push_back(icon->activeSelf());
        return out;
    }
};

TEST_F(ScoreBarTest, StarMarksSitAtTheirThresholdsWithTheThirdAtNineTenths) {
    struct Case {
        std::vector<int> stars;
        int total;
        float x[3];
    };
    // The bar's total is the third threshold divided by 0.9, as a whole number: 5600 / 0.9 =
    // 6222.2 gives 6222. A mark sits at threshold / total * 381, so 1000 of 4000 lies at 95.25.
    // With 6222 the third mark comes to 342.912 instead of 342.9, more than the tolerance of 0.01,
    // which is why that row spells out its divisions.
    const Case cases[] = {
        {{1000, 2000, 3600}, 4000, {95.25f, 190.5f, 342.9f}},
        {{1600, 3800, 5600}, 6222, {1600 / 6222.0f * 381, 3800 / 6222.0f * 381, 5600 / 6222.0f * 381}},
        {{10, 20, 27}, 30, {127, 254, 342.9f}},
    };
    for (const Case& c : cases) {
        bar->FixStarPos(c.stars, 3);
        EXPECT_EQ(bar->totalScore, c.total) << c.stars[2];
        for (int i = 0; i < 3; i++) EXPECT_NEAR(MarkX(i), c.x[i], 0.01) << c.stars[2] << " mark " << i;
        EXPECT_TRUE(bar->scoreBar->gameObject()->activeSelf());
        EXPECT_FALSE(bar->bossHPBar->gameObject()->activeSelf());
        EXPECT_EQ(LitStars(), 0);
        EXPECT_EQ(bar->CurrentScore(), 0);
        EXPECT_EQ(ScoreText(), "0");
    }
}

TEST_F(ScoreBarTest, TheFillFollowsTheScoreAndStaysFullPastTheBar) {
    bar->FixStarPos({1000, 2000, 3600}, 0);
    struct Step {
        int gain;
        int score;
        float fill;
    };
    // The fill is score / 4000, held at 1: 3600 gives 0.9, while 6500 would give 1.625 and shows
    // as 1.
    const Step steps[] = {{0, 0, 0}, {1000, 1000, 0.25f}, {1000, 2000, 0.5f}, {1600, 3600, 0.9f}, {400, 4000, 1}, {2500, 6500, 1}};
    for (const Step& s : steps) {
        bar->ShowCurrentScore(s.gain);
        EXPECT_EQ(bar->CurrentScore(), s.score);
        EXPECT_EQ(ScoreText(), std::to_string(s.score));
        EXPECT_FLOAT_EQ(Fill(), s.fill) << s.score;
    }
    // The launcher's and the board's name for the same gain.
    bar->AddScore(300);
    // 6500 + 300: the score goes on counting after the fill has reached its end.
    EXPECT_EQ(bar->CurrentScore(), 6800);
}

TEST_F(ScoreBarTest, EachStarSoundsOnceWhenItsThresholdIsCrossed) {
    struct Case {
        const char* what;
        std::vector<int> gains;
        Sounds heard;
        int lit;
    };
    // Reaching a threshold exactly is enough, as 999 + 1 shows. In the last row 2500 passes two
    // stars, 1100 more lands on 3600 for the third, and the final 5000 finds none left to sound.
    const Case cases[] = {
        {"just short", {999}, {}, 0},
        {"exactly the first", {999, 1}, {"star_mid1"}, 1},
        {"further gains and the same score again", {1200, 0, 300, 0, 0}, {"star_mid1"}, 1},
        {"one jump past all three", {4000}, {"star_mid1", "star_mid2", "star_mid3"}, 3},
        {"two, then the third", {2500, 0, 1100, 5000}, {"star_mid1", "star_mid2", "star_mid3"}, 3},
    };
    for (const Case& c : cases) {
        bar->FixStarPos({1000, 2000, 3600}, 0);
        // The recorder is emptied after FixStarPos, so that only sounds caused by the gains are
        // compared.
        eng::AudioRecorder::Reset();
        for (int g : c.gains) bar->ShowCurrentScore(g);
        EXPECT_EQ(Heard(), c.heard) << c.what;
        EXPECT_EQ(LitStars(), c.lit) << c.what;
        // The grade must agree with the number of lit marks, also when one gain passes several
        // thresholds.
        EXPECT_EQ(bar->currentStarGrade, c.lit) << c.what;
    }
    // A new level start puts the stars out; the same score lights and sounds them again.
    bar->FixStarPos({1000, 2000, 3600}, 0);
    EXPECT_EQ(LitStars(), 0);
    eng::AudioRecorder::Reset();
    bar->ShowCurrentScore(2000);
    EXPECT_EQ(Heard(), (Sounds{"star_mid1", "star_mid2"}));
}

TEST_F(ScoreBarTest, ABossLevelShowsTheFullHpBarWithTicksAndNoMarks) {
    bar->FixStarPos({1000, 2000, 3600}, 0);
    // 1500 lights the first star, so the boss level that follows has something to put out.
    bar->ShowCurrentScore(1500);
    eng::AudioRecorder::Reset();

    // Order -1 stands for a boss level, which has no thresholds.
    bar->FixStarPos({}, -1);
    eng::Image* boss = bar->bossHPBar.get();
    EXPECT_TRUE(boss->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(boss->fillAmount, 1);
    EXPECT_FALSE(bar->scoreBar->gameObject()->activeSelf()) << "the marks hang on the score bar";
    EXPECT_EQ(LitStars(), 0);
    bar->ShowCurrentScore(5000);
    EXPECT_EQ(ScoreText(), "5000");
    // 5000 would pass all the thresholds of the level before; silence shows that they no longer
    // count.
    EXPECT_TRUE(Heard().empty());

    eng::GameObject* ticks = boss->gameObject()->GetChild(0);
    ASSERT_EQ(ticks->childCount(), 9);
    // The nine ticks split the width of 381 into ten parts of 38.1 and leave out both ends.
    for (int i = 0; i < 9; i++) EXPECT_NEAR(ticks->GetChild(i)->rectTransform()->anchoredPosition.x, (i + 1) * 38.1f, 0.01);

    struct Stage {
        int index;
        float fill;
    };
    // Each boss level takes a twentieth off the bar: index 5 leaves 1 - 5 * 0.05 = 0.75, and 20
    // leaves 0. Index 25 would give -0.25, so the fill has to stop at 0.
    for (Stage s : {Stage{1, 0.95f}, Stage{5, 0.75f}, Stage{20, 0}, Stage{25, 0}}) {
        BossChallengeActivity::Instance()->SetBossLevelIndex(s.index);
        bar->UpdateHP();
        EXPECT_FLOAT_EQ(boss->fillAmount, s.fill) << s.index;
    }
}

TEST_F(ScoreBarTest, TheCollectedItemCounterShowsForTheEventThatCollectsHere) {
    eng::GameObject* normal = bar->normalTrans.get();
    eng::GameObject* collect = bar->collectTrans.get();
    eng::GameObject* items = bar->itemParent.get();
    struct Case {
        const char* what;
        bool itemOpen, holiday, sockOpen, sockLevel;
        int order;
        bool shown;
        std::vector<bool> icons;
    };
    // Order 4 is an ordinary level, -1 a boss level and 10002 a challenge level. The last two keep
    // the counter hidden although their event is open.
    const Case cases[] = {
        {"no event", false, false, false, false, 4, false, {}},
        {"item collect", true, false, false, false, 4, true, {true, false, false}},
        {"its holiday look", true, true, false, false, 4, true, {false, true, false}},
        {"item collect in a boss level", true, false, false, false, -1, false, {}},
        {"sock collect on a sock level", false, false, true, true, 4, true, {false, false, true}},
        {"sock collect, no socks due", false, false, true, false, 4, false, {}},
        {"item collect in a challenge level", true, false, false, false, 10002, false, {}},
    };
    for (const Case& c : cases) {
        ItemCollectActivity* item = ItemCollectActivity::Instance();
        item->itemCollectOpen = c.itemOpen;
        item->halloweenVersion = c.holiday;
        SockCollectActivity* sock = SockCollectActivity::Instance();
        sock->sockCollectOpen = c.sockOpen;
        // Here 0 makes the level about to start a sock level and 1 does not, so an open event
        // alone is not enough to show the counter.
        sock->SetNextCollectLevel(c.sockLevel ? 0 : 1);

        bar->FixStarPos({1000, 2000, 3600}, c.order);
        EXPECT_EQ(Counter()->activeSelf(), c.shown) << c.what;
        // The items hang under one of two parents depending on the counter. Their anchored
        // position must be zero after each move, or an offset from the old parent would shift
        // them.
        EXPECT_EQ(items->parent(), c.shown ? collect : normal) << c.what;
        EXPECT_EQ(items->rectTransform()->anchoredPosition, (eng::Vec2{0, 0})) << c.what;
        // The icons of a hidden counter are not compared; those rows leave the list empty.
        if (c.shown) {
            EXPECT_EQ(Icons(), c.icons) << c.what;
        }
    }

    // The last row hid the counter, yet number and text are still kept: Show sets 3 and Add makes
    // it 5.
    bar->ShowScorpionCount(3);
    bar->AddScorpionCount(2);
    EXPECT_EQ(bar->currentScorpionCount, 5);
    EXPECT_EQ(bar->scorpionCountText->text, "5");
    // The events reset it at each level start through their hook.
    EventServices::ShowScorpionCount(0);
    EXPECT_EQ(bar->scorpionCountText->text, "0");
}

TEST_F(ScoreBarTest, TheHammerSlotShowsAndACollectedHammerLastsTheLevel) {
    // The slot itself is visible before any level start; only hammerImg inside it follows the
    // collected hammer.
    EXPECT_TRUE(bar->hammer->activeSelf());
    bar->FixStarPos({1000, 2000, 3600}, 0);
    EXPECT_FALSE(bar->hammerImg->activeSelf());
    bar->AddHammer();
    EXPECT_TRUE(bar->hammerImg->activeSelf());
    bar->ShowCurrentScore(100);
    EXPECT_TRUE(bar->hammerImg->activeSelf());
    // The next level start takes the hammer away, while the score gain before it did not.
    bar->FixStarPos({1000, 2000, 3600}, 1);
    EXPECT_FALSE(bar->hammerImg->activeSelf());
}

TEST_F(ScoreBarTest, TheBarShowsTheLaunchersMovesAndTheLevelNumber) {
    view->levelOrder = 4;
    view->emitter()->SetBubbleCount(27);
    // The bar picks up the launcher's count during a frame, so the new number needs one frame to
    // appear.
    Frames(1);
    EXPECT_EQ(bar->movesText->text, "27");
    // Orders count from 0, so order 4 is shown as level 5. The text is searched because it may
    // hold more than the digit.
    EXPECT_NE(bar->levelText->text.find('5'), std::string::npos) << bar->levelText->text;
    view->emitter()->SetBubbleCount(26);
    Frames(1);
    EXPECT_EQ(bar->movesText->text, "26");

    EXPECT_EQ(GameScoreManager::LevelNumber(0), "1");
    // Challenge orders begin at 10000 and number their levels from 1 again; the boss order -1 has
    // no number.
    EXPECT_EQ(GameScoreManager::LevelNumber(10000), "1");
    EXPECT_EQ(GameScoreManager::LevelNumber(-1), "");
}

TEST_F(ScoreBarTest, TheBarMeetsTheBoardOnEveryScreenShape) {
    struct Case {
        float w, h;
        float offset;
    };
    // 9:16 is the design; a 3:4 screen has fewer reference pixels above the board.
    for (Case c : {Case{720, 1280, 0}, Case{720, 960, GameScoreManager::kBarBand * 0.25f}, Case{1080, 1920, 0}}) {
        EXPECT_NEAR(GameScoreManager::Offset(c.w, c.h), c.offset, 0.01) << c.w << "x" << c.h;
        EXPECT_NEAR(GameScoreManager::ItemY(c.offset), (GameScoreManager::kBarBand - c.offset) / 2 + GameScoreManager::kItemLift,
                    0.01);
    }
    // A width of zero must give zero and not a division by it.
    EXPECT_FLOAT_EQ(GameScoreManager::Offset(0, 1280), 0);
    EXPECT_FLOAT_EQ(GameScoreManager::TallScreenDrop(9.6f, 720, 1280), 0);
    // A 9:19.5 screen widens the camera to keep the design width: the board's top line comes down.
    const float ortho = 9.6f * (19.5f / 9) / (16.0f / 9);
    // ortho comes to 9.6 * 1.21875 = 11.7, half the visible height in world units. The board's top
    // line at 8.2 lies 3.5 units below the screen top, and at 1560 / 23.4 pixels a unit that is
    // about 233 pixels. What exceeds the bar's own band is the drop.
    EXPECT_NEAR(GameScoreManager::TallScreenDrop(ortho, 720, 1560), 1560 * (ortho - 8.2f) / (2 * ortho) - GameScoreManager::kBarBand,
                0.01);

    // Placed on the design screen: the bar stays at the top and its items sit in the middle.
    EXPECT_FLOAT_EQ(bar->gameObject()->rectTransform()->anchoredPosition.y, 0);
    for (auto& item : bar->itemParent->children())
        EXPECT_FLOAT_EQ(item->rectTransform()->anchoredPosition.y, GameScoreManager::ItemY(0)) << item->name;
    bar->FixBarPosition(720, 960);
    EXPECT_NEAR(bar->gameObject()->rectTransform()->anchoredPosition.y, GameScoreManager::kBarBand * 0.25f, 0.01);
}

TEST_F(ScoreBarTest, AKeeperWithoutItsBarStillCountsAndSaysWhatIsMissing) {
    eng::GameObject::Destroy(bar->gameObject());
    // One frame lets the destruction take effect, after which Instance gives null instead of the
    // old bar.
    Frames(1);
    EXPECT_EQ(GameScoreManager::Instance(), nullptr);
    auto* bare = eng::GameObject::Create("Score")->AddComponent<GameScoreManager>();
    eng::Log::ResetCounts();
    bare->FixStarPos({1000, 2000, 3600}, 0);
    bare->ShowCurrentScore(2500);
    bare->FixStarPos({500}, 0);  // too few thresholds: the last stands for the rest
    // The single threshold 500 fills all three places, so 600 passes three stars at once. The 2500
    // gained before is gone, since FixStarPos starts again from zero.
    EXPECT_EQ(bare->levelScores, (std::vector<int>{500, 500, 500}));
    bare->ShowCurrentScore(600);
    EXPECT_EQ(bare->CurrentScore(), 600);
    EXPECT_EQ(bare->currentStarGrade, 3);
    // None of the pictures, texts or counters behind these calls exist on the bare object; the
    // calls have to return without touching them.
    bare->UpdateHP();
    bare->AddScorpionCount(1);
    bare->AddHammer();
    EXPECT_GE(eng::Log::WarningCount(), 2);
}

// The real game: a level opens with its top bar drawn.
TEST(ScoreBarRunnerTest, TheLevelShowsItsTopBar) {
    testing_support::TempDir dir;
    const std::filesystem::path shot = dir.path() / "hud.png";
    // The script waits 6 s, which leaves about 2 s after the scene opens before the picture is
    // taken.
    const testing_support::RunResult r =
        // The stored level opens with the game scene, about 4 s into a fresh start.
        testing_support::RunGame(dir, "", "level 1\nwait 6\nscreenshot " + shot.string() + "\n");
    ASSERT_EQ(r.code, 0) << r.output;
    std::ifstream in(shot, std::ios::binary);
    // The zeroed buffer makes a missing or too short file fail the comparison below instead of
    // comparing leftover memory.
    char head[8] = {};
    in.read(head, sizeof head);
    // These eight bytes are the signature that starts every PNG file.
    EXPECT_EQ(std::string(head, 8), "\x89PNG\r\n\x1a\n");
    EXPECT_GT(std::filesystem::file_size(shot), 10000u);
    const nlohmann::json& level = r.dump.at("level");
    ASSERT_TRUE(level.is_object()) << r.output;
    EXPECT_EQ(level.at("score"), 0);
    EXPECT_EQ(level.at("starsLit"), 0);
    // A keeper that lacks its bar would say so in the log, so this text must not turn up in a
    // normal start.
    EXPECT_EQ(r.output.find("no score bar"), std::string::npos) << r.output;
}

}  // namespace
