#pragma once
#include <cstdint>
#include <istream>
#include <string>
#include <vector>

namespace eng {

// Reads the index of a POSIX ustar archive (IEEE Std 1003.1, "pax" format's ustar headers): 512-byte
// headers with octal fields and a checksum, each file's data padded to 512 bytes, ended by a zero
// block. Only regular files and folders are accepted; links, devices and pax/GNU extension headers
// are refused, so nothing in an archive can name anything outside it.
class UstarReader {
public:
    static constexpr uint64_t kBlock = 512;

    struct Entry {
        std::string name;     ///< the stored name, prefix and name joined with "/"
        uint64_t offset = 0;  ///< where the data starts, from the start of the stream
        uint64_t size = 0;    ///< bytes of data
    };

    /// Reads the headers of the archive that starts `offset` bytes into `in` (of `streamSize` bytes).
    /// False, with the reason in `error`, for a damaged, truncated or foreign archive.
    static bool ReadIndex(std::istream& in, uint64_t offset, uint64_t streamSize, std::vector<Entry>& entries,
                          std::string& error);
};

}  // namespace eng
