/*
 * Reads a file whole and writes byte ranges into it, with static helpers that encode and decode
 * fields in a buffer the caller owns. Read opens its own stream per call, while Write opens one on
 * first use and keeps it until CloseFileStream, a failed write or the destructor. The field
 * helpers move the caller's index forward, so fields must be read back in the order and widths
 * they were written.
 */
#include "core/ByteFileRecorder.h"

#include "engine/core/Log.h"

#include <filesystem>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

void Need(size_t size, size_t i, size_t n) {
    // Subtracting after the first test cannot wrap, whereas i + n could for a huge n. With size
    // 10, i 8 and n 4, only 2 bytes are left, so it throws.
    if (i > size || size - i < n)
        throw std::out_of_range("record field at " + std::to_string(i) + " (+" + std::to_string(n) +
                                ") is past the buffer's " + std::to_string(size) + " bytes");
}

// Characters of a UTF-8 text (code points; bytes that are not a valid start count one each).
size_t CharCount(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) n++;
    return n;
}

}  // namespace

ByteFileRecorder::ByteFileRecorder(std::string path, std::string fileName)
    : mPath(std::move(path)), mFileName(std::move(fileName)) {}

ByteFileRecorder::~ByteFileRecorder() { CloseFileStream(); }

std::vector<uint8_t> ByteFileRecorder::Read() {
    const std::string file = FilePath();
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return ZERO_INTEGERS;
    const auto length = fs::file_size(file, ec);
    if (ec) {
        eng::Log::Warn("ByteFileRecorder: cannot read {}: {}", file, ec.message());
        return ZERO_INTEGERS;
    }
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> bytes(length);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(length));
    if (!in || static_cast<uint64_t>(in.gcount()) != length) {
        eng::Log::Warn("ByteFileRecorder: read {} of {} bytes of {}", in.gcount(), length, file);
        return ZERO_INTEGERS;
    }
    return bytes;
}

void ByteFileRecorder::Write(const std::vector<uint8_t>& data, size_t start, size_t end, int64_t& dst) {
    const std::string file = FilePath();
    if (start > end || end > data.size()) {
        eng::Log::Warn("ByteFileRecorder: range [{}, {}) is outside the {} bytes given for {}", start, end, data.size(), file);
        return;
    }
    // The stream is opened once and reused by later writes. Mode in | out keeps the bytes already
    // in the file, where out alone would truncate it.
    if (!mFileStream) {
        std::error_code ec;
        fs::create_directories(mPath, ec);
        if (!fs::exists(file, ec)) std::ofstream(file, std::ios::binary);  // in|out needs an existing file
        mFileStream = std::make_unique<std::fstream>(file, std::ios::in | std::ios::out | std::ios::binary);
        if (!*mFileStream) {
            eng::Log::Warn("ByteFileRecorder: cannot open {} for writing", file);
            CloseFileStream();
            return;
        }
    }
    std::fstream& s = *mFileStream;
    // The resolved offset goes back through dst, so the caller learns where an appended record
    // begins; dst is not moved past the written bytes.
    if (dst < 0) {
        s.seekp(0, std::ios::end);
        dst = static_cast<int64_t>(s.tellp());
    }
    s.seekp(dst);
    s.write(reinterpret_cast<const char*>(data.data() + start), static_cast<std::streamsize>(end - start));
    s.flush();
    // Dropping the failed stream lets the next Write open a fresh one instead of inheriting its
    // error state.
    if (!s) {
        eng::Log::Warn("ByteFileRecorder: cannot write {} bytes at {} of {}", end - start, dst, file);
        CloseFileStream();
    }
}

void ByteFileRecorder::CloseFileStream() {
    if (!mFileStream) return;
    mFileStream->flush();
    mFileStream->close();
    mFileStream.reset();
}

int32_t ByteFileRecorder::GetInt(const std::vector<uint8_t>& buffer, size_t& i) {
    Need(buffer.size(), i, 4);
    // Bytes 01 02 00 00 give 1 + 2 * 256 = 513.
    const uint32_t v = uint32_t(buffer[i]) | uint32_t(buffer[i + 1]) << 8 | uint32_t(buffer[i + 2]) << 16 |
                       uint32_t(buffer[i + 3]) << 24;
    i += 4;
    return static_cast<int32_t>(v);
}

void ByteFileRecorder::PutInt(std::vector<uint8_t>& buffer, size_t& i, int32_t x) {
    Need(buffer.size(), i, 4);
    const auto v = static_cast<uint32_t>(x);
    for (int k = 0; k < 4; k++) buffer[i + k] = static_cast<uint8_t>(v >> (8 * k));
    i += 4;
}

std::string ByteFileRecorder::GetString(const std::vector<uint8_t>& buffer, size_t& i, size_t constLength) {
    Need(buffer.size(), i, constLength);
    size_t n = 0;
    while (n < constLength && buffer[i + n] != 0) n++;
    std::string s(reinterpret_cast<const char*>(buffer.data() + i), n);
    i += constLength;
    return s;
}

void ByteFileRecorder::PutString(std::vector<uint8_t>& buffer, size_t& i, const std::string& str, size_t constLength) {
    // The limit counts bytes, not characters. A text of exactly constLength bytes gets no closing
    // zero, which GetString accepts because it also stops at the width.
    if (str.size() > constLength)
        throw std::length_error("string is too long, str=" + str + " str.Length=" + std::to_string(CharCount(str)) +
                                " convertBytes.Length=" + std::to_string(str.size()) +
                                " constLength=" + std::to_string(constLength));
    Need(buffer.size(), i, constLength);
    std::copy(str.begin(), str.end(), buffer.begin() + static_cast<std::ptrdiff_t>(i));
    // Without the zeros, a shorter text written over a longer one would read back with the old
    // tail.
    std::fill(buffer.begin() + static_cast<std::ptrdiff_t>(i + str.size()),
              buffer.begin() + static_cast<std::ptrdiff_t>(i + constLength), uint8_t{0});
    i += constLength;
}
