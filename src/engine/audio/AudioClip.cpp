#include "engine/audio/AudioClip.h"

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <optional>

namespace eng {
namespace {
bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Only sound files count: a template or picture of the same name is not a sound.
std::optional<std::string> LocateSound(const std::string& path) {
    if (EndsWith(path, ".wav") || EndsWith(path, ".ogg")) return Resources::Locate(path);
    if (auto f = Resources::Locate(path + ".wav")) return f;
    return Resources::Locate(path + ".ogg");
}

void WarnOnce(const std::string& path, const std::string& what) {
    if (!Resources::WarnOnce("audio:" + path)) Log::Warn("{}: {}", what, path);
}

// Without a device the mixer cannot decode; a WAV's header still gives the length to time it by.
std::optional<double> WavLength(const std::string& file) {
    SDL_AudioSpec spec;
    Uint8* buf = nullptr;
    Uint32 len = 0;
    if (!SDL_LoadWAV_RW(SDL_RWFromFile(file.c_str(), "rb"), 1, &spec, &buf, &len)) return std::nullopt;
    SDL_FreeWAV(buf);
    int frameBytes = SDL_AUDIO_BITSIZE(spec.format) / 8 * spec.channels;
    if (frameBytes <= 0 || spec.freq <= 0) return std::nullopt;
    return double(len / Uint32(frameBytes)) / spec.freq;
}

const bool kRegistered = [] {
    Resources::RegisterLoader<AudioClip>(&AudioClip::FromResource);
    return true;
}();
}  // namespace

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& name) { return Resources::Load<AudioClip>(kFolder + name); }

std::shared_ptr<AudioClip> AudioClip::FromResource(const std::string& path) {
    auto file = LocateSound(path);
    if (!file) {
        WarnOnce(path, "sound not found");
        return nullptr;
    }
    if (Audio::Open()) {
        SDL_RWops* rw = SDL_RWFromFile(file->c_str(), "rb");
        Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
        if (!chunk) {
            WarnOnce(path, std::string("sound unreadable (") + Mix_GetError() + ")");
            return nullptr;
        }
        // The mixer keeps its whole conversion buffer, up to 16 times the converted sound for a
        // 22 kHz mono file (the music: 24 MB for 6 MB of samples); keep only the samples.
        if (chunk->allocated && chunk->alen > 0)
            if (void* fit = SDL_realloc(chunk->abuf, chunk->alen)) chunk->abuf = static_cast<Uint8*>(fit);
        int frameBytes = Audio::bytesPerSample() * Audio::channels();
        double length = frameBytes > 0 ? double(chunk->alen / Uint32(frameBytes)) / Audio::frequency() : 0;
        return std::make_shared<AudioClip>(path, length, chunk);
    }
    if (!EndsWith(*file, ".wav")) {
        WarnOnce(path, "sound cannot be decoded without an audio device");
        return nullptr;
    }
    auto length = WavLength(*file);
    if (!length) {
        WarnOnce(path, std::string("sound unreadable (") + SDL_GetError() + ")");
        return nullptr;
    }
    return std::make_shared<AudioClip>(path, *length, nullptr);
}

AudioClip::AudioClip(std::string path, double length, Mix_Chunk* chunk)
    : path_(std::move(path)), length_(length), chunk_(chunk) {
    const std::string folder = kFolder;
    name_ = path_.compare(0, folder.size(), folder) == 0 ? path_.substr(folder.size()) : path_;
    if (EndsWith(name_, ".wav") || EndsWith(name_, ".ogg")) name_.resize(name_.size() - 4);
}

AudioClip::~AudioClip() {
    // Safe after the device closed: the mixer only halts channels that still play it.
    if (chunk_) Mix_FreeChunk(chunk_);
}

}  // namespace eng
