/*
 * Drives the loaded game scene frame by frame and checks the map: which pieces are placed around
 * the view, the scroll geometry and its limit, what the nodes draw, which clicks open a level, the
 * marker's walk to a new level and the slide of the side buttons. Members and prefs that shape the
 * start are set before Load, which hooks the members into the service callbacks and then starts
 * the scene. Map, Ctl and Node reach into the live objects afterwards. The expected numbers share
 * one split: ids 0 to 4 belong to the start piece, and from id 5 on a piece holds 21 nodes.
 */
#include "ScreensFixture.h"

#include "core/EventDef.h"
#include "core/EventDispatcher.h"
#include "engine/core/Engine.h"
#include "engine/core/RectTransform.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteAnimator.h"
#include "screens/MapButton.h"
#include "screens/MapLayer.h"
#include "screens/MapPart.h"
#include "screens/MapPartGarnituresManifest.h"
#include "screens/MapPartLevel.h"
#include "screens/MapScrollRectController.h"
#include "screens/MapStartPart.h"
#include "screens/MaxLevelEffect.h"
#include "services/TamberHelper.h"

#include <algorithm>
#include <set>

namespace {

constexpr float kScreen = 1920;  // map units of the 720 x 1280 screen
// Node heights inside one piece, indexed 0 to 20 from its first node. Id 47 is index 0 of piece 2,
// since 47 - 5 = 42 = 2 * 21.
const std::vector<float> kTable(MapPart::MAP_PART_LEVEL_POSITION.begin(), MapPart::MAP_PART_LEVEL_POSITION.end());

// The game scene with its real map, for a level count; the game-wide data is stood in for.
class MapTest : public ScreensFixture {
protected:
    int levels = 320;
    // Written back through setNeedMoveUser, so false after a requested move tells a test that the
    // request has been dealt with.
    bool needMoveUser = false;
    bool challenge = false;
    std::map<int, int> gold;  // order -> one-time coins

