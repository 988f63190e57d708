#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace eng {

// Standard Base64 (RFC 4648 alphabet, "=" padding) on OpenSSL's EVP block functions.
class Base64 {
public:
    /// Encodes `data`, always padded to a multiple of four characters.
    static std::string Encode(std::string_view data);
    /// Decodes padded standard Base64; nullopt (and a warning) for a wrong length, a character
    /// outside the alphabet, whitespace or misplaced padding.
    static std::optional<std::string> Decode(std::string_view text);
};

}  // namespace eng
