/*
 * Checks the order in which sprites and canvases are drawn. A test gives its graphics colours made
 * by Id, builds a draw list through Order and compares the ids read back from the quads, first
 * drawn first. The numbers in an expected list are therefore ids, not sorting orders.
 */
#include "RenderFixture.h"

#include "engine/render/RenderQueue.h"
#include "engine/render/SortingGroup.h"

using namespace eng;

namespace {
class RenderQueueTest : public RenderFixture {
protected:
    std::vector<int> Order() {
        DrawList list;
        RenderQueue::Build(list, Screen::referenceSize());
        auto ids = QuadIds(list);
        // The background quad comes first when there is a main camera. Tests without a camera lose
        // no entry here, so their lists start with a real graphic.
        if (Camera::main() && !ids.empty()) ids.erase(ids.begin());  // the camera's background
        return ids;
    }
};

TEST_F(RenderQueueTest, WorldSpritesAndCameraCanvasesInterleaveAndOverlaysComeLast) {
    auto* cam = MakeCamera();
    cam->backgroundColor = Id(250);
    auto* board = MakeCanvas("BoardCanvas", RenderMode::ScreenSpaceCamera, -100);
    board->worldCamera = cam;
    MakeImage("Back", board->gameObject(), {}, {720, 1280}, Id(1));
    MakeSprite("Bubble", nullptr, -90, Id(2));
    MakeSprite("Under", nullptr, -110, Id(3));
    auto* hud = MakeCanvas("Hud", RenderMode::ScreenSpaceOverlay, 5);
    MakeImage("HudImage", hud->gameObject(), {}, {10, 10}, Id(4));
    auto* low = MakeCanvas("LowOverlay", RenderMode::ScreenSpaceOverlay, -500);
    MakeImage("LowImage", low->gameObject(), {}, {10, 10}, Id(5));
    // World items go by order: -110, the canvas at -100, then -90. The overlays follow by their
    // own orders, so even -500 is drawn after the whole world.
    EXPECT_EQ(Order(), (std::vector<int>{3, 1, 2, 5, 4}));

    // Without any camera a camera canvas acts as an overlay one.
    board->worldCamera = nullptr;
    cam->gameObject()->SetActive(false);
    // The board now sorts among the overlays, with its -100 between -500 and 5. No entry may be
    // dropped as background here, so Camera::main() must not return the inactive camera.
    EXPECT_EQ(Order(), (std::vector<int>{3, 2, 5, 1, 4}));
}

TEST_F(RenderQueueTest, SortingLayersComeBeforeOrders) {
    SortingLayers::Define({"Back", "Default", "Front"});
    MakeSprite("A", nullptr, -100, Id(1))->sortingLayerName = "Front";
    MakeSprite("B", nullptr, 50, Id(2));
    MakeSprite("C", nullptr, 100, Id(3))->sortingLayerName = "Back";
    MakeSprite("D", nullptr, 60, Id(4))->sortingLayerName = "NoSuchLayer";  // drawn as Default
    // The layer decides before the order: C is first in spite of its order 100 and A last in spite
    // of -100. B and D share Default and go by 50 and 60.
    EXPECT_EQ(Order(), (std::vector<int>{3, 2, 4, 1}));
}

TEST_F(RenderQueueTest, SortingGroupSortsItsChildrenAsOneUnit) {
    auto* g = GameObject::Create("Group");
    g->AddComponent<SortingGroup>()->sortingOrder = 0;
    MakeSprite("X", g, 100, Id(1));
    MakeSprite("Y", g, -100, Id(2));
    auto* inner = GameObject::Create("Inner", g);
    inner->AddComponent<SortingGroup>()->sortingOrder = 10;
    MakeSprite("I", inner, -1000, Id(5));
    MakeSprite("Z", nullptr, 50, Id(3));
    MakeSprite("W", nullptr, -50, Id(4));
    EXPECT_EQ(Order(), (std::vector<int>{4, 2, 5, 1, 3}));
}

TEST_F(RenderQueueTest, TiesGoFartherFirstThenHierarchyOrder) {
    MakeSprite("First", nullptr, 0, Id(1), {0, 0, 0});
    MakeSprite("Far", nullptr, 0, Id(2), {0, 0, 5});
    auto* parent = GameObject::Create("Parent");
    MakeSprite("Child", parent, 0, Id(3));
    MakeSprite("Last", nullptr, 0, Id(4));
    EXPECT_EQ(Order(), (std::vector<int>{2, 1, 3, 4}));
    parent->transform()->SetSiblingIndex(0);
    // Moving Parent to the front takes Child ahead of First, but depth is compared before the
    // hierarchy, so Far stays first.
    EXPECT_EQ(Order(), (std::vector<int>{2, 3, 1, 4}));
}

TEST_F(RenderQueueTest, NestedCanvasesDrawWithTheirParentUnlessTheyOverrideSorting) {
    auto* root = MakeCanvas("Root", RenderMode::ScreenSpaceOverlay, 0);
    MakeImage("A", root->gameObject(), {}, {10, 10}, Id(1));
    auto* nested = GameObject::Create("Nested", root->gameObject(), true);
    nested->AddComponent<Canvas>()->sortingOrder = 100;  // ignored without overrideSorting
    MakeImage("B", nested, {}, {10, 10}, Id(2));
    MakeImage("C", root->gameObject(), {}, {10, 10}, Id(3));
    auto* popup = GameObject::Create("Popup", root->gameObject(), true);
    auto* pc = popup->AddComponent<Canvas>();
    pc->overrideSorting = true;
    pc->sortingOrder = -1;
    MakeImage("D", popup, {}, {10, 10}, Id(4));
    // Nested is drawn at its place among the siblings, between A and C, while the popup at -1 goes
    // below the whole root canvas.
    EXPECT_EQ(Order(), (std::vector<int>{4, 1, 2, 3}));
    pc->sortingOrder = 1;
    EXPECT_EQ(Order(), (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(RenderQueueTest, InactiveObjectsAndDisabledComponentsAreNotDrawn) {
    auto* root = MakeCanvas("Root", RenderMode::ScreenSpaceOverlay, 0);
    MakeImage("Shown", root->gameObject(), {}, {10, 10}, Id(1));
    MakeImage("Off", root->gameObject(), {}, {10, 10}, Id(2))->SetEnabled(false);
    MakeImage("Inactive", root->gameObject(), {}, {10, 10}, Id(3))->gameObject()->SetActive(false);
    MakeSprite("SpriteOff", nullptr, 0, Id(4))->SetEnabled(false);
    MakeSprite("Sprite", nullptr, 0, Id(5));
    auto* hidden = MakeCanvas("HiddenCanvas", RenderMode::ScreenSpaceOverlay, 1);
    MakeImage("UnderDisabledCanvas", hidden->gameObject(), {}, {10, 10}, Id(6));
    hidden->SetEnabled(false);
    // The sprite was created after the images but belongs to the world, so it is drawn before the
    // overlay canvas. Disabling a canvas also hides the images below it.
    EXPECT_EQ(Order(), (std::vector<int>{5, 1}));
}
}  // namespace
