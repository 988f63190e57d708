/*
 * Builds bubbles from the packaged templates and checks what hangs below them: a picture chosen by
 * colours or power, obstacles, effects and event renders. Most tests fill a model, let Build turn
 * it into child objects, then change the bubble and compare the children with what is expected. A
 * destroyed object goes when a frame runs, so child counts skip those still pending. The factory,
 * the resource root, both resource caches and the event dispatcher are shared state that the
 * fixture sets up and puts back. The last tests draw random models without a scene.
 */
#include "GameViewProbe.h"

#include "core/EventDef.h"
#include "core/EventDispatcher.h"
#include "core/MathHelper.h"
#include "core/RandomUtils.h"
#include "core/ResourceManager.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneLoader.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteAnimator.h"
#include "engine/render/SpriteRenderer.h"
#include "play/Bubble.h"
#include "play/BubbleModel.h"
#include "play/CoinRender.h"
#include "play/ColorBubble.h"
#include "play/Factory.h"
#include "play/GameView.h"
#include "play/HammerRender.h"
#include "play/ScorpionRender.h"
#include "play/SockRender.h"
#include "play/obstacles/BubbleObstacle.h"
#include "play/obstacles/ChainObstacle.h"
#include "play/obstacles/CloudObstacle.h"
#include "play/obstacles/CounterObstacle.h"
#include "play/obstacles/EyeObstacle.h"
#include "play/obstacles/IceRingObstacle.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

using C = BubbleModel::Color;
using K = BubbleModel::SpecialEffectType;
using P = Bubble::SuperPower;
using Colors = BubbleModel::Colors;
using Mode = BubbleObstacle::RenderMode;

constexpr float kEps = 1e-4f;

// Bubbles from the packaged templates, made by a scene factory; no board unless a test makes one.
class BubbleTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The old root is remembered before it is changed, and both caches are emptied, so that no
        // template loaded from another root is served here.
        oldRoot_ = eng::Resources::Root();
        eng::Resources::SetRoot(BUBBLES_DATA_DIR);
        eng::Resources::ClearCache();
        ResourceManager::ClearCache();
        EventDispatcher::Clear();
        // Added last, once templates can be found under the new root. This component is what
        // Factory::Instance() returns, and Make depends on it; without one the instance is null.
        eng::GameObject::Create("Factory")->AddComponent<Factory>();
    }
    void TearDown() override {
        // The scene goes first, while the dispatcher and the caches are still as the test left
        // them. The old root comes back before the final cache clear, so nothing loaded from the
        // test data is carried over.
        EngineFixture::TearDown();
        EventDispatcher::Clear();
        ResourceManager::ClearCache();
        eng::Resources::SetRoot(oldRoot_);
        eng::Resources::ClearCache();
    }

    Bubble* Make(const Colors& colors, std::vector<K> kinds = {}, int power = 0) {
        BubbleModel m;
        m.colors = colors;
        m.specialEffectTypes = std::move(kinds);
        return Make(m, power);
    }
    // The model is copied into the bubble before Build reads it, so the caller may change and
    // reuse its own. No board is linked, and a test that needs one builds its bubble by hand.
    // Failure is reported with EXPECT_NE and a null return, since a fatal assertion cannot be used
    // in a function that returns a value.
    Bubble* Make(const BubbleModel& model, int power = 0) {
        eng::GameObject* obj = Factory::Instance()->CreateBubble();
        EXPECT_NE(obj, nullptr);
        if (!obj) return nullptr;
        Bubble* b = obj->GetComponent<Bubble>();
        b->bubbleModel = model;
        b->Build(power);
        return b;
    }
    static eng::SpriteRenderer* Renderer(eng::GameObject* g) { return g ? g->GetComponent<eng::SpriteRenderer>() : nullptr; }
    static std::string SpriteOf(eng::GameObject* g) {
        auto* r = Renderer(g);
        return r ? r->sprite : "<none>";
    }
    // Children that are neither pictures nor obstacles do not exist on a plain build.
    static int LiveChildren(const Bubble* b) {
        // Objects waiting for destruction can still be among the children until a frame has run,
        // so they are left out.
        int n = 0;
        for (auto& c : b->gameObject()->children())
            if (!c->pendingDestroy()) n++;
        return n;
    }

private:
    std::string oldRoot_;
};

TEST_F(BubbleTest, TemplateCarriesBubbleAndItsCollider) {
    Bubble* b = Make({C::Blue});
    ASSERT_NE(b->collider(), nullptr);
    EXPECT_NEAR(b->collider()->radius(), 0.468f, kEps);
    EXPECT_EQ(b->gameObject()->layer, 8);  // "Bubbles"
    auto* group = b->gameObject()->GetComponent<eng::SortingGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->sortingOrder, -90);
}

