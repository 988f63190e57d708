/*
 * Drives a real launcher on a template board and checks its tutorials: when each one arms, when
 * its tip, mask or finger appears, and what ends it. Arming has two sides that the tests compare,
 * a flag held in the launcher and a stored once-only flag that turns false at the moment of
 * arming. A level start (StartGuide, or InitParam for the whole start) arms by the current
 * position, and a later game event such as a drop, a hit or a mask tap then shows or closes the
 * guide. Private launcher state is read and set through EmitterProbe, and time moves in frames,
 * sixty to the second. Because the store outlives a single level start, the order of calls and of
 * table rows within a test matters.
 */
#include "BoardFixture.h"
#include "EmitterProbe.h"

#include "app/GameDataManager.h"
#include "core/LanguageData.h"
#include "core/LanguageHelper.h"
#include "core/LanguageKey.h"
#include "core/Prefs.h"
#include "core/PrefsHelper.h"
#include "engine/core/Input.h"
#include "engine/render/Text.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/tween/Tween.h"
#include "engine/ui/EventSystem.h"
#include "events/BossChallengeActivity.h"
#include "play/Emitter.h"
#include "play/FingerMove.h"
#include "play/TipLinePoint.h"
#include "play/TipAutoHide.h"
#include "ui/GuideMask.h"

#include <optional>
#include <string>
#include <vector>

namespace {

// Upper bound on the wait for a bubble's tween: two seconds of frames. It is a cap and not a fixed
// wait, so a tween that fails to end cannot hang a test.
constexpr int kSettleFrames = 120;

// The board from its template with its launcher and tutorial objects; the store starts empty, so every
// once-only flag still reads true, and no boss level is played.
class GuideTest : public BoardFixture {
protected:
    // Fetched anew from the view in SetUp for each test, because the base fixture builds the board
    // first.
    Emitter* emitter = nullptr;

    // The base fixture must run first, since the view it builds supplies the launcher. The store
    // is emptied before any level start, as a leftover false flag would keep a tutorial from
    // arming. The launcher gets a single colour to draw from, so the bubbles pushed up later are
    // predictable.
    void SetUp() override {
        BoardFixture::SetUp();
        eng::PlayerPrefs::DeleteAll();
        eng::EventSystem::Get().Reset();
        if (LanguageData::Instance().dataMap.size() == 0) LanguageData::Instance().LoadData();
        Boss(false, 0);
        emitter = view->emitter();
        ASSERT_NE(emitter, nullptr);
        emitter->colorRange = {Color::Blue};
        EmitterProbe::skillBubbleCount(*emitter) = 0;
    }

    // The boss state sits in a shared instance that outlives the test, so it is put back while the
    // board still exists. The store is emptied last, which also removes anything written while the
    // board is taken down.
    void TearDown() override {
        Boss(false, 0);
        eng::Input::Reset();
        eng::EventSystem::Get().Reset();
        BoardFixture::TearDown();
        eng::PlayerPrefs::DeleteAll();
    }

    // Sets the boss switch and the stage index together, so no test runs with half of the state
    // left by another. A failed ASSERT here returns from this helper alone; the calling test
    // carries on.
    static void Boss(bool on, int index) {
        BossChallengeActivity* boss = BossChallengeActivity::Instance();
        ASSERT_NE(boss, nullptr);
        boss->SetIsBossLevel(on);
        boss->SetBossLevelIndex(index);
    }

    // Positions count from 0: position 0 is the first level, so the bomb tutorial at position 1
    // belongs to the second.
    static void At(int position) { PrefsHelper::Instance().SetCurrentLevelId(position); }

    // Gives the launcher its moves, pushes up two bubbles and then steps frames until the first
    // one has stopped tweening. Setting the count has to come before the pushes. The loop ends as
    // soon as the tween does, and at kSettleFrames at the latest.
    void Load(int moves) {
        emitter->SetBubbleCount(moves);
        emitter->PushUpBubble(emitter->colorRange, true, false);
        emitter->PushUpBubble(emitter->colorRange, true, false);
        for (int i = 0; i < kSettleFrames && eng::Tween::IsTweening(emitter->firstBubble()->gameObject()); i++) Frames(1);
    }

