/*
 * Stores integers as bare fixed-width bytes and reads them back as int32_t. Append opens the
 * stream on first use and keeps it for later calls, while Read, SetFileName and ClearRecord close
 * it before they touch the file or its name. Read and Append share mBytesBuffer as scratch space
 * and carry nothing in it from one call to the next, so one recorder must not be used from two
 * threads at once.
 */
#include "core/IntegerFileRecorder.h"

#include "engine/core/Log.h"

#include <filesystem>
#include <stdexcept>

namespace fs = std::filesystem;

IntegerFileRecorder::IntegerFileRecorder(std::string path, int bytesPerItem)
    : mPath(std::move(path)), mBytesPerItem(bytesPerItem) {
    if (bytesPerItem != 1 && bytesPerItem != 2 && bytesPerItem != 4)
        throw std::invalid_argument("bytesPerItem=" + std::to_string(bytesPerItem) + " should be 1 or 2, 4.");
    mBytesBuffer.resize(kBufferSize);
}

IntegerFileRecorder::~IntegerFileRecorder() { CloseFileStream(); }

void IntegerFileRecorder::SetFileName(std::string fileName) {
    CloseFileStream();
    mFileName = std::move(fileName);
}

std::vector<int32_t> IntegerFileRecorder::Read() {
    const std::string file = FilePath();
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return ZERO_INTEGERS;
    CloseFileStream();
    const auto length = fs::file_size(file, ec);
    std::ifstream in(file, std::ios::binary);
    // Must come before the vector is sized: after a failed file_size, length holds the largest
    // uintmax_t value.
    if (ec || !in) {
        eng::Log::Warn("IntegerFileRecorder: cannot read {}", file);
        return ZERO_INTEGERS;
    }
    const size_t per = static_cast<size_t>(mBytesPerItem);
    // The division drops a partial item: 10 bytes at 4 per item give 2 items, and the last 2 bytes
    // are not read.
    std::vector<int32_t> out(length / per);
    // Blocks hold whole items only, so no item straddles two reads.
    const size_t block = kBufferSize / per * per;
    size_t item = 0;
    while (item < out.size()) {
        const size_t want = std::min(block, (out.size() - item) * per);
        in.read(reinterpret_cast<char*>(mBytesBuffer.data()), static_cast<std::streamsize>(want));
        // A short read discards the items decoded so far as well, so the caller gets the whole
        // list or an empty one.
        if (static_cast<size_t>(in.gcount()) != want) {
            eng::Log::Warn("IntegerFileRecorder: {} ended early", file);
            return ZERO_INTEGERS;
        }
        for (size_t b = 0; b < want; b += per, item++) {
            const uint8_t* p = mBytesBuffer.data() + b;
            // Low byte first: 0x34 0x12 gives 0x1234, which is 4660. One and two byte items come
            // back as non-negative numbers. The four byte case shifts as uint32_t because a top
            // byte of 0x80 or more would not fit a signed int.
            if (per == 1)
                out[item] = p[0];
            else if (per == 2)
                out[item] = p[0] | p[1] << 8;
            else
                out[item] = static_cast<int32_t>(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 |
                                                 uint32_t(p[3]) << 24);
        }
    }
    return out;
}

void IntegerFileRecorder::Append(const std::vector<int32_t>& list, size_t start, size_t end) {
    const std::string file = FilePath();
    // Checked before the stream is opened, so a bad range creates neither folder nor file. An
    // empty range passes and writes no bytes.
    if (start > end || end > list.size()) {
        eng::Log::Warn("IntegerFileRecorder: range [{}, {}) is outside the {} values given for {}", start, end,
                       list.size(), file);
        return;
    }
    if (!mFileStream) {
        std::error_code ec;
        fs::create_directories(mPath, ec);
        mFileStream = std::make_unique<std::fstream>(file, std::ios::out | std::ios::app | std::ios::binary);
        if (!*mFileStream) {
            eng::Log::Warn("IntegerFileRecorder: cannot open {} for appending", file);
            CloseFileStream();
            return;
        }
    }
    std::fstream& s = *mFileStream;
    const size_t per = static_cast<size_t>(mBytesPerItem);
    size_t used = 0;
    for (size_t i = start; i < end; i++) {
        // Writes the buffer out when the next item would not fit; at 2 bytes per item that is
        // before item 32769 of a call.
        if (used + per > mBytesBuffer.size()) {
            s.write(reinterpret_cast<const char*>(mBytesBuffer.data()), static_cast<std::streamsize>(used));
            used = 0;
        }
        const auto v = static_cast<uint32_t>(list[i]);
        // Higher bits are lost without a warning: 300 at 1 byte is stored as 44, and -1 at 2 bytes
        // reads back as 65535.
        for (size_t k = 0; k < per; k++) mBytesBuffer[used++] = static_cast<uint8_t>(v >> (8 * k));
    }
    s.write(reinterpret_cast<const char*>(mBytesBuffer.data()), static_cast<std::streamsize>(used));
    s.flush();
    if (!s) {
        eng::Log::Warn("IntegerFileRecorder: cannot append to {}", file);
        // Dropping the failed stream makes the next Append open a new one instead of meeting the
        // old error state.
        CloseFileStream();
    }
}

void IntegerFileRecorder::ClearRecord() {
    CloseFileStream();
    std::error_code ec;
    if (fs::is_directory(mPath, ec) && fs::exists(FilePath(), ec)) fs::remove(FilePath(), ec);
}

void IntegerFileRecorder::CloseFileStream() {
    if (!mFileStream) return;
    mFileStream->flush();
    mFileStream->close();
    mFileStream.reset();
}