TEST_F(BubbleTest, BubbleTemplatesLoadWithoutComplaint) {
    namespace fs = std::filesystem;
    // The count catches a template that was not visited, and it has to change with the data: 1 + 2
    // + 1 + 5 + 4 + 1 + 16 + 1 = 31 objects, plus the 19 sprite templates.
    int count = 0;
    for (const char* folder : {"Bubbles", "BubblePrefab"}) {
        for (const auto& entry : fs::directory_iterator(fs::path(BUBBLES_DATA_DIR) / folder)) {
            if (entry.path().extension() != ".json") continue;
            const std::string path = std::string(folder) + "/" + entry.path().stem().string();
            SCOPED_TRACE(path);
            // Counts start from zero for each template, so a warning is reported under the path
            // that caused it.
            eng::Log::ResetCounts();
            eng::GameObject* obj = eng::SceneLoader::Instantiate(path);
            ASSERT_NE(obj, nullptr);
            EXPECT_EQ(eng::Log::WarningCount() + eng::Log::ErrorCount(), 0);
            eng::GameObject::Destroy(obj);
            count++;
        }
    }
    Frames(1);
    // The bubble, its two colour pictures, the power picture, five effects, four renders and the
    // flying hammer, sixteen obstacles, the beam's aim marker; and nineteen sprite templates.
    EXPECT_EQ(count, 31 + 19);
}

