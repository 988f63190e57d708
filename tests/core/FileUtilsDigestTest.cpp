/*
 * Checks the MD5, HMAC-SHA-256 and URL-safe Base64 helpers against published vectors and a few
 * edge cases. Most checks are tables walked by a loop, with a trace or message that tells which
 * row failed. HMAC results arrive as raw bytes and go through a local hex encoder before they are
 * compared, while the MD5 calls return hex text themselves.
 */
#include "core/Cipher.h"
#include "core/MyFileUtils.h"
#include "engine/net/HmacSha256.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Writes two lowercase digits per byte, high half first, so 0xB0 becomes "b0" and the result is
// twice as long as the input. Expected values must be lowercase too, as they are compared as plain
// text.
std::string Hex(const std::vector<uint8_t>& bytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (uint8_t b : bytes) {
        out.push_back(kHex[b >> 4]);
        out.push_back(kHex[b & 0xF]);
    }
    return out;
}

struct Md5Case {
    std::string text;
    std::string digest;
};

// The test suite of RFC 1321, appendix A.5.
const std::vector<Md5Case> kRfc1321 = {
    {"", "d41d8cd98f00b204e9800998ecf8427e"},
    {"a", "0cc175b9c0f1b6a831c399e269772661"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
    {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57edf4a22be3c955ac49da2e2107b67a"},
};

TEST(FileUtilsDigestTest, Md5OfTextsAndFilesFollowsRfc1321) {
    testing_support::TempDir dir;
    for (const auto& c : kRfc1321) {
        SCOPED_TRACE(c.text);
        // An empty text has no digest; an empty file has the digest of no bytes.
        EXPECT_EQ(Cipher::EncryptMD5(c.text), c.text.empty() ? "" : c.digest);
        // The file is named after the text's length, "f3" for "abc". The lengths in the table all
        // differ, so no row overwrites the file of another.
        EXPECT_EQ(MyFileUtils::GetFileMD5(dir.Write("f" + std::to_string(c.text.size()), c.text).string()), c.digest);
    }
    EXPECT_EQ(Cipher::EncryptMD5("\xc3\xa9"), "66ddcd97cfdeabb2f6fb8a999b4bc76f") << "texts are digested as UTF-8";
    // A missing file throws, so it cannot be mistaken for an empty one, which has a digest.
    EXPECT_THROW(MyFileUtils::GetFileMD5((dir.path() / "absent").string()), std::filesystem::filesystem_error);
}

TEST(FileUtilsDigestTest, HmacSha256FollowsRfc4231) {
    struct Case {
        std::string key, data, mac;
    };
    std::string key25;
    // Builds the 25-byte key 0x01, 0x02 and so on up to 0x19.
    for (int i = 1; i <= 25; i++) key25.push_back(static_cast<char>(i));
    const std::vector<Case> cases = {
        {std::string(20, '\x0b'), "Hi There", "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
        {"Jefe", "what do ya want for nothing?", "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
        {std::string(20, '\xaa'), std::string(50, '\xdd'), "773ea91e36800e46854db8ebd09181a72959098b3ef8c122d9635514ced565fe"},
        {key25, std::string(50, '\xcd'), "82558a389a443c0ea4cc819899f2083a85f0faa3e578f8077a2e3ff46729665b"},
        {std::string(131, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First",
         "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
        {std::string(131, '\xaa'),
         "This is a test using a larger than block-size key and a larger than block-size data. The key needs to be "
         "hashed before being used by the HMAC algorithm.",
         "9b09ffa71b942fcb27635fbcd5b0e944bfdc63644f0713938a7f51535c3a35e2"},
    };
    for (size_t i = 0; i < cases.size(); i++) {
        // Case 5 is not in the table, so the number skips it: index 3 is reported as test case 4
        // and index 4 as test case 6.
        SCOPED_TRACE("test case " + std::to_string(i < 4 ? i + 1 : i + 2));
        EXPECT_EQ(Hex(Cipher::HmacSha256(cases[i].key, cases[i].data)), cases[i].mac);
    }
    // The truncated case 5 compares the first 128 bits.
    EXPECT_EQ(Hex(eng::HmacSha256::Of(std::string(20, '\x0c'), "Test With Truncation")).substr(0, 32),
              "a3b6167473100ee06e0c796c2955552b");
    EXPECT_EQ(Cipher::HmacSha256("", "").size(), 32u) << "an empty key is a key";
}

TEST(FileUtilsDigestTest, Base64UrlHasTheUrlAlphabetAndNoPadding) {
    struct Case {
        std::string in, out;
    };
    // RFC 4648 section 10, then the two characters that differ from standard Base64.
    for (const Case& c : {Case{"", ""}, Case{"f", "Zg"}, Case{"fo", "Zm8"}, Case{"foo", "Zm9v"}, Case{"foob", "Zm9vYg"},
                          Case{"fooba", "Zm9vYmE"}, Case{"foobar", "Zm9vYmFy"}, Case{"\xfb\xff", "-_8"},
                          Case{"\xfb\xff\xbf", "-_-_"}}) {
        // The bytes FB FF split into the 6-bit groups 62, 63 and 60, which give "-", "_" and "8";
        // standard Base64 would write "+/8=".
        EXPECT_EQ(Cipher::Base64EncodeUrlSafe(c.in), c.out) << c.out;
        // The overload for bytes must agree with the one for strings on the same input.
        EXPECT_EQ(Cipher::Base64EncodeUrlSafe(std::vector<uint8_t>(c.in.begin(), c.in.end())), c.out) << c.out;
    }
}

}  // namespace
