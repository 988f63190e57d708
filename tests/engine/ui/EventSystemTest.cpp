/*
 * Feeds touches to a canvas and checks which object receives which event, in which order, and how
 * a button's clicks and look follow. Small recorder components append to a log owned by the test,
 * so events from several objects end up in one sequence. The fixture puts a button with a click
 * counter in the scene before each test, and tests that need its place for something else switch
 * it off first. Positions matter throughout: whether a move stays inside a box or passes the drag
 * threshold decides the expected log.
 */
#include "UiFixture.h"

#include "engine/render/CanvasGroup.h"
#include "engine/ui/Button.h"
#include "engine/ui/IBeginDragHandler.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IEndDragHandler.h"
#include "engine/ui/IInitializePotentialDragHandler.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerEnterHandler.h"
#include "engine/ui/IPointerUpHandler.h"

#include <functional>
#include <string>
#include <vector>

using namespace eng;

namespace {

// Writes every event it gets as "<object>:<event>".
struct Recorder : Behaviour,
                  IPointerDownHandler,
                  IPointerUpHandler,
                  IPointerClickHandler,
                  IInitializePotentialDragHandler,
                  IBeginDragHandler,
                  IDragHandler,
                  IEndDragHandler {
    // Note dereferences this without a check, so it must be set before the first pointer event
    // arrives.
    std::vector<std::string>* log = nullptr;
    void Note(const char* what) { log->push_back(name() + ":" + what); }
    void OnPointerDown(PointerEventData&) override { Note("down"); }
    void OnPointerUp(PointerEventData&) override { Note("up"); }
    void OnPointerClick(PointerEventData&) override { Note("click"); }
    void OnInitializePotentialDrag(PointerEventData&) override { Note("init"); }
    void OnBeginDrag(PointerEventData&) override { Note("begin"); }
    void OnDrag(PointerEventData&) override { Note("drag"); }
    void OnEndDrag(PointerEventData&) override { Note("end"); }
};

// Takes drags only, like a scroll view.
struct DragOnly : Behaviour, IBeginDragHandler, IDragHandler, IEndDragHandler {
    // There is no pointer-down or click handler here, so a press is left to the item inside while
    // the drag still comes to this object.
    std::vector<std::string>* log = nullptr;
    void OnBeginDrag(PointerEventData&) override { log->push_back("list:begin"); }
    void OnDrag(PointerEventData&) override { log->push_back("list:drag"); }
    void OnEndDrag(PointerEventData&) override { log->push_back("list:end"); }
};

// Writes "<object>:enter" for every pointer-enter.
struct EnterRecorder : Behaviour, IPointerEnterHandler {
    std::vector<std::string>* log = nullptr;
    void OnPointerEnter(PointerEventData&) override { log->push_back(name() + ":enter"); }
};

// Members are public because the case lambdas reach them through EventSystemTest&, and the class
// gtest derives for each test may not use protected members through a reference to its base.
class EventSystemTest : public ui_test::UiFixture {
public:
    const Vec2 center{360, 640};
    // The button covers y from 590 to 690, so this point is well clear of it.
    const Vec2 outside{360, 1000};
    GameObject* buttonObj = nullptr;
    Button* button = nullptr;
    int clicks = 0;

    // The base call comes first because it provides the canvas. clicks is reset here since the
    // table test calls SetUp again for each case and compares the count from zero.
    void SetUp() override {
        UiFixture::SetUp();
        clicks = 0;
        buttonObj = Box("Ok", canvas, center, {200, 100});
        button = buttonObj->AddComponent<Button>();
        button->onClick.AddListener([this] { clicks++; });
    }
};

}  // namespace

