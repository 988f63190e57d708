/*
 * Exercises the launcher's boosters from the player's side: bought stock, the bomb and beam energy
 * bars, arming and cancelling, the colour potion, and the rainbow bubble earned by plain shots.
 * The fixture builds a top bar and a board, and a typical test gives stock or bar energy, loads
 * the queue, clicks a button and steps frames until the arming is over. Results are read from the
 * launcher's public state, from its inner fields through EmitterProbe, from the saved preferences
 * and from the recorded sounds. Preferences and recorded sounds outlive a single step, so tests
 * that go through several cases put the state they depend on back before each one.
 */
#include "BoardFixture.h"
#include "EmitterProbe.h"

#include "app/GameDataManager.h"
#include "core/MathHelper.h"
#include "core/Prefs.h"
#include "core/PrefsKeyDef.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioRecorder.h"
#include "engine/core/SceneLoader.h"
#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/tween/Tween.h"
#include "events/EventServices.h"
#include "play/Emitter.h"
#include "play/GameScoreManager.h"
#include "play/LauncherRainbowController.h"
#include "play/SpecialBubbleHelper.h"
#include "screens/ScreenServices.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace {

using Power = Bubble::SuperPower;
using Sounds = std::vector<std::string>;

// Frame budget handed to SettleQueue: two seconds at the 60 frames per second that RunSeconds
// reckons with.
constexpr int kSettleFrames = 120;

// The board from its template with its launcher and boosters, the top bar, and an app root whose
// sounds are recorded; the store starts empty (no stock) and the queue comes in one colour.
class BoosterTest : public BoardFixture {
protected:
    // Launcher of the board in `view`, not owned here. It must be replaced through UseBoard
    // whenever the board is, or it would point into a destroyed object.
    Emitter* emitter = nullptr;
    // Comes from the top bar and not from the board, so it stays valid when a test swaps the
    // board.
    GameScoreManager* score = nullptr;

    // The base set-up comes first because it provides `view`. The store is emptied before the
    // board's launcher is touched, so stock left by an earlier test cannot leak in.
    void SetUp() override {
        BoardFixture::SetUp();
        eng::PlayerPrefs::DeleteAll();
        AddSilentGameMain("sounds");
        eng::GameObject* hud = eng::SceneLoader::Instantiate("Layers/Prefab/GameHud");
        ASSERT_NE(hud, nullptr);
        score = hud->GetComponent<GameScoreManager>();
        UseBoard(view);
    }

    // The store is cleared again after the board is gone, and the audio device is switched back
    // on, since both settings are global and would otherwise reach the tests that run next.
    void TearDown() override {
        BoardFixture::TearDown();
        eng::PlayerPrefs::DeleteAll();
        eng::Audio::SetDeviceEnabled(true);
    }

    // Makes `board` the one under test. The two assignments keep `view` and `emitter` in step, and
    // the single colour makes the loaded bubbles predictable. A failed assertion in here leaves
    // just this helper, not its caller.
    void UseBoard(GameView* board) {
        view = board;
        emitter = view->emitter();
        ASSERT_NE(emitter, nullptr);
        emitter->colorRange = {Color::Blue};
        EmitterProbe::skillBubbleCount(*emitter) = 0;
    }

    /// Moves, and the queue loaded and settled.
    void Load(int moves) {
        // The moves are set before the queue is filled. Two pushes give one bubble to shoot and
        // one waiting behind it, which is why the arming test counts three loaded bubbles once a
        // bomb has joined them.
        emitter->SetBubbleCount(moves);
        emitter->PushUpBubble(emitter->colorRange, true, false);
        emitter->PushUpBubble(emitter->colorRange, true, false);
        Settle();
    }

    void Settle() { SettleQueue(*emitter, kSettleFrames); }

    /// Runs a whole arming (both of its waits) with room to spare.
    void Arm() { RunSeconds(EmitterProbe::animTime(*emitter) + EmitterProbe::animDelayTime(*emitter) + 0.1); }
    // Turns seconds into frames at 60 per second. The cast cuts off a fraction, and the two extra
    // frames make up for it: 0.5 s gives 30 + 2 = 32 frames.
    void RunSeconds(double s) { Frames(int(s * 60) + 2); }

