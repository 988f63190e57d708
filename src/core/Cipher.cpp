/*
 * Wraps the engine's digest and Base64 routines, and turns standard Base64 text into the URL-safe
 * form by editing the encoded result.
 */
#include "core/Cipher.h"

#include "engine/net/Base64.h"
#include "engine/net/HmacSha256.h"
#include "engine/net/Md5.h"

std::string Cipher::EncryptMD5(std::string_view source) {
    if (source.empty()) return {};
    return eng::Md5::Of(source);
}

std::vector<uint8_t> Cipher::HmacSha256(std::string_view keyStr, std::string_view valueStr) {
    return eng::HmacSha256::Of(keyStr, valueStr);
}

std::string Cipher::Base64EncodeUrlSafe(const std::vector<uint8_t>& bytes) {
    return Base64EncodeUrlSafe(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::string Cipher::Base64EncodeUrlSafe(std::string_view text) {
    // The padding is stripped first, then the two characters with a meaning in URLs are swapped.
    // The single byte 0xFF encodes as "/w==" and leaves here as "_w".
    std::string s = eng::Base64::Encode(text);
    while (!s.empty() && s.back() == '=') s.pop_back();
    for (char& c : s) {
        if (c == '+') c = '-';
        else if (c == '/') c = '_';
    }
    return s;
}
