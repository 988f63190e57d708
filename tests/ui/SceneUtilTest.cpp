/*
 * Exercises the scene helpers in SceneUtil on small object trees built by hand and on the packaged
 * animation and mask data. One fixture covers button binding, click animations, searches and
 * setters; the other switches between two tiny scenes in a temporary folder. Both point the global
 * resource root at their own data and clear the cache around it, then put the old root back.
 * Clicks with an animation and scene changes finish in later frames, so the tests check the state
 * once right after a call and again after stepping the engine.
 */
#include "core/ResourceManager.h"
#include "engine/core/GameObject.h"
#include "engine/render/CanvasGroup.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "support/EngineFixture.h"
#include "ui/KeyFrameAnimation.h"
#include "ui/SceneUtil.h"
#include "ui/SpriteGroup.h"
#include "ui/UIAnimationManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// UI objects over the packaged data, so the real click and mask animations play.
class SceneUtilTest : public testing_support::EngineFixture {
protected:
    std::string oldRoot;
    std::vector<std::string> clicks;
    // Appends the name of the clicked object, so clicks shows both how often and in what order
    // clicks were delivered. It captures the fixture and must not be called after it is gone.
    SceneUtil::OnClickDelegate record = [this](eng::GameObject* g) { clicks.push_back(g->name); };

    void SetUp() override {
        EngineFixture::SetUp();
        oldRoot = eng::Resources::Root();
        eng::Resources::SetRoot(BUBBLES_DATA_DIR);
        // Cleared after the root has changed, so that nothing loaded from the old root is served.
        // TearDown clears again for the same reason in the other direction.
        ResourceManager::ClearCache();
    }
    void TearDown() override {
        EngineFixture::TearDown();
        ResourceManager::ClearCache();
        eng::Resources::SetRoot(oldRoot);
    }
    // The last argument of Create gives the object a rectangle; the search test creates one
    // without it to get a plain transform.
    eng::GameObject* Make(const std::string& name, const std::string& tag, eng::GameObject* parent = nullptr) {
        eng::GameObject* g = eng::GameObject::Create(name, parent, true);
        g->tag = tag;
        return g;
    }
    void Seconds(double s) {
        // Rounds up to whole frames, so at least the requested time passes: 0.3 s is 18 frames.
        for (int i = 0; i < int(std::ceil(s * 60)); i++) eng::Engine::Get().Step(1.0 / 60);
    }
};

}  // namespace

TEST_F(SceneUtilTest, TheTagChoosesTheClickAnimation) {
    // The tag has to match "Button" or "ButtonAligned" exactly to animate. "MyButton" contains the
    // word and still clicks at once.
    struct Case {
        const char* tag;
        bool animated;
    } cases[] = {{"Button", true}, {"ButtonAligned", true}, {"ButtonNoAnim", false}, {"Untagged", false}, {"MyButton", false}};
    for (auto& c : cases) {
        clicks.clear();
        eng::GameObject* g = Make(c.tag, c.tag);
        eng::Button* b = SceneUtil::AttachNguiButton(g, record);
        ASSERT_TRUE(b) << c.tag;
        b->Press();
        EXPECT_EQ(clicks.size(), c.animated ? 0u : 1u) << c.tag << ": delivered at once only without an animation";
        EXPECT_EQ(UIAnimationManager::IsAnimatingClick(g->transform()), c.animated) << c.tag;
        // Longer than the 0.2 s that the packaged click animations may take, so a delayed click
        // has arrived by now.
        Seconds(0.3);
        EXPECT_EQ(clicks, std::vector<std::string>{c.tag}) << c.tag;
        EXPECT_NEAR(g->transform()->localScale().x, 1, 1e-4) << c.tag << ": the squash returns to rest";
    }
    // A null object gives a null button instead of a failure.
    EXPECT_FALSE(SceneUtil::AttachNguiButton(nullptr, record));
}

TEST_F(SceneUtilTest, APressDuringTheClickAnimationIsIgnored) {
    eng::GameObject* g = Make("Play", "Button");
    eng::Button* b = SceneUtil::AttachNguiButton(g, record);
    b->Press();
    // No frame has run since the first press, so the guard must be in force as soon as the
    // animation is started, not from its first step.
    b->Press();
    Seconds(1.0 / 30);
    EXPECT_LT(g->transform()->localScale().x, 1) << "squashing";
    b->Press();
    EXPECT_TRUE(clicks.empty());
    Seconds(0.3);
    EXPECT_EQ(clicks.size(), 1u);
    b->Press();
    Seconds(0.3);
    EXPECT_EQ(clicks.size(), 2u) << "a press after the animation counts again";
}