    /// Fires the head straight up and takes the shot off the board at once: only the launcher's own
    /// bookkeeping of a shot matters here.
    void ShootAndDrop() {
        // The head is remembered before the shot, because afterwards firstBubble() no longer has
        // to return it. The frame at the end lets the destruction take effect. No reload happens
        // here, so a caller that wants to go on shooting must push the queue up itself.
        Bubble* head = emitter->firstBubble();
        ASSERT_NE(head, nullptr);
        emitter->Shoot({0, 20});
        eng::GameObject::Destroy(head->gameObject());
        Frames(1);
    }

    // Copies the names recorded since the last AudioRecorder::Reset(). Tests therefore reset right
    // before the action whose sounds they count.
    static Sounds Heard() {
        Sounds out;
        for (const auto& s : eng::AudioRecorder::sounds()) out.push_back(s.name);
        return out;
    }
    using BoardFixture::Count;
    // Matches by substring, so "energy" also counts longer names that contain it. The comparison
    // yields 0 or 1, which is added to n. The using-declaration above is needed because this
    // overload would otherwise hide the base's Count, which the potion test calls with a colour.
    static int Count(const Sounds& sounds, const std::string& name) {
        int n = 0;
        for (const auto& s : sounds) n += s.find(name) != std::string::npos;
        return n;
    }
    enum Button { kBombButton, kBeamButton, kDartButton };
    // The dart and the shuriken are one booster under two names: this button calls
    // OnClickShuriken, spends the shuriken stock and arms a head with Power::Dart.
    void Click(Button b) {
        switch (b) {
            case kBombButton: emitter->OnClickBomb(); break;
            case kBeamButton: emitter->OnClickBeam(); break;
            case kDartButton: emitter->OnClickShuriken(); break;
        }
    }
    // The fill is a picture that slides vertically: local y is -128 for an empty bar and 0 for a
    // full one.
    float FillY(const eng::Ref<eng::GameObject>& fill) const { return fill->transform()->localPosition().y; }
    // Reads the saved value and not the launcher's own count, so a test can prove that a change
    // was written through. A missing key reads as 0, the same as no stock.
    int Stored(const char* key) const { return Prefs::Instance().GetInt(key, 0); }
    // Gives None for a plain head and for an empty launcher alike. Where the difference matters, a
    // test checks firstBubble() as well.
    Power HeadPower() const {
        Bubble* head = emitter->firstBubble();
        return head ? Power(head->superPower) : Power::None;
    }
};

// ---------------------------------------------------------------- stock

TEST_F(BoosterTest, TheStockHelperAddsOnlyPositiveAmountsUnderTheRightKey) {
    // The last two rows pass the bare types 0 and 7 with a positive amount and expect the checked
    // key to stay at 0.
    struct Case {
        int add, type;
        const char* key;
        int expected;
    } cases[] = {
        {2, SpecialBubbleHelper::kBomb, PrefsKeyDef::BOMB_COUNT, 2},
        {3, SpecialBubbleHelper::kBeam, PrefsKeyDef::BEAM_COUNT, 3},
        {1, SpecialBubbleHelper::kShuriken, PrefsKeyDef::SHURIKEN_COUNT, 1},
        {4, SpecialBubbleHelper::kPotion, PrefsKeyDef::POTION_COUNT, 4},
        {0, SpecialBubbleHelper::kBomb, PrefsKeyDef::BOMB_COUNT, 0},
        {-3, SpecialBubbleHelper::kBeam, PrefsKeyDef::BEAM_COUNT, 0},
        {5, 0, PrefsKeyDef::BOMB_COUNT, 0},
        {5, 7, PrefsKeyDef::POTION_COUNT, 0},
    };
    for (const Case& c : cases) {
        // Without this, amounts would carry over between rows: the first row leaves 2 bombs, and
        // the fifth, which adds 0, would read 2 where it expects 0.
        eng::PlayerPrefs::DeleteAll();
        SpecialBubbleHelper::AddCount(c.add, c.type);
        EXPECT_EQ(Stored(c.key), c.expected) << c.add << " of type " << c.type;
    }
}