TEST_F(BubbleTest, PicturesByColourCount) {
    struct Case {
        Colors colors;
        bool picture;
        std::string own;    // the picture's own sprite
        std::string left, right;
    } cases[] = {
        {{C::Green}, true, "Art/Bubbles/ball_green", "", ""},
        {{C::Purple, C::Orange}, true, "<none>", "Art/Bubbles/p_ball_left_purple", "Art/Bubbles/p_ball_right_orange"},
        {BubbleModel::CreateRainbowBubbleModel().colors, true, "Art/Bubbles/ball_Rainbow", "", ""},
        {{}, false, "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.colors.size()));
        Bubble* b = Make(c.colors);
        eng::GameObject* pic = b->renderObject();
        ASSERT_EQ(pic != nullptr, c.picture);
        if (!pic) {
            EXPECT_EQ(LiveChildren(b), 0);
            continue;
        }
        EXPECT_EQ(b->gameObject()->GetChild(0), pic);
        EXPECT_EQ(SpriteOf(pic), c.own);
        if (!c.left.empty()) {
            EXPECT_EQ(SpriteOf(pic->Find("Left")), c.left);
            EXPECT_EQ(SpriteOf(pic->Find("Right")), c.right);
        }
        // The picture fills the bubble: 2r across.
        if (auto* r = Renderer(pic)) {
            EXPECT_NEAR(r->drawSize().x, 0.936f, kEps);
        }
    }
}

TEST_F(BubbleTest, ObstaclesStackNearerAndReplaceOrKeepThePicture) {
    // The attached number counts the kinds that yield an obstacle, so {None, Wings} gives 1. A
    // single replacing obstacle is enough to remove the picture, even next to one that draws over
    // it, as with chain and stone.
    struct Case {
        std::vector<K> kinds;
        size_t attached;
        bool pictureKept;
    } cases[] = {
        {{K::Chain, K::Water}, 2, true},    // both drawn over the ball
        {{K::Slime, K::Eye}, 2, true},
        {{K::Chain, K::Stone}, 2, false},   // the stone takes the ball's place
        {{K::Cloud}, 1, false},
        {{K::IceRing, K::Chain, K::Slime}, 3, true},
        {{K::None, K::Wings}, 1, true},     // None has no class and is skipped
    };
    for (const auto& c : cases) {
        std::string trace;
        for (K k : c.kinds) trace += Bubble::ObstacleClassName(k) + " ";
        SCOPED_TRACE(trace);
        Bubble* b = Make({C::Red}, c.kinds);
        ASSERT_EQ(b->obstacles().size(), c.attached);
        for (size_t k = 0; k < b->obstacles().size(); k++) {
            BubbleObstacle* o = b->obstacles()[k];
            EXPECT_EQ(o->gameObject()->parent(), b->gameObject());
            EXPECT_EQ(o->bubble.get(), b);
            const auto pos = o->transform()->localPosition();
            EXPECT_NEAR(pos.x, 0, kEps);
            EXPECT_NEAR(pos.y, 0, kEps);
            // Place in the list sets the depth: for k = 0, 1, 2 the z values are -0.1, -0.2 and
            // -0.3, so a later obstacle lies nearer. A skipped None takes no step, which leaves
            // the wings at -0.1.
            EXPECT_NEAR(pos.z, -0.1f * float(k + 1), kEps);
        }
        EXPECT_EQ(b->renderObject() != nullptr, c.pictureKept);
        Frames(1);
        // Chain and stone give 2 + 0 children, chain and water 2 + 1. A higher number would mean a
        // picture or an obstacle left behind.
        EXPECT_EQ(LiveChildren(b), int(c.attached) + (c.pictureKept ? 1 : 0));
    }
}

TEST_F(BubbleTest, SecondObstacleOfAPriorityIsRefused) {
    Bubble* b = Make({C::Yellow}, {K::Chain});
    ASSERT_EQ(b->obstacles().size(), 1u);
    eng::Log::ResetCounts();
    EXPECT_FALSE(b->AddObstacle(K::Chain));
    EXPECT_TRUE(eng::Log::Contains("重复"));
    EXPECT_EQ(b->obstacles().size(), 1u);
    // A different priority still joins, one step nearer.
    EXPECT_TRUE(b->AddObstacle(K::Water));
    ASSERT_EQ(b->obstacles().size(), 2u);
    EXPECT_NEAR(b->obstacles()[1]->transform()->localPosition().z, -0.2f, kEps);
    Frames(1);
    // Three and not four children show that the refused chain left no object of its own under the
    // bubble.
    EXPECT_EQ(LiveChildren(b), 3);  // picture, chain, water
    // No kind, and the kind list of a model that never had one, attach nothing.
    EXPECT_FALSE(b->AddObstacle(K::None));
    Bubble* plain = Make({C::Blue});
    EXPECT_FALSE(plain->hasObstacleList());
}

TEST_F(BubbleTest, ObstacleTemplatesCarryTheirKindsIdentity) {
    // Kinds the board finds by priority, and the two classes the spreading rules exclude.
    struct Case {
        K kind;
        int priority;  // INT32_MIN: any non-negative value
        Mode mode;
    } cases[] = {
        {K::Chain, INT32_MIN, Mode::Overdraw},    {K::Slime, INT32_MIN, Mode::Overdraw},
        {K::Stone, INT32_MIN, Mode::Replace},     {K::Diamond, INT32_MIN, Mode::Replace},
        {K::Water, INT32_MIN, Mode::Overdraw},    {K::IceRing, 4, Mode::Overdraw},
        {K::Eye, -1, Mode::Overdraw},             {K::BombSlime, -2, Mode::Replace},
        {K::Wings, -3, Mode::Overdraw},           {K::Cloud, -4, Mode::Replace},
        {K::ColorChange, 5, Mode::Overdraw},      {K::Fire, -5, Mode::Replace},
        {K::Counter, INT32_MIN, Mode::Overdraw},  {K::Sentry, -6, Mode::Replace},
        {K::Boss, INT32_MIN, Mode::Replace},      {K::Colorful, -8, Mode::Replace},
    };
    // Spans the whole table, because AddObstacle refuses a priority already present: two kinds
    // with one number could not stand on the same bubble. A kind marked INT32_MIN is therefore
    // also kept from using the 4 or 5 that the ice ring and the colour change hold.
    std::set<int> seen;
    for (const auto& c : cases) {
        const std::string cls = Bubble::ObstacleClassName(c.kind);
        SCOPED_TRACE(cls);
        EXPECT_TRUE(eng::ComponentRegistry::Has(cls));
        Bubble* b = Make({}, {c.kind});
        ASSERT_EQ(b->obstacles().size(), 1u);
        BubbleObstacle* o = b->obstacles()[0];
        EXPECT_EQ(o->typeName(), cls);
        if (c.priority == INT32_MIN)
            EXPECT_GE(o->priority(), 0);
        else
            EXPECT_EQ(o->priority(), c.priority);
        EXPECT_EQ(o->renderMode(), c.mode);
        EXPECT_TRUE(seen.insert(o->priority()).second) << "priority " << o->priority() << " given twice";
    }
}

TEST_F(BubbleTest, ObstacleSetUpTakesTheModelsParameters) {
    BubbleModel m;
    m.colors = {C::Blue};
    // Obstacles are attached in the order of this list, and the indices 0 to 3 in the casts below
    // follow it, so a change of order here has to be made there as well.
    m.specialEffectTypes = {K::Chain, K::Eye, K::Counter, K::IceRing};
    m.chainCount = 3;
    m.eyeState = 0;
    m.counterNum = 4;
    Bubble* b = Make(m);
    ASSERT_EQ(b->obstacles().size(), 4u);
    auto* chain = dynamic_cast<ChainObstacle*>(b->obstacles()[0]);
    ASSERT_NE(chain, nullptr);
    EXPECT_EQ(chain->lockCount(), 3);
    ASSERT_TRUE(chain->lockRender);
    EXPECT_TRUE(chain->lockRender->enabled());
    auto* eye = dynamic_cast<EyeObstacle*>(b->obstacles()[1]);
    ASSERT_NE(eye, nullptr);
    EXPECT_EQ(eye->Count(), 0);
    ASSERT_NE(eye->eyeAnim, nullptr);
    EXPECT_TRUE(eye->eyeAnim->gameObject()->activeSelf());
    EXPECT_TRUE(eye->eyeAnim->HasState("NewEyeOpen"));
    EXPECT_TRUE(eye->eyeAnim->HasState("NewEyeClose"));
    auto* counter = dynamic_cast<CounterObstacle*>(b->obstacles()[2]);
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->totalNum, 4);
    EXPECT_FALSE(counter->counterStart);
    ASSERT_TRUE(counter->render);
    // The counter shows the sprite stored under its number, so counterNum = 4 picks entry 4 of
    // nums; at() throws if there is no such entry.
    EXPECT_EQ(counter->render->sprite, counter->nums.at(4));
    auto* ice = dynamic_cast<IceRingObstacle*>(b->obstacles()[3]);
    ASSERT_NE(ice, nullptr);
    EXPECT_FALSE(ice->render->enabled());  // in play the ring is drawn by its effect

    // A chain count of 0 hides the lock and needs one hit; a fire gives the bubble its power.
    m.specialEffectTypes = {K::Chain};
    m.chainCount = 0;
    auto* unlocked = dynamic_cast<ChainObstacle*>(Make(m)->obstacles().at(0));
    EXPECT_EQ(unlocked->lockCount(), 1);
    EXPECT_FALSE(unlocked->lockRender->enabled());
    EXPECT_EQ(Make({}, {K::Fire})->superPower, int(P::Fire));
}

