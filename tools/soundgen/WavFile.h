#pragma once
#include "soundgen/Signal.h"

#include <filesystem>
#include <optional>
#include <string>

namespace soundgen {

// 16-bit PCM mono RIFF files.
class WavFile {
public:
    /// Writes the signal (clamped to full scale); false with a reason on failure.
    static bool Write(const std::filesystem::path& file, const Signal& signal, std::string* error);
    /// Reads a 16-bit PCM file (channels averaged to mono), or none with a reason.
    static std::optional<Signal> Read(const std::filesystem::path& file, std::string* error);
};

}  // namespace soundgen
