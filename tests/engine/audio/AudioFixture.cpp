/*
 * Builds the shared sound folder and brings the audio engine to a known state around each test.
 * The folder is filled on first use and then kept, while root, recorder and log counts are set
 * anew every time.
 */
#include "AudioFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "soundgen/SoundTable.h"

using namespace eng;

const std::filesystem::path& AudioFixture::DataDir() {
    static testing_support::TempDir dir;
    // The initialiser of a local static runs once, so later calls skip the rendering and just
    // return the path.
    static bool made = [] {
        std::string error;
        if (!soundgen::SoundTable::WriteAll(dir.path() / "Audios", &error)) ADD_FAILURE() << error;
        dir.Write("Audios/broken.wav", "RIFFjunkWAVEjunk");
        dir.Write("Audios/notasound.json", "{}");
        return true;
    }();
    (void)made;
    return dir.path();
}

void AudioFixture::SetUp() {
    EngineFixture::SetUp();
    Audio::SetDeviceEnabled(true);
    Audio::Open();  // a missing sound card is logged here, not in the test
    Resources::SetRoot(DataDir().string());
    AudioRecorder::Reset();
    Log::ResetCounts();
}

void AudioFixture::TearDown() {
    EngineFixture::TearDown();
    AudioRecorder::Reset();
    Resources::ClearCache();
}

std::shared_ptr<AudioClip> AudioFixture::Clip(const std::string& name) {
    auto clip = AudioClip::Load(name);
    // EXPECT_TRUE records the failure but does not stop the test, so a null clip can still be
    // returned.
    EXPECT_TRUE(clip) << name;
    return clip;
}

AudioSource* AudioFixture::NewSource(const std::string& clip, bool loop) {
    auto* source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
    if (!clip.empty()) source->SetClip(Clip(clip));
    source->SetLoop(loop);
    return source;
}