TEST_F(SceneUtilTest, BindingTwiceDeliversTwiceUnlessOldListenersGo) {
    eng::GameObject* g = Make("Coins", "ButtonNoAnim");
    SceneUtil::AttachNguiButton(g, record);
    eng::Button* b = SceneUtil::AttachNguiButton(g, record);
    b->Press();
    EXPECT_EQ(clicks.size(), 2u);
    clicks.clear();
    // The third argument drops the listeners already on the button before adding the new one.
    // Without it they pile up, and one press delivers a click for each binding.
    SceneUtil::AttachNguiButton(g, record, true)->Press();
    EXPECT_EQ(clicks.size(), 1u);
    EXPECT_EQ(g->GetComponents<eng::Button>().size(), 1u) << "the existing button is reused";
}

TEST_F(SceneUtilTest, TreeBindingTakesEveryTagContainingButton) {
    // Binding a tree looks for "Button" anywhere in the tag, takes in the root and inactive
    // objects, and goes on below objects it does not bind, such as Panel.
    eng::GameObject* root = Make("Layer", "ButtonNoAnim");
    eng::GameObject* panel = Make("Panel", "Untagged", root);
    Make("Close", "ButtonNoAnim", panel);
    Make("Help", "TopButtonNoAnim", panel);
    Make("Label", "Untagged", panel);
    eng::GameObject* hidden = Make("Hidden", "ButtonNoAnim", root);
    hidden->SetActive(false);
    SceneUtil::AttachNguiButtonsInViewTree(root->transform(), record);
    for (auto* g : {root, panel->Find("Close"), panel->Find("Help"), hidden}) EXPECT_TRUE(g->GetComponent<eng::Button>()) << g->name;
    EXPECT_FALSE(panel->GetComponent<eng::Button>());
    EXPECT_FALSE(panel->Find("Label")->GetComponent<eng::Button>());
    // The tag of Help is neither of the two animated ones, so its click arrives without stepping
    // the engine.
    panel->Find("Help")->GetComponent<eng::Button>()->Press();
    EXPECT_EQ(clicks, std::vector<std::string>{"Help"});

    clicks.clear();
    SceneUtil::AttachNguiButtonsByTag(record);
    // This search matches the whole tag, so Help is left out. Layer and Close have one listener
    // from the tree and one from the tag binding: 2 * 2 = 4 clicks.
    for (auto* b : eng::GameObject::FindGameObjectsWithTag("ButtonNoAnim")) b->GetComponent<eng::Button>()->Press();
    EXPECT_EQ(clicks.size(), 4u) << "Layer and Close bound twice; the inactive one is not in the scene search";
}

TEST_F(SceneUtilTest, SetButtonEnabledSwitchesTheButtonAndItsSprites) {
    eng::GameObject* g = Make("Buy", "ButtonNoAnim");
    auto* image = g->AddComponent<eng::Image>();
    auto* group = g->AddComponent<SpriteGroup>();
    // The first sprite stands for the enabled state and the second for the disabled one.
    group->m_Sprites = {"UIRes/button_green", "UIRes/button_blue"};
    SceneUtil::AttachNguiButton(g, record);
    SceneUtil::SetButtonEnabled(g, false);
    EXPECT_FALSE(g->GetComponent<eng::Button>()->enabled());
    EXPECT_FALSE(group->StateEnabled());
    EXPECT_EQ(image->sprite, "UIRes/button_blue");
    g->GetComponent<eng::Button>()->Press();
    EXPECT_TRUE(clicks.empty());
    SceneUtil::SetButtonEnabled(g, true);
    EXPECT_EQ(image->sprite, "UIRes/button_green");
}

