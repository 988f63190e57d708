/*
 * Checks the MD5 digest of strings and of files against published vectors and against each other.
 * A test writes its bytes into a scratch folder, hashes the file through OfFile and compares the
 * lowercase hex text with the expected value or with Of on the same bytes. The folder is made
 * before each test and removed after it.
 */
#include "engine/core/Log.h"
#include "engine/net/Md5.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {
namespace fs = std::filesystem;

// The test suite of RFC 1321, appendix A.5.
const std::vector<std::pair<std::string, std::string>> kRfc1321 = {
    {"", "d41d8cd98f00b204e9800998ecf8427e"},
    {"a", "0cc175b9c0f1b6a831c399e269772661"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
    {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57edf4a22be3c955ac49da2e2107b67a"},
};

class Md5Test : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Log::SetConsole(false);
        eng::Log::ResetCounts();
        dir_ = fs::temp_directory_path() / ("bubbles-md5-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path Write(const std::string& name, const std::string& bytes) {
        const fs::path p = dir_ / name;
        // The temporary stream is closed at the end of this statement, so the bytes are on disk
        // before the path is returned and hashed. Binary mode keeps them unchanged.
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }

    fs::path dir_;
};

TEST_F(Md5Test, MatchesRfc1321ForBytesAndFiles) {
    for (const auto& [input, hex] : kRfc1321) {
        SCOPED_TRACE(input);
        EXPECT_EQ(eng::Md5::Of(input), hex);
        EXPECT_EQ(eng::Md5::OfFile(Write("v.txt", input).string()), hex);
    }
    EXPECT_EQ(eng::Log::WarningCount() + eng::Log::ErrorCount(), 0);
}

TEST_F(Md5Test, FileIsStreamedAcrossBlocks) {
    // Longer than the read block and not a multiple of it; bytes of every value.
    std::string big(200'003, '\0');
    // 7 and 256 share no factor, so each run of 256 bytes holds every value once.
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7 % 256);
    EXPECT_EQ(eng::Md5::OfFile(Write("big.bin", big).string()), eng::Md5::Of(big));
    // Dropping the first byte must change the digest, which rules out two equal but meaningless
    // results above.
    EXPECT_NE(eng::Md5::Of(big), eng::Md5::Of(big.substr(1)));
}

TEST_F(Md5Test, UnreadableFileIsNulloptWithOneWarning) {
    EXPECT_EQ(eng::Md5::OfFile((dir_ / "absent").string()), std::nullopt);
    EXPECT_EQ(eng::Md5::OfFile(dir_.string()), std::nullopt) << "a folder is not a file";
    // One warning for the missing file and one for the folder.
    EXPECT_EQ(eng::Log::WarningCount(), 2);
}

}  // namespace
