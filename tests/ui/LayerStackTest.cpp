/*
 * Pins down the rules of LayerManager: which notices a push or pop sends and in what order, how
 * layers sort, when they are hidden, and what is refused or queued during a transition. Tests
 * compare the stack, the registry and the shared log before and after EndAnimation, since much of
 * the work is put off until a transition ends. Show brings a layer in completely, while a bare
 * PushLayer leaves its entry open. Later fixtures use the same helpers for the banner inset, for
 * popping to translucent layers and for layers loaded from templates.
 */
#include "LayerStackSupport.h"

#include "core/Prefs.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/render/Canvas.h"
#include "engine/store/PlayerPrefs.h"

#include <gtest/gtest.h>

#include <stdexcept>

// Registers the type by name, which SceneLoader needs to create the "RecLayer" components that
// Build writes.
BUBBLES_COMPONENT(RecLayer);

using Strings = std::vector<std::string>;

namespace {

class LayerStackTest : public LayerStackFixture {
protected:
    // The five layers are registered but none is stacked yet, so each test begins with an empty
    // stack and pushes what it needs.
    void SetUp() override {
        LayerStackFixture::SetUp();
        Build({{"Map", true}, {"Game", true}, {"D1", false}, {"D2", false}, {"D3", false}});
    }
};

TEST_F(LayerStackTest, FirstPushEntersAtOnceAndLaterPushesAnimate) {
    EXPECT_EQ(mgr->PushLayer("Map"), L("Map"));
    EXPECT_TRUE(animations.empty()) << "the first layer on an empty stack never plays its entry";
    EXPECT_FALSE(mgr->isAnimating());
    EXPECT_EQ(TakeLog(), (Strings{"Map:Show", "Map:EnterEnd"}));
    EXPECT_EQ(L("Map")->sortingOrder, 0) << "an opaque layer goes back to 0 when its entry ends";
    auto* canvas = L("Map")->gameObject()->GetComponent<eng::Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_TRUE(canvas->overrideSorting);

    // Map is now the current layer at order 0, so D1 must animate and sorts at 0 + 100. The entry
    // is left open to look at the state in between.
    mgr->PushLayer("D1");
    ASSERT_EQ(animations.size(), 1u);
    EXPECT_EQ(animations.front().animation, "dialog_enter");
    EXPECT_EQ(animations.front().target, L("D1")->transform());
    EXPECT_TRUE(mgr->isAnimating());
    EXPECT_EQ(L("D1")->sortingOrder, 100) << "a pushed layer sorts 100 above the current one while it enters";
}

TEST_F(LayerStackTest, PushOfTheCurrentLayerOnlyDeliversTheMessage) {
    Show("Map");
    TakeLog();
    Message m;
    m.what = 7;
    m.extra = "hi";
    // The layer is returned as for a normal push, but the call ends after HandleMessage: the log
    // must stay empty although the message has arrived.
    EXPECT_EQ(mgr->PushLayer("Map", m), L("Map"));
    ASSERT_EQ(L("Map")->messages.size(), 1u);
    EXPECT_EQ(L("Map")->messages[0].extra, "hi");
    EXPECT_TRUE(TakeLog().empty()) << "no OnShow, no animation";
    EXPECT_TRUE(animations.empty());

    EXPECT_EQ(mgr->PushLayer("Map"), L("Map"));
    EXPECT_EQ(L("Map")->messages.size(), 1u) << "without a message nothing changes";
    EXPECT_EQ(Stack(), (Strings{"Map"}));
}

TEST_F(LayerStackTest, PushesDuringATransitionQueueOncePerName) {
    Show("Map");
    mgr->PushLayer("D1");
    Message first, second;
    first.what = 1;
    second.what = 2;
    // A null result means that the push was queued, not that it failed. The queue holds a name
    // once, so the second request for D2 is dropped together with its message.
    EXPECT_EQ(mgr->PushLayer("D2", first), nullptr);
    EXPECT_EQ(mgr->PushLayer("D2", second), nullptr);
    EXPECT_EQ(mgr->deferredNames(), (Strings{"D2"}));
    EXPECT_EQ(Stack(), (Strings{"Map", "D1"}));

    // The queued push starts inside the callback that ends D1's entry. D2 is on the stack straight
    // away, with its own entry still running.
    EndAnimation();  // D1 in: the queued push runs
    EXPECT_EQ(Stack(), (Strings{"Map", "D1", "D2"}));
    ASSERT_EQ(L("D2")->messages.size(), 1u);
    EXPECT_EQ(L("D2")->messages[0].what, 1) << "the second request's message is lost";
    EXPECT_TRUE(mgr->deferredNames().empty());
}

TEST_F(LayerStackTest, PushOfALowerLayerMovesItToTheTop) {
    Show("Map");
    Show("D1");
    Show("D2");
    Show("D1");
    EXPECT_EQ(Stack(), (Strings{"Map", "D2", "D1"})) << "never stacked twice";
    // D2 was on top at 200, so D1 enters at 200 + 100. Its old place at 100 is left empty; the
    // orders are not packed together again.
    EXPECT_EQ(L("D1")->sortingOrder, 300);
}

TEST_F(LayerStackTest, DialogsOverAnOpaqueLayerStayVisibleAndSortByHundreds) {
    Show("Map");
    TakeLog();
    mgr->PushLayer("D1");
    // Map hears nothing until the entry ends, because it is not yet covered. Then the lower layer
    // is told first and the new one gets its EnterEnd last.
    EXPECT_EQ(TakeLog(), (Strings{"D1:Show"}));
    EndAnimation();
    EXPECT_EQ(TakeLog(), (Strings{"Map:TranslucentHide", "D1:EnterEnd"}));
    Show("D2");
    Show("D3");
    EXPECT_EQ(L("Map")->sortingOrder, 0);
    EXPECT_EQ(L("D1")->sortingOrder, 100);
    EXPECT_EQ(L("D2")->sortingOrder, 200);
    EXPECT_EQ(L("D3")->sortingOrder, 300);
    for (const char* n : {"Map", "D1", "D2", "D3"}) EXPECT_TRUE(Active(n)) << n;

    TakeLog();
    mgr->PopLayer();
    // A pop tells the layer underneath at once, before the leaving layer starts its exit. Hide
    // waits for the end of the animation, and so does deactivation.
    EXPECT_EQ(TakeLog(), (Strings{"D2:TranslucentShow", "D3:ExitStart"}));
    EXPECT_TRUE(Active("D3")) << "drawn during its exit";
    EndAnimation();
    EXPECT_EQ(TakeLog(), (Strings{"D3:Hide"}));
    EXPECT_FALSE(Active("D3"));
    EXPECT_EQ(Stack(), (Strings{"Map", "D1", "D2"}));
}

TEST_F(LayerStackTest, AnOpaqueLayerHidesTheOnesBelowOnlyWhenItsEntryEnds) {
    Show("Map");
    Show("D1");
    TakeLog();
    mgr->PushLayer("Game");
    EXPECT_TRUE(Active("Map"));
    EXPECT_TRUE(Active("D1"));
    // Above both D1 at 100 and Map while it slides in, hence 200. Once it covers the screen the
    // others are hidden and it can drop to 0.
    EXPECT_EQ(L("Game")->sortingOrder, 200);
    EndAnimation();
    EXPECT_EQ(TakeLog(), (Strings{"Game:Show", "Map:Hide", "D1:Hide", "Game:EnterEnd"}));
    EXPECT_FALSE(Active("Map"));
    EXPECT_FALSE(Active("D1"));
    EXPECT_EQ(L("Game")->sortingOrder, 0);

    mgr->PopLayer();
    // D1 gets Show and not TranslucentShow because an opaque layer had hidden it completely.
    // Compare the pop of a dialog, which sends TranslucentShow.
    EXPECT_EQ(TakeLog(), (Strings{"D1:Show", "Game:ExitStart"})) << "an opaque layer was popped";
    EXPECT_TRUE(Active("D1"));
    EXPECT_FALSE(Active("Map")) << "only the new current layer comes back";
}

TEST_F(LayerStackTest, ClickPermission) {
    Show("Map");
    EXPECT_TRUE(mgr->CanClick(L("Map")));
    EXPECT_FALSE(mgr->CanClick(L("Game"))) << "not stacked";

    Show("D1");
    EXPECT_TRUE(mgr->CanClick(L("Map"))) << "clickable under one dialog";
    EXPECT_TRUE(mgr->CanClick(L("D1")));

    Show("D2");
    struct Case {
        const char* layer;
        bool can;
    } two[] = {{"Map", false}, {"D1", true}, {"D2", true}};
    // With two dialogs the click right reaches one layer below the top, so D1 still has it and
    // Map, two below, has lost it.
    for (auto& c : two) EXPECT_EQ(mgr->CanClick(L(c.layer)), c.can) << "two dialogs: " << c.layer;

    mgr->PushLayer("Game");
    for (const char* n : {"Map", "D1", "D2", "Game"}) EXPECT_FALSE(mgr->CanClick(L(n))) << "during a transition: " << n;
    // Game is opaque and has finished its entry, so the right no longer extends to the layer below
    // it.
    EndAnimation();
    EXPECT_TRUE(mgr->CanClick(L("Game")));
    EXPECT_FALSE(mgr->CanClick(L("D2"))) << "under an opaque top";
}

TEST_F(LayerStackTest, PopsAreRefusedDuringATransitionAndOnAnEmptyStack) {
    // On an empty stack the answer is null without an error. During a transition pops also give
    // null, but unlike pushes they are not queued: the stack is unchanged and the caller has to
    // ask again.
    EXPECT_EQ(mgr->PopLayer(), nullptr);
    Show("Map");
    mgr->PushLayer("D1");
    EXPECT_EQ(mgr->PopLayer(), nullptr);
    EXPECT_EQ(mgr->PopToLayer("Map"), nullptr);
    EXPECT_EQ(Stack(), (Strings{"Map", "D1"}));
    EndAnimation();
    EXPECT_EQ(mgr->PopLayer(), L("D1"));
}

TEST_F(LayerStackTest, PopOfTheLastLayerLeavesNoCurrentLayer) {
    Show("Map");
    TakeLog();
    EXPECT_EQ(mgr->PopLayer(), L("Map"));
    // The layer leaves the stack at the start of the exit, while its object stays active until the
    // animation ends. Code that runs in between must cope with there being no current layer.
    EXPECT_EQ(mgr->GetCurrentLayer(), nullptr);
    EXPECT_EQ(animations.size(), 1u) << "its exit still plays";
    EndAnimation();
    EXPECT_EQ(TakeLog(), (Strings{"Map:ExitStart", "Map:Hide"}));
    EXPECT_TRUE(Stack().empty());
    EXPECT_FALSE(Active("Map"));
}

TEST_F(LayerStackTest, PopToALayerThatIsNotStackedReplacesTheTop) {
    Show("Map");
    Show("D1");
    EXPECT_EQ(mgr->PopToLayer("Game"), L("Game"));
    // The target first goes on top of the old layers, so D1 is still stacked while Game enters. D1
    // is taken out when the entry ends, and Map is hidden because Game is opaque.
    EXPECT_EQ(Stack(), (Strings{"Map", "D1", "Game"}));
    EndAnimation();
    EXPECT_EQ(Stack(), (Strings{"Map", "Game"}));
    EXPECT_FALSE(Active("D1"));
    EXPECT_FALSE(Active("Map"));
}

TEST_F(LayerStackTest, PopToAStackedLayerDropsEverythingAboveIt) {
    Show("Map");
    Show("D1");
    Show("D2");
    EXPECT_EQ(mgr->PopToLayer("D2"), L("D2")) << "the current layer is returned as it is";
    // D1 and D2 go in a single transition, so one EndAnimation is enough however many layers lie
    // above the target.
    EXPECT_EQ(mgr->PopToLayer("Map"), L("Map"));
    EndAnimation();
    EXPECT_EQ(Stack(), (Strings{"Map"}));
    EXPECT_FALSE(Active("D1"));
    EXPECT_FALSE(Active("D2"));
    EXPECT_TRUE(Active("Map"));
}

TEST_F(LayerStackTest, UnknownLayerRaisesAndChangesNothing) {
    Show("Map");
    mgr->PushLayer("D1");
    // Names are not looked up while a transition runs, so the mistake shows up later, in the log.
    // The same call on a stack at rest throws to its caller, as checked below.
    EXPECT_EQ(mgr->PushLayer("Nowhere"), nullptr) << "during a transition the name is only queued";
    EndAnimation();
    EXPECT_EQ(Stack(), (Strings{"Map", "D1"})) << "the queued unknown push is dropped with a log line";
    EXPECT_TRUE(eng::Log::Contains("Can not find layer Nowhere"));

    try {
        mgr->PushLayer("Nowhere");
        FAIL() << "expected an error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Can not find layer Nowhere");
    }
    EXPECT_THROW(mgr->PopToLayer("Nowhere"), std::runtime_error);
    // The lookup has to fail before anything is changed: the stack, the current layer and the
    // transition flag are as they were before both throws.
    EXPECT_EQ(Stack(), (Strings{"Map", "D1"}));
    EXPECT_FALSE(mgr->isAnimating());
    EXPECT_EQ(mgr->GetCurrentLayer(), L("D1"));
}