TEST_F(BoosterTest, TheLevelStartReadsTheStockAndShowsItOnTheButtons) {
    // The stock is written before InitParam, which is the call that reads it. The beam and
    // shuriken keys are left unset and must come out as 0.
    Prefs::Instance().SetInt(PrefsKeyDef::BOMB_COUNT, 3);
    Prefs::Instance().SetInt(PrefsKeyDef::POTION_COUNT, 1);
    emitter->InitParam(30);
    EXPECT_EQ(emitter->BombCount(), 3);
    EXPECT_EQ(emitter->BeamCount(), 0);
    EXPECT_EQ(emitter->PotionCount(), 1);
    EXPECT_EQ(EmitterProbe::skillBubbleCount(*emitter), 3);

    // Hides the fixture's enum of the same name inside this test. Each row gathers one button's
    // widgets with the stock it should show.
    struct Button {
        const char* name;
        eng::Text* count;
        eng::GameObject* plus;
        eng::Image* icon;
        std::vector<std::string> sprites;
        int stock;
    } buttons[] = {
        {"bomb", EmitterProbe::bombCountText(*emitter).get(), EmitterProbe::bombPlus(*emitter).get(), EmitterProbe::bombIcon(*emitter).get(), EmitterProbe::bombIconImg(*emitter), 3},
        {"beam", EmitterProbe::beamCountText(*emitter).get(), EmitterProbe::beamPlus(*emitter).get(), EmitterProbe::beamIcon(*emitter).get(), EmitterProbe::beamIconImg(*emitter), 0},
        {"dart", EmitterProbe::shurikenCountText(*emitter).get(), EmitterProbe::shurikenPlus(*emitter).get(), EmitterProbe::shurikenIcon(*emitter).get(),
         EmitterProbe::shurikenIconImg(*emitter), 0},
        {"potion", EmitterProbe::potionCountText(*emitter).get(), EmitterProbe::potionPlus(*emitter).get(), EmitterProbe::potionIcon(*emitter).get(),
         EmitterProbe::potionIconImg(*emitter), 1},
    };
    for (const Button& b : buttons) {
        // Guards the dereferences below, and the size of exactly 2 guards the index: sprite 0 is
        // shown without stock, sprite 1 with it.
        ASSERT_TRUE(b.count && b.plus && b.icon && b.sprites.size() == 2) << b.name << ": the template wires the button";
        EXPECT_EQ(b.count->gameObject()->activeSelf(), b.stock > 0) << b.name;
        EXPECT_EQ(b.plus->activeSelf(), b.stock <= 0) << b.name;
        EXPECT_EQ(b.icon->sprite, b.sprites[b.stock > 0 ? 1 : 0]) << b.name;
        // With no stock the number is hidden behind the plus sign, so its text does not matter.
        if (b.stock > 0) {
            EXPECT_EQ(b.count->text, std::to_string(b.stock)) << b.name;
        }
    }
}

// ---------------------------------------------------------------- energy bars

TEST_F(BoosterTest, TheBombBarChargesWithDropsAndCapsAtTwenty) {
    // The fill height follows -128 + value * 128 / 20. Ten drops give -64, and 7 + 12 = 19 drops
    // give -6.4. The sound belongs to the moment the bar becomes full, so 25 followed by 6 more
    // plays it once.
    struct Case {
        const char* what;
        std::vector<int> drops;
        int value;
        int energySounds;
        float fillY;
    } cases[] = {
        {"25 at once fill it", {25}, 20, 1, 0},
        {"more while full plays nothing", {25, 6}, 20, 1, 0},
        {"two halves", {10, 10}, 20, 1, 0},
        {"half way", {10}, 10, 0, -64},
        {"nothing dropped", {0}, 0, 0, -128},
        {"below full", {7, 12}, 19, 0, -128 + 19 * 128 / 20.0f},
    };
    for (const Case& c : cases) {
        // With true the bar goes back to 0, with false the amount is added. The slide is given
        // time to end before the recorder is reset, so each row starts from a resting, empty bar
        // and counts its own sounds.
        emitter->UpdateBombEnergy(0, true);
        RunSeconds(Emitter::kFillSlideTime);
        eng::AudioRecorder::Reset();
        for (int d : c.drops) {
            emitter->UpdateBombEnergy(d, false);
            Frames(1);
        }
        RunSeconds(Emitter::kFillSlideTime);
        EXPECT_EQ(EmitterProbe::dropBubbleCount(*emitter), c.value) << c.what;
        // A full bar is worth one free bomb, whatever the surplus: 25 drops still give 1.
        EXPECT_EQ(EmitterProbe::energyBombCount(*emitter), c.value >= 20 ? 1 : 0) << c.what;
        EXPECT_EQ(Count(Heard(), "energy"), c.energySounds) << c.what;
        EXPECT_EQ(EmitterProbe::bombFullEffect(*emitter)->activeSelf(), c.value >= 20) << c.what;
        EXPECT_NEAR(FillY(EmitterProbe::energyBombImg(*emitter)), c.fillY, 1e-3) << c.what;
    }
}