TEST_F(BubbleTest, CloudJoinsTheBoardsRegistryAndLeavesItWhenGone) {
    eng::GameObject* boardObj = eng::SceneLoader::Instantiate("Layers/Prefab/GameView");
    ASSERT_NE(boardObj, nullptr);
    GameView* view = boardObj->GetComponent<GameView>();
    ASSERT_NE(view, nullptr);
    eng::GameObject* obj = Factory::Instance()->CreateBubble();
    Bubble* b = obj->GetComponent<Bubble>();
    // Make leaves a bubble without a board, so this one is built by hand. The link has to be in
    // place before Build, during which the cloud enters the board's list.
    b->gameView = view;
    b->bubbleModel.specialEffectTypes = {K::Cloud};
    b->Build(0);
    ASSERT_EQ(GameViewProbe::cloudObstacles(*view).size(), 1u);
    EXPECT_EQ(GameViewProbe::cloudObstacles(*view)[0], b->obstacles().at(0));
    eng::GameObject::Destroy(obj);
    // The cloud leaves the list when its object is destroyed, which takes effect with this frame.
    // Otherwise the board would keep a pointer to an obstacle that no longer exists.
    Frames(1);
    EXPECT_TRUE(GameViewProbe::cloudObstacles(*view).empty());
    // Without a board nothing is registered.
    Bubble* loose = Make({}, {K::Cloud});
    EXPECT_EQ(loose->obstacles().size(), 1u);
    EXPECT_TRUE(GameViewProbe::cloudObstacles(*view).empty());
}

TEST_F(BubbleTest, ChangeToDiamondLeavesOnlyTheDiamond) {
    Bubble* b = Make({C::Green}, {K::Chain, K::Water, K::Counter});
    ASSERT_EQ(b->obstacles().size(), 3u);
    // Replaces the whole content: colours, kinds and the three obstacles at -0.1, -0.2 and -0.3
    // go, and the diamond starts the stack again at -0.1. Model and children are both checked,
    // since they have to agree.
    b->ChangeToDiamond();
    EXPECT_TRUE(b->bubbleModel.colors.empty());
    EXPECT_EQ(b->bubbleModel.specialEffectTypes, std::vector<K>{K::Diamond});
    ASSERT_EQ(b->obstacles().size(), 1u);
    EXPECT_EQ(b->obstacles()[0]->typeName(), "DiamondObstacle");
    EXPECT_NEAR(b->obstacles()[0]->transform()->localPosition().z, -0.1f, kEps);
    EXPECT_EQ(b->renderObject(), nullptr);
    Frames(1);
    EXPECT_EQ(LiveChildren(b), 1);
    EXPECT_EQ(b->obstacles().size(), 1u);
}

