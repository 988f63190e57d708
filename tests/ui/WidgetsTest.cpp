/*
 * Builds small object trees for the UI widgets, triggers them by direct calls, messages,
 * activation or stepped frames, and compares the resulting sizes, positions, sorting orders and
 * sprites with worked values. The fixture puts a main camera in the scene first, because the
 * screen adjustment code is given only a width and a height. Tests that change the resource root
 * put it back at their end, as it is shared beyond a single test.
 */
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Text.h"
#include "support/EngineFixture.h"
#include "ui/AnimationEvent.h"
#include "ui/BottomBarAdjust.h"
#include "ui/CameraAdjust.h"
#include "ui/GuideMask.h"
#include "ui/ImageSizeAdapter.h"
#include "ui/LayerMain.h"
#include "ui/LayerManager.h"
#include "ui/MaskProgressBar.h"
#include "ui/RectTransformListener.h"
#include "ui/SceneUtil.h"
#include "ui/SimpleSwitch.h"
#include "ui/SpriteGroup.h"
#include "ui/TextSizeAdapter.h"
#include "ui/TopBarAdjust.h"
#include "ui/UIDepth.h"

#include <gtest/gtest.h>

namespace {

class WidgetsTest : public testing_support::EngineFixture {
protected:
    eng::Camera* camera = nullptr;
    void SetUp() override {
        EngineFixture::SetUp();
        eng::GameObject* cam = eng::GameObject::Create("Main Camera");
        cam->tag = "MainCamera";
        camera = cam->AddComponent<eng::Camera>();
    }
    // Passes true to Create so that the object has a rectTransform() to size; the plain objects
    // made elsewhere in these tests leave that argument out.
    eng::GameObject* Rect(const std::string& name, eng::GameObject* parent = nullptr, eng::Vec2 size = {100, 100}) {
        eng::GameObject* g = eng::GameObject::Create(name, parent, true);
        g->rectTransform()->sizeDelta = size;
        return g;
    }
};

}  // namespace

TEST_F(WidgetsTest, CameraAdjustWidensOnlyTallScreens) {
    // The fix value grows with height over width: 1080x1920 and 720x1280 have the same shape and
    // give 9.5925, while 1080x2160 gives 10.79157. The camera ends with the larger of the fix
    // value and its own 9.6, so the 7.1944 of 1080x1440 leaves it alone.
    struct Case {
        float w, h, fix;
        float camera;
    } cases[] = {{1080, 1920, 9.5925f, 9.6f}, {1080, 2160, 10.79157f, 10.79157f}, {720, 1280, 9.5925f, 9.6f}, {1080, 1440, 7.1944f, 9.6f}};
    for (auto& c : cases) {
        // Reset for each case, or the 10.79157 set by the tall screen would carry over and hide
        // what the next Apply does.
        camera->orthographicSize = 9.6f;
        EXPECT_NEAR(CameraAdjust::FixSize(c.w, c.h), c.fix, 1e-3) << c.w << "x" << c.h;
        CameraAdjust::Apply(c.w, c.h);
        EXPECT_NEAR(camera->orthographicSize, c.camera, 1e-3) << c.w << "x" << c.h;
    }
    EXPECT_TRUE(eng::Log::Contains("fixSize:"));
}