TEST_F(EventSystemTest, ButtonClicksOnlyWhenAPlayerCouldPressIt) {
    struct Case {
        const char* name;
        std::function<void(EventSystemTest&)> setup;
        std::function<void(EventSystemTest&)> gesture;
        int clicks;
    };
    auto tap = [](EventSystemTest& t) { t.Tap(t.center); };
    auto none = [](EventSystemTest&) {};
    // What counts is where the finger goes down and where it lifts, not the path between. Sliding
    // 360 px off and back still clicks because nothing here takes a drag; under a draggable list a
    // far shorter move loses the press. The covering boxes are 50 by 50 around the tap point, so
    // the tap meets them before the button.
    const Case cases[] = {
        {"a tap", none, tap, 1},
        {"a press that slides off", none,
         [](EventSystemTest& t) { t.Down(t.center), t.Move(t.outside), t.Up(t.outside); }, 0},
        {"a press that slides off and back", none,
         [](EventSystemTest& t) { t.Down(t.center), t.Move(t.outside), t.Move(t.center), t.Up(t.center); }, 1},
        {"a press outside released on it", none, [](EventSystemTest& t) { t.Down(t.outside), t.Up(t.center); }, 0},
        {"a cancelled touch", none, [](EventSystemTest& t) { t.Down(t.center), Input::FeedCancel(0), t.Frames(1); }, 0},
        {"not interactable", [](EventSystemTest& t) { t.button->interactable = false; }, tap, 0},
        {"inside a non-interactable canvas group",
         [](EventSystemTest& t) { t.canvas->AddComponent<CanvasGroup>()->interactable = false; }, tap, 0},
        {"inactive", [](EventSystemTest& t) { t.buttonObj->SetActive(false); }, tap, 0},
        {"under another raycast target", [](EventSystemTest& t) { Box("Cover", t.canvas, t.center, {50, 50}); }, tap, 0},
        {"under a graphic that takes no touches",
         [](EventSystemTest& t) { Box("Glow", t.canvas, t.center, {50, 50})->GetComponent<Image>()->raycastTarget = false; }, tap, 1},
        {"through its label, which has no handler", [](EventSystemTest& t) { Box("Label", t.buttonObj, {100, 50}, {40, 20}); }, tap, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        c.setup(*this);
        c.gesture(*this);
        // One more frame lets a late click show up in the count.
        Frames(1);
        EXPECT_EQ(clicks, c.clicks);
        TearDown();
    }
}

TEST_F(EventSystemTest, ClickBindingsOfATemplateCallTheNamedMethod) {
    GameObject* target = GameObject::Create("Dialog");
    std::string got = "none";
    // Used only as a component to register the method on. Its log stays unset, which holds as long
    // as the target is outside the canvas and gets no pointer events.
    auto* host = target->AddComponent<Recorder>();
    host->RegisterMethod("Close", [&](const std::string& arg) { got = arg; });
    button->onClick.AddPersistent(target, "Close", "ok");
    Tap(center);
    EXPECT_EQ(got, "ok");
    EXPECT_EQ(clicks, 1);
    button->onClick.RemoveAllListeners();
    // Cleared so that the second "ok" can only come from the second tap.
    got.clear();
    Tap(center);
    EXPECT_EQ(got, "ok") << "bindings stay when the listeners go";
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, TintFollowsPressAndDisableOverTheGraphicsOwnColour) {
    auto* image = buttonObj->GetComponent<Image>();
    image->color = Color(1, 0, 0, 1);
    Frames(1);
    EXPECT_EQ(image->color, Color(1, 0, 0, 1));
    Down(center);
    EXPECT_TRUE(button->isPressed());
    // The state colour multiplies the image's own colour instead of replacing it, so the red can
    // be restored on release.
    EXPECT_EQ(image->color, Color(1, 0, 0, 1) * button->pressedColor);
    Up(center);
    EXPECT_EQ(image->color, Color(1, 0, 0, 1));

    // Recolouring between presses must become the new base. If the red seen earlier were kept,
    // disabling would tint red and enabling would bring red back.
    image->color = Color(0, 0, 1, 1);  // the game recolours it
    button->SetInteractable(false);
    // No frame runs in between: SetInteractable has to apply the tint at once.
    EXPECT_EQ(image->color, Color(0, 0, 1, 1) * button->disabledColor);
    button->SetInteractable(true);
    EXPECT_EQ(image->color, Color(0, 0, 1, 1));

    button->transition = Selectable::Transition::Scale;
    // The pressed scale multiplies the object's own scale, and release must return to 2, not to 1.
    buttonObj->transform()->SetLocalScale({2, 2, 1});
    Down(center);
    EXPECT_FLOAT_EQ(buttonObj->transform()->localScale().x, 2 * button->pressedScale);
    Up(center);
    EXPECT_FLOAT_EQ(buttonObj->transform()->localScale().x, 2);
}

TEST_F(EventSystemTest, DragsBeginPastTheThresholdAndCancelTheClick) {
    std::vector<std::string> log;
    // The pad spans x from 160 to 560, so the release at 410 is still on it and the missing click
    // is due to the drag alone.
    GameObject* pad = Box("Pad", canvas, {360, 300}, {400, 200});
    pad->AddComponent<Recorder>()->log = &log;
    Box("Child", pad, {200, 100}, {50, 50});  // no handler: events go to the pad

    Down({360, 300});
    EXPECT_EQ(log, (std::vector<std::string>{"Pad:down", "Pad:init"}));
    Move({365, 300});
    EXPECT_EQ(log.size(), 2u) << "5 px is within the drag threshold";
    // 20 px is past the threshold, and this one move yields both begin and the first drag. On
    // release, up comes before end.
    Move({380, 300});
    Move({410, 300});
    Up({410, 300});
    EXPECT_EQ(log, (std::vector<std::string>{"Pad:down", "Pad:init", "Pad:begin", "Pad:drag", "Pad:drag", "Pad:up", "Pad:end"}));

    log.clear();
    Down({360, 300});
    // 6 px across and 4 px up is about 7.2 px from the press, still within the threshold, so no
    // drag begins and the click survives.
    Move({366, 304});
    Up({360, 300});
    EXPECT_EQ(log, (std::vector<std::string>{"Pad:down", "Pad:init", "Pad:up", "Pad:click"})) << "a small wobble still clicks";
}

TEST_F(EventSystemTest, ADragOverAButtonGoesToTheListAndLetsTheButtonGo) {
    std::vector<std::string> log;
    // The fixture's button sits at the same spot and is taken out of the way.
    buttonObj->SetActive(false);
    GameObject* list = Box("List", canvas, center, {600, 600});
    list->AddComponent<DragOnly>()->log = &log;
    auto* inner = Box("Item", list, {300, 300}, {200, 100})->AddComponent<Button>();
    inner->onClick.AddListener([&] { log.push_back("button:click"); });

    Down(center);
    EXPECT_TRUE(inner->isPressed());
    // The item reaches 50 px above its centre, so after 40 px the finger is still on it. The press
    // is lifted by the list's drag, not by leaving the button.
    Move(center + Vec2{0, 40});
    EXPECT_FALSE(inner->isPressed()) << "the drag lifts the press";
    Move(center + Vec2{0, 80});
    Up(center + Vec2{0, 80});
    EXPECT_EQ(log, (std::vector<std::string>{"list:begin", "list:drag", "list:drag", "list:end"}));
}

TEST_F(EventSystemTest, PointerOverUiIsKnownPerFingerWhileItTouches) {
    auto& es = EventSystem::Get();
    Down(center);
    EXPECT_TRUE(es.IsPointerOverGameObject(0));
    EXPECT_TRUE(es.IsPointerOverGameObject());
    // Finger 1 has not touched yet, and an unknown finger counts as not over UI.
    EXPECT_FALSE(es.IsPointerOverGameObject(1));
    Input::FeedDown(1, {50, 50});
    Frames(1);
    EXPECT_FALSE(es.IsPointerOverGameObject(1)) << "no UI there";
    Move(outside);
    EXPECT_FALSE(es.IsPointerOverGameObject(0));
    EXPECT_FALSE(es.IsPointerOverGameObject());
    Up(outside);
    Input::FeedUp(1, {50, 50});
    // Once the finger has lifted and the frames have run, its pointer data is gone and the query
    // must answer false instead of failing.
    Frames(2);
    EXPECT_FALSE(es.IsPointerOverGameObject(0));
    EXPECT_EQ(es.pointer(0), nullptr);
}

TEST_F(EventSystemTest, SelectionFollowsPressesOnSelectables) {
    auto& es = EventSystem::Get();
    Tap(center);
    EXPECT_EQ(es.currentSelectedGameObject(), buttonObj);
    // A press on empty space clears the selection.
    Tap(outside);
    EXPECT_EQ(es.currentSelectedGameObject(), nullptr);
}

TEST_F(EventSystemTest, AFingerEntersWhatItPressesOrSlidesOnto) {
    std::vector<std::string> log;
    buttonObj->SetActive(false);
    GameObject* row = Box("Row", canvas, {360, 300}, {600, 100});
    row->AddComponent<EnterRecorder>()->log = &log;
    // The row's left edge is at x = 60, so the stars are centred at 160, 360 and 560 on the
    // canvas. They share the row's log, which shows that the inner object is entered before its
    // parent.
    for (int i = 0; i < 3; i++) Box("S" + std::to_string(i + 1), row, {100.0f + 200 * i, 50}, {100, 100})->AddComponent<EnterRecorder>()->log = &log;

    Down({160, 300});
    EXPECT_EQ(log, (std::vector<std::string>{"S1:enter", "Row:enter"})) << "the press enters the star and its row";
    log.clear();
    Move({165, 300});
    EXPECT_TRUE(log.empty()) << "moving within the star enters nothing";
    // The finger jumps over S2, which gets no enter because no reported position lies on it.
    Move({560, 300});
    EXPECT_EQ(log, std::vector<std::string>{"S3:enter"}) << "the row was entered already";
    log.clear();
    // This leaves the row as well as the star, so coming back enters both.
    Move({360, 1000});
    Move({560, 300});
    EXPECT_EQ(log, (std::vector<std::string>{"S3:enter", "Row:enter"})) << "back from outside";
    log.clear();
    Up({560, 300});
    Down({560, 300});
    EXPECT_EQ(log, (std::vector<std::string>{"S3:enter", "Row:enter"})) << "a new finger enters anew";
    Up({560, 300});
}
