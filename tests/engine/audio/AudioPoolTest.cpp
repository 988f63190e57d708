/*
 * Checks how a pool picks a source for a sound: an idle one it holds, else a new one on its host,
 * else none. SetUp puts two sources on one object but adds only one to the pool, so the tests can
 * tell pooled sources from others on the same host.
 */
#include "AudioFixture.h"

#include "engine/audio/AudioPool.h"
#include "engine/core/GameObject.h"

using namespace eng;

namespace {
class AudioPoolTest : public AudioFixture {
protected:
    void SetUp() override {
        AudioFixture::SetUp();
        root = GameObject::Create("GameMain");
        music = root->AddComponent<AudioSource>();
        first = root->AddComponent<AudioSource>();
        pool.SetHost(root);
        pool.Add(first);
    }
    GameObject* root = nullptr;
    AudioSource* music = nullptr;
    AudioSource* first = nullptr;
    AudioPool pool;
};
}  // namespace

TEST_F(AudioPoolTest, SimultaneousSoundsGrowThePoolWhichThenReusesIdleSources) {
    AudioSource* a = pool.Play("pop");
    AudioSource* b = pool.Play("pop");
    AudioSource* c = pool.Play("button");
    EXPECT_EQ(a, first);
    EXPECT_NE(b, a);
    EXPECT_NE(c, b);
    EXPECT_EQ(pool.size(), 3u);
    // The four are the music source, the first pooled one and the two grown for b and c.
    EXPECT_EQ(root->GetComponents<AudioSource>().size(), 4u) << "new sources join the host";
    for (auto* s : pool.sources()) EXPECT_FALSE(s->loop());

    // At 60 frames a second this is 0.2 s.
    Frames(12);  // every sound is over
    EXPECT_EQ(pool.Play("pop"), first);
    EXPECT_EQ(pool.Play("pop"), b);
    EXPECT_EQ(pool.size(), 3u) << "the pool never shrinks and reuses before growing";
    EXPECT_FALSE(music->isPlaying()) << "the music source is not part of the pool";
}

TEST_F(AudioPoolTest, HoldsEachSourceOnce) {
    pool.Add(first);
    // The source is held since SetUp, so neither the repeat nor the null changes the size.
    pool.Add(nullptr);
    EXPECT_EQ(pool.size(), 1u);
}

TEST_F(AudioPoolTest, MuteReachesEverySourceAndNewSourcesStartUnmuted) {
    pool.Play("pop");
    pool.Play("pop");
    pool.SetMute(true);
    for (auto* s : pool.sources()) EXPECT_TRUE(s->mute());
    // Both held sources are still busy although muted, so the pool grows, and the mute set before
    // is not passed on.
    AudioSource* grown = pool.Play("pop");
    ASSERT_TRUE(grown);
    EXPECT_FALSE(grown->mute());
}

TEST_F(AudioPoolTest, WithoutAHostOnlyHeldSourcesPlay) {
    AudioPool bare;
    EXPECT_EQ(bare.Play("pop"), nullptr);
    bare.Add(first);
    EXPECT_EQ(bare.Play("pop"), first);
    // The only held source is still playing, and without a host none can be added.
    EXPECT_EQ(bare.Play("pop"), nullptr);
}

TEST_F(AudioPoolTest, ForgetsSourcesThatWereDestroyed) {
    pool.Play("pop");
    pool.Play("pop");
    GameObject::Destroy(root);
    // The destruction is done once a frame has run. The host goes with its sources, so the pool
    // cannot grow again either.
    Frames(1);
    EXPECT_EQ(pool.size(), 0u);
    EXPECT_EQ(pool.Play("pop"), nullptr);
}