TEST_F(WidgetsTest, BarsFollowTheScreenShape) {
    // The last three numbers are the top bar's move up, the y given to its items, and the bottom
    // bar's move down. At 1080x1440 the top bar goes from 800 to 840 and the bottom bar from -800
    // to -860.
    struct Case {
        float w, h, top, items, bottom;
    } cases[] = {{1080, 1920, 0, 90, 0}, {1080, 1440, 40, 70, 60}};
    for (auto& c : cases) {
        eng::GameObject* bar = Rect("TopBar");
        bar->transform()->SetLocalPosition({0, 800, 0});
        eng::GameObject* items = Rect("Items", bar);
        eng::GameObject* item = Rect("Score", items);
        item->rectTransform()->anchoredPosition = {33, 0};
        auto* top = bar->AddComponent<TopBarAdjust>();
        // Has to be set before Apply, which reaches the items through it; only their y changes, so
        // the x of 33 must survive.
        top->itemParent = items;
        top->Apply(c.w, c.h);
        EXPECT_NEAR(bar->transform()->localPosition().y, 800 + c.top, 1e-3) << c.h;
        EXPECT_NEAR(item->rectTransform()->anchoredPosition.y, c.items, 1e-3) << c.h;
        EXPECT_EQ(item->rectTransform()->anchoredPosition.x, 33);

        eng::GameObject* low = Rect("BottomBar");
        low->transform()->SetLocalPosition({0, -800, 0});
        low->AddComponent<BottomBarAdjust>()->Apply(c.w, c.h);
        EXPECT_NEAR(low->transform()->localPosition().y, -800 - c.bottom, 1e-3) << c.h;
        eng::GameObject::Destroy(bar);
        eng::GameObject::Destroy(low);
        Frames(1);
    }

    // The tall screen case sets the camera size by hand before the bars are applied. This top bar
    // has no itemParent, so Apply must also work without items, and it moves the bar in z as well
    // as y.
    camera->orthographicSize = 10.8f;
    eng::GameObject* bar = Rect("TopBar");
    bar->AddComponent<TopBarAdjust>()->Apply(1080, 2160);
    eng::Vec3 p = bar->transform()->localPosition();
    EXPECT_NEAR(p.y, 1059, 1e-3);
    EXPECT_NEAR(p.z, 939.13037f, 1e-3);
    eng::GameObject* low = Rect("BottomBar");
    low->AddComponent<BottomBarAdjust>()->Apply(1080, 2160);
    EXPECT_NEAR(low->transform()->localPosition().y, -897, 1e-3);
}

TEST_F(WidgetsTest, UIDepthRebasesRenderersAndCanvases) {
    eng::GameObject* layer = Rect("Layer");
    // One UIDepth on the effect object covers its own renderer and the one on its child, and keeps
    // their distance of 2 through each change of base.
    eng::GameObject* fx = eng::GameObject::Create("Effect", layer);
    auto* a = fx->AddComponent<eng::SpriteRenderer>();
    auto* b = eng::GameObject::Create("Spark", fx)->AddComponent<eng::SpriteRenderer>();
    a->sortingOrder = 5;
    b->sortingOrder = 7;
    auto* depth = fx->AddComponent<UIDepth>();
    EXPECT_EQ(depth->rootOrder(), 0) << "first activation sets the base";
    EXPECT_EQ(a->sortingOrder, 5) << "without moving the renderers";

    eng::GameObject* panel = Rect("Panel", layer);
    auto* ui = panel->AddComponent<UIDepth>();
    // With isUI set, the order goes to a canvas on the panel instead of to renderers. The test
    // never adds that canvas itself, and its order is the base plus this value, 300 + 3 = 303.
    ui->isUI = true;
    ui->order = 3;

    UIDepth::ApplySortingOrderInViewTree(layer->transform(), 100);
    EXPECT_EQ(a->sortingOrder, 105);
    EXPECT_EQ(b->sortingOrder, 107);
    // Orders move by the difference between the new base and the last one. Adding the full 300 to
    // the current 105 would give 405 instead of 305.
    UIDepth::ApplySortingOrderInViewTree(layer->transform(), 300);
    EXPECT_EQ(a->sortingOrder, 305) << "moved by 200 from 100 to 300";
    EXPECT_EQ(b->sortingOrder, 307);
    auto* canvas = panel->GetComponent<eng::Canvas>();
    ASSERT_TRUE(canvas);
    EXPECT_TRUE(canvas->overrideSorting);
    EXPECT_EQ(canvas->sortingOrder, 303);

    // The layer stack re-bases through its hook when it changes a layer's order.
    ASSERT_TRUE(LayerManager::sApplySortingOrderInViewTree);
    auto* lm = layer->AddComponent<LayerMain>();
    // Going back to base 0 moves everything by -300, so 305 returns to 5 and 303 to 3 with no
    // drift.
    LayerManager::sApplySortingOrderInViewTree(lm, 0);
    EXPECT_EQ(a->sortingOrder, 5);
    EXPECT_EQ(canvas->sortingOrder, 3);
}