// The packaged click and transition animations end in phone-game time and leave their object at rest,
// so a layer shown again without its entry is not left faded, shrunk or moved.
TEST_F(SceneUtilTest, PackagedAnimationsEndAtRest) {
    struct Case {
        const char* file;
        double minSeconds, maxSeconds;
    } cases[] = {{"button_click", 0.1, 0.2}, {"button_aligned_click", 0.1, 0.2}, {"layer_enter", 0.25, 0.4},
                 {"layer_exit", 0.2, 0.4}, {"dialog_enter", 0.25, 0.4}, {"dialog_exit", 0.2, 0.4},
                 {"scene_exit", 0.2, 0.4}, {"scene_enter", 0.25, 0.4}};
    for (auto& c : cases) {
        eng::GameObject* g = Make("Target", "Untagged");
        // A position other than zero tells an animation that returns to its start from one that
        // leaves its object at the origin.
        g->rectTransform()->anchoredPosition = {40, 70};
        Make("Child", "Untagged", g);
        auto anim = KeyFrameAnimation::Load(c.file, g->transform());
        ASSERT_TRUE(anim) << c.file;
        ASSERT_GT(anim->endTime, 0) << c.file << " must end";
        // endTime counts in animation frames, so dividing by fps turns it into seconds.
        double seconds = anim->endTime / anim->fps;
        EXPECT_GE(seconds, c.minSeconds) << c.file;
        EXPECT_LE(seconds, c.maxSeconds) << c.file;
        bool ended = false;
        anim->endListener = [&](UIAnimation*) { ended = true; };
        UIAnimationManager::StartAnimation(anim);
        // The extra 0.05 s is three frames of slack for the end listener to be called.
        Seconds(c.maxSeconds + 0.05);
        EXPECT_TRUE(ended) << c.file;
        EXPECT_NEAR(g->transform()->localScale().x, 1, 1e-4) << c.file;
        EXPECT_NEAR(g->rectTransform()->anchoredPosition.x, 40, 1e-3) << c.file;
        EXPECT_NEAR(g->rectTransform()->anchoredPosition.y, 70, 1e-3) << c.file;
        // Nothing in this test adds a CanvasGroup, so the alpha is checked just for animations
        // that brought one with them.
        if (auto* group = g->GetComponent<eng::CanvasGroup>()) {
            EXPECT_NEAR(group->alpha, 1, 1e-4) << c.file;
        }
        // The frame afterwards carries out the destruction before the next target is made under
        // the same name.
        eng::GameObject::Destroy(g);
        Frames(1);
    }
}

TEST(SceneUtilFormulas, CanvasScaleFactor) {
    // The factor is the width ratio to the power (1 - match) times the height ratio to the power
    // match. For 1080 x 1920 shown on 1080 x 2160 the ratios are 1 and 1.125, so match 0 gives 1,
    // match 1 gives 1.125 and the middle gives sqrt(1.125). Doubling the width alone gives sqrt(2)
    // at 0.5, where a plain average would give 1.5.
    struct Case {
        eng::Vec2 design, screen;
        // Left empty, it behaves like 0.5. The last case has a design width of 0 and must give 1
        // rather than divide by it.
        std::optional<float> match;
        float expected;
    } cases[] = {
        {{1080, 1920}, {540, 960}, std::nullopt, 0.5f}, {{1080, 1920}, {540, 960}, 0.f, 0.5f},
        {{1080, 1920}, {540, 960}, 1.f, 0.5f},          {{1080, 1920}, {1080, 2160}, 0.f, 1.f},
        {{1080, 1920}, {1080, 2160}, 1.f, 1.125f},      {{1080, 1920}, {1080, 2160}, std::nullopt, std::sqrt(1.125f)},
        {{720, 1280}, {1440, 1280}, 0.5f, std::sqrt(2.f)}, {{0, 1280}, {720, 1280}, 0.5f, 1.f},
    };
    for (auto& c : cases)
        EXPECT_NEAR(SceneUtil::CaculateCanvasScaleFactor(c.design, c.screen, c.match), c.expected, 1e-5)
            << c.screen.x << "x" << c.screen.y << " match " << c.match.value_or(-1);
}

TEST(SceneUtilFormulas, RemovePostfixClone) {
    // Just one suffix is removed, and it must be at the very end: a doubled one loses its last
    // copy, and a trailing space keeps the name as it is.
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {{"Map(Clone)", "Map"}, {"Map", "Map"}, {"Map(Clone)(Clone)", "Map(Clone)"}, {"(Clone)Map", "(Clone)Map"},
                 {"Map(Clone) ", "Map(Clone) "}, {"(Clone)", ""}};
    for (auto& c : cases) EXPECT_EQ(SceneUtil::RemovePostfixClone(c.in), c.out) << c.in;
}

