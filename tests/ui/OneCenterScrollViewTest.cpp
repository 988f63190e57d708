/*
 * Drives a snapping carousel with simulated touches and checks where its content comes to rest,
 * how its items are scaled and which of them are told that they arrived. Build makes a fresh view
 * with its row of items, the pointer helpers feed one event and run a frame, and Settle waits for
 * movement to end. Time advances through Frames at 60 frames a second, so the frame counts in the
 * tests are placed around the one-second check that follows a release. Tests that drag call
 * centerToFirst and run a frame or more beforehand, so that distances start from a known place.
 */
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneLoader.h"
#include "engine/render/Canvas.h"
#include "engine/render/GraphicRaycaster.h"
#include "engine/render/Image.h"
#include "engine/tween/Tween.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "support/EngineFixture.h"
#include "ui/OneCenterScrollView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace eng;

namespace {

// Counts how often its item was told it arrived in the middle.
class ArrivalProbe : public Behaviour, public OneCenterScrollView::IOneCenterScrollViewItem {
public:
    int told = 0;
    void OnScrollToCenter() override { told++; }
};

// A 400 x 200 view in the middle of the screen over one row of 100-unit cells 10 apart.
class OneCenterScrollViewTest : public testing_support::EngineFixture {
protected:
    // Serves both as the view's position and as the point where touches start, so a press here
    // lands on the view.
    const Vec2 mid{360, 640};
    GameObject* canvas = nullptr;
    GameObject* view = nullptr;
    RectTransform* content = nullptr;
    ScrollRect* scroll = nullptr;
    OneCenterScrollView* center = nullptr;
    // Index i names the same cell in items and in probes. Build empties both, because the objects
    // they point to go away with the old view.
    std::vector<RectTransform*> items;
    std::vector<ArrivalProbe*> probes;

    // The event system is reached through a global accessor, so it is reset before and after a
    // test; a finger left down in one test must not carry over into the next.
    void SetUp() override {
        EngineFixture::SetUp();
        EventSystem::Get().Reset();
        canvas = GameObject::Create("Canvas", nullptr, true);
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<GraphicRaycaster>();
    }
    void TearDown() override {
        EventSystem::Get().Reset();
        EngineFixture::TearDown();
    }

    // Can be called again within a test: it replaces the previous view and leaves the canvas in
    // place. Pointers taken from an earlier Build are no longer valid afterwards.
    void Build(int count, float padding = 0) {
        // The comma keeps both calls under the if. The frame lets the destruction finish before a
        // new view is put in the same spot.
        if (view) GameObject::Destroy(view), Frames(1);
        items.clear();
        probes.clear();
        Engine::Get().BeginConstruct();  // the component wakes with the whole tree in place
        view = GameObject::Create("Scroll", canvas, true);
        RectTransform* vr = view->rectTransform();
        // With both anchors on one point, sizeDelta is the real size of the view and does not
        // depend on the canvas.
        vr->anchorMin = vr->anchorMax = {0, 0};
        vr->anchoredPosition = mid;
        vr->sizeDelta = {400, 200};
        view->AddComponent<Image>();
        GameObject* c = GameObject::Create("Content", view, true);
        content = c->rectTransform();
        content->sizeDelta = {100, 100};
        auto* grid = c->AddComponent<GridLayoutGroup>();
        grid->cellSize = {100, 100};
        grid->spacing = {10, 0};
        // One fixed row gives a pitch of 110 from cell to cell (100 wide plus 10 of spacing), the
        // number behind the distances used in the tests.
        grid->constraint = GridLayoutGroup::Constraint::FixedRowCount;
        grid->constraintCount = 1;
        grid->childAlignment = TextAnchor::MiddleCenter;
        for (int i = 0; i < count; i++) {
            GameObject* item = GameObject::Create("Item" + std::to_string(i), c, true);
            item->AddComponent<Image>();
            probes.push_back(item->AddComponent<ArrivalProbe>());
            items.push_back(item->rectTransform());
        }
        scroll = view->AddComponent<ScrollRect>();
        scroll->content = c;
        scroll->vertical = false;
        center = view->AddComponent<OneCenterScrollView>();
        // Set before EndConstruct so that it counts when the component wakes; the width test reads
        // the result right after Build without running a frame.
        center->padding = padding;
        Engine::Get().EndConstruct();
    }

