/*
 * Drives toggles and text fields with fed taps and typed text, then checks the state they end in
 * and the events they raise. The first two tests run over a setting or a table of cases and build
 * a new scene for each pass through the fixture's SetUp and TearDown. Listeners write into vectors
 * or counters local to the test, and these are compared exactly, so an extra event fails a check
 * just as a lost one does. The last test calls the field directly, without a pointer.
 */
#include "UiFixture.h"

#include "engine/render/Text.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

#include <string>
#include <vector>

using namespace eng;

namespace {

class ControlsTest : public ui_test::UiFixture {};

}  // namespace

TEST_F(ControlsTest, ToggleGroupKeepsOneOnUnlessSwitchingOffIsAllowed) {
    for (bool allowOff : {false, true}) {
        SCOPED_TRACE(allowOff);
        // gtest has already run SetUp once for this test and runs TearDown once more at the end,
        // so both must bear repeated calls.
        SetUp();
        auto* group = GameObject::Create("Tabs", canvas, true)->AddComponent<ToggleGroup>();
        group->allowSwitchOff = allowOff;
        std::vector<Toggle*> t;
        std::vector<std::string> log;
        for (int i = 0; i < 3; i++) {
            // The tabs are centred at x = 160, 360 and 560 and are 100 wide, so the taps at x =
            // 360 below hit tab 1.
            GameObject* g = Box("Tab" + std::to_string(i), canvas, {160 + 200.0f * i, 640}, {100, 100});
            auto* toggle = g->AddComponent<Toggle>();
            toggle->graphic = Box("Check", g, {50, 50}, {20, 20})->GetComponent<Image>();
            toggle->SetGroup(group);
            // i is captured by value because it changes with the loop. The listener is in place
            // before the first frame, so the switch-on at the start is logged as "0+".
            toggle->onValueChanged.AddListener([&log, i](bool on) { log.push_back(std::to_string(i) + (on ? "+" : "-")); });
            t.push_back(toggle);
        }
        Frames(1);
        if (!allowOff) {
            EXPECT_TRUE(t[0]->isOn()) << "the first one is turned on at the start";
            EXPECT_EQ(log, (std::vector<std::string>{"0+"}));
        } else {
            EXPECT_FALSE(group->AnyTogglesOn());
        }
        log.clear();
        Tap({360, 640});
        EXPECT_TRUE(t[1]->isOn());
        EXPECT_FALSE(t[0]->isOn());
        using Seq = std::vector<std::string>;
        // If one must stay on, the new tab reports before the old one: "1+", then "0-". If
        // switching off is allowed, none was on before the tap, so no "0-" follows.
        EXPECT_EQ(log, (allowOff ? Seq{"1+"} : Seq{"1+", "0-"}));
        EXPECT_TRUE(t[1]->graphic->enabled());
        EXPECT_FALSE(t[0]->graphic->enabled());

        log.clear();
        Tap({360, 640});
        EXPECT_EQ(t[1]->isOn(), !allowOff) << "tapping the one that is on";
        EXPECT_EQ(log, (allowOff ? Seq{"1-"} : Seq{}));

        // When switching off is not allowed, tab 1 is still on here, so the silent call has to
        // turn it off too.
        t[2]->SetIsOnWithoutNotify(true);
        EXPECT_EQ(group->ActiveToggles(), (std::vector<Toggle*>{t[2]}));
        TearDown();
    }
}

