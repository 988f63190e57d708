/*
 * Checks the Base64 encoder and decoder against published vectors, binary data, long inputs and a
 * table of malformed strings. Encode gives a plain string and Decode an optional, so nullopt marks
 * a refused text while an empty string stays a valid result. The fixture zeroes the log counters
 * before each test because warnings are counted as part of the behaviour.
 */
#include "engine/core/Log.h"
#include "engine/net/Base64.h"

#include <gtest/gtest.h>

namespace {
using eng::Base64;

// RFC 4648, section 10.
const std::vector<std::pair<std::string, std::string>> kRfc4648 = {
    {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},        {"foo", "Zm9v"},
    {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
};

class Base64Test : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Log::SetConsole(false);
        eng::Log::ResetCounts();
    }
};

TEST_F(Base64Test, MatchesRfc4648BothWays) {
    for (const auto& [plain, encoded] : kRfc4648) {
        SCOPED_TRACE(plain);
        EXPECT_EQ(Base64::Encode(plain), encoded);
        EXPECT_EQ(Base64::Decode(encoded), plain);
    }
    EXPECT_EQ(eng::Log::WarningCount(), 0);
}

TEST_F(Base64Test, BinaryAndLongInputsRoundTrip) {
    std::string all;
    for (int i = 0; i < 256; ++i) all.push_back(static_cast<char>(i));
    EXPECT_EQ(Base64::Decode(Base64::Encode(all)), all);
    // The bits 11111111 11111110 regroup into 63, 63 and 56, which are '/', '/' and '4'; one '='
    // fills the block.
    EXPECT_EQ(Base64::Encode(std::string("\xff\xfe", 2)), "//4=");
    EXPECT_EQ(Base64::Decode("+/8="), std::string("\xfb\xff", 2));

    // Far past the internal chunk sizes, with a tail that needs padding.
    EXPECT_EQ(Base64::Encode(std::string(150'000, '\0')), std::string(200'000, 'A'));
    // 200,002 is 3 * 66,667 + 1, so a single byte is left for the last block and the text has
    // 66,668 * 4 = 266,672 characters.
    std::string big(200'002, '\0');
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 31 % 251);
    const std::string encoded = Base64::Encode(big);
    EXPECT_EQ(encoded.size(), (big.size() + 2) / 3 * 4);
    EXPECT_EQ(encoded.substr(encoded.size() - 1), "=");
    EXPECT_EQ(Base64::Decode(encoded), big);
}

TEST_F(Base64Test, MalformedInputIsRejectedWithAWarning) {
    const std::vector<std::string> bad = {
        "Zg=",      // length
        "Zg",       // unpadded
        "Z===",     // three padding characters
        "Zm=v",     // padding inside
        "Zg==Zg==", // padding before more data
        "Zm9v====", // a whole block of padding
        "Zm9v\n",   // whitespace
        " Zm9",     // leading whitespace, length still a multiple of 4
        "Zm-_",     // URL-safe alphabet
        std::string("Zm\0v", 4),
    };
    for (const auto& text : bad) {
        SCOPED_TRACE(text);
        // Cleared for each text, so the count of one below belongs to this text alone.
        eng::Log::ResetCounts();
        EXPECT_EQ(Base64::Decode(text), std::nullopt);
        EXPECT_EQ(eng::Log::WarningCount(), 1);
    }
}

}  // namespace
