#pragma once
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

// A file of fixed-width little-endian integers with no header: 1 byte (0 to 255), 2 bytes (unsigned
// 16-bit) or 4 bytes (32-bit) per item. Reads and appends go through one 64 KiB buffer; the append
// stream stays open between appends. I/O failures are logged as warnings.
class IntegerFileRecorder {
public:
    static inline const std::vector<int32_t> ZERO_INTEGERS{};
    static constexpr size_t kBufferSize = 65536;

    /// Throws std::invalid_argument for a bytesPerItem other than 1, 2 or 4.
    IntegerFileRecorder(std::string path, int bytesPerItem);
    ~IntegerFileRecorder();

    /// Closes any open stream and names the file (inside the folder given to the constructor).
    void SetFileName(std::string fileName);
    /// Every whole item of the file in order (a trailing partial item is left out); ZERO_INTEGERS when
    /// the file is missing or unreadable.
    std::vector<int32_t> Read();
    /// Appends the low 8, 16 or 32 bits of each value of list[start, end).
    void Append(const std::vector<int32_t>& list, size_t start, size_t end);
    void Append(const std::vector<int32_t>& list) { Append(list, 0, list.size()); }
    /// Closes any open stream and deletes the file.
    void ClearRecord();
    void CloseFileStream();

    std::string FilePath() const { return mPath + "/" + mFileName; }

private:
    std::string mPath;
    std::string mFileName;
    int mBytesPerItem;
    std::unique_ptr<std::fstream> mFileStream;
    std::vector<uint8_t> mBytesBuffer;
};