TEST_F(BubbleTest, PowerPicturesAndEffects) {
    // The drawn flag says whether the picture's own renderer is on. Black hole, lightning and fire
    // keep a picture object with its renderer off; the first two have an effect object, while fire
    // has none here.
    struct Case {
        P power;
        float scale;
        bool drawn;
        std::string sprite;
        std::string effect;  // root name of the effect object, "" for none
    } cases[] = {
        {P::Bomb, 0.8f, true, "Art/Bubbles/power_bomb", "Bomb"},
        {P::Beam, 1.056f, true, "Art/Bubbles/power_beam", "LaserStand"},
        {P::BlackHole, 1.056f, false, "", "BlackHole"},
        {P::Lightning, 1.056f, false, "", "Lightning"},
        {P::Fire, 1.056f, false, "", ""},
        {P::Dart, 1.056f, true, "Art/Bubbles/power_dart", "DartEffect"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.power));
        Bubble* b = Make({C::Blue}, {}, int(c.power));
        EXPECT_EQ(b->superPower, int(c.power));
        eng::GameObject* pic = b->renderObject();
        ASSERT_NE(pic, nullptr);
        EXPECT_EQ(b->gameObject()->GetChild(0), pic);
        EXPECT_NEAR(pic->transform()->localScale().x, c.scale, kEps);
        EXPECT_NEAR(pic->transform()->localScale().y, c.scale, kEps);
        auto* r = Renderer(pic);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->enabled(), c.drawn);
        if (c.drawn) {
            EXPECT_EQ(r->sprite, c.sprite);
        }
        ASSERT_EQ(b->effect.get() != nullptr, !c.effect.empty());
        if (!b->effect) continue;
        EXPECT_EQ(b->effect->name, c.effect + "(Clone)");
        EXPECT_EQ(b->effect->parent(), b->gameObject());
        if (c.power == P::BlackHole) {
            ASSERT_NE(b->blackHoleAnimator, nullptr);
            // The animator rests disabled, yet it has to know each state named in blackHoleAnim,
            // or a later switch to that state would find nothing to play.
            EXPECT_FALSE(b->blackHoleAnimator->enabled());
            for (const auto& state : b->blackHoleAnim) EXPECT_TRUE(b->blackHoleAnimator->HasState(state)) << state;
        }
        if (c.power == P::Dart) {
            ASSERT_GE(b->effect->childCount(), 2);
            EXPECT_TRUE(b->effect->GetChild(0)->activeSelf());   // the resting picture
            EXPECT_FALSE(b->effect->GetChild(1)->activeSelf());  // the darts, until thrown
        }
    }
}

TEST_F(BubbleTest, ChangeRenderObjectRepaintsAndSwapsTheEffect) {
    Bubble* b = Make({C::Blue}, {}, int(P::BlackHole));
    eng::GameObject* pic = b->renderObject();
    eng::GameObject* oldEffect = b->effect.get();
    // The picture object stays and is repainted: its renderer, off for the black hole, comes on
    // and the scale drops from 1.056 to 0.8. The effect is replaced by a new object, and the
    // pointer to the black hole's animator has to be cleared along with the old one.
    b->ChangeRenderObject(int(P::Bomb));
    EXPECT_EQ(b->renderObject(), pic);
    EXPECT_TRUE(Renderer(pic)->enabled());
    EXPECT_EQ(Renderer(pic)->sprite, "Art/Bubbles/power_bomb");
    EXPECT_NEAR(pic->transform()->localScale().x, 0.8f, kEps);
    ASSERT_TRUE(b->effect);
    EXPECT_NE(b->effect.get(), oldEffect);
    EXPECT_EQ(b->effect->name, "Bomb(Clone)");
    EXPECT_EQ(b->blackHoleAnimator, nullptr);
    // Going to a power without an effect must also drop the current one and turn the picture's
    // renderer off.
    b->ChangeRenderObject(int(P::Fire));
    EXPECT_FALSE(b->effect);
    EXPECT_FALSE(Renderer(pic)->enabled());
}