    /// How far item i sits right of the view's middle.
    float Offset(int i) const { return view->rectTransform()->InverseTransformPoint(items[i]->position()).x; }
    float Scale(int i) const { return items[i]->localScale().x; }
    std::vector<int> Told() const {
        std::vector<int> out;
        for (auto* p : probes) out.push_back(p->told);
        return out;
    }
    // The glide's tweens are counted on the view's object, not on the content they move.
    bool Gliding() const { return Tween::Count(view) > 0; }

    // Each of these three runs one frame after feeding its event, so the speed of a gesture is its
    // step times 60: 4 px a frame is 240 px/s.
    void Down(Vec2 p) { Input::FeedDown(0, p), Frames(1); }
    void Move(Vec2 p) { Input::FeedMove(0, p), Frames(1); }
    void Up(Vec2 p) { Input::FeedUp(0, p), Frames(1); }
    /// Presses in the middle, moves `steps` times by `dx` a frame and lets go where it stands.
    void Drag(float dx, int steps) {
        Vec2 p = mid;
        Down(p);
        // p is updated inside the argument, so the release below happens at the last position and
        // adds no jump to the speed.
        for (int i = 0; i < steps; i++) Move(p = p + Vec2{dx, 0});
        Up(p);
    }
    /// Runs frames until nothing moves the content any more (at most 10 s).
    void Settle() {
        // Returns at once when the content already stands still, even if a release check is still
        // pending. Tests that rely on that check therefore run about 70 frames first. Reaching the
        // limit is not reported, so callers check the final position themselves.
        for (int i = 0; i < 600 && (Gliding() || scroll->velocity.Length() > 0); i++) Frames(1);
        Frames(2);
    }
};

}  // namespace

TEST_F(OneCenterScrollViewTest, ContentIsSizedToItsItemsAndPadding) {
    // The expected width is the padding plus the cells plus the gaps between them: 8 items give
    // 400 + 8 * 100 + 7 * 10 = 1270. In a 400 wide view that leaves 870 of travel, more than the
    // 770 between the middles of the first and last item, so both ends can reach the centre.
    struct Case {
        int count;
        float padding;
        float width;
    } cases[] = {
        {8, 0, 400 + 800 + 70},  // no padding set: four cells
        {8, -5, 1270},
        {8, 50, 50 + 800 + 70},
        {1, 0, 400 + 100},
        {0, 0, 400},  // no items: the padding alone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " items, padding " << c.padding);
        Build(c.count, c.padding);
        EXPECT_FLOAT_EQ(center->contentWidth, c.width);
        EXPECT_FLOAT_EQ(content->rect().width, c.width);
        EXPECT_FLOAT_EQ(content->rect().height, 100) << "the height stays";
        // The default is written back into the field, and a negative padding is replaced just like
        // zero.
        EXPECT_FLOAT_EQ(center->padding, c.padding > 0 ? c.padding : 400);
    }
    EXPECT_EQ(Log::WarningCount(), 0);
}

TEST_F(OneCenterScrollViewTest, ItemsShrinkWithTheirDistanceFromTheMiddle) {
    Build(8);
    center->centerToFirst();
    Frames(1);
    EXPECT_NEAR(Offset(0), 0, 1e-3);
    // Scale falls in a straight line from 1 in the middle to 0.75 at a distance of 150 and stays
    // there beyond it: 0.75 + 0.25 * (150 - distance) / 150. With a shift of 75, item 0 is 75
    // away, item 1 is 110 - 75 = 35 away (115 left of 150) and item 2 is 145 away (5 left).
    struct Case {
        float shift;                 // content moved left by this much from the first item centred
        std::vector<float> scales;  // items 0 to 2
    } cases[] = {
        {0, {1, 0.75f + 0.25f * 40 / 150, 0.75f}},  // neighbours 110 and 220 away
        {75, {0.875f, 0.75f + 0.25f * 115 / 150, 0.75f + 0.25f * 5 / 150}},
        {110, {0.75f + 0.25f * 40 / 150, 1, 0.75f + 0.25f * 40 / 150}},
        {300, {0.75f, 0.75f, 0.75f + 0.25f * 70 / 150}},
    };
    float first = content->anchoredPosition.x;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shift);
        // Moving the content directly leaves out dragging and inertia; the next frame rescales the
        // items from their new places.
        content->anchoredPosition.x = first - c.shift;
        Frames(1);
        for (int i = 0; i < 3; i++) {
            EXPECT_NEAR(Scale(i), c.scales[i], 1e-4) << "item " << i;
            EXPECT_FLOAT_EQ(items[i]->localScale().y, Scale(i));
            EXPECT_FLOAT_EQ(items[i]->localScale().z, Scale(i));
        }
    }
}