    void SetUp() override {
        ScreensFixture::SetUp();
        TamberHelper::rewardLevels = [] { return std::vector<int>{}; };
    }
    void TearDown() override {
        TamberHelper::rewardLevels = nullptr;
        // The hook captures this test object but sits in a singleton that outlives it, so it has
        // to go before the object does.
        PrefsHelper::Instance().isChallengeMode = nullptr;
        ScreensFixture::TearDown();
    }
    void Load() {
        // The hooks capture this instead of copies, so a member changed after Load, such as
        // challenge, is seen at the next call. They come before the scene load because the map is
        // built from the level count.
        ScreenServices::totalLevelsCount = [this] { return levels; };
        ScreenServices::getNeedMoveUser = [this] { return needMoveUser; };
        ScreenServices::setNeedMoveUser = [this](bool on) { needMoveUser = on; };
        // An order without an entry is worth 0. Asking count first keeps a lookup from adding a
        // key.
        ScreenServices::levelGold = [this](int order) { return gold.count(order) ? gold[order] : 0; };
        PrefsHelper::Instance().isChallengeMode = [this] { return challenge; };
        ASSERT_TRUE(eng::SceneManager::LoadSceneNow("GameScene"));
        gm = GameMain::Instance;
        ASSERT_NE(gm, nullptr);
        Frames(40);  // the map's entry, the first passes of its scroll view
    }
    MapLayer* Map() const { return dynamic_cast<MapLayer*>(gm->GetLayer("Map")); }
    MapScrollRectController* Ctl() const { return Map()->m_MapScrollRectController.get(); }
    // Searches under every root, inactive objects included, so nodes hidden past the level count
    // are found too. The first match wins. The result is null when no node is bound to the id, for
    // instance when its piece is not one of those placed now.
    static MapPartLevel* Node(int id) {
        MapPartLevel* found = nullptr;
        for (eng::GameObject* r : eng::Engine::Get().Roots())
            for (MapPartLevel* n : r->GetComponentsInChildren<MapPartLevel>(true))
                if (n->levelId() == id && !found) found = n;
        return found;
    }
    // Sorted, so that front and back are the lowest and highest piece whatever order the
    // controller keeps them in.
    std::vector<int> Pieces() const {
        std::vector<int> out;
        for (MapPart* p : Ctl()->Parts()) out.push_back(p->partId());
        std::sort(out.begin(), out.end());
        return out;
    }
    // Converts at 60 frames a second. The 0.5 rounds to the nearest frame: 1.2 - 1.05 is slightly
    // under 0.15 in binary, and a bare cast would run 8 frames instead of 9.
    void Seconds(double s) { Frames(int(s * 60 + 0.5)); }
    // Judges by the sprite drawn, not by stored progress, so it checks what the player sees. A
    // node without a background counts as locked.
    static bool Unlocked(const MapPartLevel* n) { return n->m_Bg && n->m_Bg->sprite == MapPartLevel::kClickableSprite; }
};

TEST_F(MapTest, ThreePiecesFollowTheViewAndAreRenumberedNeverPastTheLastOne) {
    Load();
    EXPECT_EQ(Pieces(), (std::vector<int>{0, 1, 2})) << "a centre at or below 965 places pieces 0, 1 and 2";
    // With fresh prefs the scroll limit holds the view low on the map; 1 opens the whole range so
    // that levels 200 and 310 can be reached.
    Ctl()->limitValue = 1;
    // The piece under the target is (level - 5) / 21: level 200 gives 195 / 21 = 9, so 8, 9 and 10
    // surround it. Level 5 is in piece 0, which has no lower neighbour, so the window stays at 0,
    // 1 and 2.
    struct Case {
        int level;
        std::vector<int> pieces;
    } cases[] = {{47, {1, 2, 3}}, {200, {8, 9, 10}}, {5, {0, 1, 2}}, {310, {9, 13, 14}}};
    for (const Case& c : cases) {
        Ctl()->GoToLevel(c.level, false);
        Frames(2);
        std::vector<int> got = Pieces();
        EXPECT_EQ(got.size(), 3u) << c.level;
        EXPECT_LE(got.back(), Ctl()->m_PartCount) << c.level;
        // Level 310 lies in piece 14, the last one, so there is no upper neighbour and the number
        // of the third piece is left open. The 9 in the table is skipped by begin() + 1; 13 and 14
        // are required.
        if (c.level != 310) EXPECT_EQ(got, c.pieces) << c.level;
        else EXPECT_TRUE(std::includes(got.begin(), got.end(), c.pieces.begin() + 1, c.pieces.end())) << "the last two pieces";
    }
    Ctl()->GoToLevel(47, false);
    Frames(2);
    MapPartLevel* node = Node(47);
    ASSERT_NE(node, nullptr);
    MapPart* piece = node->gameObject()->GetComponentInParent<MapPart>();
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->partId(), 2);
    EXPECT_EQ(piece->levels().front(), node) << "id 47 is index 0 of piece 2";
    // Pieces stand 3177 apart, so piece 2 is two steps above the 965 + 300 where piece 0 belongs.
    EXPECT_FLOAT_EQ(piece->gameObject()->rectTransform()->anchoredPosition.y, 965 + 3177 * 2 + 300);
}

