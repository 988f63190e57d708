/*
 * Checks the generated sounds against the table that describes them: length, level, soft ends and
 * exact bytes. SoundTable gives the rows and their limits, WavFile reads the samples back, and
 * AudioClip loads the same sounds through the engine so that the two lengths can be compared. Two
 * tests compare whole files, one after rendering again into a temporary folder and one against the
 * packaged data. The last test covers the pitch that a note name stands for.
 */
#include "AudioFixture.h"

#include "engine/core/Resources.h"
#include "soundgen/Instruments.h"
#include "soundgen/SoundTable.h"
#include "soundgen/WavFile.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <set>

using namespace eng;
using soundgen::SoundKind;
using soundgen::SoundTable;

namespace {
class SoundGenTest : public AudioFixture {};

// Reads in binary mode, so no newline translation can alter the comparison. A file that cannot be
// opened gives an empty string, so the packaged-data test checks that the file exists first.
std::string Bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The name may hold a folder: "Obstacle/ice" becomes Audios/Obstacle/ice.wav under dir.
std::filesystem::path WavOf(const std::filesystem::path& dir, const std::string& name) { return dir / "Audios" / (name + ".wav"); }
}  // namespace

TEST_F(SoundGenTest, EverySoundIsAWavOfItsKindsLengthAndLevel) {
    for (const auto& r : SoundTable::All()) {
        SCOPED_TRACE(r.name);
        std::string error;
        auto wav = soundgen::WavFile::Read(WavOf(DataDir(), r.name), &error);
        ASSERT_TRUE(wav) << error;
        EXPECT_TRUE(wav->rate() == 44100 || wav->rate() == 22050);
        EXPECT_GE(wav->seconds(), SoundTable::MinSeconds(r.kind));
        EXPECT_LE(wav->seconds(), SoundTable::MaxSeconds(r.kind));

        auto clip = AudioClip::Load(r.name);  // the mixer's own reading of the same file
        ASSERT_TRUE(clip);
        EXPECT_NEAR(clip->length(), wav->seconds(), 1e-3);

        // Decibels below full scale turn into a linear peak as 10^(dB/20); -6 dB, for example,
        // would give about 0.501.
        const double target = std::pow(10.0, SoundTable::PeakDbfs(r.kind) / 20);
        EXPECT_LT(wav->Peak(), 1.0f) << "no clipping";
        EXPECT_NEAR(wav->Peak(), target, 0.002) << "normalised";
        // Music is left out because its two ends meet in a loop; the next test checks that joint
        // instead.
        if (r.kind != SoundKind::Music) {
            // Soft attack and release: no click at either end.
            EXPECT_LT(std::fabs((*wav)[0]), 0.01f);
            EXPECT_LT(std::fabs((*wav)[wav->size() - 1]), 0.01f);
        }
    }
}

TEST_F(SoundGenTest, TheMusicLoopsSeamlessly) {
    const auto* bgm = SoundTable::Find("bgm");
    ASSERT_TRUE(bgm);
    EXPECT_EQ(bgm->kind, SoundKind::Music);
    auto wav = soundgen::WavFile::Read(WavOf(DataDir(), "bgm"), nullptr);
    ASSERT_TRUE(wav);
    EXPECT_GE(wav->seconds(), 30.0);
    const size_t n = wav->size();
    // The step from the last sample back to the first is no bigger than the steps around it.
    float around = 0;
    // Finds the largest step between neighbouring samples among the first 199 steps and the last
    // 199, as a measure of how fast the music moves near the joint.
    for (size_t i = 1; i < 200; i++) {
        around = std::max(around, std::fabs((*wav)[i] - (*wav)[i - 1]));
        around = std::max(around, std::fabs((*wav)[n - i] - (*wav)[n - i - 1]));
    }
    const float joint = std::fabs((*wav)[0] - (*wav)[n - 1]);
    EXPECT_LT(joint, 0.05f);
    // With a largest step of 0.01 the joint may be up to 0.0151; the small constant leaves some
    // room when the music is silent there.
    EXPECT_LE(joint, around * 1.5f + 1e-4f);
}

TEST_F(SoundGenTest, TheTableNamesEachSoundOnceAndHasTheGamesCoreSounds) {
    std::set<std::string> names;
    for (const auto& r : SoundTable::All()) EXPECT_TRUE(names.insert(r.name).second) << "twice: " << r.name;
    for (const char* core : {"bgm", "button", "windows", "pop", "shoot", "rebound", "win", "lose", "star_mid1", "star_mid2",
                             "star_mid3", "star1", "star2", "star3", "Obstacle/ice", "PiggyBank/coin collect"})
        EXPECT_TRUE(names.count(core)) << core;
}

TEST_F(SoundGenTest, OutputIsTheSameEveryTime) {
    testing_support::TempDir again;
    for (const std::string name : {"pop", "Obstacle/lightning_blast", "PiggyBank/piggybank break"}) {
        SCOPED_TRACE(name);
        // The names must be in the table, because the pointer that Find returns is dereferenced
        // directly.
        ASSERT_TRUE(soundgen::WavFile::Write(WavOf(again.path(), name), SoundTable::Render(*SoundTable::Find(name)), nullptr));
        EXPECT_EQ(Bytes(WavOf(again.path(), name)), Bytes(WavOf(DataDir(), name)));
    }
}

TEST_F(SoundGenTest, TheBuildWroteEverySoundIntoThePackagedData) {
    const std::filesystem::path built = BUBBLES_DATA_DIR;
    for (const auto& r : SoundTable::All()) {
        SCOPED_TRACE(r.name);
        ASSERT_TRUE(std::filesystem::exists(WavOf(built, r.name)));
        EXPECT_EQ(Bytes(WavOf(built, r.name)), Bytes(WavOf(DataDir(), r.name))) << "stale: rebuild bubbles_sounds";
    }
}

TEST_F(SoundGenTest, NoteNamesGiveTheirPitch) {
    struct Case {
        const char* note;
        double hz;
    };
    // Each semitone multiplies the pitch by 2^(1/12), counted from A4 = 440. C4 lies 9 semitones
    // below, 440 * 2^(-9/12) = 261.626, and Bb3 lies 11 below, which gives 233.082.
    for (const Case c : {Case{"A4", 440.0}, Case{"A5", 880.0}, Case{"C4", 261.626}, Case{"C#5", 554.365}, Case{"Bb3", 233.082}})
        EXPECT_NEAR(soundgen::Instruments::Hz(c.note), c.hz, 0.01) << c.note;
}
