/*
 * Builds the index of a ustar archive by hopping from header to header and skipping the data
 * between them. ReadIndex checks each block's magic, checksum and size through the helpers above
 * it, then records regular files and passes over folders. A zero block ends the walk with success;
 * the first fault ends it with a reason, and entries may then hold what was read so far.
 */
#include "engine/archive/UstarReader.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>
#include <unordered_set>

namespace eng {
namespace {

// Field offsets and lengths of the ustar header.
constexpr size_t kName = 0, kNameLen = 100;
constexpr size_t kSize = 124, kSizeLen = 12;
constexpr size_t kChecksum = 148, kChecksumLen = 8;
constexpr size_t kType = 156;
constexpr size_t kMagic = 257;
constexpr size_t kPrefix = 345, kPrefixLen = 155;

using Block = std::array<unsigned char, UstarReader::kBlock>;

// Stops at the first NUL or at the field's end, since a name that fills all 100 bytes has no
// terminator.
std::string Field(const Block& b, size_t at, size_t len) {
    const char* p = reinterpret_cast<const char*>(b.data()) + at;
    return std::string(p, strnlen(p, len));
}

// An octal number: optional leading spaces, digits, then a NUL or space (or the field's end).
bool Octal(const Block& b, size_t at, size_t len, uint64_t& out) {
    size_t i = at, end = at + len;
    while (i < end && b[i] == ' ') i++;
    // At least one digit is required, so a blank field is refused rather than read as 0.
    if (i == end || b[i] < '0' || b[i] > '7') return false;
    out = 0;
    for (; i < end && b[i] >= '0' && b[i] <= '7'; i++) {
        // Refuses a value whose next multiplication by 8 could overflow. The fields read here have
        // at most 12 digits, 36 bits, and stay far below that.
        if (out >> 60) return false;
        out = out * 8 + (b[i] - '0');
    }
    return i == end || b[i] == ' ' || b[i] == 0;
}

bool ChecksumMatches(const Block& b) {
    uint64_t stored = 0;
    if (!Octal(b, kChecksum, kChecksumLen, stored)) return false;
    // The sum is taken with the checksum field read as spaces; old writers summed signed bytes.
    uint64_t sumUnsigned = 0;
    int64_t sumSigned = 0;
    for (size_t i = 0; i < b.size(); i++) {
        const bool inField = i >= kChecksum && i < kChecksum + kChecksumLen;
        const unsigned char c = inField ? ' ' : b[i];
        sumUnsigned += c;
        // The sums differ only for bytes above 127: 0xE9 adds 233 to the first and -23 to this
        // one.
        sumSigned += static_cast<signed char>(c);
    }
    return stored == sumUnsigned || static_cast<int64_t>(stored) == sumSigned;
}

bool AllZero(const Block& b) {
    return std::all_of(b.begin(), b.end(), [](unsigned char c) { return c == 0; });
}

}  // namespace

bool UstarReader::ReadIndex(std::istream& in, uint64_t offset, uint64_t streamSize, std::vector<Entry>& entries,
                            std::string& error) {
    entries.clear();
    std::unordered_set<std::string> seen;
    uint64_t pos = offset;
    for (;;) {
        // The order matters: pos can lie past the end when the last padding is cut off, and the
        // subtraction would then wrap. In a 1500-byte stream, a 900-byte file after a header at 0
        // ends at 1412, but the next header would be at 1536.
        if (pos > streamSize || streamSize - pos < kBlock) {
            error = entries.empty() && pos == offset ? "no archive at offset " + std::to_string(offset)
                                                     : "truncated: no end-of-archive block";
            return false;
        }
        Block b;
        in.clear();
        in.seekg(static_cast<std::streamoff>(pos));
        in.read(reinterpret_cast<char*>(b.data()), kBlock);
        if (in.gcount() != static_cast<std::streamsize>(kBlock)) {
            error = "read error at byte " + std::to_string(pos);
            return false;
        }
        // One zero block is enough; whatever follows it is not read.
        if (AllZero(b)) return true;

        const std::string where = " in the header at byte " + std::to_string(pos);
        if (std::memcmp(b.data() + kMagic, "ustar", 5) != 0) {
            error = "not a ustar header" + where;
            return false;
        }
        if (!ChecksumMatches(b)) {
            error = "checksum mismatch" + where;
            return false;
        }
        uint64_t size = 0;
        if (!Octal(b, kSize, kSizeLen, size)) {
            error = "bad size field" + where;
            return false;
        }
        const char type = static_cast<char>(b[kType]);
        std::string name = Field(b, kName, kNameLen);
        const std::string prefix = Field(b, kPrefix, kPrefixLen);
        if (!prefix.empty()) name = prefix + "/" + name;
        const uint64_t data = pos + kBlock;
        // A whole header was read, so data is at most streamSize and the subtraction cannot wrap.
        if (streamSize - data < size) {
            error = "truncated: entry \"" + name + "\" ends past the end of the file";
            return false;
        }
        // Both '0' and NUL mark a regular file; '5' is a folder, which is checked but not listed.
        if (type == '0' || type == '\0') {
            if (name.empty()) {
                error = "entry without a name" + where;
                return false;
            }
            if (!seen.insert(name).second) {
                error = "duplicate entry \"" + name + "\"";
                return false;
            }
            entries.push_back({name, data, size});
        } else if (type != '5') {
            error = std::string("unsupported entry type '") + (type >= 32 && type < 127 ? type : '?') + "'" + where;
            return false;
        }
        // Rounds the data up to whole blocks: 0 stays 0, 1 and 512 give 512, 513 gives 1024.
        pos = data + (size + kBlock - 1) / kBlock * kBlock;
    }
}

}  // namespace eng
