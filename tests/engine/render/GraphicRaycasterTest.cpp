#include "RenderFixture.h"

#include "engine/render/CanvasGroup.h"
#include "engine/render/GraphicRaycaster.h"
#include "engine/render/Mask.h"
#include "engine/render/RectMask2D.h"
#include "engine/render/Text.h"

using namespace eng;

namespace {
class GraphicRaycasterTest : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        auto* cam = MakeCamera();
        // A board canvas behind everything, hit only where no overlay graphic is.
        auto* board = MakeCanvas("Board", RenderMode::ScreenSpaceCamera, -100);
        board->worldCamera = cam;
        board->gameObject()->AddComponent<GraphicRaycaster>();
        MakeImage("BoardTile", board->gameObject(), {-260, -540}, {100, 100});  // screen (100, 100)

        auto* ui = MakeCanvas("UI", RenderMode::ScreenSpaceOverlay, 0);
        GameObject* root = ui->gameObject();
        root->AddComponent<GraphicRaycaster>();
        MakeImage("Back", root, {0, 200}, {720, 880});  // screen y 400..1280
        auto* button = MakeImage("Button", root, {0, 0}, {200, 100});  // screen (260..460, 590..690)
        auto* labelObj = GameObject::Create("Label", button->gameObject(), true);
        labelObj->AddComponent<Text>()->raycastTarget = false;
        MakeImage("Hidden", root, {0, 0}, {200, 100})->gameObject()->SetActive(false);
        MakeImage("Disabled", root, {-260, 400}, {100, 100})->SetEnabled(false);  // screen (100, 1040)
        auto* ghost = MakeImage("Ghost", root, {240, 400}, {100, 100});        // screen (600, 1040)
        ghost->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false;

        // A list clipped to a 200 x 100 window centred at screen (360, 300).
        auto* scroll = GameObject::Create("Scroll", root, true);
        scroll->rectTransform()->sizeDelta = {200, 100};
        scroll->rectTransform()->anchoredPosition = {0, -340};
        scroll->AddComponent<RectMask2D>();
        MakeImage("Item", scroll, {0, 0}, {200, 300});
        // A Mask clips only with a graphic on its object.
        auto* masked = MakeImage("MaskPanel", root, {-260, -540}, {60, 60});  // screen (100, 100)
        masked->gameObject()->AddComponent<Mask>()->showMaskGraphic = false;
        MakeImage("MaskChild", masked->gameObject(), {0, 40}, {60, 60});  // screen y 110..170, clipped to ..130

        // A popup above the rest through its own sorting.
        auto* popup = GameObject::Create("Popup", root, true);
        popup->rectTransform()->sizeDelta = {720, 1280};
        auto* pc = popup->AddComponent<Canvas>();
        pc->overrideSorting = true;
        pc->sortingOrder = 10;
        MakeImage("PopupPanel", popup, {0, 260}, {300, 200});  // screen (210..510, 800..1000)
        // A canvas with no raycaster is never hit.
        auto* deaf = MakeCanvas("NoRaycaster", RenderMode::ScreenSpaceOverlay, 50);
        MakeImage("Deaf", deaf->gameObject(), {240, 560}, {100, 100});  // screen (600, 1200)
    }
    static std::vector<std::string> Hits(Vec2 p) {
        std::vector<std::string> names;
        for (auto* g : GraphicRaycaster::RaycastAll(p)) names.push_back(g->gameObject()->name);
        return names;
    }
};

TEST_F(GraphicRaycasterTest, ReturnsTheTargetsUnderAPointTopmostFirst) {
    struct Case {
        Vec2 point;
        std::vector<std::string> hits;
    };
    const Case cases[] = {
        {{360, 640}, {"Button", "Back"}},          // the label takes no touches, the hidden copy is inactive
        {{360, 900}, {"PopupPanel", "Back"}},      // the popup sorts above its parent canvas
        {{360, 300}, {"Item"}},                    // inside the list's window
        {{360, 420}, {"Back"}},                    // the item reaches here, but the window clips it
        {{100, 1040}, {"Back"}},                   // a disabled image
        {{600, 1040}, {"Back"}},                   // a group that blocks no touches
        {{600, 1200}, {"Back"}},                   // a canvas without a raycaster
        {{100, 100}, {"MaskPanel", "BoardTile"}},  // a hidden mask graphic still takes touches; the board is below the overlay
        {{100, 120}, {"MaskChild", "MaskPanel", "BoardTile"}},
        {{100, 160}, {}},                          // outside the mask's rect
        {{700, 10}, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(Hits(c.point), c.hits) << "at " << c.point.x << ", " << c.point.y;
}

TEST_F(GraphicRaycasterTest, FollowsHierarchyOrderAndSortingChanges) {
    GameObject* root = GameObject::FindGlobal("UI");
    auto* top = MakeImage("Late", root, {0, 0}, {50, 50});
    EXPECT_EQ(Hits({360, 640}), (std::vector<std::string>{"Late", "Button", "Back"}));
    top->transform()->SetAsFirstSibling();
    EXPECT_EQ(Hits({360, 640}), (std::vector<std::string>{"Button", "Back", "Late"}));
    // The popup sinks below its parent canvas: the panel is now under Back.
    GameObject::FindGlobal("UI/Popup")->GetComponent<Canvas>()->sortingOrder = -10;
    EXPECT_EQ(Hits({360, 900}), (std::vector<std::string>{"Back", "PopupPanel"}));
}

TEST_F(GraphicRaycasterTest, CameraCanvasesStayOnScreenWhenTheCameraMovesOrZooms) {
    Camera* cam = Camera::main();
    cam->transform()->SetLocalPosition({3, -2, -10});
    cam->orthographicSize = 6;
    EXPECT_EQ(Hits({60, 60}), (std::vector<std::string>{"BoardTile"}));
    EXPECT_EQ(Hits({40, 40}), (std::vector<std::string>{}));
    Vec3 world = cam->ScreenToWorldPoint({60, 60, 0});
    EXPECT_NEAR(cam->WorldToScreenPoint(world).x, 60, 1e-3);
    EXPECT_NEAR(world.x, 3 + (60 - 360) / cam->pixelsPerUnit(), 1e-4);
}
}  // namespace
