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

    /// A digest fed piece by piece (a download while it arrives). One thread at a time.
    class Stream {
    public:
        Stream();
        ~Stream();
        Stream(const Stream&) = delete;
        Stream& operator=(const Stream&) = delete;
        void Add(std::string_view data);
        /// The digest of everything added; empty when OpenSSL failed. Ends the stream.
        std::string Finish();

    private:
        void* ctx_ = nullptr;
        bool failed_ = false;
    };
};

}  // namespace eng