// Dialogs are removed down to the first opaque layer. No animation is queued, so the stack and the
// active flags are final as soon as the call returns.
TEST_F(LayerStackTest, DismissDialogsPopsEveryDialogOnTopWithoutAnimation) {
    Show("Map");
    mgr->DissmissDialogs();
    EXPECT_EQ(Stack(), (Strings{"Map"})) << "an opaque top: nothing happens";
    Show("D1");
    Show("D2");
    mgr->DissmissDialogs();
    EXPECT_TRUE(animations.empty());
    EXPECT_EQ(Stack(), (Strings{"Map"}));
    EXPECT_FALSE(Active("D1"));
    EXPECT_FALSE(Active("D2"));
}

TEST_F(LayerStackTest, MessagesGoToTheFirstLayerOfTheNameThatTakesThem) {
    Message m;
    m.what = 42;
    // Nothing has been pushed here, so delivery goes by registered name and not by the stack. D1
    // refuses the message, since takeMessages is false, and it still does not pass to a layer of
    // another name.
    mgr->DispatchMessage("D1", m);
    ASSERT_EQ(L("D1")->messages.size(), 1u);
    EXPECT_TRUE(L("D2")->messages.empty());
}

TEST_F(LayerStackTest, PauseAndResumeReachEveryRegisteredLayer) {
    Show("Map");
    TakeLog();
    mgr->OnAppPause();
    EXPECT_TRUE(mgr->IsAppPausing());
    // The order is that of the registry, and four of the five layers are not stacked. Resume hands
    // its number on to the layers unchanged.
    EXPECT_EQ(TakeLog(), (Strings{"Map:Pause", "Game:Pause", "D1:Pause", "D2:Pause", "D3:Pause"}));
    mgr->OnAppResume(90);
    EXPECT_FALSE(mgr->IsAppPausing());
    EXPECT_EQ(L("D3")->resumes, (std::vector<float>{90}));
}