    // Joins a tutorial's stored key with its flag in the launcher and the position that arms it.
    // The flag is a pointer to a probe function and not to a bool, so the table can be a
    // compile-time constant while the launcher is made anew for each test.
    struct Tutorial {
        const char* key;
        bool& (*flag)(Emitter&);
        int position;
    };
    // Tutorials armed by position alone. The finger and the boss tutorial are left out because
    // they arm by other rules: the first by ShowFingerGuide, the second by the boss stage.
    static constexpr Tutorial kLevelTutorials[] = {
        {Emitter::kNeedBombGuide, &EmitterProbe::needShowBombGuide, 1},
        {Emitter::kNeedBeamGuide, &EmitterProbe::needShowBeamGuide, 2},
        {Emitter::kNeedSwitchGuide, &EmitterProbe::needShowSwitchGuide, 3},
        {Emitter::kNeedTeachLightningGuide, &EmitterProbe::needTeachLightningGuide, 30},
        {Emitter::kNeedTeachBlackHoleGuide, &EmitterProbe::needTeachBlackHoleGuide, 50},
    };
};

// ---------------------------------------------------------------- arming

TEST_F(GuideTest, EachTutorialArmsOnceAtItsPositionAndNeverOnAReplay) {
    // Pairs each of the five tutorials with nine positions. The positions include the arming ones
    // and close neighbours such as 29 and 51, so an off-by-one or a "from this level on"
    // comparison would show.
    for (const Tutorial& t : kLevelTutorials) {
        for (int position : {0, 1, 2, 3, 4, 29, 30, 50, 51}) {
            // Makes each pair a first visit. Without it the bomb pass, which also stops at
            // position 2, would store the beam flag as false, and the beam pass would then find
            // nothing to arm.
            eng::PlayerPrefs::DeleteAll();
            At(position);
            emitter->StartGuide();
            const bool armed = position == t.position;
            EXPECT_EQ(t.flag(*emitter), armed) << t.key << " at " << position;
            // The default of true stands for a missing key, so an untouched tutorial reads true.
            // For the bomb at position 1 the launcher flag is true and the stored one false; at
            // position 2 it is the other way round.
            EXPECT_EQ(Prefs::Instance().GetBool(t.key, true), !armed) << t.key << " at " << position;
            if (!armed) continue;
            // The replay of the same position arms nothing: the flag was stored false at once.
            emitter->StartGuide();
            EXPECT_FALSE(t.flag(*emitter)) << t.key << " on a replay";
        }
    }
}

// The four turns share one store, so their order is the test. Position 1 comes first to show that
// a turn elsewhere does not use up the guide; the first turn at position 0 then arms it, and the
// two after it find the stored flag already false.
TEST_F(GuideTest, TheFingerArmsOnTheFirstTurnOfTheFirstLevelOnly) {
    struct Turn {
        int position;
        bool armed;
    } turns[] = {{1, false}, {0, true}, {0, false}, {0, false}};
    for (const Turn& t : turns) {
        At(t.position);
        emitter->ShowFingerGuide();
        EXPECT_EQ(EmitterProbe::needShowFingerGuide(*emitter), t.armed) << t.position;
    }
    EXPECT_FALSE(Prefs::Instance().GetBool(Emitter::kNeedFingerGuide, true));
}

// The three cases share one store as well. Stage 2 arms nothing and leaves the boss tutorial
// unused, stage 1 arms it, and stage 1 again finds it spent.
TEST_F(GuideTest, OnABossLevelOnlyTheBossTutorialArms) {
    struct Case {
        int index;
        bool boss;
    } cases[] = {{2, false}, {1, true}, {1, false}};
    for (const Case& c : cases) {
        // Played at every tutorial's own position, the boss stage arms its tutorial once at most.
        int bossArmed = 0;
        for (const Tutorial& t : kLevelTutorials) {
            Boss(true, c.index);
            At(t.position);
            emitter->StartGuide();
            EXPECT_FALSE(t.flag(*emitter)) << t.key;
            EXPECT_TRUE(Prefs::Instance().GetBool(t.key, true)) << t.key << " stays for its own level";
            // Adds the bool as 0 or 1 over the five level starts. For stage 1 the first start
            // gives 1 and the other four give 0, so a tutorial that armed again would push the sum
            // above 1.
            bossArmed += EmitterProbe::needBossLevelGuide(*emitter);
        }
        EXPECT_EQ(bossArmed, c.boss ? 1 : 0) << "boss stage " << c.index;
    }
    // The finger has not been asked for in this test, so its stored flag still reads true at
    // position 0. The boss level is therefore what holds it back.
    Boss(true, 1);
    At(0);
    emitter->ShowFingerGuide();
    EXPECT_FALSE(EmitterProbe::needShowFingerGuide(*emitter));
}

// ---------------------------------------------------------------- the tips

TEST_F(GuideTest, TheBombTipShowsAtTheFirstDropOfItsLevel) {
    // InitParam arms the tip, and the energy updates that follow decide when it shows. An update
    // with 0 drops must leave the armed flag alone, or the real drop after it would find nothing
    // to show.
    At(1);
    emitter->InitParam(30);
    ASSERT_TRUE(EmitterProbe::needShowBombGuide(*emitter));
    emitter->UpdateBombEnergy(0, false);
    EXPECT_FALSE(EmitterProbe::bombGuideObj(*emitter)->activeSelf()) << "no drop, no tip";
    emitter->UpdateBombEnergy(3, false);
    EXPECT_TRUE(EmitterProbe::bombGuideObj(*emitter)->activeSelf());
    EXPECT_EQ(EmitterProbe::bombGuideText(*emitter)->text, "Drop bubbles to fill the bomb bar!");
    EXPECT_FALSE(EmitterProbe::needShowBombGuide(*emitter));

    // The tip closes itself.
    auto* close = EmitterProbe::bombGuideObj(*emitter)->GetComponent<TipAutoHide>();
    ASSERT_NE(close, nullptr);
    // showTime is in seconds, so it is turned into frames; the two extra frames cover the cut to a
    // whole number and the frame in which the tip hides.
    Frames(int(close->showTime * 60) + 2);
    EXPECT_FALSE(EmitterProbe::bombGuideObj(*emitter)->activeSelf());

    // A replay of the level, even one whose first play dropped nothing, shows no tip.
    emitter->InitParam(30);
    emitter->UpdateBombEnergy(3, false);
    EXPECT_FALSE(EmitterProbe::bombGuideObj(*emitter)->activeSelf());
}

TEST_F(GuideTest, TheBeamTipShowsAtTheFirstHitThatAddsBeamEnergy) {
    // Three energy changes run against one armed flag. The first two must neither show the tip nor
    // spend the flag, because the third, a hit by a plain bubble, still has to find it armed.
    At(2);
    emitter->InitParam(30);
    ASSERT_TRUE(EmitterProbe::needShowBeamGuide(*emitter));
    emitter->AddBeamBubbleCount(3, int(Bubble::SuperPower::Beam));
    EXPECT_FALSE(EmitterProbe::beamGuideObj(*emitter)->activeSelf()) << "a beam shot adds no energy";
    emitter->UpdateBeamEnergy(7, false);
    EXPECT_FALSE(EmitterProbe::beamGuideObj(*emitter)->activeSelf()) << "bought energy is no hit";
    emitter->AddBeamBubbleCount(2, int(Bubble::SuperPower::None));
    EXPECT_TRUE(EmitterProbe::beamGuideObj(*emitter)->activeSelf());
    EXPECT_EQ(EmitterProbe::beamGuideText(*emitter)->text, "Hit bubbles to charge the beam!");
}

TEST_F(GuideTest, TheSwapTipShowsOnlyWhenArmed) {
    // Starts at a position without the tutorial, where the same call must do nothing. The second
    // half differs in the position alone, which shows that arming and not the call decides.
    At(4);
    emitter->InitParam(30);
    emitter->ShowSwitchGuide();
    EXPECT_FALSE(EmitterProbe::switchGuideObj(*emitter)->activeSelf());
    At(3);
    emitter->InitParam(30);
    emitter->ShowSwitchGuide();
    EXPECT_TRUE(EmitterProbe::switchGuideObj(*emitter)->activeSelf());
    EXPECT_FALSE(EmitterProbe::switchGuideText(*emitter)->text.empty());
    EXPECT_FALSE(EmitterProbe::needShowSwitchGuide(*emitter));
}

TEST_F(GuideTest, TheTipsSpeakTheCurrentLanguageAtItsSize) {
    // A null beamText means that the wording is compared with the language table alone; English is
    // also checked against the literal sentence, so a wrong table entry cannot agree with itself.
    struct Case {
        Language language;
        const char* beamText;
        int switchSize, beamSize;
    } cases[] = {
        {Language::English, "Hit bubbles to charge the beam!", 60, 45},
        {Language::German, nullptr, 45, 40},
        {Language::Portuguese, nullptr, 45, 40},  // Portuguese 0 falls back to German
    };
    for (const Case& c : cases) {
        // Each language needs the swap and the beam tutorial armed afresh, and the previous case
        // has already stored both flags as false.
        eng::PlayerPrefs::DeleteAll();
        LanguageHelper::SetCurrentLanguage(c.language);
        At(3);
        emitter->InitParam(30);
        emitter->ShowSwitchGuide();
        EXPECT_EQ(EmitterProbe::switchGuideText(*emitter)->fontSize, c.switchSize) << int(c.language);
        At(2);
        emitter->InitParam(30);
        // This kind of energy update leaves the tip hidden, as the beam test above shows. Text and
        // size can be checked all the same, because they are read from the text component and not
        // from what is on screen.
        emitter->UpdateBeamEnergy(1, false);
        EXPECT_EQ(EmitterProbe::beamGuideText(*emitter)->fontSize, c.beamSize) << int(c.language);
        const std::optional<std::string> expected = LanguageHelper::GetLanguageText(LanguageKey::TEACH_BEAM);
        ASSERT_TRUE(expected.has_value());
        EXPECT_EQ(EmitterProbe::beamGuideText(*emitter)->text, *expected) << int(c.language);
        if (c.beamText) {
            EXPECT_EQ(*expected, c.beamText);
        }
    }
    // The language is held outside the fixture, so without this the last case would carry over
    // into the tests that follow.
    LanguageHelper::ResetCurrentLanguage();
}

// ---------------------------------------------------------------- skill lessons

TEST_F(GuideTest, TheSkillLessonsTeachLightningAtThirtyAndTheBlackHoleAtFifty) {
    // The lesson is handed over through this object: the call returns whether to teach, and the
    // type and the show flag are left here for others to read. It has to exist before the first
    // case runs.
    auto* data = eng::GameObject::Create("GameDataManager")->AddComponent<GameDataManager>();
    struct Case {
        int position;
        bool teaches;
        int type;
    } cases[] = {{29, false, -1}, {30, true, 1}, {50, true, 2}, {30, false, -1}};
    // The store is kept between cases, so position 30 teaches on its first visit and not on its
    // second. That last case also shows that the old result is wiped: type 2 from position 50 must
    // be back at -1.
    for (const Case& c : cases) {
        At(c.position);
        emitter->InitParam(30);
        EXPECT_EQ(emitter->ShowSkillBubbleGuide(), c.teaches) << c.position;
        EXPECT_EQ(data->currentUnlockType, c.type) << c.position;
        EXPECT_EQ(data->needShowSkillBubble, c.teaches) << c.position;
        EXPECT_FALSE(emitter->ShowSkillBubbleGuide()) << "asked once per level start";
    }
}

// ---------------------------------------------------------------- the boss tutorial

TEST_F(GuideTest, TheBossWaitsForTheTutorialMaskToBeTapped) {
    ASSERT_NE(EmitterProbe::bossGuideMask(*emitter).get(), nullptr);
    // Not armed: the boss moves at once.
    view->bossStartMove = false;
    emitter->ShowBossGuide();
    EXPECT_TRUE(view->bossStartMove);
    EXPECT_FALSE(EmitterProbe::bossGuideMask(*emitter)->gameObject()->activeSelf());

    Boss(true, 1);
    emitter->InitParam(GameView::BossLevel_TotalMoves);
    ASSERT_TRUE(EmitterProbe::needBossLevelGuide(*emitter));
    emitter->ShowBossGuide();
    // The flag was true a moment ago and the test has not touched it since, so false here shows
    // that the level start or the guide itself puts it back and holds the boss still.
    EXPECT_FALSE(view->bossStartMove);
    EXPECT_TRUE(EmitterProbe::bossGuideMask(*emitter)->gameObject()->activeSelf());
    EXPECT_EQ(EmitterProbe::bossGuideText(*emitter)->text, "Pop the bubbles around the demon to hit it!");

    // Closes the mask by a direct call in place of a tap. The boss starts to move within that
    // call, so no frame is stepped before the checks.
    EmitterProbe::bossGuideMask(*emitter)->HideMask();
    EXPECT_TRUE(view->bossStartMove);
    EXPECT_FALSE(EmitterProbe::bossGuideMask(*emitter)->gameObject()->activeSelf());

    // Its next stage shows no tutorial.
    emitter->InitParam(GameView::BossLevel_TotalMoves);
    view->bossStartMove = false;
    emitter->ShowBossGuide();
    EXPECT_TRUE(view->bossStartMove);
}

// ---------------------------------------------------------------- the guide finger

TEST_F(GuideTest, TheFingerSweepsRestsHiddenAndVanishesAtTheFirstTouch) {
    FingerMove* finger = EmitterProbe::guideFinger(*emitter).get();
    ASSERT_NE(finger, nullptr);
    // The launcher needs loaded bubbles and control before the finger can aim. The finger is asked
    // for last, so that its first sweep starts from a launcher that is ready.
    Load(10);
    At(0);
    emitter->GainControl();
    emitter->ShowFingerGuide();
    ASSERT_TRUE(EmitterProbe::needShowFingerGuide(*emitter));
    Frames(2);
    EXPECT_TRUE(finger->gameObject()->activeSelf());
    EXPECT_FALSE(emitter->linePoints().empty()) << "the launcher aims at the finger";
    const eng::Vec3 start = finger->transform()->localPosition();
    Frames(20);
    EXPECT_GT(finger->transform()->localPosition().x, start.x) << "it sweeps out";

    // Out and back, then it rests hidden with no aim line.
    Frames(int(2 * finger->moveTime * 60) - 22 + 6);
    EXPECT_TRUE(finger->pause);
    EXPECT_FALSE(finger->gameObject()->activeSelf());
    EXPECT_TRUE(emitter->linePoints().empty());
    // Stops 0.3 s short of the rest, which leaves room for the 6 slack frames that may already
    // belong to it. With a rest of 2 s, about 108 of its 120 frames have passed here, and the 40
    // that follow lead well into the next sweep.
    Frames(int((Emitter::kFingerRestTime - 0.3f) * 60));
    EXPECT_FALSE(finger->gameObject()->activeSelf()) << "still resting";
    Frames(40);
    EXPECT_TRUE(finger->gameObject()->activeSelf()) << "the next sweep after 2 s";
    EXPECT_FALSE(emitter->linePoints().empty());

    // A tap on a booster button leaves it; the first touch on the board ends it.
    eng::GameObject* button = view->gameObject()->Find("Emitter/Boosters/PotionButton");
    ASSERT_NE(button, nullptr);
    // Touches are fed in screen points, so the world position has to go through the camera first.
    const eng::Vec3 onButton = eng::Camera::main()->WorldToScreenPoint(button->transform()->position());
    eng::Input::FeedDown(0, {onButton.x, onButton.y});
    Frames(2);
    eng::Input::FeedUp(0, {onButton.x, onButton.y});
    Frames(2);
    EXPECT_TRUE(EmitterProbe::needShowFingerGuide(*emitter));

    const eng::Vec3 board = eng::Camera::main()->WorldToScreenPoint({0.5f, 2.0f, 0});
    eng::Input::FeedDown(0, {board.x, board.y});
    // Checked between press and release: the finger must go at the touch itself and not wait for
    // the shot.
    Frames(2);
    EXPECT_FALSE(EmitterProbe::needShowFingerGuide(*emitter));
    EXPECT_FALSE(finger->gameObject()->activeSelf());
    eng::Input::FeedUp(0, {board.x, board.y});
    Frames(2);
}

TEST_F(GuideTest, TheFingerGuideNeverFiresWithoutControl) {
    // The same set-up as the test above but without GainControl, so the guide is armed while the
    // launcher may not shoot.
    Load(10);
    At(0);
    emitter->ShowFingerGuide();
    ASSERT_TRUE(EmitterProbe::needShowFingerGuide(*emitter));
    Bubble* head = emitter->firstBubble();
    const eng::Vec3 board = eng::Camera::main()->WorldToScreenPoint({0.5f, 2.0f, 0});
    eng::Input::FeedDown(0, {board.x, board.y});
    Frames(1);
    eng::Input::FeedUp(0, {board.x, board.y});
    Frames(2);
    // A shot would have replaced the first bubble or raised the count. The touch still ends the
    // guide, although it fires nothing.
    EXPECT_EQ(emitter->firstBubble(), head);
    EXPECT_EQ(emitter->currentLevelShootCount, 0);
    EXPECT_FALSE(EmitterProbe::needShowFingerGuide(*emitter));
}

// ---------------------------------------------------------------- the guide line

TEST_F(GuideTest, AShotWithinFiveDegreesOfTheGuideKeepsTheSequence) {
    struct Case {
        float degrees;
        bool keeps;
    } cases[] = {{0, true}, {4.9f, true}, {-4.9f, true}, {5.1f, false}, {-30, false}, {180, false}};
    // The angle is taken from the guide direction and turned back into a direction after adding
    // the offset, so the cases hold whatever axis angles are measured from. The limit is tested at
    // 4.9 and 5.1, since exactly 5 would depend on float rounding.
    const eng::Vec3 guide{1, 2, 0};
    const float base = Emitter::AimAngle(guide.xy());
    for (const Case& c : cases) {
        // Set again for each case, because a shot outside the limit clears the flag and would
        // decide the next case beforehand.
        EmitterProbe::needObstacleGuide(*emitter) = true;
        const eng::Vec2 d = Emitter::AimDirection(base + c.degrees);
        emitter->CheckUserAngle({d.x, d.y, 0}, guide);
        EXPECT_EQ(EmitterProbe::needObstacleGuide(*emitter), c.keeps) << c.degrees;
    }
}

TEST_F(GuideTest, TheGuideLineWalksItsTargetsInOrder) {
    eng::GameObject* set = eng::GameObject::Create("Set1");
    // Hung below the launcher's own guide container, as a set of targets. The targets are then
    // placed by world position, which must come after the parenting.
    set->SetParent(EmitterProbe::obstacleGuideObjContainer(*emitter).get(), false);
    std::vector<eng::GameObject*> targets;
    for (int i = 0; i < 2; i++) {
        eng::GameObject* t = eng::GameObject::Create("Target" + std::to_string(i));
        t->SetParent(set, false);
        t->transform()->SetPosition({float(i) - 0.5f, 4.0f, 0});
        t->SetActive(false);
        targets.push_back(t);
    }
    // The targets are inactive at this point, so this also shows that inactive children are
    // returned, and in child order.
    EXPECT_EQ(Emitter::GetChilds(set->transform()), targets);

    Load(10);
    // Fills in the state of a running guide directly: the targets, the switch and the first step.
    // ShowObstacleGuide then moves one target further with each call.
    EmitterProbe::obstacleGuideObj(*emitter) = targets;
    EmitterProbe::needObstacleGuide(*emitter) = true;
    EmitterProbe::step(*emitter) = 0;
    for (size_t i = 0; i < targets.size(); i++) {
        emitter->ShowObstacleGuide();
        Frames(1);
        ASSERT_FALSE(emitter->guideLinePoints().empty()) << "the guide line is drawn, also without control";
        EXPECT_TRUE(emitter->guideLinePoints().front()->gameObject()->activeSelf());
        EXPECT_TRUE(EmitterProbe::guideLine(*emitter)->activeSelf());
        EXPECT_TRUE(emitter->linePoints().empty()) << "it is no aim line";
        EXPECT_TRUE(EmitterProbe::needObstacleGuideLine(*emitter));
        EXPECT_EQ(EmitterProbe::currentGuideObj(*emitter).get(), targets[i]);
        EXPECT_TRUE(targets[i]->activeSelf());
        const eng::Vec3 from = emitter->firstContainer()->position();
        // The guide direction runs from the launcher's first container to the current target, so
        // its x is the difference of the two world positions.
        EXPECT_NEAR(EmitterProbe::dirGuide(*emitter).x, targets[i]->transform()->position().x - from.x, 1e-4);
        EXPECT_FLOAT_EQ(EmitterProbe::dirGuide(*emitter).z, 0);
    }
    // One call more than there are targets. With both used up, the third call is the one that ends
    // the guide and takes its line away.
    emitter->ShowObstacleGuide();
    EXPECT_FALSE(EmitterProbe::needObstacleGuide(*emitter));
    EXPECT_FALSE(EmitterProbe::needObstacleGuideLine(*emitter));
}

}  // namespace