TEST_F(MapTest, ContentHeightLimitsEndPictureAndTargetsFollowTheGeometry) {
    // The level count is turned into a last id first: 26 levels end at id 25, index 20 of piece 0,
    // and 320 end at id 319, index 20 of piece 14 (314 = 14 * 21 + 20). Each piece below the last
    // adds 3177.
    EXPECT_FLOAT_EQ(MapScrollRectController::ContentHeightFor(26, kTable), 3138 + 1865) << "node 20 of piece 0";
    EXPECT_FLOAT_EQ(MapScrollRectController::ContentHeightFor(320, kTable), 3138 + 3177 * 14 + 1865);
    EXPECT_FLOAT_EQ(MapScrollRectController::ContentHeightFor(5, kTable), 1865) << "the start piece alone";
    // Id 5 still scrolls to the very bottom, although it is already the first node of piece 0.
    for (int id = 0; id <= 5; id++) EXPECT_EQ(MapScrollRectController::GoToTarget(id, 49481, kScreen, 0.5f), 0) << id;
    for (int id : {6, 47, 200, 319}) {
        const int p = (id - 5) / 21, i = (id - 5) % 21;
        // Centres the node: its height less half a screen, divided by the scrollable span, which
        // is the content less one screen. 49481 is the height for 320 levels, 3138 + 3177 * 14 +
        // 1865. The last argument of GoToTarget caps the result, as the 0.1 call shows.
        const float raw = (3177.0f * p + kTable[size_t(i)] - kScreen / 2 + 965) / (49481 - kScreen);
        EXPECT_FLOAT_EQ(MapScrollRectController::GoToTarget(id, 49481, kScreen, 1), std::clamp(raw, 0.0f, 1.0f)) << id;
        EXPECT_LE(MapScrollRectController::GoToTarget(id, 49481, kScreen, 0.1f), 0.1f) << id;
    }

    Load();
    EXPECT_FLOAT_EQ(Ctl()->ContentHeight(), 3138 + 3177 * 14 + 1865);
    const float span = Ctl()->ContentHeight() - kScreen;
    struct Case {
        int newest, grade, limitNode;
        bool endShown;
    } cases[] = {{0, 0, 33, false}, {45, 1, 63, false}, {299, 9, 323, true}, {319, 9, 323, true}};  // the last grade reaches level 320
    for (const Case& c : cases) {
        Prefs::Instance().SetInt("max_unlocked_level_id", c.newest);
        // OnShow works out the grade, the limit and the end picture again from the position just
        // stored, so the scene need not be reloaded for each case.
        Map()->OnShow();
        Frames(2);
        EXPECT_EQ(Map()->EndGrade(), c.grade) << c.newest;
        // These node numbers start piece 0 at 6, where ids start it at 5. Node 63 gives 57 = 2 *
        // 21 + 15, so q is 2 and i is 15.
        const int q = (c.limitNode - 6) / 21, i = (c.limitNode - 6) % 21;
        const float expected = (3177.0f * q + 1265 + kTable[size_t(i)] - 415 - (kScreen - 400) + 150 * 0.5f) / span;
        EXPECT_NEAR(Ctl()->limitValue, expected, 1e-5) << c.newest;
        EXPECT_EQ(Map()->endImage->GetComponent<eng::Image>()->enabled(), c.endShown) << c.newest;
        EXPECT_LE(Ctl()->VerticalPosition(), Ctl()->limitValue + 1e-5f) << c.newest;
    }

    // The piece template's nodes stand at the scroll table's heights; the manifest covers every piece.
    const std::vector<MapPartLevel*>& nodes = Ctl()->Parts().front()->levels();
    ASSERT_EQ(nodes.size(), 21u);
    // The heights exist twice, in the piece template and in the scroll table. If one is edited
    // alone, scroll targets and limits no longer meet the nodes.
    for (size_t i = 0; i < nodes.size(); i++) EXPECT_FLOAT_EQ(nodes[i]->gameObject()->rectTransform()->anchoredPosition.y, kTable[i]) << i;
    // This is the highest piece number, not the number of pieces: 314 / 21 gives 14, and pieces 0
    // to 14 are fifteen. That is why the manifest size uses m_PartCount + 1 and the loop runs with
    // <=.
    EXPECT_EQ(Ctl()->m_PartCount, (320 - 6) / 21);
    const MapPartGarnituresManifest& manifest = MapPartGarnituresManifest::GetManifest();
    EXPECT_EQ(manifest.garnituresList.size(), size_t(manifest.perMapPartGarnituresCount * (Ctl()->m_PartCount + 1)));
    for (int p = 0; p <= Ctl()->m_PartCount; p++) EXPECT_FALSE(manifest.TemplateFor(0, p).empty()) << "piece " << p << " has a backdrop";
    EXPECT_TRUE(manifest.TemplateFor(0, Ctl()->m_PartCount + 1).empty());
}