TEST_F(WidgetsTest, ImageSizeAdapterKeepsTheSpriteAspect) {
    testing_support::TempDir dir;
    std::string oldRoot = eng::Resources::Root();
    dir.Write("UIRes/wide.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="100"></svg>)");
    eng::Resources::SetRoot(dir.path().string());

    // The sprite is 200x100, so a width of 300 gives a height of 150, and a height of 60 gives a
    // width of 120. Halves round to the even number: 301 gives 150.5 and becomes 150, while 303
    // gives 151.5 and becomes 152.
    struct Case {
        bool fillWidth;
        eng::Vec2 newSize, expected;
    } cases[] = {{true, {300, 10}, {300, 150}}, {false, {10, 60}, {120, 60}}, {true, {301, 10}, {301, 150}}, {true, {303, 10}, {303, 152}}};
    for (auto& c : cases) {
        eng::GameObject* g = Rect("Picture", nullptr, {50, 50});
        g->AddComponent<eng::Image>()->sprite = "UIRes/wide";
        g->AddComponent<ImageSizeAdapter>()->m_FillWidth = c.fillWidth;
        // Lets the adapter run once at the old size, so that the next frame sees a real change of
        // size.
        Frames(1);
        g->rectTransform()->sizeDelta = c.newSize;
        Frames(1);
        EXPECT_EQ(g->rectTransform()->sizeDelta, c.expected) << c.newSize.x << "x" << c.newSize.y;
        eng::GameObject::Destroy(g);
    }
    // The loop uses EXPECT checks, which do not leave the test when they fail, so this line is
    // still reached. An ASSERT above would return early and keep the temporary root in place.
    eng::Resources::SetRoot(oldRoot);
}

TEST(WidgetFormulas, FitToCell) {
    // A length grows to whole cells: 37 in cells of 10 becomes 40, 40 stays and 41 becomes 50. A
    // cell of 0 returns the length unchanged. 2.5 in cells of 1 gives 2 rather than 3, so this is
    // not a plain round-up.
    struct Case {
        float x, cell, out;
    } cases[] = {{37, 10, 40}, {40, 10, 40}, {41, 10, 50}, {0, 10, 0}, {37.5f, 0.5f, 37.5f}, {37.5f, 0, 37.5f}, {2.5f, 1, 2}};
    for (auto& c : cases) EXPECT_FLOAT_EQ(TextSizeAdapter::fitToCell(c.x, c.cell), c.out) << c.x << " in " << c.cell;
}

TEST_F(WidgetsTest, SpriteGroupShowsTheStateSprite) {
    eng::GameObject* g = Rect("Buy");
    auto* image = g->AddComponent<eng::Image>();
    image->sprite = "UIRes/start";
    auto* group = g->AddComponent<SpriteGroup>();
    // The enabled state shows the first sprite and the disabled state the second, so the order of
    // this list matters.
    group->m_Sprites = {"UIRes/on", "UIRes/off"};
    EXPECT_TRUE(group->StateEnabled());
    group->SetStateEnabled(false);
    EXPECT_EQ(group->State(), SpriteGroup::StateDisabled);
    EXPECT_EQ(image->sprite, "UIRes/off");
    // Changed behind the group's back, so that any write by the next call would show.
    image->sprite = "UIRes/elsewhere";
    group->SetState(SpriteGroup::StateDisabled);
    EXPECT_EQ(image->sprite, "UIRes/elsewhere") << "the same state does not touch the image";
    group->SetStateEnabled(true);
    EXPECT_EQ(image->sprite, "UIRes/on");
}

TEST_F(WidgetsTest, MaskProgressBarFillsAlongItsAxis) {
    // The bar is 400x40 and the thumb starts at 10. Progress 25 gives a mask of 100 and a thumb at
    // 110; vertical progress 50 gives 20 and 30. 150 is held to 100, and 0 hides the mask.
    struct Case {
        bool vertical;
        float progress;
        eng::Vec2 mask;
        float thumb;
        bool maskShown;
    } cases[] = {{false, 25, {100, 40}, 110, true}, {false, 0, {0, 40}, 10, false}, {false, 150, {400, 40}, 410, true},
                 {true, 50, {400, 20}, 30, true}, {false, 12.5f, {50, 40}, 60, true}};
    for (auto& c : cases) {
        eng::GameObject* root = Rect("Bar", nullptr);
        // Kept inactive while the fields are filled in, because the first activation already reads
        // them to show m_Progress.
        root->SetActive(false);
        eng::GameObject* bar = Rect("Back", root, {400, 40});
        eng::GameObject* mask = Rect("Mask", root);
        eng::GameObject* thumb = Rect("Thumb", root);
        thumb->rectTransform()->anchoredPosition = {10, 10};
        auto* p = root->AddComponent<MaskProgressBar>();
        p->m_Bar = bar;
        p->m_Mask = mask;
        p->m_Thumb = thumb;
        p->m_Vertical = c.vertical;
        p->m_Progress = 60;
        root->SetActive(true);
        EXPECT_EQ(p->Progress(), 60) << "shows m_Progress when first active";
        // The thumb has already moved for progress 60, to 10 + 240 in the horizontal cases. Each
        // new position must still be measured from the original 10, or the moves would add up.
        p->SetProgress(c.progress);
        EXPECT_EQ(mask->rectTransform()->sizeDelta, c.mask) << c.progress;
        eng::Vec2 t = thumb->rectTransform()->anchoredPosition;
        EXPECT_FLOAT_EQ(c.vertical ? t.y : t.x, c.thumb) << c.progress;
        EXPECT_FLOAT_EQ(c.vertical ? t.x : t.y, 10) << "the other coordinate kept";
        EXPECT_EQ(mask->activeSelf(), c.maskShown) << c.progress;
        EXPECT_FLOAT_EQ(p->FloatProgress(), std::min(c.progress, 100.f));
        eng::GameObject::Destroy(root);
    }
}