TEST_F(LayerStackTest, ANoticeThatThrowsIsReportedAndTheStackGoesOn) {
    struct Case {
        const char* layer;
        const char* notice;
    };
    // Map, then D1 pushed with D2 queued behind its entry, then D2 popped: every notice of that path.
    const Case cases[] = {{"D1", "Show"},           {"D1", "EnterEnd"}, {"Map", "TranslucentHide"},
                          {"D2", "ExitStart"},      {"D2", "Hide"},     {"D1", "TranslucentShow"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.layer) + ":" + c.notice);
        SetUp();  // a fresh stack for each case
        Show("Map");
        // Read after Map is in, so that the count covers just the path under test. One failing
        // notice must add exactly one error.
        int errors = eng::Engine::Get().errorCount();
        L(c.layer)->throwOn = c.notice;
        EXPECT_NO_THROW(mgr->PushLayer("D1"));
        EXPECT_EQ(mgr->PushLayer("D2"), nullptr) << "queued behind the entry";
        while (!animations.empty()) EndAnimation();
        EXPECT_EQ(Stack(), (Strings{"Map", "D1", "D2"})) << "the queued push ran";
        EXPECT_NO_THROW(mgr->PopLayer());
        while (!animations.empty()) EndAnimation();
        EXPECT_FALSE(mgr->isAnimating());
        EXPECT_EQ(Stack(), (Strings{"Map", "D1"}));
        EXPECT_EQ(eng::Engine::Get().errorCount(), errors + 1);
        EXPECT_TRUE(eng::Log::Contains(std::string("of layer ") + c.layer + ": " + c.layer + " " + c.notice + " failed"))
            << "logged with the layer";
        // Switched off before the next push, so that the last check shows a manager at rest: it
        // returns D3 itself, whereas a stuck transition would return null.
        L(c.layer)->throwOn.clear();
        EXPECT_EQ(mgr->PushLayer("D3"), L("D3")) << "later pushes are not queued for good";
    }
}

