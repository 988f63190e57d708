#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace eng {

// MD5 digests as lower-case hex, on OpenSSL's EVP interface. For checksums of downloads and
// signatures the services expect, not for anything that needs a secure hash.
class Md5 {
public:
    /// Digest of the bytes of `data`; empty (and an error) only when OpenSSL cannot compute MD5.
    static std::string Of(std::string_view data);
    /// Digest of a file, read in blocks; nullopt (and a warning) when it cannot be read.
    static std::optional<std::string> OfFile(const std::string& path);
};

}  // namespace eng
