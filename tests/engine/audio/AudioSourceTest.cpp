/*
 * Drives an AudioSource through frames of game time and checks what it reports: whether it plays,
 * which clip, whether it loops and at what gain. Most tests take a source from the fixture's
 * NewSource, call Play and advance with Frames or Seconds, so lengths are checked in frames of
 * 1/60 s. The tests that follow a live gain open the audio device first. The last test builds its
 * source from JSON through SceneLoader instead, to check the fields that a template sets.
 */
#include "AudioFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Time.h"

using namespace eng;

namespace {
class AudioSourceTest : public AudioFixture {};
}  // namespace

// "pop" lasts 0.14 s: 8 frames in it still sounds, 10 frames in it is over.
TEST_F(AudioSourceTest, AClipPlaysForItsLengthOnTheUnscaledGameClock) {
    // At scale 0 the scaled game clock stands still, yet the clip must end after the same 10
    // frames; a source that counted scaled time would never finish on the second pass.
    for (float scale : {1.0f, 0.0f}) {
        SCOPED_TRACE(scale);
        Time::timeScale = scale;
        auto* source = NewSource("pop");
        source->Play();
        EXPECT_TRUE(source->isPlaying());
        Frames(8);
        EXPECT_TRUE(source->isPlaying());
        Frames(2);
        EXPECT_FALSE(source->isPlaying());
        EXPECT_EQ(source->playingClip(), nullptr);
    }
}

TEST_F(AudioSourceTest, PlayRestartsTheClip) {
    auto* source = NewSource("pop");
    source->Play();
    Frames(6);
    source->Play();
    // This is 6 + 8 = 14 frames after the first Play, about 0.233 s and past the 0.14 s clip, so
    // sound here proves that the second Play began again from zero.
    Frames(8);
    EXPECT_TRUE(source->isPlaying());
    Frames(3);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, ALoopPlaysUntilStopped) {
    auto* source = NewSource("rebound", true);
    source->Play();
    Seconds(5);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_TRUE(source->playingLoop());
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    // A stopped source reads -1 and not 0, because 0 is what a muted source that still plays
    // reports.
    EXPECT_FLOAT_EQ(source->deviceGain(), -1);
}

TEST_F(AudioSourceTest, LoopAndClipChangesWaitForTheNextPlay) {
    auto* source = NewSource("rebound", true);
    source->Play();
    // Play fixes the clip and the loop flag when it starts, so both changes leave the running
    // sound alone. The second Play picks them up, which is why "pop" then ends instead of looping.
    source->SetLoop(false);
    source->SetClip(Clip("pop"));
    Seconds(2);
    ASSERT_TRUE(source->playingClip());
    EXPECT_EQ(source->playingClip()->name(), "rebound");
    source->Play();
    EXPECT_EQ(source->playingClip()->name(), "pop");
    Seconds(1);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, MuteAndVolumeReachThePlayingChannelAtOnce) {
    ASSERT_TRUE(Audio::Open());
    auto* source = NewSource("rebound", true);
    source->Play();
    EXPECT_NEAR(source->deviceGain(), 1.0f, 0.01f);
    struct Step {
        const char* what;
        float volume;
        bool mute;
        float volumeAfter;
        float gain;
    };
    // The steps run in order on one source that keeps playing. Volume is held to 0..1, so 2.0
    // reads back as 1.0; mute changes the gain but not the volume.
    const Step steps[] = {
        {"half", 0.5f, false, 0.5f, 0.5f},
        {"muted keeps the volume", 0.5f, true, 0.5f, 0.0f},
        {"unmuted", 0.5f, false, 0.5f, 0.5f},
        {"above one clamps", 2.0f, false, 1.0f, 1.0f},
        {"below zero clamps", -1.0f, false, 0.0f, 0.0f},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        source->SetVolume(s.volume);
        source->SetMute(s.mute);
        EXPECT_FLOAT_EQ(source->volume(), s.volumeAfter);
        EXPECT_NEAR(source->deviceGain(), s.gain, 0.01f);
        EXPECT_TRUE(source->isPlaying()) << "a muted source still plays";
    }
}

TEST_F(AudioSourceTest, AMutedSourceStartsSilent) {
    ASSERT_TRUE(Audio::Open());
    auto* source = NewSource("rebound", true);
    // Mute is set before Play and the gain is read with no frame in between, so not even the start
    // may be heard.
    source->SetMute(true);
    source->Play();
    EXPECT_FLOAT_EQ(source->deviceGain(), 0.0f);
}

TEST_F(AudioSourceTest, OneShotsPlayOverTheClipAndLeaveItAlone) {
    auto* source = NewSource("button");
    source->PlayOneShot(Clip("pop"));
    source->PlayOneShot(Clip("pop"), 0.5f);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->clip()->name(), "button");
    // One-shots make isPlaying true but are not the source's clip, and Play was never called, so
    // playingClip stays null.
    EXPECT_EQ(source->playingClip(), nullptr);
    Frames(11);
    EXPECT_FALSE(source->isPlaying());
    source->PlayOneShot(Clip("pop"));
    // Stop ends one-shots too, not just the clip started by Play.
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, AnInactiveSourceNeitherPlaysNorKeepsPlaying) {
    auto* source = NewSource("rebound", true);
    source->Play();
    source->gameObject()->SetActive(false);
    EXPECT_FALSE(source->isPlaying());
    Log::ResetCounts();
    source->Play();
    source->PlayOneShot(Clip("pop"));
    EXPECT_FALSE(source->isPlaying());
    // The refused Play and PlayOneShot give one warning between them.
    EXPECT_EQ(Log::WarningCount(), 1);

    // The object is active again, so now the disabled component alone must be enough to refuse
    // Play.
    source->gameObject()->SetActive(true);
    source->SetEnabled(false);
    source->Play();
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, ATemplateSourceWithPlayOnAwakeStartsItsClip) {
    struct Case {
        bool playOnAwake;
        bool active;
        bool playing;
    };
    for (const Case c : {Case{true, true, true}, Case{false, true, false}, Case{true, false, false}}) {
        SCOPED_TRACE(testing::Message() << "playOnAwake " << c.playOnAwake << " active " << c.active);
        nlohmann::json node = {
            {"name", "Music"},
            {"active", c.active},
            {"components",
             {{{"type", "AudioSource"}, {"clip", "Audios/rebound"}, {"loop", true}, {"volume", 0.25}, {"playOnAwake", c.playOnAwake}}}}};
        GameObject* g = SceneLoader::Build(node, nullptr, "test");
        ASSERT_TRUE(g);
        auto* source = g->GetComponent<AudioSource>();
        ASSERT_TRUE(source);
        // Checked before any frame has run: the clip starts while the object is being built.
        EXPECT_EQ(source->isPlaying(), c.playing);
        EXPECT_TRUE(source->loop());
        EXPECT_FLOAT_EQ(source->volume(), 0.25f);
        if (c.playing) {
            EXPECT_EQ(source->playingClip()->name(), "rebound");
        }
        // Destruction waits for the end of a frame, so one frame is run to remove this object
        // before the next case builds another "Music".
        GameObject::Destroy(g);
        Frames(1);
    }
}