TEST_F(LayerStackTest, AStarterThatThrowsEndsTheTransitionAtOnce) {
    Show("Map");
    // Replaces the queueing starter from Build, so no callback will ever arrive. The manager has
    // to finish the push and the pop by itself, or the stack would stay in transition.
    mgr->animationStarter = [](const std::string&, eng::Transform*, std::function<void()>, const std::string&) -> bool {
        throw std::runtime_error("broken animation file");
    };
    EXPECT_EQ(mgr->PushLayer("D1"), L("D1"));
    EXPECT_FALSE(mgr->isAnimating());
    EXPECT_EQ(mgr->PopLayer(), L("D1"));
    EXPECT_FALSE(mgr->isAnimating());
    EXPECT_EQ(Stack(), (Strings{"Map"}));
    EXPECT_TRUE(eng::Log::Contains("broken animation file"));
}

TEST_F(LayerStackTest, FirstPushIsMapOrTheTestLevel) {
    struct Case {
        bool testLevel;
        const char* top;
    } cases[] = {{false, "Map"}, {true, "Game"}};
    for (auto& c : cases) {
        Build({{"Map", true}, {"Game", true}});
        // The preference outlives a stack, so the case without a test level deletes the key
        // explicitly instead of relying on it being absent.
        if (c.testLevel) eng::PlayerPrefs::SetInt("test_level", 3);
        else eng::PlayerPrefs::DeleteKey("test_level");
        mgr->InitLayers();
        EXPECT_EQ(Stack(), (Strings{c.top}));
        EXPECT_FALSE(Active(c.testLevel ? "Map" : "Game")) << "every other layer hidden";
        // Removes the preference for later tests, and the objects so that the next Build does not
        // stand beside the old tree.
        eng::PlayerPrefs::DeleteKey("test_level");
        eng::Engine::Get().DestroyAll();
    }
}