TEST_F(ControlsTest, InputFieldTakesTypedTextWhileFocusedByItsRules) {
    struct Case {
        const char* name;
        InputField::ContentType type;
        // 0 means no limit: "hello world" keeps all its 11 characters.
        int limit;
        std::vector<std::string> typed;  // "\b" is a backspace
        std::string want;
    };
    using T = InputField::ContentType;
    // The literals around \xff and \x01 are split because a hex escape would take the following b
    // or c as another digit. Integer rules depend on the text so far: "-12a3" leaves -123, the
    // minus of "-4" is dropped because digits precede it, and " 5.0" adds 5 and 0, giving -123450.
    // No wanted text is empty, and the checks on the hint and on changes rely on that.
    const Case cases[] = {
        {"plain", T::Standard, 0, {"hello", " ", "world"}, "hello world"},
        {"limit counts characters, not bytes", T::Standard, 5, {"h\xc3\xa9llo w\xc3\xb6rld"}, "h\xc3\xa9llo"},
        {"backspace removes a whole character", T::Standard, 0, {"w\xc3\xb6", "\b", "o"}, "wo"},
        {"bad bytes and control characters are dropped", T::Standard, 0, {"a\xff" "b\n\x01" "c"}, "abc"},
        {"integers: digits and a leading minus", T::IntegerNumber, 0, {"-12a3", "-4", " 5.0"}, "-123450"},
        {"integers: minus after a digit", T::IntegerNumber, 0, {"7-"}, "7"},
        {"backspace on empty", T::Standard, 0, {"\b", "x"}, "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        GameObject* g = Box("Name", canvas, {360, 640}, {300, 60});
        auto* label = Rect("Label", g, {150, 30}, {300, 60})->AddComponent<Text>();
        label->raycastTarget = false;
        auto* hint = Rect("Hint", g, {150, 30}, {300, 60})->AddComponent<Text>();
        hint->raycastTarget = false;
        auto* field = g->AddComponent<InputField>();
        field->textComponent = label;
        field->placeholder = hint;
        field->contentType = c.type;
        field->characterLimit = c.limit;
        std::vector<std::string> changes, ends;
        field->onValueChanged.AddListener([&](const std::string& s) { changes.push_back(s); });
        field->onEndEdit.AddListener([&](const std::string& s) { ends.push_back(s); });
        Frames(1);

        field->FeedText("ignored");
        EXPECT_EQ(field->text(), "") << "no typing before focus";
        Tap({360, 640});
        ASSERT_TRUE(field->isFocused());
        EXPECT_EQ(InputField::focused(), field);
        EXPECT_TRUE(hint->enabled());
        for (auto& s : c.typed) s == "\b" ? field->FeedBackspace() : field->FeedText(s);
        EXPECT_EQ(field->text(), c.want);
        EXPECT_EQ(label->text, c.want);
        EXPECT_FALSE(hint->enabled());
        EXPECT_FALSE(changes.empty());
        EXPECT_TRUE(ends.empty());

        Tap({360, 100});  // elsewhere
        EXPECT_FALSE(field->isFocused());
        // Losing focus ends the edit exactly once, with the final text.
        EXPECT_EQ(ends, (std::vector<std::string>{c.want}));
        TearDown();
    }
}

TEST_F(ControlsTest, InputFieldSubmitAndSetTextFollowTheSameRules) {
    // No textComponent or placeholder is set, so the field has to work without them.
    auto* field = Box("Count", canvas, {360, 640}, {300, 60})->AddComponent<InputField>();
    field->contentType = InputField::ContentType::IntegerNumber;
    field->characterLimit = 3;
    int changes = 0, ends = 0;
    field->onValueChanged.AddListener([&](const std::string&) { changes++; });
    field->onEndEdit.AddListener([&](const std::string&) { ends++; });
    // The filter must come before the limit: dropping x gives 12345, cut to 123. Cutting first
    // would leave "12x" and so "12". The whole call counts as one change.
    field->SetText("12x345");
    EXPECT_EQ(field->text(), "123");
    EXPECT_EQ(changes, 1);
    field->SetTextWithoutNotify("9");
    EXPECT_EQ(changes, 1);
    field->ActivateInputField();
    field->FeedSubmit();
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(field->isFocused());
    field->interactable = false;
    field->ActivateInputField();
    EXPECT_FALSE(field->isFocused()) << "a field that cannot be used takes no focus";
}
