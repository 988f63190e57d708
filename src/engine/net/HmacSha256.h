#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

namespace eng {

// HMAC (RFC 2104) with SHA-256, on OpenSSL's EVP_MAC interface.
class HmacSha256 {
public:
    /// The 32-byte MAC of `data` under `key`; empty (and an error) only when OpenSSL cannot compute it.
    static std::vector<uint8_t> Of(std::string_view key, std::string_view data);
};

}  // namespace eng