// ---- the banner inset ----

class BannerTest : public LayerStackFixture {
protected:
    // Map and Shop make room for a banner by being inset, while Bar has an offset and moves
    // instead.
    void SetUp() override {
        LayerStackFixture::SetUp();
        Build({{"Map", true, {{"m_BannerLayoutEnable", true}}},
               {"Shop", true, {{"m_BannerLayoutEnable", true}}},
               {"Bar", true, {{"m_BannerLayoutEnable", true}, {"m_OffsetYOnBanner", 80}}}});
    }
    // The height of the bottom edge above its anchor, which is how far the layer has been pushed
    // up from below.
    float Inset(const std::string& n) const { return L(n)->gameObject()->rectTransform()->offsetMin().y; }
};

TEST_F(BannerTest, ABannerThatComesRisesOverThreeHundredthsAndAFallIsImmediate) {
    Show("Map");
    mgr->SetBannerHeightInLocal(100);
    EXPECT_EQ(Inset("Map"), 0);
    // 10/60 s is about 0.167 s, or 48 percent of the rise, so an even rise would be near 48. The
    // wide limits accept a gentle easing but not a jump.
    Frames(10);  // 10/60 s: a bit before the middle of 0.35 s
    EXPECT_GT(Inset("Map"), 30);
    EXPECT_LT(Inset("Map"), 50);
    // 22 frames in total are about 0.367 s, so the rise is over and the value must be exact.
    Frames(12);  // past 0.35 s
    EXPECT_FLOAT_EQ(Inset("Map"), 100);
    EXPECT_EQ(L("Map")->bannerChanges.back(), 100);
    EXPECT_EQ(L("Map")->gameObject()->rectTransform()->offsetMin().x, 0);

    // No frame runs between this call and the check, so the fall must be complete when the call
    // returns.
    mgr->SetBannerHeightInLocal(0);
    EXPECT_FLOAT_EQ(Inset("Map"), 0) << "a fall is immediate";
    EXPECT_EQ(L("Map")->bannerChanges.back(), 0);
}

TEST_F(BannerTest, ALayerPushedWhileABannerShowsIsInsetAtOnce) {
    Show("Map");
    mgr->SetBannerHeightInLocal(150);
    // 40 frames are about 0.67 s, long enough for the rise on Map to finish. Shop then has to take
    // over a settled height, without a rise of its own.
    Frames(40);
    Show("Shop");
    EXPECT_FLOAT_EQ(Inset("Shop"), 150);
    mgr->PopLayer();
    while (!animations.empty()) EndAnimation();
    EXPECT_FLOAT_EQ(Inset("Map"), 150);
}

