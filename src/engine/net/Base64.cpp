#include "engine/net/Base64.h"

#include "engine/core/Log.h"

#include <openssl/evp.h>

#include <algorithm>

namespace eng {
namespace {

// The EVP block functions take an int length, so long inputs go through in chunks that keep
// quantum boundaries: 3 bytes in per 4 characters out.
constexpr size_t kChunkBytes = 3 * 16 * 1024;
constexpr size_t kChunkChars = 4 * 16 * 1024;

bool InAlphabet(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

std::optional<std::string> Reject(std::string_view text, const char* why) {
    Log::Warn("base64: rejected {} characters of input: {}", text.size(), why);
    return std::nullopt;
}

}  // namespace

std::string Base64::Encode(std::string_view data) {
    std::string out;
    out.reserve((data.size() + 2) / 3 * 4);
    unsigned char buf[kChunkChars + 1];
    for (size_t pos = 0; pos < data.size(); pos += kChunkBytes) {
        const size_t n = std::min(kChunkBytes, data.size() - pos);
        const int written =
            EVP_EncodeBlock(buf, reinterpret_cast<const unsigned char*>(data.data() + pos), static_cast<int>(n));
        out.append(reinterpret_cast<const char*>(buf), static_cast<size_t>(written));
    }
    return out;
}

std::optional<std::string> Base64::Decode(std::string_view text) {
    if (text.size() % 4 != 0) return Reject(text, "length is not a multiple of 4");
    // EVP_DecodeBlock skips surrounding whitespace and counts padding as zero bytes, so check
    // the exact form here and take the padding off its result.
    size_t pad = 0;
    while (pad < 2 && pad < text.size() && text[text.size() - 1 - pad] == '=') ++pad;
    for (size_t i = 0; i + pad < text.size(); ++i) {
        if (!InAlphabet(static_cast<unsigned char>(text[i]))) return Reject(text, "character outside the alphabet");
    }

    std::string out;
    out.reserve(text.size() / 4 * 3);
    unsigned char buf[kChunkBytes];
    for (size_t pos = 0; pos < text.size(); pos += kChunkChars) {
        const size_t n = std::min(kChunkChars, text.size() - pos);
        const int written =
            EVP_DecodeBlock(buf, reinterpret_cast<const unsigned char*>(text.data() + pos), static_cast<int>(n));
        if (written < 0) return Reject(text, "not decodable");
        out.append(reinterpret_cast<const char*>(buf), static_cast<size_t>(written));
    }
    out.resize(out.size() - pad);
    return out;
}

}  // namespace eng
