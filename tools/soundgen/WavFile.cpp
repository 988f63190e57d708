/*
 * Converts between a mono float signal and a RIFF WAVE file. Writing builds the whole file in
 * memory, a 44-byte header and then the samples, before it opens the target. Reading loads the
 * whole file and walks its chunks until a data chunk turns up after a usable format chunk. The
 * byte helpers build integers by shifting, so the little-endian layout does not depend on the
 * host. Both directions scale by 32767.
 */
#include "soundgen/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace soundgen {
namespace {
void Put16(std::vector<char>& out, uint16_t v) {
    out.push_back(char(v & 0xff));
    out.push_back(char(v >> 8));
}
void Put32(std::vector<char>& out, uint32_t v) {
    for (int i = 0; i < 4; i++) out.push_back(char((v >> (8 * i)) & 0xff));
}
// Does no bounds check, so the caller must know that four bytes exist at that offset. The uint8_t
// cast keeps a negative char from spreading its sign bits.
uint32_t Get32(const std::vector<char>& in, size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; i--) v = (v << 8) | uint8_t(in[at + size_t(i)]);
    return v;
}
uint16_t Get16(const std::vector<char>& in, size_t at) { return uint16_t(uint8_t(in[at]) | (uint8_t(in[at + 1]) << 8)); }
// Returns false so that a caller can return it directly; the reason is dropped when error is null.
bool Fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}
}  // namespace

bool WavFile::Write(const std::filesystem::path& file, const Signal& signal, std::string* error) {
    const uint32_t rate = uint32_t(signal.rate());
    const uint32_t dataBytes = uint32_t(signal.size() * 2);
    std::vector<char> out;
    out.reserve(44 + dataBytes);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36, plus the samples.
    Put32(out, 36 + dataBytes);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, 1);  // mono
    Put32(out, rate);
    Put32(out, rate * 2);
    Put16(out, 2);
    Put16(out, 16);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    Put32(out, dataBytes);
    for (float s : signal.samples()) {
        // Clamping first keeps the product inside int16_t: -1 becomes -32767, and -32768 is not
        // produced.
        long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        Put16(out, uint16_t(int16_t(v)));
    }
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream f(file, std::ios::binary | std::ios::trunc);
    if (!f) return Fail(error, "cannot write " + file.string());
    f.write(out.data(), std::streamsize(out.size()));
    if (!f) return Fail(error, "write failed for " + file.string());
    return true;
}

std::optional<Signal> WavFile::Read(const std::filesystem::path& file, std::string* error) {
    std::ifstream f(file, std::ios::binary);
    if (!f) {
        Fail(error, "cannot read " + file.string());
        return std::nullopt;
    }
    std::vector<char> in((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    if (in.size() < 12 || std::memcmp(in.data(), "RIFF", 4) != 0 || std::memcmp(in.data() + 8, "WAVE", 4) != 0) {
        Fail(error, "not a RIFF WAVE file");
        return std::nullopt;
    }
    int channels = 0, rate = 0, bits = 0;
    for (size_t at = 12; at + 8 <= in.size();) {
        const uint32_t size = Get32(in, at + 4);
        const size_t body = at + 8;
        // The loop condition ensures body <= in.size(), so the subtraction cannot wrap. A chunk
        // that claims more bytes than remain ends the search.
        if (size > in.size() - body) break;
        if (std::memcmp(in.data() + at, "fmt ", 4) == 0 && size >= 16) {
            if (Get16(in, body) != 1) break;
            channels = Get16(in, body + 2);
            rate = int(Get32(in, body + 4));
            bits = Get16(in, body + 14);
        } else if (std::memcmp(in.data() + at, "data", 4) == 0 && channels > 0 && rate > 0 && bits == 16) {
            // An incomplete last frame is dropped: 10 bytes of stereo give 2 frames.
            const size_t frames = size / (2 * size_t(channels));
            Signal s(rate);
            s.samples().resize(frames);
            for (size_t i = 0; i < frames; i++) {
                double sum = 0;
                for (int c = 0; c < channels; c++) sum += int16_t(Get16(in, body + (i * size_t(channels) + size_t(c)) * 2));
                s[i] = float(sum / channels / 32767.0);
            }
            return s;
        }
        // Chunks are padded to an even length, so a size of 5 advances 6 bytes.
        at = body + size + (size & 1);
    }
    Fail(error, "no 16-bit PCM data");
    return std::nullopt;
}

}  // namespace soundgen