TEST_F(BannerTest, ALayerWithAnOffsetMovesItselfAndIsNeverInset) {
    Show("Bar");
    mgr->SetBannerHeightInLocal(120);
    Frames(30);
    // The layer moves by its own 80 and not by the banner's 120; the banner decides only whether
    // it is moved.
    EXPECT_EQ(L("Bar")->transform()->localPosition().y, 80);
    EXPECT_EQ(L("Bar")->gameObject()->rectTransform()->sizeDelta.y, 0) << "moved, not shrunk";
    mgr->SetBannerHeightInLocal(0);
    EXPECT_EQ(L("Bar")->transform()->localPosition().y, 0);
}

// ---- faults mended ----

class PopToTranslucentTest : public LayerStackFixture {};

TEST_F(PopToTranslucentTest, DroppedLayersAreHiddenAndDestroyOnCloseOnesDestroyed) {
    Build({{"Map", true}, {"D1", false}, {"D2", false, {{"m_DestroyOnClose", true}}}, {"D3", false}});
    Show("Map");
    Show("D1");
    Show("D2");
    // A Ref becomes empty when its object is destroyed, which the raw pointer could not show. It
    // is taken now because D2 can no longer be found by name afterwards.
    eng::Ref<eng::GameObject> d2(L("D2")->gameObject());
    TakeLog();
    mgr->PopToLayer("D1");
    EndAnimation();
    EXPECT_EQ(Stack(), (Strings{"Map", "D1"}));
    // Going back is played as an entry of the target: D1 gets Show and EnterEnd although it was
    // already stacked. Hide for the dropped D2 comes last, once D1 is fully in.
    EXPECT_EQ(TakeLog(), (Strings{"D1:Show", "D2:TranslucentHide", "D1:EnterEnd", "D2:Hide"}));
    // D2 leaves the registry when the transition ends, but its object lives on until the frame is
    // over. Pointers to it must not be kept beyond that.
    EXPECT_EQ(Registry(), (Strings{"Map", "D1", "D3"}));
    Frames(1);
    EXPECT_FALSE(d2) << "destroyed at the end of the frame";

    // A translucent target that was not stacked: the old top leaves the screen too.
    mgr->PopToLayer("D3");
    EndAnimation();
    // D1 has to be taken out explicitly here: D3 is translucent, so covering alone would not hide
    // it. Map remains visible beneath.
    EXPECT_EQ(Stack(), (Strings{"Map", "D3"}));
    EXPECT_FALSE(Active("D1"));
    EXPECT_TRUE(Active("Map"));
}

class AddLayerTest : public LayerStackFixture {
protected:
    testing_support::TempDir dir;
    std::string oldRoot;
    // Writes two templates, one with a layer and one without, and points the resource root at them
    // before Build. Map is shown so that an added dialog has a layer to lie over and plays its
    // entry.
    void SetUp() override {
        LayerStackFixture::SetUp();
        oldRoot = eng::Resources::Root();
        // Size 10, position 5 and scale 2 are all different from a layer that fills its container,
        // so a test can see whether AddLayer resets them.
        dir.Write("Layers/Prefab/Dialogs/TipDialog.json",
                  R"({"name": "TipDialog", "rect": {"size": [10, 10]}, "transform": {"position": [5, 5, 0], "scale": [2, 2, 1]},
                      "components": [{"type": "RecLayer", "opaque": false, "dialog": true, "m_DestroyOnClose": true}]})");
        dir.Write("Layers/Prefab/Dialogs/Empty.json", R"({"name": "Empty", "rect": {}})");
        eng::Resources::SetRoot(dir.path().string());
        eng::Resources::ClearCache();
        Build({{"Map", true}});
        Show("Map");
    }
    void TearDown() override {
        eng::Resources::SetRoot(oldRoot);
        eng::Resources::ClearCache();
        LayerStackFixture::TearDown();
    }
    // Counts in the registry, not on the stack, and skips references whose layer is gone.
    int Copies(const std::string& n) const {
        int c = 0;
        for (auto& r : mgr->layers()) c += r && r->name() == n;
        return c;
    }
};