TEST_F(BoosterTest, TheDropOfATurnChargesTheBombBar) {
    // A bubble in row 0 hangs from the ceiling and stays. The three in row 3 touch each other but
    // have no chain up to it, so they are loose.
    Place(0, 0);
    Place(3, 4);
    Place(3, 5);
    Place(3, 6);
    view->BubbleDrop();
    EXPECT_EQ(EmitterProbe::dropBubbleCount(*emitter), 3) << "the three loose bubbles fell";
    view->BubbleDrop();
    EXPECT_EQ(EmitterProbe::dropBubbleCount(*emitter), 3) << "a turn that drops nothing adds nothing";
}

TEST_F(BoosterTest, TheBeamBarCountsHitsInARow) {
    constexpr int kPlain = int(Power::None), kBeam = int(Power::Beam), kBomb = int(Power::Bomb);
    struct Shot {
        int hits, power;
    };
    // A shot counts once however many bubbles it hits, so hits of 2, 1 and 5 give 3. Zero hits is
    // a miss and empties the bar unless it is already full: from 6, one hit reaches 7 and the miss
    // after it changes nothing. A beam shot that hits leaves the count alone.
    struct Case {
        const char* what;
        int start;
        std::vector<Shot> shots;
        int value;
        int energySounds;
    } cases[] = {
        {"three hits", 0, {{2, kPlain}, {1, kPlain}, {5, kBomb}}, 3, 0},
        {"a beam shot adds nothing", 2, {{6, kBeam}}, 2, 0},
        {"a beam shot that misses empties it", 4, {{0, kBeam}}, 0, 0},
        {"a miss empties a bar that is not full", 6, {{0, kPlain}}, 0, 0},
        {"a full bar survives a miss", 6, {{1, kPlain}, {0, kPlain}}, 7, 1},
        {"more hits stay at seven", 5, {{1, kPlain}, {1, kPlain}, {1, kPlain}}, 7, 1},
    };
    for (const Case& c : cases) {
        emitter->UpdateBeamEnergy(0, true);
        // The starting value is added before the recorder is reset, so a sound heard later comes
        // from the shots of this row.
        emitter->UpdateBeamEnergy(c.start, false);
        eng::AudioRecorder::Reset();
        // The score keeps growing over the rows, so the gain is compared and not the total.
        const int scoreBefore = score->CurrentScore();
        int hitScore = 0;
        for (const Shot& s : c.shots) {
            emitter->AddBeamBubbleCount(s.hits, s.power);
            if (s.hits > 0) hitScore += MathHelper::GetScoreByHit(s.hits);
        }
        EXPECT_EQ(EmitterProbe::beamBubbleCount(*emitter), c.value) << c.what;
        EXPECT_EQ(EmitterProbe::energyBeamCount(*emitter), c.value >= 7 ? 1 : 0) << c.what;
        EXPECT_EQ(Count(Heard(), "energy"), c.energySounds) << c.what;
        EXPECT_EQ(score->CurrentScore() - scoreBefore, hitScore) << c.what << ": every hit scores, a beam's too";
    }
}