TEST_F(SceneUtilTest, TreeSearches) {
    eng::GameObject* canvas = Make("Canvas", "Untagged");
    canvas->AddComponent<eng::Canvas>();
    eng::GameObject* layers = Make("Layers", "Untagged", canvas);
    eng::GameObject* map = Make("Map", "Node", layers);
    // The inner Make runs first, so Row is already under Map when Item is created. This Item lies
    // deeper than the one under Layers but comes first in tree order, which tells a depth-first
    // search from one that goes level by level.
    eng::GameObject* deepFirst = Make("Item", "Node", Make("Row", "Untagged", map));
    Make("Item", "Untagged", layers);
    eng::GameObject::Create("Plain", map);

    EXPECT_EQ(SceneUtil::GetPathInScene(map), "/Canvas/Layers/Map");
    EXPECT_EQ(SceneUtil::GetPathInScene(canvas->transform()), "/Canvas");
    EXPECT_EQ(SceneUtil::FindChild(canvas, "Item"), deepFirst) << "parents and earlier subtrees first";
    EXPECT_EQ(SceneUtil::FindChild(map, "Map"), map) << "the root counts";
    EXPECT_FALSE(SceneUtil::FindChild(map, "Layers"));
    EXPECT_TRUE(SceneUtil::FindChildRectTransform(canvas->transform(), "Map"));
    EXPECT_TRUE(SceneUtil::FindChildTransform(canvas->transform(), "Plain"));
    EXPECT_FALSE(SceneUtil::FindChildRectTransform(canvas->transform(), "Plain")) << "a plain transform is no rectangle";
    EXPECT_EQ(SceneUtil::FindObjectsWithTag(map, "Node"), (std::vector<eng::GameObject*>{map, deepFirst}));
    // A null root searches the whole scene, where the same two objects carry the tag.
    EXPECT_EQ(SceneUtil::FindObjectsWithTag(nullptr, "Node").size(), 2u);
    EXPECT_EQ(SceneUtil::FindRootCanvas(map->transform()), canvas->GetComponent<eng::Canvas>());
    // The search starts at the parent, unlike GetComponentInViewTree below, which includes the
    // object it is given.
    EXPECT_FALSE(SceneUtil::FindRootCanvas(canvas->transform())) << "the object's own canvas does not count";
    EXPECT_EQ(SceneUtil::GetComponentInViewTree<eng::Canvas>(canvas), canvas->GetComponent<eng::Canvas>());
}

TEST_F(SceneUtilTest, ChildrenGoAtOnceOrAtTheEndOfTheFrame) {
    eng::GameObject* list = Make("List", "Untagged");
    // The two matches stand on either side of a child that must stay, so removing by tag has to
    // cope with the list changing as it goes.
    for (const char* tag : {"Cell", "Keep", "Cell"}) Make(tag, tag, list);
    SceneUtil::DestroyChildrenByTag(list, "Cell");
    ASSERT_EQ(list->childCount(), 1);
    EXPECT_EQ(list->GetChild(0)->name, "Keep");
    Make("More", "Untagged", list);
    // Of the three ways to empty the list, this is the one that waits: both children are still
    // counted until a frame has run.
    SceneUtil::RemoveChildren(list->transform());
    EXPECT_EQ(list->childCount(), 2) << "removal waits for the end of the frame";
    Frames(1);
    EXPECT_EQ(list->childCount(), 0);
    Make("A", "Untagged", list);
    SceneUtil::DestroyChildren(list);
    EXPECT_EQ(list->childCount(), 0);
    Frames(1);
    // A child cut loose from its parent but not destroyed would show up as a root at this path.
    EXPECT_FALSE(eng::GameObject::FindGlobal("/A"));
}

