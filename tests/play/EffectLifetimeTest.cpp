/*
 * Checks when the helper components of visual effects show, sound, report and destroy their
 * objects, by stepping the engine a known number of frames and looking on both sides of each
 * deadline. Most tests build a bare object, add one component and watch the object through a
 * reference that can outlive it. Particle systems are set up with exact lifetimes and bursts so
 * that the ending frame can be calculated. The last test goes through the view instead, where
 * leftover moves turn into fireworks that must clean up after themselves.
 */
#include "GameViewProbe.h"
#include "MatchFixture.h"

#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "play/Emitter.h"
#include "play/effects/DestroyDelay.h"
#include "play/effects/DestroyOnParticleFinish.h"
#include "play/effects/DestroyOnTrailFinish.h"
#include "play/effects/EffectDelay.h"
#include "play/effects/ParticleHandler.h"
#include "play/effects/ParticleTriggerHandler.h"
#include "play/effects/PlaySoundDelay.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

// Holds the frame stepping and the particle setup that the timing checks rely on; a sound test
// must call HearSounds before it counts with Fireworks.
class EffectLifetimeTest : public MatchFixture {
protected:
    static void Frame() { eng::Engine::Get().Step(1.0 / 60); }
    static void Run(double seconds) {
        // Rounds to whole frames: 1.95 seconds is 117 frames and 0.1 is 6.
        const int frames = int(seconds * 60 + 0.5);
        for (int i = 0; i < frames; i++) Frame();
    }
    // An object counts as gone as soon as its destruction is requested, even if the reference has
    // not emptied yet.
    static bool Alive(const eng::Ref<eng::GameObject>& g) { return g && !g->pendingDestroy(); }
    /// An effect object with a particle system of its own.
    static eng::ParticleSystem* Particles(eng::GameObject* on, float lifetime, bool loop, int burst) {
        auto* ps = on->AddComponent<eng::ParticleSystem>();
        ps->startLifetime = lifetime;
        ps->duration = lifetime;
        ps->loop = loop;
        ps->playOnAwake = false;
        // With no steady rate, the burst at time 0 is the only source of particles, and a burst of
        // 0 gives a system that never emits.
        ps->rateOverTime = 0;
        ps->bursts = {{0, burst}};
        ps->Stop(true);  // it began at its creation with the defaults
        return ps;
    }
    int Fireworks() const {
        const auto heard = Heard();
        return int(std::count(heard.begin(), heard.end(), "firework"));
    }
};

TEST_F(EffectLifetimeTest, AnExplosionWithDestroyDelayIsGoneTwoSecondsAfterItsCreation) {
    eng::Ref<eng::GameObject> fx(eng::GameObject::Create("Explosion"));
    fx->AddComponent<DestroyDelay>();
    // The two runs end at 1.95 and 2.05 seconds, one on each side of the two-second limit.
    Run(1.95);
    EXPECT_TRUE(Alive(fx));
    Run(0.1);
    EXPECT_FALSE(Alive(fx));

    // Destroyed earlier by someone else: its sequence goes with it.
    eng::Ref<eng::GameObject> early(eng::GameObject::Create("Explosion"));
    early->AddComponent<DestroyDelay>();
    eng::GameObject::Destroy(early.get());
    // Runs past the moment at which the delay would have fired, so a sequence left behind would
    // act on an object that is gone.
    Run(2.1);
    EXPECT_FALSE(early);
}

