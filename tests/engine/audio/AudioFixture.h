#pragma once
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioRecorder.h"
#include "engine/audio/AudioSource.h"
#include "support/EngineFixture.h"

#include <filesystem>
#include <memory>

// A data folder with every generated sound (made once per run) plus a few broken files,
// the device open on the silent driver, and a clean recorder for each test.
class AudioFixture : public testing_support::EngineFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    /// The generated data folder ("Audios/<name>.wav" for every recipe).
    static const std::filesystem::path& DataDir();
    /// A clip of the generated set, which must load.
    static std::shared_ptr<eng::AudioClip> Clip(const std::string& name);
    /// A source on a new object, with the clip "Audios/" + name (none when empty).
    static eng::AudioSource* NewSource(const std::string& clip = {}, bool loop = false);
    /// Steps frames until `seconds` of game time have passed.
    void Seconds(double seconds) { Frames(int(seconds * 60 + 0.5)); }
};