TEST_F(BubbleTest, ColourChangesSwapOrRepaintThePicture) {
    // A change between one and two colours swaps the picture object, because the two pictures are
    // built differently. With the same number of colours the picture is repainted in place. Lists
    // of none or three colours are ignored and leave both the model and the picture as they were.
    struct Case {
        Colors from, to;
        bool swapped;
        Colors after;
        std::string own, left, right;
    } cases[] = {
        {{C::Blue}, {C::Red, C::Green}, true, {C::Red, C::Green}, "<none>", "Art/Bubbles/p_ball_left_red", "Art/Bubbles/p_ball_right_green"},
        {{C::Blue}, {C::Yellow}, false, {C::Yellow}, "Art/Bubbles/ball_yellow", "", ""},
        {{C::Blue, C::Red}, {C::Orange}, true, {C::Orange}, "Art/Bubbles/ball_orange", "", ""},
        {{C::Blue, C::Red}, {C::Purple, C::Blue}, false, {C::Purple, C::Blue}, "<none>", "Art/Bubbles/p_ball_left_purple", "Art/Bubbles/p_ball_right_blue"},
        {{C::Blue}, {C::Red, C::Green, C::Yellow}, false, {C::Blue}, "Art/Bubbles/ball_blue", "", ""},  // unchanged
        {{C::Blue}, {}, false, {C::Blue}, "Art/Bubbles/ball_blue", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.to.size()) + " from " + testing::PrintToString(c.from.size()));
        Bubble* b = Make(c.from);
        eng::GameObject* before = b->renderObject();
        b->ChangeToColors(c.to);
        EXPECT_EQ(b->bubbleModel.colors, c.after);
        eng::GameObject* pic = b->renderObject();
        ASSERT_NE(pic, nullptr);
        EXPECT_EQ(pic != before, c.swapped);
        EXPECT_EQ(b->gameObject()->GetChild(0), pic);
        EXPECT_EQ(SpriteOf(pic), c.own);
        if (!c.left.empty()) {
            EXPECT_EQ(SpriteOf(pic->Find("Left")), c.left);
            EXPECT_EQ(SpriteOf(pic->Find("Right")), c.right);
        }
        Frames(1);
        EXPECT_EQ(LiveChildren(b), 1);
    }
}

TEST_F(BubbleTest, ColourChangeOfAColourChangingBubbleRepaints) {
    BubbleModel stored;
    stored.colors = {C::Blue};
    stored.changeColors = {C::Blue, C::Green};
    stored.colorOrder = {2, 1, 0, 0, 0, 0};
    stored.specialEffectTypes = {K::ColorChange};
    // Instantiate gives the model used in play. It starts green although the stored colors hold
    // blue, so the first colour comes from the colour-change data.
    Bubble* b = Make(*stored.Instantiate());
    EXPECT_EQ(SpriteOf(b->renderObject()), "Art/Bubbles/ball_green");
    // Two calls in this order: the model moves to its next colour, then the bubble repaints from
    // the model. Repainting first would show green again.
    b->bubbleModel.ChangeColors();
    b->ChangeColors();
    EXPECT_EQ(SpriteOf(b->renderObject()), "Art/Bubbles/ball_blue");
}

TEST_F(BubbleTest, NamesRunOnAcrossLevels) {
    eng::GameObject* first = Factory::Instance()->CreateBubble();
    // Read after the first creation, so n is that bubble's own number. The names are checked
    // relative to it because earlier tests in the same process may already have used numbers.
    const int n = Factory::count();
    EXPECT_EQ(first->name, "bubble" + std::to_string(n));
    EXPECT_EQ(Factory::Instance()->CreateBubble()->name, "bubble" + std::to_string(n + 1));
    // A new level: everything goes, a new scene brings its own factory; the numbers go on.
    eng::Engine::Get().DestroyAll();
    // The instance goes with its object, but the count does not belong to that object, so the next
    // factory goes on at n + 2.
    EXPECT_EQ(Factory::Instance(), nullptr);
    eng::GameObject::Create("Factory")->AddComponent<Factory>();
    EXPECT_EQ(Factory::Instance()->CreateBubble()->name, "bubble" + std::to_string(n + 2));
    // A missing template makes nothing and uses no number.
    Factory::Instance()->_bubblePrefab = "Bubbles/NoSuchBubble";
    EXPECT_EQ(Factory::Instance()->CreateBubble(), nullptr);
    EXPECT_EQ(Factory::count(), n + 2);
}

// The board's layout around a bubble: Board / Bubbles / bubble.
struct BoardChain {
    eng::GameObject* board;
    eng::GameObject* container;
};
BoardChain MakeBoardChain(Bubble* b) {
    // A render that leaves its bubble is moved to the bubble's grandparent, so two levels are
    // needed above it. The board is returned so that the new parent can be checked.
    eng::GameObject* board = eng::GameObject::Create("Board");
    eng::GameObject* container = eng::GameObject::Create("Bubbles", board);
    b->gameObject()->SetParent(container, false);
    return {board, container};
}