TEST_F(EffectLifetimeTest, TenPotionEffectsEachShowAfterTheirOwnDelayOfAtMostThreeTenths) {
    std::vector<EffectDelay*> delays;
    std::vector<eng::GameObject*> parts;
    for (int i = 0; i < 10; i++) {
        eng::GameObject* fx = eng::GameObject::Create("Potion");
        auto* picture = fx->AddComponent<eng::SpriteRenderer>();
        eng::GameObject* part = eng::GameObject::Create("Ring", fx);
        // The child is created before the component, because the component hides the picture and
        // the children as soon as it is added.
        delays.push_back(fx->AddComponent<EffectDelay>());
        parts.push_back(part);
        EXPECT_FALSE(picture->enabled()) << "hidden at once";
        EXPECT_FALSE(part->activeSelf());
    }
    std::set<float> drawn;
    for (EffectDelay* d : delays) {
        EXPECT_GE(d->delay(), 0.0f);
        EXPECT_LE(d->delay(), EffectDelay::kMaxDelay);
        drawn.insert(d->delay());
    }
    // The draws are random and may repeat, so only more than five different values out of ten are
    // asked for.
    EXPECT_GT(drawn.size(), 5u) << "each draws its own delay";
    double t = 0;
    // Goes on a little past the longest delay, so that all ten get their turn.
    while (t < 0.35) {
        Frame();
        t += 1.0 / 60;
        for (size_t i = 0; i < delays.size(); i++) {
            const bool due = t >= delays[i]->delay() + 1e-6;
            // Leaves about one frame of tolerance around the deadline. With a delay of 0.11, frame
            // 5 (0.083) must still be hidden, frame 6 (0.100) is not checked, and frame 7 (0.117)
            // must be shown.
            if (t + 1.0 / 60 <= delays[i]->delay()) {
                EXPECT_FALSE(delays[i]->shown()) << i << " at " << t;
            }
            if (due) {
                EXPECT_TRUE(delays[i]->shown()) << i << " at " << t;
                EXPECT_TRUE(parts[i]->activeSelf());
                EXPECT_TRUE(delays[i]->gameObject()->GetComponent<eng::SpriteRenderer>()->enabled());
            }
        }
    }
}

TEST_F(EffectLifetimeTest, ThreeFireworksEachSoundAfterAThirdOfASecondAndAreGoneAfterOneMore) {
    HearSounds();
    std::vector<eng::Ref<eng::GameObject>> fireworks;
    for (int i = 0; i < 3; i++) {
        eng::GameObject* fw = eng::GameObject::Create("Firework");
        fw->AddComponent<PlaySoundDelay>();
        fireworks.emplace_back(fw);
    }
    // The checks fall at 0.3, 0.4, 1.3 and 1.4 seconds, so they enclose the sound at 0.33 and the
    // end at 1.33.
    Run(0.3);
    EXPECT_EQ(Fireworks(), 0);
    Run(0.1);
    EXPECT_EQ(Fireworks(), 3);
    Run(0.9);
    for (const auto& fw : fireworks) EXPECT_TRUE(Alive(fw));
    Run(0.1);
    for (const auto& fw : fireworks) EXPECT_FALSE(Alive(fw));
}

TEST_F(EffectLifetimeTest, ParticleAndTrailEndings) {
    // An effect stays while any of its systems lives and goes once none does.
    eng::GameObject* fx = eng::GameObject::Create("Burst");
    eng::GameObject* longer = eng::GameObject::Create("Sparks", fx);
    eng::ParticleSystem* quick = Particles(fx, 0.2f, false, 5);
    eng::ParticleSystem* slow = Particles(longer, 0.6f, false, 5);
    quick->Play();
    slow->Play();
    // Added once both systems play, so that it does not meet an effect without a living particle
    // at the start.
    fx->AddComponent<DestroyOnParticleFinish>();
    const eng::Ref<eng::GameObject> burst(fx);
    // At 0.4 seconds the 0.2-second particles are dead and the 0.6-second ones are not; at 0.8
    // both are.
    Run(0.4);
    EXPECT_TRUE(Alive(burst)) << "the slower system still has particles";
    Run(0.4);
    EXPECT_FALSE(Alive(burst));

    // A trail that never emits keeps its object; a looping glow beside it is not a trail.
    eng::GameObject* idle = eng::GameObject::Create("Shot");
    Particles(eng::GameObject::Create("BlueTrail", idle), 0.2f, true, 0);
    Particles(eng::GameObject::Create("Glow", idle), 0.2f, true, 3)->Play();
    idle->AddComponent<DestroyOnTrailFinish>();
    const eng::Ref<eng::GameObject> idleRef(idle);
    Run(3.0);
    EXPECT_TRUE(Alive(idleRef));

    // A trail that emitted goes on the first frame after its last particle died.
    eng::GameObject* shot = eng::GameObject::Create("Shot");
    const eng::Ref<eng::ParticleSystem> trail(Particles(eng::GameObject::Create("RedTrail", shot), 0.25f, false, 4));
    shot->AddComponent<DestroyOnTrailFinish>();
    const eng::Ref<eng::GameObject> shotRef(shot);
    // The trail stays silent for six frames first: the component must wait for an emission and not
    // take the silence for the end.
    Run(0.1);
    trail->Play();
    int frames = 0;
    // The cap of 120 frames ends the loop if the object is never destroyed, and the check after it
    // then fails.
    while (Alive(shotRef) && frames < 120) {
        Frame();
        frames++;
    }
    // Its four particles live a quarter of a second (15 frames): not a frame earlier, at most one later.
    EXPECT_FALSE(Alive(shotRef));
    EXPECT_GE(frames, 15);
    EXPECT_LE(frames, 16);
}

