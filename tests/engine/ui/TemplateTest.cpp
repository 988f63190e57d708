/*
 * Builds a dialog from a JSON template and uses it like a player would, to show that names, paths
 * and enum strings in the template end up as working references. The test adds the handler and the
 * grid cells after the build, runs a frame for layout, then scrolls and taps. Positions in the
 * template are relative to each parent's bottom-left corner, apart from the content, which hangs
 * from the top left.
 */
#include "UiFixture.h"

#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/ScrollRect.h"

#include <nlohmann/json.hpp>

using namespace eng;

namespace {

class UiTemplateTest : public ui_test::UiFixture {};

// A dialog as a template declares it: a close button bound to the dialog's method, and a clamped
// scroll view whose grid content is referenced by path.
const char* kDialog = R"({
  "name": "Dialog", "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "position": [360, 640], "size": [600, 800]},
  "components": [{"type": "Image"}],
  "children": [
    {"name": "Close", "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "position": [550, 750], "size": [80, 80]},
     "components": [{"type": "Image"},
                    {"type": "Button", "transition": "Scale", "pressedScale": 0.8, "targetGraphic": "Close",
                     "onClickTargets": ["."], "onClickMethods": ["Hide"], "onClickArgs": ["close"]}]},
    {"name": "Scroll", "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "position": [300, 300], "size": [400, 200]},
     "components": [{"type": "Image"}, {"type": "RectMask2D"},
                    {"type": "ScrollRect", "content": "Scroll/Content", "horizontal": false, "movementType": "Clamped",
                     "decelerationRate": 0.2}],
     "children": [
       {"name": "Content", "rect": {"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1], "size": [400, 100]},
        "components": [{"type": "GridLayoutGroup", "cellSize": [100, 100], "spacing": [0, 10], "padding": [0, 0, 0, 0],
                        "constraint": "FixedColumnCount", "constraintCount": 4},
                       {"type": "ContentSizeFitter", "verticalFit": "PreferredSize"}]}]}]
})";

}  // namespace

TEST_F(UiTemplateTest, ControlsAreBuiltFromTemplatesWithReferencesByPath) {
    GameObject* dialog = SceneLoader::Build(nlohmann::json::parse(kDialog), canvas, "dialog.json");
    ASSERT_NE(dialog, nullptr);
    // An unknown field in the template would be logged as a warning, so a misspelt name fails
    // here.
    EXPECT_EQ(Log::WarningCount(), 0) << "every field is known";
    std::string hidden;
    // Registered after the build, so the button's binding to "Hide" has to be looked up by name
    // when the click comes. The lambda refers to a local and must not be called after this test.
    dialog->GetComponent<Image>()->RegisterMethod("Hide", [&](const std::string& arg) { hidden = arg; });

    GameObject* content = dialog->Find("Scroll/Content");
    // The template holds no cells. Ten in four columns need three rows, the last one with two
    // cells.
    for (int i = 0; i < 10; i++) GameObject::Create("Cell", content, true)->AddComponent<Image>();
    auto* scroll = dialog->Find("Scroll")->GetComponent<ScrollRect>();
    EXPECT_EQ(scroll->content.get(), content);
    EXPECT_EQ(scroll->movementType, ScrollRect::MovementType::Clamped);
    EXPECT_FLOAT_EQ(scroll->decelerationRate, 0.2f);
    auto* grid = content->GetComponent<GridLayoutGroup>();
    EXPECT_EQ(grid->constraint, GridLayoutGroup::Constraint::FixedColumnCount);
    // Layout gets its turn in this frame. The fitter then replaces the template's height of 100
    // with 3 * 100 + 2 * 10 = 320.
    Frames(1);
    EXPECT_FLOAT_EQ(content->rectTransform()->rect().height, 3 * 100 + 2 * 10) << "10 cells in rows of 4";

    // The bottom row is only reachable by scrolling; the mask hides the rest from a finger.
    scroll->SetVerticalNormalizedPosition(0);
    // At the bottom the content is shifted by what does not fit: 320 of content less 200 of view
    // is 120.
    EXPECT_NEAR(content->rectTransform()->anchoredPosition.y, 320 - 200, 1e-3);

    auto* close = dialog->Find("Close")->GetComponent<Button>();
    EXPECT_EQ(close->transition, Selectable::Transition::Scale);
    // The three onClick arrays hold one entry each and together make one binding.
    EXPECT_EQ(close->onClick.persistentCount(), 1);
    // The dialog's bottom-left corner is (360 - 300, 640 - 400) = (60, 240), so the button's
    // centre is at (610, 990) on the screen.
    Tap({360 - 300 + 550, 640 - 400 + 750});
    // The value comes from onClickArgs, so both the method name and its argument got through.
    EXPECT_EQ(hidden, "close");
}