TEST_F(BubbleTest, CoinRenderOutlivesItsBubbleAndCallsBackAtItsEvent) {
    Bubble* b = Make({C::Red});
    BubbleRender* render = b->AddNormalRender("CoinRender");
    ASSERT_NE(render, nullptr);
    auto* coin = dynamic_cast<CoinRender*>(render);
    ASSERT_NE(coin, nullptr);
    ASSERT_TRUE(coin->animator);
    ASSERT_EQ(coin->effects.size(), 2u);
    BoardChain chain = MakeBoardChain(b);

    // The game-start event brings the render into its first pose. Effect 0 goes with that pose and
    // effect 1 with the second.
    EventDispatcher::TriggerEvent(EventDef::EVENT_GAME_START);
    EXPECT_EQ(coin->animator->currentState(), "Coin1");
    EXPECT_TRUE(coin->effects[0]->activeSelf());
    EXPECT_FALSE(coin->effects[1]->activeSelf());

    // A counter and not a flag, so that a second call would show.
    int calls = 0;
    eng::Ref<eng::GameObject> renderObj = coin->gameObject();
    coin->OnBubbleRenderDestroy([&calls] { calls++; });
    EXPECT_EQ(coin->animator->currentState(), "Coin2");
    EXPECT_FALSE(coin->effects[0]->activeSelf());
    EXPECT_TRUE(coin->effects[1]->activeSelf());
    // The render has moved off the bubble, since destroying the bubble would otherwise take it
    // along. Its order of -75 compares with -90 in the bubble's template.
    EXPECT_EQ(renderObj->parent(), chain.board);
    auto* group = renderObj->GetComponent<eng::SortingGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->sortingOrder, -75);

    eng::Ref<eng::GameObject> bubbleObj = b->gameObject();
    eng::GameObject::Destroy(bubbleObj.get());
    Frames(1);
    EXPECT_FALSE(bubbleObj);
    ASSERT_TRUE(renderObj);

    // Run to the animation's event, then 0.2 s more.
    int frames = 0;
    // The callback comes from an event inside the animation whose time is not fixed here, so
    // frames run until it fires, for at most two seconds.
    while (calls == 0 && frames < 120) {
        Frames(1);
        frames++;
    }
    ASSERT_EQ(calls, 1);
    EXPECT_TRUE(renderObj);
    Frames(6);  // 0.1 s
    EXPECT_TRUE(renderObj);
    // Six frames are 0.1 s and fourteen are 0.233 s, on either side of the 0.2 s that the object
    // stays after the callback.
    Frames(8);
    EXPECT_FALSE(renderObj);
    EXPECT_EQ(calls, 1);
    // The render has to take its listener away when it is destroyed, or the next game start would
    // call into an object that is gone.
    EXPECT_EQ(EventDispatcher::ListenerCount(EventDef::EVENT_GAME_START), 0u);
}

TEST_F(BubbleTest, HammerRenderPosesAndHandsOver) {
    Bubble* b = Make({C::Blue});
    auto* hammer = dynamic_cast<HammerRender*>(b->AddNormalRender("HammerRender"));
    ASSERT_NE(hammer, nullptr);
    BoardChain chain = MakeBoardChain(b);
    EventDispatcher::TriggerEvent(EventDef::EVENT_GAME_START);
    EXPECT_EQ(hammer->animator->currentState(), "Hammer1");
    bool called = false;
    // The same handover as for the coin: second pose, move to the board, callback from the
    // animation. Here the bubble itself stays alive throughout.
    hammer->OnBubbleRenderDestroy([&called] { called = true; });
    EXPECT_EQ(hammer->animator->currentState(), "Hammer2");
    EXPECT_EQ(hammer->gameObject()->parent(), chain.board);
    for (int i = 0; i < 120 && !called; i++) Frames(1);
    EXPECT_TRUE(called);
}

TEST_F(BubbleTest, EventCollectiblesSetTheirFlags) {
    Bubble* b = Make({C::Blue});
    ScorpionRender* scorpion = b->AddScorpionRender();
    ASSERT_NE(scorpion, nullptr);
    EXPECT_TRUE(b->scorpionFlag);
    EXPECT_EQ(scorpion->parent.get(), b);
    EXPECT_EQ(scorpion->gameObject()->parent(), b->gameObject());
    SockRender* sock = b->AddSockRender();
    ASSERT_NE(sock, nullptr);
    EXPECT_TRUE(b->sockFlag);
    ASSERT_TRUE(sock->animator);
    for (const char* s : {"Socks1", "Socks2", "Socks3"}) EXPECT_TRUE(sock->animator->HasState(s)) << s;
    // An unknown render name gives null, so a caller has to check the result before using it.
    EXPECT_EQ(b->AddNormalRender("NoSuchRender"), nullptr);
}