TEST_F(SceneUtilTest, SettersAndTagData) {
    eng::GameObject* g = Make("Cell", "Untagged");
    EXPECT_EQ(SceneUtil::GetTagData(g), 0);
    // An object without data gives an empty std::any, while the integer data falls back to 0.
    EXPECT_FALSE(SceneUtil::GetTagObject(g).has_value());
    SceneUtil::SetTagData(g, 7);
    SceneUtil::SetTagObject(g, std::string("level 3"));
    EXPECT_EQ(SceneUtil::GetTagData(g), 7);
    // any_cast throws when the type differs, so the value must be stored as std::string, as it is
    // above, and not as a string literal.
    EXPECT_EQ(std::any_cast<std::string>(SceneUtil::GetTagObject(g)), "level 3");

    auto* image = g->AddComponent<eng::Image>();
    // The sprite does not exist, so the load falls back to the default sprite and the image still
    // has something to show.
    SceneUtil::SetImage(g, ResourceManager::LoadSprite("UIRes/nothing_here", false));
    EXPECT_EQ(image->sprite, ResourceManager::DEFAULT_SPRITE);
    SceneUtil::SetUIPosition(g, 12, -3);
    EXPECT_EQ(g->rectTransform()->anchoredPosition, (eng::Vec2{12, -3}));

    eng::GameObject* bg = eng::GameObject::Create("bg");
    auto* sr = bg->AddComponent<eng::SpriteRenderer>();
    sr->sprite = "UIRes/default";  // 64 x 64 sprite pixels at 100 per unit
    auto* cam = eng::GameObject::Create("cam")->AddComponent<eng::Camera>();
    SceneUtil::SetFullScreenBackground(bg->transform(), cam);
    // The view is 2 * 9.6 = 19.2 units high over 1280 pixels, or 0.015 units a pixel. The 720
    // pixel width with one more on each side is 722 * 0.015 = 10.83 units. The sprite measures
    // 0.64 units, so its scale comes to about 16.92, and being square it is just as high.
    float e = 2 * 9.6f / 1280 * (720 + 2);
    EXPECT_NEAR(sr->drawSize().x * bg->transform()->localScale().x, e, 1e-4) << "the width of the screen and a pixel each side";
    EXPECT_NEAR(sr->drawSize().y * bg->transform()->localScale().y, e, 1e-4) << "the aspect kept";
    // The sprite is placed by its middle, so its top lies half its height above: y = 9.6 - 5.415 =
    // 4.185.
    EXPECT_NEAR(bg->transform()->localPosition().y + e / 2, 9.6f, 1e-4) << "its top at the top of the view";
}

namespace {

// Two scenes over copies of the packaged mask template and animations.
class GotoSceneTest : public testing_support::EngineFixture {
protected:
    // Working on copies lets a test delete the template without touching the packaged data.
    testing_support::TempDir dir;
    std::string oldRoot;

    void SetUp() override {
        EngineFixture::SetUp();
        oldRoot = eng::Resources::Root();
        for (const char* f : {"UIRes/Common/SceneSwitcher.json", "Layers/Animation/scene_exit.json", "Layers/Animation/scene_enter.json"}) {
            std::ifstream in(std::filesystem::path(BUBBLES_SOURCE_DIR) / "data" / f);
            std::stringstream ss;
            ss << in.rdbuf();
            dir.Write(f, ss.str());
        }
        dir.Write("Scenes/First.json", R"({"name": "First", "roots": [{"name": "FirstRoot"}]})");
        dir.Write("Scenes/Second.json", R"({"name": "Second", "roots": [{"name": "SecondRoot"}]})");
        eng::Resources::SetRoot(dir.path().string());
        ResourceManager::ClearCache();
        // A scene has to be active first: a switch that names no origin reports this one as the
        // scene it came from.
        ASSERT_TRUE(eng::SceneManager::LoadSceneNow("First"));
    }
    void TearDown() override {
        // The mask colour is static and outlives the engine of a test, so it is set back to opaque
        // white for the next one.
        SceneUtil::SetSceneMaskColor({1, 1, 1, 1});
        EngineFixture::TearDown();
        ResourceManager::ClearCache();
        eng::Resources::SetRoot(oldRoot);
    }
    // An object waiting to be destroyed is skipped, so the switcher of a scene that is being left
    // is not taken for the new one. Gives null when there is none, which callers check before
    // using the mask.
    eng::GameObject* Switcher() {
        for (auto* r : eng::Engine::Get().Roots())
            if (r->name == "SceneSwitcher(Clone)" && !r->pendingDestroy()) return r;
        return nullptr;
    }
    float MaskAlpha() { return Switcher()->Find("mask")->GetComponent<eng::Image>()->color.a; }
    void Step(int frames) {
        for (int i = 0; i < frames; i++) eng::Engine::Get().Step(1.0 / 60);
    }
};

}  // namespace

