/*
 * Writes records through the integer and the byte recorder, reads them back and compares. The
 * integer recorder stores each value in a fixed width of 1, 2 or 4 bytes, while the byte recorder
 * stores blocks that the caller fills with static put and get helpers sharing a running index.
 * Refused arguments and bad field accesses show up as exceptions, but failed writes show up only
 * in the log, so those tests search the log text. Each test works in its own scratch folder.
 */
#include "core/ByteFileRecorder.h"
#include "core/IntegerFileRecorder.h"
#include "engine/core/Log.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;

// Binary mode keeps line-end translation from changing the bytes. A file that cannot be opened
// gives an empty vector.
std::vector<uint8_t> FileBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class FileUtilsRecorderTest : public ::testing::Test {
protected:
    // The log is shared by all tests, so its counts start again here and its console output is
    // turned off.
    void SetUp() override {
        eng::Log::SetConsole(false);
        eng::Log::ResetCounts();
    }
    testing_support::TempDir tmp;
};

TEST_F(FileUtilsRecorderTest, IntegerRecordsKeepTheLowBitsOfEachValue) {
    // The values sit on both sides of the 1-byte and 2-byte limits, and the negative ones show
    // what happens to the sign.
    const std::vector<int32_t> values = {0, 1, 255, 256, 65535, 65536, -1, INT_MIN};
    struct Case {
        int width;
        std::vector<int32_t> read;
        std::vector<uint8_t> firstBytes;
    };
    // Narrow items read back unsigned: 256 is 0x100 and leaves 0 in one byte, and -1 becomes 255
    // in one byte and 65535 in two. INT_MIN has only its top bit set, so it survives only at width
    // 4.
    for (const Case& c : {Case{1, {0, 1, 255, 0, 255, 0, 255, 0}, {0, 1, 255, 0}},
                          Case{2, {0, 1, 255, 256, 65535, 0, 65535, 0}, {0, 0, 1, 0}},
                          Case{4, values, {0, 0, 0, 0}}}) {
        SCOPED_TRACE(c.width);
        IntegerFileRecorder r((tmp.path() / "rec").string(), c.width);
        r.SetFileName("w" + std::to_string(c.width));
        // The end index is exclusive, so 0 to 4 and then 4 to 8 write each of the eight values
        // once.
        r.Append(values, 0, 4);
        r.Append(values, 4, values.size());  // the stream stays open and appends
        EXPECT_EQ(r.Read(), c.read);
        const auto bytes = FileBytes(r.FilePath());
        EXPECT_EQ(bytes.size(), values.size() * c.width);
        EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 4), c.firstBytes) << "little-endian";
    }
}

TEST_F(FileUtilsRecorderTest, LargeRecordsMoveThroughTheBuffer) {
    IntegerFileRecorder r((tmp.path() / "rec").string(), 4);
    r.SetFileName("big");
    std::vector<int32_t> values(50000);
    // The subtraction is unsigned and wraps for i below 13; the cast turns the result back into a
    // negative number, -100000 for i = 0.
    for (size_t i = 0; i < values.size(); i++) values[i] = static_cast<int32_t>(i * 7919 - 100000);
    r.Append(values);
    // Adds the ten values at indices 10 to 19 after the 50000 already written.
    r.Append(values, 10, 20);
    std::vector<int32_t> expected = values;
    expected.insert(expected.end(), values.begin() + 10, values.begin() + 20);
    EXPECT_EQ(r.Read(), expected);

    r.ClearRecord();
    EXPECT_FALSE(fs::exists(r.FilePath()));
    EXPECT_EQ(r.Read(), IntegerFileRecorder::ZERO_INTEGERS);
}

TEST_F(FileUtilsRecorderTest, AnIntegerFileReadsOnlyWholeItems) {
    // The length 5 is given because the literal contains zero bytes and would otherwise end at the
    // first one. At width 2 the bytes make the items 1 and 2, and the lone fifth byte is dropped.
    tmp.Write("rec/odd", std::string("\x01\x00\x02\x00\x03", 5));
    IntegerFileRecorder r((tmp.path() / "rec").string(), 2);
    r.SetFileName("odd");
    EXPECT_EQ(r.Read(), (std::vector<int32_t>{1, 2}));
}

TEST_F(FileUtilsRecorderTest, AnItemWidthOtherThan1Or2Or4IsRefused) {
    for (int width : {0, 3, 8, -1}) {
        try {
            IntegerFileRecorder r(tmp.path().string(), width);
            // Reached only if the constructor accepted the width.
            ADD_FAILURE() << width;
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(std::string(e.what()), "bytesPerItem=" + std::to_string(width) + " should be 1 or 2, 4.");
        }
    }
}

