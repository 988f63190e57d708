#include "RenderFixture.h"

#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteAnimator.h"

using namespace eng;

namespace {
class AnimationTest : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        // Clips are written to a scratch data folder: 4 frames at 10 fps, an event on frame 2.
        dir_.Write("Animations/Coin/Spin.json",
                   R"({"frames": ["UIRes/coin", "UIRes/star", "UIRes/coin", "UIRes/star"], "fps": 10, "loop": true,
                       "events": [{"frame": 2, "method": "OnHalf", "arg": "spin"}]})");
        dir_.Write("Animations/Coin/Pop.json", R"({"frames": ["UIRes/star", "UIRes/coin"], "fps": 10, "loop": false})");
        Resources::SetRoot(dir_.path().string());
    }
    testing_support::TempDir dir_;
};

// Records the animation events it receives.
class Listener : public Behaviour {
public:
    std::vector<std::string> calls;
    void Awake() override {
        RegisterMethod("OnHalf", [this](const std::string& arg) { calls.push_back(arg); });
    }
};

TEST_F(AnimationTest, PlaysFramesAndCallsEventsAtTheirFrame) {
    auto* g = GameObject::Create("Coin");
    auto* sr = g->AddComponent<SpriteRenderer>();
    auto* listener = g->AddComponent<Listener>();
    auto* anim = g->AddComponent<SpriteAnimator>();
    anim->states = {{"Spin", "Animations/Coin/Spin"}, {"Pop", "Animations/Coin/Pop"}};
    anim->Play("Spin");
    EXPECT_EQ(sr->sprite, "UIRes/coin");
    anim->Advance(0.15f);  // frame 1
    EXPECT_EQ(sr->sprite, "UIRes/star");
    EXPECT_TRUE(listener->calls.empty());
    anim->Advance(0.1f);  // frame 2
    EXPECT_EQ(listener->calls, (std::vector<std::string>{"spin"}));
    anim->Advance(0.4f);  // frames 3..6: the event again on the second loop
    EXPECT_EQ(listener->calls.size(), 2u);

    // From half way: the event frame is already behind.
    anim->Play("Spin", 0.75f);
    EXPECT_EQ(sr->sprite, "UIRes/star");
    anim->Advance(0.05f);
    EXPECT_EQ(listener->calls.size(), 2u);

    std::string finished;
    anim->onFinished = [&](const std::string& s) { finished = s; };
    anim->Play("Pop");
    anim->Advance(0.5f);
    EXPECT_EQ(finished, "Pop");
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_EQ(sr->sprite, "UIRes/coin");  // held on the last frame

    anim->Play("NoSuchState");
    EXPECT_TRUE(Log::Contains("no state \"NoSuchState\""));
}

TEST_F(AnimationTest, ParticlesReportTriggersCollisionsAndTheirEnd) {
    auto* g = GameObject::Create("Burst");
    auto* ps = g->AddComponent<ParticleSystem>();
    ps->Stop();  // it started on Awake
    ps->startSpeed = 4;
    ps->startLifetime = 1;
    ps->radius = 0;
    ps->shape = ParticleShape::Cone;
    ps->angle = 0;  // straight up
    ps->seed = 7;
    int triggers = 0, collisions = 0, finished = 0;
    ps->onParticleTrigger = [&](int, Vec2 p) {
        triggers++;
        EXPECT_NEAR(p.x, 0, 1e-3);
    };
    ps->onParticleCollision = [&](int, Vec2) { collisions++; };
    ps->onFinished = [&] { finished++; };
    ps->SetTriggerCircles({{{0, 1}, 0.5f}});
    ps->SetCollisionCircles({{{0, 3}, 0.2f}});
    ps->Emit(5);
    EXPECT_EQ(ps->particleCount(), 5);
    EXPECT_FALSE(ps->isPlaying());
    for (int i = 0; i < 60; i++) ps->Simulate(1.0f / 60);
    EXPECT_EQ(triggers, 5);  // each particle enters the trigger once
    EXPECT_EQ(collisions, 5);     // and die on the collider before their lifetime ends
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_EQ(finished, 1);

    // Bursts at set times while playing; a looping system bursts again each cycle.
    ps->bursts = {{0, 2}, {0.5f, 3}};
    ps->loop = true;
    ps->duration = 1;
    ps->SetCollisionCircles({});
    ps->Play();
    ps->Simulate(0.01f);
    EXPECT_EQ(ps->particleCount(), 2);
    ps->Simulate(0.5f);
    EXPECT_EQ(ps->particleCount(), 5);
    ps->Simulate(0.5f);  // next cycle: the first burst again, the oldest particles gone
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 5);
    ps->Stop(true);
    EXPECT_EQ(ps->particleCount(), 0);
}
}  // namespace