TEST_F(GotoSceneTest, MaskedSwitchFadesTheNewSceneIn) {
    // The colour has to be set before GotoScene, which uses it for this one switch.
    SceneUtil::SetSceneMaskColor({0, 0, 0, 1});
    SceneUtil::GotoScene("Second", "First", 3, std::string("payload"));
    EXPECT_TRUE(SceneUtil::sceneMaskOn());
    ASSERT_TRUE(Switcher());
    EXPECT_TRUE(Switcher()->activeSelf());
    EXPECT_EQ(Switcher()->Find("mask")->GetComponent<eng::Image>()->color.r, 0) << "the mask takes the switch's colour";
    // The target, origin, argument and data can be read right after the call, while the scene
    // itself is loaded in the next step.
    EXPECT_EQ(SceneUtil::sceneName(), "Second");
    EXPECT_EQ(SceneUtil::fromSceneName(), "First");
    EXPECT_EQ(SceneUtil::sceneArg(), 3);
    EXPECT_EQ(std::any_cast<std::string>(SceneUtil::sceneData()), "payload");

    Step(1);
    EXPECT_EQ(eng::SceneManager::ActiveSceneName(), "Second");
    EXPECT_FALSE(Switcher()) << "the old scene's switcher went with it";

    // The test calls this itself once the new scene is active. It makes a new switcher, because
    // the first one belonged to the old scene, and starts the fade.
    SceneUtil::HandleSceneEntered();
    ASSERT_TRUE(Switcher());
    EXPECT_NEAR(MaskAlpha(), 1, 1e-4) << "the new scene starts covered";
    EXPECT_EQ(SceneUtil::sceneMaskColor(), (eng::Color{1, 1, 1, 1})) << "the colour is back to the default";
    // Ten frames are about 0.17 s, inside the 0.25 to 0.4 s allowed for scene_enter. Twenty more
    // make 0.5 s, past its end.
    Step(10);
    float mid = MaskAlpha();
    EXPECT_GT(mid, 0);
    EXPECT_LT(mid, 1);
    Step(20);
    EXPECT_FALSE(Switcher()->activeSelf()) << "the mask goes when its animation ends";
    EXPECT_FALSE(SceneUtil::sceneMaskOn());

    SceneUtil::HandleSceneEntered();
    EXPECT_FALSE(Switcher()->activeSelf()) << "without a masked switch there is nothing to fade";
}

TEST_F(GotoSceneTest, AClearMaskColourSwitchesWithoutAMask) {
    // An alpha of 0 turns the mask off altogether, so no switcher is created on leaving or on
    // entering. The colour still returns to its default once the scene has been entered.
    SceneUtil::SetSceneMaskColor({1, 1, 1, 0});
    SceneUtil::GotoScene("Second");
    EXPECT_FALSE(SceneUtil::sceneMaskOn());
    EXPECT_FALSE(Switcher());
    EXPECT_EQ(SceneUtil::fromSceneName(), "First");
    Step(1);
    EXPECT_EQ(eng::SceneManager::ActiveSceneName(), "Second");
    SceneUtil::HandleSceneEntered();
    EXPECT_FALSE(Switcher());
    EXPECT_EQ(SceneUtil::sceneMaskColor().a, 1) << "the default colour is restored";
}

TEST_F(GotoSceneTest, AMissingSwitcherTemplateStillSwitches) {
    std::filesystem::remove(dir.path() / "UIRes/Common/SceneSwitcher.json");
    // The template may already be cached, and then deleting its file alone would change nothing.
    eng::Resources::ClearCache();
    SceneUtil::GotoScene("Second");
    EXPECT_FALSE(SceneUtil::sceneMaskOn());
    // The failed load is logged with the template's path, and the switch goes ahead without a
    // mask.
    EXPECT_TRUE(eng::Log::Contains("UIRes/Common/SceneSwitcher"));
    Step(1);
    EXPECT_EQ(eng::SceneManager::ActiveSceneName(), "Second");
}