TEST_F(OneCenterScrollViewTest, ASlowReleaseSnapsToTheNearestItemOneSecondLater) {
    Build(8);
    int finished = 0;
    RectTransform* finishedOn = nullptr;
    center->onCenterToItemFinishDelegate = [&](RectTransform* item) { finished++, finishedOn = item; };
    center->centerToFirst();
    Frames(2);
    Drag(-4, 60);  // 240 px at 240 px/s
    ASSERT_LT(scroll->velocity.Length(), OneCenterScrollView::targetVelocity);
    ASSERT_GT(scroll->velocity.Length(), 5) << "it drifts on after the release";
    // The release inside Drag already ran one frame, so this stops at 58 frames, just short of the
    // second. The four frames further down carry it to 62.
    Frames(57);
    EXPECT_FALSE(Gliding()) << "not before a second has passed";
    EXPECT_FALSE(center->moveAniBegin);
    // Read before the glide starts, so the target is fixed by where the drift left the list and
    // not by where the glide ends.
    RectTransform* nearest = center->findBestItemRectTransform();
    ASSERT_NE(nearest, nullptr);
    Frames(4);
    EXPECT_TRUE(center->moveAniBegin);
    EXPECT_EQ(scroll->velocity.Length(), 0) << "the drift is stopped for the glide";
    Settle();
    EXPECT_FALSE(center->moveAniBegin);
    int n = int(std::find(items.begin(), items.end(), nearest) - items.begin());
    // 240 px at a pitch of 110 is about 2.2 cells, and the drift goes on in the same direction.
    EXPECT_GE(n, 2) << "the drag moved the list by more than two cells";
    EXPECT_NEAR(Offset(n), 0, 0.01);
    EXPECT_FLOAT_EQ(Scale(n), 1);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(finishedOn, nearest);
}

TEST_F(OneCenterScrollViewTest, AFlingSnapsOnceItHasSlowedBelowTheThreshold) {
    Build(20);
    struct Case {
        // Both speeds begin above the threshold. The slower one drops below it within the first
        // second, the faster one after the release check has already passed, so that check must
        // leave a list that is still moving fast alone.
        float speed;     // px/s after the release
        bool pastCheck;  // still faster than the threshold at the one-second check
    } cases[] = {{1200, false}, {2600, true}};
    int finished = 0;
    center->onCenterToItemFinishDelegate = [&](RectTransform*) { finished++; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        center->centerToFirst();
        // Cleared after centerToFirst, so that centring the start position cannot count as a
        // finish.
        finished = 0;
        Frames(2);
        Drag(-20, 6);
        ASSERT_GT(scroll->velocity.Length(), OneCenterScrollView::targetVelocity) << "a real fling";
        // Replaces the speed measured from the drag with an exact one, so the number of frames
        // until the snap does not depend on how the drag was sampled.
        scroll->velocity = {-c.speed, 0};
        // decelerationRate is the share of speed kept over a second; its 60th root is the share
        // kept over one frame. lastSpeed * keep is then the speed at the end of the snapping
        // frame.
        const float keep = std::pow(scroll->decelerationRate, 1.0f / 60);
        int frames = 0;
        float lastSpeed = c.speed;
        while (!center->moveAniBegin && frames < 300) {
            lastSpeed = scroll->velocity.Length();
            Frames(1), frames++;
        }
        ASSERT_TRUE(center->moveAniBegin) << "it snapped";
        // The frame that snapped began above the threshold and slowed below it.
        EXPECT_GE(lastSpeed, OneCenterScrollView::targetVelocity) << "not earlier";
        EXPECT_LT(lastSpeed * keep, OneCenterScrollView::targetVelocity) << "not later";
        EXPECT_EQ(frames > 60, c.pastCheck);
        Settle();
        Frames(90);  // past the release check
        RectTransform* best = center->findBestItemRectTransform();
        int n = int(std::find(items.begin(), items.end(), best) - items.begin());
        EXPECT_NEAR(Offset(n), 0, 0.01);
        EXPECT_EQ(finished, 1) << "the release check does not centre it a second time";
    }
}

