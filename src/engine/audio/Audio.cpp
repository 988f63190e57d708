/*
 * Runs one mixer device and hands out voices, each a channel paired with a token. Start opens the
 * device on demand, picks a channel and records a fresh token as its owner; Stop, SetGain and Gain
 * first ask Owns, so a voice whose channel was taken over has no effect on the newer sound. Static
 * registration ties the device to program startup, shutdown and pausing.
 */
#include "engine/audio/Audio.h"

#include "engine/core/AppLifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/RunnerRegistry.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace eng {
namespace {
struct DeviceState {
    bool enabled = true;
    // Set by the first attempt, so that after a failure each new sound does not try the device
    // again; Close resets it.
    bool tried = false;
    bool open = false;
    bool preferSilent = false;
    int frequency = 0;
    int channels = 0;
    int bytes = 0;
    std::vector<uint64_t> owners;  // per mixer channel: the token of the voice last started there
    uint64_t nextToken = 1;        // never reset, so voices of a closed device stay stale
};
DeviceState& D() {
    static DeviceState d;
    return d;
}

constexpr int kInitialChannels = 16;

// SDL counts subsystem starts, so a failed open gives its own back before the caller tries another
// driver.
bool TryOpen() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

// Rounds to the mixer's 0 to 128 scale: 0.5 gives 64, and gains outside 0 to 1 are clamped.
int ToMixVolume(float gain) { return int(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

// The owner stays recorded after a sound ends, so a finished voice still counts until its channel
// is reused or the device closes.
bool Owns(const Audio::Voice& v) {
    auto& d = D();
    return d.open && v.channel >= 0 && size_t(v.channel) < d.owners.size() && d.owners[size_t(v.channel)] == v.token;
}

// The headless runner has no sound card by design; the device is closed before the dump.
const bool kRegistered = [] {
    // The preference is read only in Open, so it has to be set before the first sound.
    RunnerRegistry::AddStartup([] {
        if (RunnerRegistry::options().headless) Audio::PreferSilentDriver();
    });
    RunnerRegistry::AddShutdown([] { Audio::Close(); });
    AppLifecycle::AddHook([](bool paused) {
        if (!D().open) return;
        if (paused) Mix_Pause(-1);
        else Mix_Resume(-1);
    });
    return true;
}();
}  // namespace

bool Audio::Open() {
    auto& d = D();
    if (d.open) return true;
    if (d.tried || !d.enabled) return false;
    d.tried = true;
    if (d.preferSilent) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    if (!TryOpen()) {
        // Copied now because the second attempt can overwrite SDL's error text.
        std::string why = SDL_GetError();
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        if (!TryOpen()) {
            Log::Warn("no audio device ({}); sounds are timed but not heard", why);
            return false;
        }
        Log::Warn("no audio device ({}); using the silent driver", why);
    }
    Mix_Init(MIX_INIT_OGG);
    Uint16 format = 0;
    // Asks for the real output format, which may differ from the one requested.
    Mix_QuerySpec(&d.frequency, &format, &d.channels);
    d.bytes = SDL_AUDIO_BITSIZE(format) / 8;
    Mix_AllocateChannels(kInitialChannels);
    // Token 0 means no owner; real tokens start at 1.
    d.owners.assign(kInitialChannels, 0);
    d.open = true;
    Log::Info("audio: {} Hz, {} channels, driver {}", d.frequency, d.channels, SDL_GetCurrentAudioDriver());
    return true;
}

bool Audio::isOpen() { return D().open; }

// Also useful when nothing is open: it clears the failed attempt, so the next Open tries again.
// The enabled and silent-driver choices are kept.
void Audio::Close() {
    auto& d = D();
    if (d.open) {
        Mix_HaltChannel(-1);
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    d.open = false;
    d.tried = false;
    d.frequency = d.channels = d.bytes = 0;
    d.owners.clear();
}

void Audio::SetDeviceEnabled(bool on) {
    D().enabled = on;
    if (!on) Close();
}

void Audio::PreferSilentDriver() { D().preferSilent = true; }

Audio::Voice Audio::Start(Mix_Chunk* chunk, bool loop, float gain) {
    if (!chunk || !Open()) return {};
    auto& d = D();
    int n = int(d.owners.size());
    int channel = -1;
    for (int i = 0; i < n && channel < 0; i++)
        if (!Mix_Playing(i)) channel = i;
    if (channel < 0) {
        // Every channel busy: double them rather than cut a sound off.
        int grown = Mix_AllocateChannels(n * 2);
        d.owners.resize(size_t(grown), 0);
        // The first added channel is free: growing from 16 to 32 gives channel 16. If the mixer
        // added none, the sound is dropped.
        channel = n < grown ? n : -1;
    }
    if (channel < 0) return {};
    // The volume is set before the start so a muted source never leaks a first buffer.
    Mix_Volume(channel, ToMixVolume(gain));
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) != channel) {
        Log::Warn("a sound could not start: {}", Mix_GetError());
        return {};
    }
    Voice v{channel, d.nextToken++};
    // Replacing the token makes the channel's previous voice stale.
    d.owners[size_t(channel)] = v.token;
    return v;
}

void Audio::Stop(const Voice& voice) {
    if (Owns(voice)) Mix_HaltChannel(voice.channel);
}

void Audio::SetGain(const Voice& voice, float gain) {
    if (Owns(voice)) Mix_Volume(voice.channel, ToMixVolume(gain));
}

float Audio::Gain(const Voice& voice) {
    if (!Owns(voice)) return -1;
    // A volume of -1 only queries. The result is in steps of 1/128, so a gain of 0.3 reads back as
    // 38/128, about 0.297.
    return float(Mix_Volume(voice.channel, -1)) / float(MIX_MAX_VOLUME);
}

int Audio::frequency() { return D().frequency; }
int Audio::channels() { return D().channels; }
int Audio::bytesPerSample() { return D().bytes; }

}  // namespace eng