TEST_F(WidgetsTest, RelaysCallTheirSubscribers) {
    eng::GameObject* g = Rect("Anim");
    auto* relay = g->AddComponent<AnimationEvent>();
    int first = 0, second = 0;
    int token = 0;
    relay->AddOnEventTriggerHandler(AnimationEvent::Handler(&token, [&] { first++; }));
    relay->AddOnEventTriggerHandler1(AnimationEvent::Handler(&second, [&] { second++; }));
    g->SendMessage("OnAnimationEventTrigger");
    g->SendMessage("OnAnimationEventTrigger1");
    g->SendMessage("OnAnimationEventTrigger1");
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    // Handlers are matched by the pointer, not by the function, so an empty lambda with the same
    // token removes the first one.
    relay->RemoveOnEventTriggerHandler(AnimationEvent::Handler(&token, [] {}));
    g->SendMessage("OnAnimationEventTrigger");
    EXPECT_EQ(first, 1) << "removed by identity";

    eng::GameObject* maskObj = Rect("Guide");
    auto* mask = maskObj->AddComponent<GuideMask>();
    bool hiddenFirst = false;
    // Records, at the moment of the call, whether the mask object is already inactive.
    mask->AddOnGuideMaskClickHandler(GuideMask::Handler(&hiddenFirst, [&] { hiddenFirst = !maskObj->activeSelf(); }));
    maskObj->SendMessage("HideMask");
    EXPECT_TRUE(hiddenFirst) << "hidden before the handlers run";

    eng::GameObject* on = Rect("On");
    eng::GameObject* off = Rect("Off");
    auto* sw = Rect("Switch")->AddComponent<SimpleSwitch>();
    sw->m_On = on;
    sw->m_Off = off;
    // The flag true hides m_On and shows m_Off, and false does the opposite. The message carries
    // the flag as text.
    sw->gameObject()->SendMessage("Switch", "true");
    EXPECT_FALSE(on->activeSelf());
    EXPECT_TRUE(off->activeSelf());
    sw->Switch(false);
    EXPECT_TRUE(on->activeSelf());
    EXPECT_FALSE(off->activeSelf());

    eng::GameObject* box = Rect("Box");
    auto* listener = box->AddComponent<RectTransformListener>();
    int changes = 0;
    listener->m_OnRectTransformDimensionsChange.AddListener([&] { changes++; });
    // The total must be 1 at the end, so neither this first frame nor the idle last one may report
    // a change.
    Frames(1);
    box->rectTransform()->sizeDelta = {300, 100};
    Frames(1);
    Frames(1);
    EXPECT_EQ(changes, 1);
}

TEST_F(WidgetsTest, SetTextRefitsItsAdapter) {
    std::string oldRoot = eng::Resources::Root();
    eng::Resources::SetRoot(BUBBLES_DATA_DIR);
    eng::GameObject* g = Rect("Label", nullptr, {5, 5});
    auto* text = g->AddComponent<eng::Text>();
    text->horizontalOverflow = eng::HorizontalWrapMode::Overflow;
    auto* adapter = g->AddComponent<TextSizeAdapter>();
    adapter->m_CellWidth = 16;
    // No frame is stepped after this call, so the new width must be in place when SetText returns.
    SceneUtil::SetText(g, "A longer label");
    EXPECT_EQ(text->text, "A longer label");
    float w = g->rectTransform()->sizeDelta.x;
    EXPECT_GT(w, 16);
    EXPECT_FLOAT_EQ(std::fmod(w, 16.f), 0) << "whole cells";
    EXPECT_FLOAT_EQ(w, TextSizeAdapter::fitToCell(text->preferredWidth(), 16));
    eng::Resources::SetRoot(oldRoot);
}