TEST_F(OneCenterScrollViewTest, TouchingTheContentStopsTheGlideWhereItIs) {
    Build(8);
    center->centerToFirst();
    Frames(2);
    center->CenterToItem(items[4]);
    // Six frames leave the glide under way, with item 4 still well to the right of the middle.
    Frames(6);
    ASSERT_TRUE(Gliding());
    float before = content->anchoredPosition.x;
    Down(mid);
    // The press alone does not stop the glide; the start of a drag does. Vertical scrolling is
    // off, so this movement begins a drag without shifting the content itself.
    Move(mid + Vec2{0, 12});  // past the threshold, across the view's axis
    EXPECT_FALSE(Gliding());
    EXPECT_FALSE(center->moveAniBegin);
    float stopped = content->anchoredPosition.x;
    EXPECT_LT(stopped, before) << "it glided on until the drag began";
    EXPECT_GT(Offset(4), 1) << "short of the target";
    for (int i = 0; i < 90; i++) Move(mid + Vec2{0, 12});
    EXPECT_FLOAT_EQ(content->anchoredPosition.x, stopped) << "held by the finger, also past the release check";
    Up(mid + Vec2{0, 12});
    // Goes past the one-second check before Settle, which would return early on content that is
    // standing still.
    Frames(70);
    Settle();
    RectTransform* best = center->findBestItemRectTransform();
    int n = int(std::find(items.begin(), items.end(), best) - items.begin());
    EXPECT_NEAR(Offset(n), 0, 0.01) << "let go, it snaps to the nearest item";
}

TEST_F(OneCenterScrollViewTest, ANewDragCancelsTheLastReleaseCheck) {
    Build(8);
    center->centerToFirst();
    Frames(2);
    Drag(-3, 20);
    Frames(20);
    Down(mid);
    Move(mid + Vec2{-12, 0});
    float held = content->anchoredPosition.x;
    // About 23 frames have gone by since the release, so the old check would fall due some 37
    // frames into this loop. Repeating the same position keeps the drag alive without moving the
    // list.
    for (int i = 0; i < 80; i++) {  // held still well past a second since the release
        Move(mid + Vec2{-12, 0});
        ASSERT_FALSE(center->moveAniBegin) << "no glide under the finger, frame " << i;
        ASSERT_FLOAT_EQ(content->anchoredPosition.x, held);
    }
    Up(mid + Vec2{-12, 0});
}

TEST_F(OneCenterScrollViewTest, TheCentredItemIsToldOncePerArrival) {
    Build(8);
    center->centerToFirst();
    Frames(1);
    EXPECT_EQ(Told(), (std::vector<int>{1, 0, 0, 0, 0, 0, 0, 0}));
    Frames(120);
    EXPECT_EQ(Told(), (std::vector<int>{1, 0, 0, 0, 0, 0, 0, 0})) << "staying in the middle tells it nothing more";

    // Counts add up from step to step. Going to item 1 while it is already centred adds nothing,
    // while item 0 reaches 2 because it had left the middle in between.
    struct Step {
        int target;
        std::vector<int> told;
    } steps[] = {
        {1, {1, 1, 0, 0, 0, 0, 0, 0}},
        {1, {1, 1, 0, 0, 0, 0, 0, 0}},  // already there
        {0, {2, 1, 0, 0, 0, 0, 0, 0}},  // back again: a new arrival
        {6, {2, 1, 0, 0, 0, 0, 1, 0}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.target);
        center->CenterToItem(items[s.target]);
        Settle();
        // A further second at rest would reveal an item being told again while it stays centred.
        Frames(60);
        EXPECT_NEAR(Offset(s.target), 0, 0.01);
        // Items the glide only passed on its way may be told too; the ones checked here are not among them.
        EXPECT_EQ(probes[s.target]->told, s.told[s.target]);
        EXPECT_EQ(probes[0]->told, s.told[0]);
        EXPECT_EQ(probes[1]->told, s.told[1]);
    }

    // Hidden and shown again, the item in the middle arrives anew.
    view->SetActive(false);
    Frames(1);
    view->SetActive(true);
    Frames(3);
    EXPECT_EQ(probes[6]->told, 2);
}