TEST_F(BoosterTest, FiveBoughtMovesFillTheBeamBar) {
    // No board: only the bar is looked at, not the restarted level sequence.
    emitter->gameView = nullptr;
    // The purchase fills the bar outright and does not add five hits: from 0 it reaches 7, not 5.
    // Starting at 7 there is nothing left to fill, so no sound is expected.
    struct Case {
        int start;
        int energySounds;
    } cases[] = {{0, 1}, {6, 1}, {7, 0}};
    for (const Case& c : cases) {
        emitter->UpdateBeamEnergy(0, true);
        emitter->UpdateBeamEnergy(c.start, false);
        eng::AudioRecorder::Reset();
        const int moves = emitter->bubbleCount();
        emitter->AddBubbleCount(5);
        EXPECT_EQ(emitter->bubbleCount(), moves + 5);
        EXPECT_EQ(EmitterProbe::beamBubbleCount(*emitter), 7) << c.start;
        EXPECT_EQ(Count(Heard(), "energy"), c.energySounds) << c.start;
    }
    // Puts the link back, so the launcher is attached to its board again when the fixture is torn
    // down.
    emitter->gameView = view;
}

// ---------------------------------------------------------------- arming, cancelling, changing

TEST_F(BoosterTest, ArmingABombPutsItInFrontAndHidesTheQueueUntilItIsShot) {
    emitter->SetBombCount(1);
    Load(10);
    // Kept to prove later that the bomb was put before this very bubble and that the same bubble
    // returns after the shot.
    Bubble* plain = emitter->firstBubble();
    eng::AudioRecorder::Reset();
    emitter->OnClickBomb();
    EXPECT_EQ(Count(Heard(), "item"), 1);
    EXPECT_TRUE(emitter->isPlayAnim);
    EXPECT_TRUE(EmitterProbe::bombMoveAnim(*emitter)->activeSelf());
    // The stock is spent at the click, in memory and in the store, and not when the bomb arrives
    // after the waits.
    EXPECT_EQ(emitter->BombCount(), 0);
    EXPECT_EQ(Stored(PrefsKeyDef::BOMB_COUNT), 0);

    // Clicks during the arming are ignored.
    emitter->SetBeamCount(1);
    // An accepted click would have taken the beam stock from 1 to 0, so the unchanged count shows
    // that it was ignored.
    emitter->OnClickBeam();
    EXPECT_EQ(emitter->BeamCount(), 1);

    Arm();
    EXPECT_FALSE(emitter->isPlayAnim);
    EXPECT_FALSE(EmitterProbe::bombMoveAnim(*emitter)->activeSelf());
    Bubble* head = emitter->firstBubble();
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->gameObject()->name, "BombBubble");
    EXPECT_EQ(HeadPower(), Power::Bomb);
    EXPECT_TRUE(head->gameObject()->activeSelf());
    EXPECT_EQ(emitter->secondBubble(), plain);
    EXPECT_FALSE(plain->gameObject()->activeSelf()) << "the queue waits hidden behind the armed bomb";
    // The two queued bubbles plus the bomb: hidden bubbles still count as loaded.
    EXPECT_EQ(emitter->loadedBubbleCount(), 3);

    // The bomb is shot like any head and spends a move; the next reload brings the queue back.
    ShootAndDrop();
    EXPECT_EQ(emitter->bombUseCount, 1);
    EXPECT_EQ(emitter->bubbleCount(), 9);
    emitter->PushUpBubble(emitter->colorRange, true, false);
    Settle();
    EXPECT_EQ(emitter->firstBubble(), plain);
    EXPECT_TRUE(plain->gameObject()->activeSelf());
    EXPECT_TRUE(emitter->secondBubble()->gameObject()->activeSelf());
}