TEST_F(BubbleTest, RenderScaleReachesPictureParticlesAndEffect) {
    Bubble* b = Make({C::Blue}, {}, int(P::Bomb));
    // The scale is set and not multiplied: the bomb picture's 0.8 becomes 1.5, not 1.2. The
    // particle systems get the value one by one, in addition to the effect's root.
    b->SetRenderScale(1.5f);
    EXPECT_NEAR(b->renderObject()->transform()->localScale().x, 1.5f, kEps);
    ASSERT_TRUE(b->effect);
    EXPECT_NEAR(b->effect->transform()->localScale().y, 1.5f, kEps);
    ASSERT_FALSE(b->effects.empty());  // the fuse's sparks
    for (auto& ps : b->effects) {
        EXPECT_NEAR(ps->transform()->localScale().x, 1.5f, kEps);
    }
}

// ---- the random level's cells ----

TEST(RandomStagedBubble, DrawsOnlyKindsThatStandAloneWithValidParameters) {
    // A fixed seed makes the 6000 draws the same on each run, so a failure can be repeated. The
    // large number serves the last check, which wants every listed kind to turn up at least once.
    RandomUtils::Seed(77);
    std::set<K> kindsSeen;
    const int n = 6000;
    for (int i = 0; i < n; i++) {
        const BubbleModel m = BubbleModel::CreateRandomStagedBubbleModel();
        ASSERT_EQ(m.specialEffectTypes.size(), 1u);
        const K k = m.specialEffectTypes[0];
        kindsSeen.insert(k);
        ASSERT_NE(k, K::Boss);
        ASSERT_NE(k, K::Fire);
        ASSERT_TRUE(m.colors.size() == 1 || m.colors.size() == 2);
        if (m.colors.size() == 2) {
            ASSERT_NE(m.colors[0], m.colors[1]);
        }
        for (C c : m.colors) {
            ASSERT_TRUE(int(c) >= 1 && int(c) <= 6);
        }
        if (k == K::Chain) {
            // Zero is outside the range, as a chain built with a count of 0 hides its lock and
            // needs one hit.
            ASSERT_TRUE(m.chainCount >= 1 && m.chainCount <= BubbleModel::kRandomChainMax);
        }
        if (k == K::Counter) {
            ASSERT_TRUE(m.counterNum >= 1 && m.counterNum <= BubbleModel::kRandomCounterMax);
        }
        if (k == K::Eye) {
            ASSERT_TRUE(m.eyeState == 0 || m.eyeState == 1);
        }

        // The playing model: a sentry watches a real colour, colour changes always have another colour.
        const auto play = m.Instantiate();
        ASSERT_TRUE(play.has_value());
        if (k == K::Sentry) {
            // The stored sentry has one or two colours like the other kinds, but the one used in
            // play has none and watches sentryColor instead.
            ASSERT_TRUE(play->colors.empty());
            ASSERT_TRUE(int(play->sentryColor) >= 1 && int(play->sentryColor) <= 6);
        }
        if (k == K::Sentry || k == K::ColorChange) {
            // Works on a copy, so play keeps its first colour. A sentry changes sentryColor and a
            // colour-changing bubble changes colors[0], hence the two ways of reading before and
            // after.
            BubbleModel changing = *play;
            const C before = k == K::Sentry ? changing.sentryColor : changing.colors.at(0);
            ASSERT_GE(changing.changeColors.size(), 2u);
            changing.ChangeColors();
            const C after = k == K::Sentry ? changing.sentryColor : changing.colors.at(0);
            ASSERT_NE(after, before);
            ASSERT_TRUE(int(after) >= 1 && int(after) <= 6);
        }
    }
    // Every kind that may be drawn is drawn.
    EXPECT_EQ(kindsSeen.size(), std::size(BubbleModel::kRandomStagedKinds));
}

TEST(RandomStagedBubble, KindsAreDrawnThroughTheRunGenerator) {
    RandomUtils::Seed(5);
    std::vector<BubbleModel> a;
    for (int i = 0; i < 50; i++) a.push_back(BubbleModel::CreateRandomStagedBubbleModel());
    // Seeding again with 5 has to give the same 50 models in the same order. A choice made through
    // another random source could differ between the two runs, so colours, kinds and change
    // colours are compared one by one.
    RandomUtils::Seed(5);
    for (int i = 0; i < 50; i++) {
        const BubbleModel b = BubbleModel::CreateRandomStagedBubbleModel();
        EXPECT_EQ(b.colors, a[size_t(i)].colors);
        EXPECT_EQ(b.specialEffectTypes, a[size_t(i)].specialEffectTypes);
        EXPECT_EQ(b.changeColors, a[size_t(i)].changeColors);
    }
}

}  // namespace