TEST_F(MapTest, AFewLevelsGiveTheStartPieceAloneWithoutALimit) {
    // Three levels end inside the start piece, so no further piece is placed and PartLimit is -1.
    // The content is 1865 high, less than the 1920 of the screen, which leaves nothing to scroll:
    // the jump to level 40 ends at 0.
    levels = 3;
    Prefs::Instance().SetInt("max_unlocked_level_id", -4);
    Load();
    EXPECT_TRUE(Pieces().empty());
    EXPECT_EQ(Ctl()->PartLimit(), -1);
    EXPECT_FLOAT_EQ(Ctl()->ContentHeight(), 1865);
    EXPECT_FLOAT_EQ(Ctl()->limitValue, 1);
    Ctl()->GoToLevel(40, true);
    Seconds(2);
    EXPECT_FLOAT_EQ(Ctl()->VerticalPosition(), 0);
    // The start piece has its five nodes whatever the level count is, so ids 3 and 4 exist but
    // must be switched off.
    for (int id : {3, 4}) EXPECT_FALSE(Node(id)->gameObject()->activeSelf()) << "past the level count";
    ASSERT_NE(MaxLevelEffect::Instance->currentLevel(), nullptr);
    EXPECT_EQ(MaxLevelEffect::Instance->currentLevel()->levelId(), 0) << "a newest position below 0 counts as 0";
}

TEST_F(MapTest, NodesDrawTheirStoredStateAndFollowTheirBinding) {
    Load();
    EXPECT_TRUE(Unlocked(Node(0)));
    // Ids count from 0 while the labels count from 1.
    EXPECT_EQ(Node(0)->m_LevelIdText->text, "1");
    for (int id = 1; id < 5; id++) EXPECT_FALSE(Unlocked(Node(id))) << id;
    EXPECT_TRUE(Node(0)->locationEffect->activeSelf()) << "the newest node glows";

    MapPartLevel* node = Node(5);
    ASSERT_NE(node, nullptr);
    // Rebinding must drop the old listener and add a new one. A later change to the stars of level
    // 5 then passes the node by, while one to level 26 reaches it without a refresh call.
    node->SetLevelId(26);
    Prefs::Instance().SetInt("level_stars_5", 3);
    EXPECT_EQ(node->starsNum(), 0) << "the old binding is gone";
    Prefs::Instance().SetInt("level_stars_26", 2);
    EXPECT_EQ(node->starsNum(), 2);

    // The map is keyed by order, one above the position.
    gold[9] = 20;  // position 8
    node->SetLevelId(8);
    ASSERT_TRUE(node->treasureIcon()->activeSelf());
    EXPECT_TRUE(node->PlayUpAnim(8, false));
    EXPECT_FALSE(node->PlayUpAnim(8, false)) << "once per position";
    node->refreshLevel(8);
    EXPECT_FALSE(node->treasureIcon()->activeSelf());

    challenge = true;
    // Challenge positions start at 10000, so 10003 is labelled 10003 - 10000 + 1 = 4.
    node->SetLevelId(10000);
    EXPECT_TRUE(Unlocked(node)) << "challenge position 10000 is open on a fresh install";
    node->SetLevelId(10003);
    EXPECT_EQ(node->m_LevelIdText->text, "4");
    EXPECT_FALSE(Unlocked(node));
    EXPECT_TRUE(node->gameObject()->activeSelf()) << "challenge nodes show past the level count";
    challenge = false;

    // The start piece uses walks 1 to 5 and the 21 nodes of a piece use 6 to 26, repeating from
    // piece to piece: id 26 is index 0 of piece 1, so it gets 6 again. A challenge id loses its
    // 10000 first, so 10004 gives 5.
    struct Walk {
        int id, k;
    } walks[] = {{0, 1}, {3, 4}, {4, 5}, {5, 6}, {25, 26}, {26, 6}, {10004, 5}};
    for (const Walk& w : walks) EXPECT_EQ(MaxLevelEffect::WalkIndex(w.id), w.k) << w.id;
}