TEST_F(BoosterTest, CancellingAndChangingGiveTheBoosterBack) {
    // The counts are those left after both clicks, each starting at 1. For bomb then beam, the
    // bomb goes 1, 0, 1 and the beam 1, 0. The head name shows that a change keeps the object made
    // for the first booster and gives it the new power, so a beam can be called "BombBubble".
    struct Case {
        const char* what;
        Button first, second;
        int bombs, beams, darts;
        Power head;
        const char* headName;
    } cases[] = {
        {"bomb then bomb cancels", kBombButton, kBombButton, 1, 1, 1, Power::None, "Bubble"},
        {"bomb then beam changes", kBombButton, kBeamButton, 1, 0, 1, Power::Beam, "BombBubble"},
        {"beam then dart changes", kBeamButton, kDartButton, 1, 1, 0, Power::Dart, "BeamBubble"},
        {"dart then dart cancels", kDartButton, kDartButton, 1, 1, 1, Power::None, "Bubble"},
    };
    for (const Case& c : cases) {
        // Empties the launcher left by the previous row, with a frame for the old bubbles to go,
        // before new ones are loaded.
        emitter->ResetParam();
        Frames(1);
        emitter->SetBombCount(1);
        emitter->SetBeamCount(1);
        emitter->SetShurikenCount(1);
        Load(10);
        const int loaded = emitter->loadedBubbleCount();
        Click(c.first);
        Arm();
        Click(c.second);
        // A change needs this second wait. A cancel needs the Settle that follows, which gives the
        // returning queue time to come to rest.
        Arm();
        Settle();
        EXPECT_EQ(emitter->BombCount(), c.bombs) << c.what;
        EXPECT_EQ(emitter->BeamCount(), c.beams) << c.what;
        EXPECT_EQ(emitter->ShurikenCount(), c.darts) << c.what;
        EXPECT_EQ(Stored(PrefsKeyDef::BEAM_COUNT), c.beams) << c.what;
        EXPECT_EQ(HeadPower(), c.head) << c.what;
        ASSERT_NE(emitter->firstBubble(), nullptr) << c.what;
        EXPECT_EQ(emitter->firstBubble()->gameObject()->name, c.headName) << c.what;
        EXPECT_TRUE(emitter->firstBubble()->gameObject()->activeSelf()) << c.what;
        // After a cancel the launcher must be as it was before the first click, with no empty slot
        // left where the booster stood.
        if (c.head == Power::None) {
            EXPECT_EQ(emitter->loadedBubbleCount(), loaded) << c.what;
            EXPECT_EQ(emitter->bubbleList().size(), 2u) << c.what;
        }
    }
}

TEST_F(BoosterTest, ABarPaidBombBlocksBoosterClicksUntilItIsShot) {
    emitter->SetBeamCount(1);
    Load(10);
    // There is no bomb stock in this test, so the bomb can be paid for by the bar alone; 20 fills
    // it exactly.
    emitter->UpdateBombEnergy(20, false);
    emitter->OnClickBomb();
    Arm();
    EXPECT_EQ(HeadPower(), Power::Bomb);
    EXPECT_EQ(EmitterProbe::dropBubbleCount(*emitter), 0) << "the full bar paid";
    EXPECT_EQ(emitter->BombCount(), 0);
    EXPECT_FALSE(emitter->canSwitchSpecial);

    // The bomb button would normally cancel and the beam button would change the head. Both are
    // tried, and Arm gives a wrongly accepted click the time to show itself.
    for (Button b : {kBombButton, kBeamButton}) {
        Click(b);
        Arm();
        EXPECT_EQ(HeadPower(), Power::Bomb) << "neither cancelled nor changed";
        EXPECT_EQ(emitter->BombCount(), 0) << "no refund of a free bomb";
        EXPECT_EQ(emitter->BeamCount(), 1);
    }

    ShootAndDrop();
    // The block belongs to the free bomb and ends with its shot, after which a beam from the stock
    // can be armed again.
    EXPECT_TRUE(emitter->canSwitchSpecial);
    emitter->PushUpBubble(emitter->colorRange, true, false);
    Settle();
    emitter->OnClickBeam();
    Arm();
    EXPECT_EQ(HeadPower(), Power::Beam);
    EXPECT_EQ(emitter->BeamCount(), 0);
}

TEST_F(BoosterTest, WithoutStockOrAFullBarTheOfferIsPreparedAndNothingIsArmed) {
    struct Case {
        Button click;
        int arg1, arg2;
    } cases[] = {
        {kBombButton, 0, 10},
        {kBeamButton, 1, 12},
        {kDartButton, 0, 15},
    };
    // Loading once is enough for the three rows, because a refused click must leave the queue
    // untouched.
    Load(10);
    for (const Case& c : cases) {
        // Emptied so that a value found after the click must have come from that click.
        view->msg.reset();
        Bubble* head = emitter->firstBubble();
        Click(c.click);
        EXPECT_FALSE(emitter->isPlayAnim);
        ASSERT_TRUE(view->msg.has_value());
        EXPECT_EQ(view->msg->arg1, c.arg1);
        EXPECT_EQ(view->msg->arg2, c.arg2);
        // Waits as long as a real arming would take, so the unchanged head proves that none was
        // under way.
        Arm();
        EXPECT_EQ(emitter->firstBubble(), head);
    }
}

