#pragma once
#include <string>
#include <string_view>

namespace eng {

// Writes a POSIX ustar archive of regular files into memory, the counterpart of UstarReader.
// Entries get mode 0644, owner 0 and time 0, so the same files always give the same bytes.
class UstarWriter {
public:
    /// Appends a file; false (with the reason in error()) for an empty name, one longer than 100
    /// bytes, or one that holds a NUL.
    bool Add(std::string_view name, std::string_view data);
    /// The archive with its two end blocks; the writer is empty again afterwards.
    std::string Finish();
    const std::string& error() const { return error_; }

private:
    std::string out_;
    std::string error_;
};

}  // namespace eng
