/*
 * Runs script text through the runner and looks at its return code, the log, the clicks counted
 * per button and the frames used. Scripts return 0 when the commands were carried out and 2 on a
 * bad argument or a target that cannot be tapped. The commands run frames themselves, so tests
 * read Time::frameCount before and after Run instead of stepping in between.
 */
#include "UiFixture.h"

#include "engine/core/AppLifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/runner/Runner.h"
#include "engine/ui/Button.h"

#include <map>
#include <string>

using namespace eng;

namespace {

struct BackWatcher : Behaviour {
    int backs = 0;
    // The bool adds 1 per frame in which it is true, so a press that lasted two frames would count
    // as 2.
    void Update() override { backs += Input::backPressed(); }
};

class UiCommandsTest : public ui_test::UiFixture {
protected:
    // Reading with [] inserts a zero entry. Tests that expect no click therefore use empty() or
    // count().
    std::map<std::string, int> clicks;

    Button* MakeButton(const std::string& name, GameObject* parent, Vec2 center, Vec2 size = {200, 100}) {
        auto* b = Box(name, parent, center, size)->AddComponent<Button>();
        // The name is captured by value because the parameter is gone by the time a click arrives.
        b->onClick.AddListener([this, name] { clicks[name]++; });
        return b;
    }
    int Run(const std::string& script) { return Runner::RunScriptText(script, "test.txt"); }
};

}  // namespace

TEST_F(UiCommandsTest, TapPressesTheNamedObjectThroughTheHitTestInTwoFrames) {
    // The panel covers 720 x 1280 from the screen's origin, so positions inside it equal screen
    // positions.
    GameObject* panel = Rect("Panel", canvas, {360, 640}, {720, 1280});
    MakeButton("Play", panel, {200, 300});
    MakeButton("Quit", panel, {500, 300});
    Frames(1);
    int64_t before = Time::frameCount;
    EXPECT_EQ(Run("tap Play\n"), 0);
    // One frame for the finger going down and one for it coming up, as in the fixture's Tap.
    EXPECT_EQ(Time::frameCount - before, 2);
    EXPECT_EQ(clicks["Play"], 1);
    EXPECT_EQ(Run("tap Canvas/Panel/Quit\ntap /Canvas/Panel/Play\n"), 0) << "by path, with or without the leading slash";
    EXPECT_EQ(clicks["Quit"], 1);
    EXPECT_EQ(clicks["Play"], 2);
}

TEST_F(UiCommandsTest, TapOnWhatAPlayerCannotPressIsAnErrorNamingIt) {
    MakeButton("Hidden", canvas, {360, 640})->gameObject()->SetActive(false);
    GameObject* closed = Rect("Closed", canvas, {360, 640}, {100, 100});
    // Inner is active itself. It cannot be tapped because its parent is switched off.
    MakeButton("Inner", closed, {50, 50});
    closed->SetActive(false);
    // With a width of 200 it spans x -400 to -200, wholly left of the screen.
    MakeButton("Away", canvas, {-300, 640});
    Frames(1);
    struct Case {
        const char* script;
        const char* message;
    } cases[] = {
        {"tap Hidden\n", "\"Hidden\" is not active"},
        {"tap Closed/Inner\n", "\"Closed/Inner\" is not active"},
        {"tap Canvas/Closed/Inner\n", "\"Canvas/Closed/Inner\" is not active"},
        {"tap Nothing\n", "no object \"Nothing\""},
        {"tap Canvas/Nothing\n", "no object \"Canvas/Nothing\""},
        {"tap Away\n", "\"Away\" is off the screen"},
        {"tap\n", "usage: tap NAME_OR_PATH"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.script);
        EXPECT_EQ(Run(c.script), 2);
        // Messages quote the name as typed, opening quote included, so the line for
        // "Canvas/Closed/Inner" cannot satisfy the case for "Closed/Inner".
        EXPECT_TRUE(Log::Contains(c.message));
    }
    EXPECT_TRUE(clicks.empty());
}

TEST_F(UiCommandsTest, TapIfActiveTapsWhatIsThereAndPassesOverWhatIsNot) {
    MakeButton("Play", canvas, {200, 300});
    MakeButton("Hidden", canvas, {360, 640})->gameObject()->SetActive(false);
    MakeButton("Away", canvas, {-300, 640});
    Frames(1);
    int64_t before = Time::frameCount;
    // A missing object and an inactive one are both passed over, and the script goes on with its
    // next line.
    EXPECT_EQ(Run("tap-if-active Hidden\ntap-if-active Nothing\n"), 0);
    EXPECT_EQ(Time::frameCount, before) << "nothing to tap takes no frame";
    EXPECT_TRUE(Log::Contains("tap-if-active Nothing: no object \"Nothing\"; nothing tapped"));
    EXPECT_EQ(Run("tap-if-active Play\n"), 0);
    EXPECT_EQ(clicks["Play"], 1);
    EXPECT_EQ(Time::frameCount - before, 2);
    EXPECT_EQ(Run("tap-if-active Away\n"), 2) << "an object that is there but off the screen is still an error";
    EXPECT_EQ(Run("tap-if-active\n"), 2);
    EXPECT_EQ(clicks.count("Hidden"), 0u);
}

TEST_F(UiCommandsTest, TapGoesToWhatIsOnTopLikeAFingerAndWarns) {
    MakeButton("Under", canvas, {360, 640});
    // Created later at the same centre, so it lies on top. It is smaller than Under, yet covers
    // the point the tap goes to.
    MakeButton("Cover", canvas, {360, 640}, {50, 50});
    Frames(1);
    // Still 0: the tap was delivered, though to another object, and the log carries the warning.
    EXPECT_EQ(Run("tap Under\n"), 0);
    EXPECT_EQ(clicks["Under"], 0);
    EXPECT_EQ(clicks["Cover"], 1);
    EXPECT_TRUE(Log::Contains("Canvas/Cover is on top of it"));
}

TEST_F(UiCommandsTest, TouchBackPauseAndResume) {
    MakeButton("Ok", canvas, {360, 640});
    auto* watcher = GameObject::Create("Watcher")->AddComponent<BackWatcher>();
    Frames(1);
    int64_t before = Time::frameCount;
    // The button spans x 260 to 460 and y 590 to 690, so the small move stays inside and the
    // release counts as a click.
    EXPECT_EQ(Run("touch down 360 640\ntouch move 370 645\ntouch up 370 645\n"), 0);
    EXPECT_EQ(Time::frameCount - before, 3) << "one frame per touch change";
    EXPECT_EQ(clicks["Ok"], 1);

    EXPECT_EQ(Run("touch down 360 640\ntouch move 360 1100\ntouch up 360 1100\n"), 0);
    EXPECT_EQ(clicks["Ok"], 1) << "lifted off the button";

    EXPECT_EQ(Run("back\n"), 0);
    EXPECT_EQ(watcher->backs, 1);

    before = Time::frameCount;
    EXPECT_EQ(Run("pause 1500\n"), 0);
    EXPECT_TRUE(AppLifecycle::paused());
    EXPECT_EQ(Run("resume\n"), 0);
    EXPECT_FALSE(AppLifecycle::paused());
    EXPECT_EQ(Time::frameCount, before) << "pause and resume act at once";

    // Covers an unknown phase, a non-number, a missing coordinate, a negative value and a surplus
    // argument.
    for (const char* bad : {"touch sideways 1 2\n", "touch down x 2\n", "touch down 1\n", "pause soon\n", "pause -5\n", "back now\n"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(Run(bad), 2);
    }
}