TEST_F(MapTest, ClicksAboveTheNewestOrUnderADialogAreIgnored) {
    Prefs::Instance().SetInt("max_unlocked_level_id", 2);
    Load();
    // The handler is called directly, past all input handling, so the node itself has to turn the
    // click away.
    Node(3)->OnClick(Node(3)->gameObject());
    Frames(2);
    EXPECT_EQ(Top(), "Map");
    Node(2)->OnClick(Node(2)->gameObject());
    Frames(2);
    EXPECT_EQ(Top(), "GetInGameDialog");
    EXPECT_EQ(PrefsHelper::Instance().GetCurrentLevelId(), 2);
    // Position 1 is unlocked and would open on its own. The current level staying at 2 shows that
    // the dialog on top stops it.
    Node(1)->OnClick(Node(1)->gameObject());
    EXPECT_EQ(PrefsHelper::Instance().GetCurrentLevelId(), 2) << "the window covers the map";
}

TEST_F(MapTest, PastTheLastLevelTheMarkerStaysWithoutGlowOrOpening) {
    // 26 levels have ids 0 to 25, so a newest position of 26 has no node to walk to. The marker
    // rests on 25, and the move request must still be cleared so that it does not stay pending.
    levels = 26;
    Prefs::Instance().SetInt("max_unlocked_level_id", 26);
    needMoveUser = true;
    Load();
    EventDispatcher::TriggerEvent(EventDef::EVENT_ON_MAP_SHOW);
    Seconds(3);
    EXPECT_FALSE(needMoveUser);
    ASSERT_NE(MaxLevelEffect::Instance->currentLevel(), nullptr);
    EXPECT_EQ(MaxLevelEffect::Instance->currentLevel()->levelId(), 25);
    EXPECT_FALSE(Node(25)->locationEffect->activeSelf());
    EXPECT_EQ(Top(), "Map");
}