TEST_F(EffectLifetimeTest, ParticleHandlersCallTheOwnerOnCollisionsAndOncePerFrameOfTriggerEntries) {
    // Coin particles flying up into a circle: collisions and trigger entries are reported.
    eng::GameObject* coins = eng::GameObject::Create("Coins");
    eng::ParticleSystem* ps = Particles(coins, 2.0f, false, 6);
    ps->shape = eng::ParticleShape::Cone;
    ps->angle = 0;
    ps->startSpeed = 3;
    ps->radius = 0.01f;
    auto* trigger = coins->AddComponent<ParticleTriggerHandler>();
    int triggers = 0;
    trigger->onTriggerEvent = [&] { triggers++; };
    // The circle begins 0.7 above the source, so particles at speed 3 get there after about 0.23
    // seconds, well inside the one-second run and their two-second life.
    ps->SetTriggerCircles({{{0, 1}, 0.3f}});
    Run(0.1);
    EXPECT_EQ(triggers, 0) << "nothing entered yet";
    ps->Play();
    Run(1.0);
    EXPECT_EQ(triggers, 1) << "a burst entering together is one report";
    // The list of entered particles does not keep old entries once the report is over.
    EXPECT_TRUE(trigger->enter.empty());

    eng::GameObject* other = eng::GameObject::Create("Hits");
    eng::ParticleSystem* hits = Particles(other, 2.0f, false, 4);
    hits->shape = eng::ParticleShape::Cone;
    hits->angle = 0;
    hits->startSpeed = 3;
    hits->radius = 0.01f;
    auto* handler = other->AddComponent<ParticleHandler>();
    int collisions = 0;
    hits->SetCollisionCircles({{{0, 1}, 0.3f}});
    hits->Play();
    Run(1.0);
    EXPECT_EQ(collisions, 0) << "no callback set: nothing is called";
    handler->onTriggerEvent = [&] { collisions++; };
    // A second burst is needed because the first one hit while no callback was set. Those hits are
    // not reported later, so the 4 belong to the new particles alone.
    hits->Play();
    Run(1.0);
    EXPECT_EQ(collisions, 4) << "each collision is reported";
}

// ---------------------------------------------------------------- where the game attaches them

TEST_F(EffectLifetimeTest, TheMovesLeftAtAWinBecomeFireworksThatSoundAndEndThemselves) {
    HearSounds();
    ASSERT_NE(view->emitter(), nullptr);
    view->emitter()->SetBubbleCount(3);
    // The coroutine spends the three moves over several frames, and the six seconds leave room for
    // the last firework to sound and end.
    view->StartCoroutine(view->CalculateRemainBubble());
    Run(6.0);
    EXPECT_EQ(view->emitter()->bubbleCount(), 0);
    EXPECT_EQ(Fireworks(), 3);
    eng::GameObject* container = GameViewProbe::remainBubbleEffectContainer(*view).get();
    ASSERT_NE(container, nullptr);
    int left = 0;
    // A child may still be listed after its destruction was requested, so only those without such
    // a request are counted.
    for (const auto& child : container->children()) left += !child->pendingDestroy();
    EXPECT_EQ(left, 0) << "every firework ended itself";
}

}  // namespace
