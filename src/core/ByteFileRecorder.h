#pragma once
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

// A file of records the caller lays out itself: the whole file read at once, byte ranges written at
// a place, and helpers for 4-byte little-endian ints and fixed-width UTF-8 string fields.
// I/O failures are logged as warnings and answered with an empty read or no write.
class ByteFileRecorder {
public:
    static inline const std::vector<uint8_t> ZERO_INTEGERS{};

    /// The file `path` + "/" + `fileName`.
    ByteFileRecorder(std::string path, std::string fileName);
    ~ByteFileRecorder();

    /// The whole file, or ZERO_INTEGERS when it is missing or cannot be read in full.
    std::vector<uint8_t> Read();
    /// Writes data[start, end) at byte `dst` (a negative dst is first set to the file's length: an
    /// append) and flushes. The write stream stays open until CloseFileStream.
    void Write(const std::vector<uint8_t>& data, size_t start, size_t end, int64_t& dst);
    void CloseFileStream();

    /// 4 bytes little-endian at i; i advances by 4. Throws std::out_of_range past the buffer's end.
    static int32_t GetInt(const std::vector<uint8_t>& buffer, size_t& i);
    static void PutInt(std::vector<uint8_t>& buffer, size_t& i, int32_t x);
    /// The UTF-8 text from i up to the first zero byte within constLength bytes; i advances by constLength.
    static std::string GetString(const std::vector<uint8_t>& buffer, size_t& i, size_t constLength);
    /// Exactly constLength bytes: the text's bytes, then zeros; i advances by constLength. Throws
    /// std::length_error when the text's bytes do not fit.
    static void PutString(std::vector<uint8_t>& buffer, size_t& i, const std::string& str, size_t constLength);

    std::string FilePath() const { return mPath + "/" + mFileName; }

private:
    std::string mPath;
    std::string mFileName;
    std::unique_ptr<std::fstream> mFileStream;
};
