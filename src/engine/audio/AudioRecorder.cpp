/*
 * Keeps one process-wide record of what audio sources report: the sources that started loops and a
 * bounded queue of sound names with their frames. The current music is not stored but worked out
 * at each query from the live state of those sources, so a loop that stops needs no notice here.
 * The dump callback reads this same state.
 */
#include "engine/audio/AudioRecorder.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/core/RunnerRegistry.h"

#include <vector>

namespace eng {
namespace {
struct RecorderState {
    std::vector<Ref<AudioSource>> loops;  // sources that started a loop, newest last
    std::deque<AudioRecorder::Sound> sounds;
};
RecorderState& R() {
    static RecorderState r;
    return r;
}

// Searches from the newest loop back. If A started before B and B stops, A is the music again as
// long as it still loops.
AudioSource* MusicSource() {
    auto& loops = R().loops;
    std::erase_if(loops, [](const Ref<AudioSource>& s) { return !s; });
    for (auto it = loops.rbegin(); it != loops.rend(); ++it) {
        AudioSource* s = it->get();
        if (s->playingLoop() && s->playingClip()) return s;
    }
    return nullptr;
}

const bool kRegistered = [] {
    RunnerRegistry::AddDumpKey("audio", [] { return AudioRecorder::ToJson(); });
    return true;
}();
}  // namespace

void AudioRecorder::MusicStarted(AudioSource* source) {
    auto& loops = R().loops;
    // Dropping the source's older entry before appending keeps it listed once and moves a
    // restarted source to the newest place.
    std::erase_if(loops, [source](const Ref<AudioSource>& s) { return !s || s.get() == source; });
    loops.emplace_back(source);
}

void AudioRecorder::SoundPlayed(const std::string& name, bool muted) {
    if (muted) return;
    auto& sounds = R().sounds;
    sounds.push_back({name, Time::frameCount});
    while (sounds.size() > Capacity) sounds.pop_front();
}

std::optional<std::string> AudioRecorder::music() {
    if (AudioSource* s = MusicSource()) return s->playingClip()->name();
    return std::nullopt;
}

// Muted music still counts as music, unlike a muted sound, which is not recorded at all.
bool AudioRecorder::musicMuted() {
    AudioSource* s = MusicSource();
    return s && s->mute();
}

const std::deque<AudioRecorder::Sound>& AudioRecorder::sounds() { return R().sounds; }

nlohmann::json AudioRecorder::ToJson() {
    nlohmann::json names = nlohmann::json::array();
    for (auto& s : R().sounds) names.push_back(s.name);
    auto m = music();
    return {{"music", m ? nlohmann::json(*m) : nlohmann::json(nullptr)}, {"musicMuted", musicMuted()}, {"sounds", names}};
}

void AudioRecorder::Reset() {
    R().loops.clear();
    R().sounds.clear();
}

}  // namespace eng
