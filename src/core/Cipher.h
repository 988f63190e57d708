#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// String digests and encodings.
class Cipher {
public:
    /// MD5 (RFC 1321) of the text's bytes as 32 lower-case hex digits; "" for an empty text.
    static std::string EncryptMD5(std::string_view source);
    /// HMAC-SHA256 (RFC 2104) of valueStr's bytes keyed with keyStr's bytes: 32 bytes.
    static std::vector<uint8_t> HmacSha256(std::string_view keyStr, std::string_view valueStr);
    /// base64url (RFC 4648 section 5) without "=" padding; "" for no bytes.
    static std::string Base64EncodeUrlSafe(const std::vector<uint8_t>& bytes);
    /// The same over the text's bytes.
    static std::string Base64EncodeUrlSafe(std::string_view text);
};
