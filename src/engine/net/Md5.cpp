/*
 * Computes MD5 through OpenSSL's EVP calls, with one start step and one finish step shared by
 * three ways of feeding bytes: a whole buffer, a file in blocks, or a stream filled piece by
 * piece. Failure travels inside as a null context or nullopt, and the public methods turn it into
 * a log line and an empty result.
 */
#include "engine/net/Md5.h"

#include "engine/core/Log.h"

#include <openssl/evp.h>

#include <array>
#include <fstream>
#include <memory>

namespace eng {
namespace {

struct CtxDeleter {
    void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};
using Ctx = std::unique_ptr<EVP_MD_CTX, CtxDeleter>;

Ctx Begin() {
    Ctx ctx(EVP_MD_CTX_new());
    if (ctx && EVP_DigestInit_ex(ctx.get(), EVP_md5(), nullptr) != 1) ctx.reset();
    return ctx;
}

std::optional<std::string> End(EVP_MD_CTX* ctx) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    if (EVP_DigestFinal_ex(ctx, digest, &len) != 1) return std::nullopt;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(len * 2);
    for (unsigned int i = 0; i < len; ++i) {
        // High half first, so byte 0x3f becomes "3f" and MD5's 16 bytes become 32 characters.
        out.push_back(kHex[digest[i] >> 4]);
        out.push_back(kHex[digest[i] & 0xF]);
    }
    return out;
}

}  // namespace

std::string Md5::Of(std::string_view data) {
    Ctx ctx = Begin();
    std::optional<std::string> hex;
    if (ctx && EVP_DigestUpdate(ctx.get(), data.data(), data.size()) == 1) hex = End(ctx.get());
    if (!hex) {
        Log::Error("md5: digest failed");
        return {};
    }
    return *hex;
}

std::optional<std::string> Md5::OfFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Warn("md5: cannot open {}", path);
        return std::nullopt;
    }
    Ctx ctx = Begin();
    if (!ctx) {
        Log::Error("md5: digest failed");
        return std::nullopt;
    }
    std::array<char, 64 * 1024> block;
    while (in) {
        in.read(block.data(), block.size());
        // The last read usually comes up short and sets the fail state, yet gcount still holds its
        // bytes: a 70000-byte file is hashed as 65536 and then 4464.
        if (in.gcount() > 0 && EVP_DigestUpdate(ctx.get(), block.data(), static_cast<size_t>(in.gcount())) != 1) {
            Log::Error("md5: digest failed");
            return std::nullopt;
        }
    }
    // Reaching the end sets failbit too, so only badbit tells a read error from a normal end.
    if (in.bad()) {
        Log::Warn("md5: read error in {}", path);
        return std::nullopt;
    }
    auto hex = End(ctx.get());
    if (!hex) Log::Error("md5: digest failed");
    return hex;
}

// The stream takes ownership as a raw pointer, which its destructor frees.
Md5::Stream::Stream() : ctx_(Begin().release()) { failed_ = ctx_ == nullptr; }

Md5::Stream::~Stream() { EVP_MD_CTX_free(static_cast<EVP_MD_CTX*>(ctx_)); }

void Md5::Stream::Add(std::string_view data) {
    if (!failed_ && EVP_DigestUpdate(static_cast<EVP_MD_CTX*>(ctx_), data.data(), data.size()) != 1) failed_ = true;
}

std::string Md5::Stream::Finish() {
    std::optional<std::string> hex;
    if (!failed_) hex = End(static_cast<EVP_MD_CTX*>(ctx_));
    // Set on success too, because a finalized context takes no more data: a later Add does nothing
    // and a second Finish returns empty.
    failed_ = true;
    if (!hex) {
        Log::Error("md5: digest failed");
        return {};
    }
    return *hex;
}

}  // namespace eng