// After "Next" on the newest level: the previous node walks, and 1.1 s later the new node glows and
// opens, at once, at its icon's end event, or 1.25 s after a feature animation.
TEST_F(MapTest, TheMarkerWalksThenOpensTheNewLevel) {
    // notBefore and by bracket the moment the dialog opens. A feature case expects 1.1 + 1.25 =
    // 2.35 s, which lies between 2.2 and 2.45; the 1.05 to 1.2 window holds the plain 1.1 s.
    struct Case {
        int newest;
        int gold;            // coins of the new position (a chest icon)
        double notBefore, by;  // seconds after the event
        const char* feature;   // the piece-0 picture that plays, if any
    } cases[] = {{3, 0, 1.05, 1.2, nullptr}, {3, 10, 1.5, 2.0, nullptr}, {5, 0, 2.2, 2.45, "PigAni"}, {4, 0, 2.2, 2.45, "BicolorAni"},
                 {29, 0, 2.2, 2.45, "LightningAni"}};
    for (const Case& c : cases) {
        // Prefs and listeners outlive a scene, so both are emptied before the next case stores its
        // own values.
        eng::PlayerPrefs::DeleteAll();
        Prefs::Instance().ClearListeners();
        gold.clear();
        gold[c.newest + 1] = c.gold;
        Prefs::Instance().SetInt("max_unlocked_level_id", c.newest);
        Prefs::Instance().SetInt("current_level_id", c.newest - 1);
        needMoveUser = true;
        Load();
        EventDispatcher::TriggerEvent(EventDef::EVENT_ON_MAP_SHOW);
        MaxLevelEffect* marker = MaxLevelEffect::Instance.get();
        ASSERT_NE(marker, nullptr);
        // The walk is chosen by the node being left, not the one reached. With newest 29 that is
        // id 28, index 2 of piece 1, so walk 8.
        EXPECT_EQ(marker->userAnimator->currentState(), "Avatar_Guidelines_" + std::to_string(MaxLevelEffect::WalkIndex(c.newest - 1)))
            << c.newest;
        EXPECT_TRUE(marker->mask->activeSelf()) << c.newest;
        Seconds(c.notBefore);
        EXPECT_EQ(Top(), "Map") << c.newest << " gold " << c.gold;
        if (c.feature) {
            eng::GameObject* picture = MapPart::MapPart0->gameObject()->FindDeep(c.feature);
            ASSERT_NE(picture, nullptr);
            EXPECT_TRUE(picture->activeSelf()) << c.feature;
        }
        // Just the 1.05 s case looks before the delay is over and finds the move still pending.
        // The others find the marker already on its new node, with the dialog yet to open.
        if (c.notBefore > MaxLevelEffect::kDelaySeconds) {
            EXPECT_FALSE(needMoveUser) << c.newest;
            EXPECT_EQ(marker->currentLevel(), Node(c.newest)) << c.newest;
            EXPECT_TRUE(Node(c.newest)->locationEffect->activeSelf()) << c.newest;
        } else {
            EXPECT_TRUE(needMoveUser) << "not before 1.1 s";
        }
        Seconds(c.by - c.notBefore);
        EXPECT_EQ(Top(), "GetInGameDialog") << c.newest << " gold " << c.gold;
        EXPECT_EQ(PrefsHelper::Instance().GetCurrentLevelId(), c.newest);
        // Node searches all roots and takes the first match, so the old scene has to be gone, with
        // a frame to finish it, before the next Load.
        eng::Engine::Get().DestroyAll();
        Frames(1);
    }
}

TEST_F(MapTest, ALeftSideButtonSlidesItsOffsetFartherThanARightOne) {
    Load();
    auto make = [&](MapButton::OrientationType side) {
        eng::GameObject* g = eng::GameObject::Create("Side", Map()->gameObject(), true);
        g->rectTransform()->sizeDelta = {100, 100};
        auto* b = g->AddComponent<MapButton>();
        b->m_Orientation = side;
        b->offset = 0.3f;  // world units of the camera
        return b;
    };
    MapButton* right = make(MapButton::OrientationType::Right);
    MapButton* left = make(MapButton::OrientationType::Left);
    Seconds(0.5);  // the start places are recorded 0.2 s after the first activation
    const float r0 = right->transform()->position().x, l0 = left->transform()->position().x;
    // Two rounds, because an error in returning to the recorded place would add up with each Hide
    // and Show.
    for (int fling = 0; fling < 2; fling++) {
        right->Hide();
        left->Hide();
        Seconds(1);
        EXPECT_TRUE(right->hidden() && left->hidden());
        const float dr = right->transform()->position().x - r0, dl = l0 - left->transform()->position().x;
        EXPECT_GT(dr, 100) << "the button's width and 20 more, off the right edge";
        // Travel on screen divided by travel in world units gives the scale that turns the 0.3
        // offset into screen distance. Both buttons have the same size, so that offset is the
        // whole difference between dl and dr.
        const float unit = dr / right->moveDist();
        EXPECT_NEAR(dl - dr, 0.3f * unit, 0.5f) << "fling " << fling;
        right->Show();
        left->Show();
        Seconds(1);
        EXPECT_NEAR(right->transform()->position().x, r0, 0.5f) << "repeated flings never drift";
        EXPECT_NEAR(left->transform()->position().x, l0, 0.5f);
    }
}

}  // namespace