TEST_F(BoosterTest, APurchaseAddsToTheStockAndUsesItAtOnceThroughTheScreensHook) {
    Load(10);
    ASSERT_TRUE(ScreenServices::setSpecialBubbleCount);
    // With true as the last argument the bought beam is added and armed in one go, so the stock
    // ends at 0. The potion call below passes false: its 2 pieces are stored and nothing starts.
    ScreenServices::SetSpecialBubbleCount(Emitter::kBoosterBeam, 1, true);
    EXPECT_TRUE(emitter->isPlayAnim);
    Arm();
    EXPECT_EQ(HeadPower(), Power::Beam);
    EXPECT_EQ(emitter->BeamCount(), 0);

    ScreenServices::SetSpecialBubbleCount(Emitter::kBoosterPotion, 2, false);
    EXPECT_EQ(emitter->PotionCount(), 2);
    EXPECT_EQ(Stored(PrefsKeyDef::POTION_COUNT), 2);
    EXPECT_FALSE(emitter->isPlayAnim);
}

TEST_F(BoosterTest, TheBoardsClearStopsAnArmingHalfWay) {
    emitter->SetBombCount(1);
    Load(10);
    emitter->OnClickBomb();
    // Two frames put the launcher in the middle of the arming. The full wait after ResetParam
    // would let a surviving sequence finish and put its bomb on the empty launcher.
    Frames(2);
    emitter->ResetParam();
    Arm();
    EXPECT_FALSE(emitter->isPlayAnim);
    EXPECT_TRUE(emitter->bubbleList().empty()) << "no bomb appears on a cleared launcher";
    EXPECT_FALSE(EmitterProbe::bombMoveAnim(*emitter)->activeSelf());
}

// ---------------------------------------------------------------- the potion

TEST_F(BoosterTest, ARefusedPotionSpendsNoStock) {
    // Each row breaks one condition and meets the other: the first board has two colours but a
    // potion already used, the second has no potion used but one colour.
    struct Case {
        const char* what;
        int usedBefore;
        std::vector<Color> board;
    } cases[] = {
        {"one potion per level (-1)", 1, {Color::Red, Color::Blue}},
        {"a single colour left (-2)", 0, {Color::Red, Color::Red}},
    };
    Load(10);
    for (const Case& c : cases) {
        view->ClearBubbles();
        for (int i = 0; i < int(c.board.size()); i++) Place(0, i, {c.board[size_t(i)]});
        view->potionUseCount = c.usedBefore;
        emitter->SetPotionCount(1);
        emitter->OnClickPotion();
        EXPECT_FALSE(emitter->isPlayAnim) << c.what;
        EXPECT_EQ(emitter->PotionCount(), 1) << c.what;
        EXPECT_EQ(view->potionUseCount, c.usedBefore) << c.what;
    }
}

TEST_F(BoosterTest, APotionRepaintsOneColourAndSpendsNoMove) {
    Load(10);
    // Alternates the colours, giving two green and two red bubbles.
    for (int i = 0; i < 4; i++) Place(0, i, {i % 2 ? Color::Red : Color::Green});
    emitter->SetPotionCount(1);
    emitter->OnClickPotion();
    EXPECT_TRUE(emitter->isPlayAnim);
    EXPECT_EQ(emitter->PotionCount(), 0);
    EXPECT_EQ(view->potionUseCount, 1);
    // The potion runs on its own time, not on the two waits that Arm covers.
    RunSeconds(EmitterProbe::potionAnimTime(*emitter) + 0.1);
    EXPECT_FALSE(emitter->isPlayAnim);
    // Either colour may be the one that remains, so the test asks for exactly one survivor and for
    // all four bubbles to be still there.
    int colours = 0;
    for (Color c : {Color::Red, Color::Green}) colours += Count(c) > 0;
    EXPECT_EQ(colours, 1);
    EXPECT_EQ(Count(Color::Red) + Count(Color::Green), 4);
    EXPECT_EQ(emitter->bubbleCount(), 10);

    emitter->SetPotionCount(1);
    emitter->OnClickPotion();
    EXPECT_EQ(emitter->PotionCount(), 1) << "the second potion of a level is refused";
}

