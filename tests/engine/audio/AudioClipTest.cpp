/*
 * Checks the loading of clips from the generated data folder: their length, their caching, and
 * what a missing or unusable file leads to. Expected lengths come from rendering the same recipe
 * again, not from fixed numbers. Clips are cached for the whole process, so the test that switches
 * the device off clears the cache on each change.
 */
#include "AudioFixture.h"

#include "engine/audio/AudioPool.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "soundgen/SoundTable.h"

using namespace eng;

namespace {
class AudioClipTest : public AudioFixture {};

double RenderedSeconds(const std::string& name) {
    // The name must have a recipe in the table, because the result of Find is dereferenced.
    return soundgen::SoundTable::Render(*soundgen::SoundTable::Find(name)).seconds();
}
}  // namespace

TEST_F(AudioClipTest, LoadsAGeneratedWavWithItsLengthWithOrWithoutADevice) {
    for (bool device : {true, false}) {
        SCOPED_TRACE(device ? "device" : "no device");
        Audio::SetDeviceEnabled(device);
        // Without this the second pass would get the cached clips of the first, which hold a
        // chunk, and the check for no chunk would fail.
        Resources::ClearCache();
        for (const std::string name : {"pop", "Obstacle/ice", "PiggyBank/coin collect"}) {
            auto clip = AudioClip::Load(name);
            ASSERT_TRUE(clip) << name;
            EXPECT_EQ(clip->name(), name);
            EXPECT_EQ(clip->path(), "Audios/" + name);
            EXPECT_NEAR(clip->length(), RenderedSeconds(name), 1e-3) << name;
            EXPECT_EQ(clip->chunk() != nullptr, device);
        }
    }
    Resources::ClearCache();
    Audio::SetDeviceEnabled(true);
    EXPECT_TRUE(Audio::Open()) << "the silent driver stands in for a missing sound card";
}

TEST_F(AudioClipTest, IsCachedPerPath) {
    auto a = AudioClip::Load("button");
    EXPECT_EQ(a, AudioClip::Load("button"));
    EXPECT_EQ(a, Resources::Load<AudioClip>("Audios/button"));
}

TEST_F(AudioClipTest, MissingBrokenOrWrongKindLogsOnceAndPlaysNothing) {
    // The first name has no file, the second a file whose bytes are no valid WAV, and the third
    // only a JSON file.
    for (const std::string name : {"nope", "broken", "notasound"}) {
        SCOPED_TRACE(name);
        Log::ResetCounts();
        EXPECT_FALSE(AudioClip::Load(name));
        EXPECT_FALSE(AudioClip::Load(name));
        EXPECT_EQ(Log::WarningCount(), 1);
        EXPECT_TRUE(Log::Contains("Audios/" + name));

        auto* source = NewSource();
        source->SetClipPath("Audios/" + name);
        source->Play();
        EXPECT_FALSE(source->isPlaying());
        AudioPool pool(source->gameObject());
        EXPECT_EQ(pool.Play(name), nullptr);
        EXPECT_EQ(pool.size(), 0u);
        EXPECT_TRUE(AudioRecorder::sounds().empty());
        // By now two loads, a source and a pool have asked for the clip, so the failure must be
        // remembered and not logged again.
        EXPECT_EQ(Log::WarningCount(), 1);
    }
}

TEST_F(AudioClipTest, PathsOutsideTheDataFolderAreMissing) {
    for (const std::string path : {"../Audios/pop", "/tmp/Audios/pop", ""}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(Resources::Load<AudioClip>(path));
    }
}