TEST_F(AddLayerTest, ATemplateIsPlacedUnderTheContainerRegisteredAndPushed) {
    LayerMain* tip = mgr->AddLayer("Layers/Prefab/Dialogs/TipDialog", true);
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->name(), "TipDialog") << "no (Clone) suffix";
    EXPECT_EQ(tip->gameObject()->parent(), mgr->m_Container.get());
    // The template's size of 10 and scale of 2 must be gone: a size delta of 0 and a scale of 1
    // fit the layer to its container.
    EXPECT_EQ(tip->gameObject()->rectTransform()->sizeDelta, (eng::Vec2{0, 0}));
    EXPECT_EQ(tip->transform()->localScale().x, 1);
    EXPECT_EQ(Stack(), (Strings{"Map", "TipDialog"}));
    EXPECT_EQ(Copies("TipDialog"), 1);
}

TEST_F(AddLayerTest, ASecondCopyReplacesTheFirstOne) {
    LayerMain* first = mgr->AddLayer("Layers/Prefab/Dialogs/TipDialog", true);
    EndAnimation();
    // Keeps watch on the old layer. The plain pointer is still good until the next frame, which is
    // why its active flag can be read further down.
    eng::Ref<LayerMain> firstRef(first);
    LayerMain* second = mgr->AddLayer("Layers/Prefab/Dialogs/TipDialog", true);
    ASSERT_NE(second, first);
    // No animation has been ended since the second call, so the first copy must have left the
    // stack and the registry within AddLayer itself.
    EXPECT_EQ(Stack(), (Strings{"Map", "TipDialog"}));
    EXPECT_EQ(mgr->GetCurrentLayer(), second) << "the new instance shows";
    EXPECT_EQ(mgr->GetLayer("TipDialog"), second);
    EXPECT_EQ(Copies("TipDialog"), 1);
    EXPECT_FALSE(first->gameObject()->activeSelf());
    Frames(1);
    EXPECT_FALSE(firstRef) << "the old one is destroyed, not leaked";
}

TEST_F(AddLayerTest, ACopyAddedWhileTheFirstStillEntersEndsThatEntryFirst) {
    mgr->AddLayer("Layers/Prefab/Dialogs/TipDialog", true);
    ASSERT_EQ(animations.size(), 1u);
    LayerMain* second = mgr->AddLayer("Layers/Prefab/Dialogs/TipDialog", true);
    EXPECT_EQ(Stack(), (Strings{"Map", "TipDialog"}));
    EXPECT_EQ(mgr->GetCurrentLayer(), second);
    // The queue holds both entries, the older one in front. Its callback belongs to a transition
    // that is already over, so it must not end the second copy's entry; that needs its own
    // callback.
    EndAnimation();  // the first one's late end changes nothing
    EXPECT_TRUE(mgr->isAnimating());
    EndAnimation();
    EXPECT_FALSE(mgr->isAnimating());
    EXPECT_EQ(Stack(), (Strings{"Map", "TipDialog"}));
}

TEST_F(AddLayerTest, MissingTemplatesAndTemplatesWithoutALayerGiveNothing) {
    EXPECT_EQ(mgr->AddLayer("Layers/Prefab/Dialogs/Nope", true), nullptr);
    // This template exists but has no layer component, and it is reported in the log. Neither
    // failure throws, so callers have to check for null.
    EXPECT_EQ(mgr->AddLayer("Layers/Prefab/Dialogs/Empty", true), nullptr);
    EXPECT_TRUE(eng::Log::Contains("carries no layer"));
    EXPECT_EQ(Stack(), (Strings{"Map"}));
}

TEST_F(AddLayerTest, ADestroyOnCloseLayerLeavesTheRegistryWhenPopped) {
    // With false the layer is pushed without an entry animation, so the stack is at rest and the
    // pop is accepted at once.
    eng::Ref<LayerMain> tip(mgr->AddLayer("Layers/Prefab/Dialogs/TipDialog", false));
    EXPECT_TRUE(animations.empty());
    // Without an exit animation the layer leaves the registry inside this call; the object itself
    // goes with the next frame.
    mgr->PopLayer(false);
    EXPECT_EQ(Copies("TipDialog"), 0);
    Frames(1);
    EXPECT_FALSE(tip);
}

}  // namespace