// ---------------------------------------------------------------- the rainbow counter

TEST_F(BoosterTest, TheRainbowSkinCountsPlainShotsAndOrdersARainbowBubbleOnTheTenth) {
    // The skin has to be set before the board is instantiated, so the fixture's board is thrown
    // away and a second one made. `emitter` refers to the old board until UseBoard runs.
    auto* data = eng::GameObject::Create("GameDataManager")->AddComponent<GameDataManager>();
    data->currentEmitter = Emitter::kSkinRainbow;
    eng::GameObject::Destroy(view->gameObject());
    eng::GameObject* board = eng::SceneLoader::Instantiate("Layers/Prefab/GameView");
    ASSERT_NE(board, nullptr);
    UseBoard(board->GetComponent<GameView>());
    // The skin is read when the launcher is made; the game data's own start-up is not wanted here.
    eng::GameObject::Destroy(data->gameObject());
    LauncherRainbowController* counter = EmitterProbe::rainbowLauncher(*emitter).get();
    ASSERT_NE(counter, nullptr);
    // The loop below indexes one ball per shot, from 0 to 9.
    ASSERT_EQ(counter->tipBalls.size(), 10u);
    emitter->InitParam(30);
    emitter->SetBombCount(1);
    Load(30);

    for (int shot = 1; shot <= 10; shot++) {
        // The bomb goes in after four plain shots, so four balls must be lit before and after it.
        // The reload then brings the hidden queue back for the fifth plain shot.
        if (shot == 5) {
            // A bomb between neither advances nor resets the count.
            emitter->OnClickBomb();
            Arm();
            ASSERT_EQ(HeadPower(), Power::Bomb);
            ShootAndDrop();
            EXPECT_EQ(counter->litBalls(), 4);
            emitter->PushUpBubble(emitter->colorRange, true, false);
            Settle();
        }
        ShootAndDrop();
        EXPECT_EQ(counter->litBalls(), shot) << shot;
        EXPECT_TRUE(counter->tipBalls[size_t(shot - 1)]->activeSelf()) << shot;
        EXPECT_EQ(emitter->needRainbowBall, shot == 10) << shot;
        // The queue is not reloaded after the tenth shot, because the next bubble has to come from
        // PushUpRainbowBubble.
        if (shot < 10) {
            emitter->PushUpBubble(emitter->colorRange, true, false);
            Settle();
        }
    }

    // With the head shot and no reload, the bubble still waiting is in the second place. It must
    // be there after the push too, behind the rainbow bubble.
    Bubble* waiting = emitter->secondBubble();
    emitter->PushUpRainbowBubble();
    Bubble* head = emitter->firstBubble();
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->gameObject()->name, "RainbowBubble");
    EXPECT_EQ(head->bubbleModel.colors.size(), 6u);
    // The rainbow bubble is already the head but stays hidden, with the launcher marked busy,
    // until kRainbowShowDelay has passed. The order flag and the lit balls are checked as cleared
    // after that wait.
    EXPECT_FALSE(head->gameObject()->activeSelf());
    EXPECT_EQ(emitter->secondBubble(), waiting) << "the queue's filled slots follow in order";
    EXPECT_TRUE(emitter->isPlayAnim);
    RunSeconds(Emitter::kRainbowShowDelay);
    EXPECT_TRUE(head->gameObject()->activeSelf());
    EXPECT_FALSE(emitter->isPlayAnim);
    EXPECT_FALSE(emitter->needRainbowBall);
    EXPECT_EQ(counter->litBalls(), 0);
}

TEST_F(BoosterTest, TheStandardSkinHidesTheRainbowCounter) {
    // The counter exists under the standard skin too; its object is merely inactive, so code may
    // hold the reference but must not take it as a sign of the rainbow skin.
    ASSERT_NE(EmitterProbe::rainbowLauncher(*emitter).get(), nullptr);
    EXPECT_FALSE(EmitterProbe::rainbowLauncher(*emitter)->gameObject()->activeSelf());
}

}  // namespace