TEST_F(FileUtilsRecorderTest, ByteRecordsAreWrittenWhereTheCallerSays) {
    ByteFileRecorder r((tmp.path() / "bytes").string(), "rec.bin");
    EXPECT_EQ(r.Read(), ByteFileRecorder::ZERO_INTEGERS) << "no file yet";

    // Room for a 4-byte integer followed by a string field of 8 bytes.
    std::vector<uint8_t> block(12);
    size_t i = 0;
    ByteFileRecorder::PutInt(block, i, -2);
    ByteFileRecorder::PutString(block, i, "hi", 8);
    EXPECT_EQ(i, 12u);
    // -2 is 0xFFFFFFFE, stored lowest byte first; the field after it begins with "hi" and a zero.
    EXPECT_EQ(std::vector<uint8_t>(block.begin(), block.begin() + 7), (std::vector<uint8_t>{0xFE, 0xFF, 0xFF, 0xFF, 'h', 'i', 0}));

    // The offset goes in and comes out: -1 asks for an append, and the call replaces it with the
    // position it wrote to.
    int64_t dst = -1;
    r.Write(block, 0, block.size(), dst);
    EXPECT_EQ(dst, 0) << "an append starts at the file's length";
    dst = -1;
    r.Write(block, 0, 4, dst);
    EXPECT_EQ(dst, 12);
    std::vector<uint8_t> patch = {9, 0, 0, 0};
    // An offset that is not negative overwrites at that place, so the file stays at 12 + 4 = 16
    // bytes.
    dst = 12;
    r.Write(patch, 0, 4, dst);
    r.CloseFileStream();

    const auto bytes = r.Read();
    ASSERT_EQ(bytes.size(), 16u);
    i = 0;
    EXPECT_EQ(ByteFileRecorder::GetInt(bytes, i), -2);
    EXPECT_EQ(ByteFileRecorder::GetString(bytes, i, 8), "hi");
    EXPECT_EQ(ByteFileRecorder::GetInt(bytes, i), 9) << "written in place";
    EXPECT_EQ(i, 16u);
}

TEST_F(FileUtilsRecorderTest, StringFieldsHaveAFixedWidth) {
    // The 0xAA fill makes a write beyond the field visible.
    std::vector<uint8_t> buf(16, 0xAA);
    size_t i = 0;
    ByteFileRecorder::PutString(buf, i, "\xc3\xa9t\xc3\xa9!", 6);  // exactly 6 bytes: no zero after it
    EXPECT_EQ(buf[6], 0xAA);
    i = 0;
    EXPECT_EQ(ByteFileRecorder::GetString(buf, i, 6), "\xc3\xa9t\xc3\xa9!");
    EXPECT_EQ(i, 6u);

    try {
        // The limit counts bytes, not characters: this text has 5 characters but needs 7 bytes, as
        // each accented letter takes two.
        ByteFileRecorder::PutString(buf, i, "\xc3\xa9t\xc3\xa9!!", 6);
        ADD_FAILURE();
    } catch (const std::length_error& e) {
        EXPECT_EQ(std::string(e.what()), "string is too long, str=\xc3\xa9t\xc3\xa9!! str.Length=5 convertBytes.Length=7 constLength=6");
    }
    // Only two of the 16 bytes are left at index 14, too few for a 4-byte integer.
    i = 14;
    EXPECT_THROW(ByteFileRecorder::PutInt(buf, i, 1), std::out_of_range);
    EXPECT_THROW(ByteFileRecorder::GetInt(buf, i), std::out_of_range);
}

TEST_F(FileUtilsRecorderTest, WriteFailuresAreLoggedAndWriteNothing) {
    // A plain file that bears the folder's name keeps the recorder from opening anything below it.
    tmp.Write("blocked", "a file where the folder should be");
    ByteFileRecorder r((tmp.path() / "blocked").string(), "rec.bin");
    std::vector<uint8_t> data = {1, 2, 3};
    int64_t dst = -1;
    r.Write(data, 0, 3, dst);
    EXPECT_TRUE(eng::Log::Contains("cannot open"));
    EXPECT_EQ(r.Read(), ByteFileRecorder::ZERO_INTEGERS);

    ByteFileRecorder ok((tmp.path() / "ok").string(), "rec.bin");
    dst = -1;
    // The range starts inside the data but runs past its end.
    ok.Write(data, 2, 5, dst);
    EXPECT_TRUE(eng::Log::Contains("outside the 3 bytes"));

    IntegerFileRecorder ints((tmp.path() / "blocked").string(), 1);
    ints.SetFileName("x");
    ints.Append({1, 2});
    EXPECT_TRUE(eng::Log::Contains("cannot open"));
}

}  // namespace
