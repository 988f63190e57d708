/*
 * Computes an HMAC-SHA256 in one pass through OpenSSL's init, update and final calls, with each
 * handle released by its smart pointer on every return.
 */
#include "engine/net/HmacSha256.h"

#include "engine/core/Log.h"

#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/params.h>

#include <memory>

namespace eng {
namespace {

struct MacDeleter {
    void operator()(EVP_MAC* m) const { EVP_MAC_free(m); }
};
struct CtxDeleter {
    void operator()(EVP_MAC_CTX* c) const { EVP_MAC_CTX_free(c); }
};

}  // namespace

std::vector<uint8_t> HmacSha256::Of(std::string_view key, std::string_view data) {
    std::unique_ptr<EVP_MAC, MacDeleter> mac(EVP_MAC_fetch(nullptr, "HMAC", nullptr));
    // Declared after `mac`, so the context is freed before the algorithm it was made from.
    std::unique_ptr<EVP_MAC_CTX, CtxDeleter> ctx(mac ? EVP_MAC_CTX_new(mac.get()) : nullptr);
    char digest[] = "SHA256";
    // The parameter points at `digest` instead of copying it, so the array must live until the
    // init call; length 0 makes OpenSSL measure the string.
    const OSSL_PARAM params[] = {OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, digest, 0),
                                 OSSL_PARAM_construct_end()};
    // An empty key is a valid HMAC key; OpenSSL wants a non-null pointer for it.
    static const unsigned char kNoKey = 0;
    const auto* k = key.empty() ? &kNoKey : reinterpret_cast<const unsigned char*>(key.data());
    std::vector<uint8_t> out(32);
    size_t len = 0;
    // A failed fetch leaves `ctx` null and stops here before OpenSSL is called with it.
    if (!ctx || EVP_MAC_init(ctx.get(), k, key.size(), params) != 1 ||
        EVP_MAC_update(ctx.get(), reinterpret_cast<const unsigned char*>(data.data()), data.size()) != 1 ||
        EVP_MAC_final(ctx.get(), out.data(), &len, out.size()) != 1 || len != out.size()) {
        Log::Error("hmac: HMAC-SHA256 failed");
        return {};
    }
    return out;
}

}  // namespace eng