TEST_F(OneCenterScrollViewTest, AnEmptyListNeverGlides) {
    Build(0);
    center->centerToFirst();
    EXPECT_EQ(center->findBestItemRectTransform(), nullptr);
    Frames(2);
    // A slow release first, followed to beyond the one-second check, then a fling at 1500 px/s:
    // with no item to aim at, neither way of snapping may start a glide.
    Drag(-4, 30);
    Frames(90);
    Drag(-25, 6);
    for (int i = 0; i < 120; i++) {
        Frames(1);
        EXPECT_FALSE(Gliding());
        EXPECT_FALSE(center->moveAniBegin);
    }
    EXPECT_EQ(Log::WarningCount(), 0);
}

TEST_F(OneCenterScrollViewTest, AListOfOneComesBackToItsItem) {
    Build(1);
    center->centerToFirst();
    Frames(1);
    EXPECT_NEAR(Offset(0), 0, 1e-3);
    EXPECT_EQ(probes[0]->told, 1);
    // The three drags cover 32, 40 and 200 px. The content is 500 wide in a 400 view, so the last
    // one asks for more than the 100 of travel there is.
    for (float dx : {-4.0f, 5.0f, -25.0f}) {
        SCOPED_TRACE(dx);
        Drag(dx, 8);
        // The item has to leave the middle for its return to count as an arrival; one at the start
        // and three returns make the 4 below.
        EXPECT_GT(std::fabs(Offset(0)), 6);
        Frames(70);
        Settle();
        EXPECT_NEAR(Offset(0), 0, 0.01);
        EXPECT_FLOAT_EQ(Scale(0), 1);
    }
    EXPECT_EQ(probes[0]->told, 4) << "one arrival per return";
}

TEST_F(OneCenterScrollViewTest, WithoutAScrollRectItWarnsAndStaysInert) {
    GameObject* g = GameObject::Create("Bare", canvas, true);
    // The object is built outside a construct block, so the component wakes inside this call and
    // the warning is there right after it. The calls that follow, one with a null item, must do
    // nothing.
    auto* c = g->AddComponent<OneCenterScrollView>();
    EXPECT_TRUE(Log::Contains("no ScrollRect"));
    c->centerToFirst();
    c->CenterToItem(nullptr);
    c->resetContentWidth();
    Frames(3);
    EXPECT_EQ(c->findBestItemRectTransform(), nullptr);
}

TEST_F(OneCenterScrollViewTest, TheDemoTemplateBuildsACentredCarousel) {
    std::string oldRoot = Resources::Root();
    Resources::SetRoot(BUBBLES_DATA_DIR);
    // Without this, files cached under the previous root could be used in place of the packaged
    // ones.
    Resources::ClearCache();
    GameObject* demo = SceneLoader::Instantiate("Layers/Prefab/OneCenterScrollViewDemo", canvas);
    ASSERT_NE(demo, nullptr);
    EXPECT_EQ(Log::WarningCount(), 0) << "every field is known";
    auto* carousel = demo->GetComponentInChildren<OneCenterScrollView>();
    ASSERT_NE(carousel, nullptr);
    ASSERT_TRUE(carousel->contentTransform);
    GameObject* list = carousel->contentTransform.get();
    EXPECT_EQ(list->childCount(), 12);
    auto* grid = list->GetComponent<GridLayoutGroup>();
    ASSERT_NE(grid, nullptr);
    // The same sum as in the width test, with the cell size and spacing taken from the template:
    // 12 cells have 11 gaps.
    EXPECT_FLOAT_EQ(carousel->contentWidth, carousel->padding + 12 * grid->cellSize.x + 11 * grid->spacing.x);
    carousel->centerToFirst();
    Frames(1);
    EXPECT_FLOAT_EQ(list->GetChild(0)->transform()->localScale().x, 1);
    EXPECT_LT(list->GetChild(1)->transform()->localScale().x, 1);
    carousel->CenterToItem(list->GetChild(11)->rectTransform());
    Frames(30);
    EXPECT_FLOAT_EQ(list->GetChild(11)->transform()->localScale().x, 1) << "the last item reaches the middle";
    Frames(30);
    EXPECT_FLOAT_EQ(list->GetChild(11)->transform()->localScale().x, 1) << "and stays there";
    Resources::SetRoot(oldRoot);
    Resources::ClearCache();
}
