/*
 * Builds a ustar archive in memory: each Add appends a header, the data and its padding, and
 * Finish closes the archive and hands it over.
 */
#include "engine/archive/UstarWriter.h"

#include "engine/archive/UstarReader.h"

#include <cstdio>
#include <cstring>

namespace eng {
namespace {

// For 0644 in 8 bytes this gives "0000644" and a NUL.
void PutOctal(char* field, size_t len, unsigned long long value) {
    // len - 1 digits, zero-padded, then a NUL.
    std::snprintf(field, len, "%0*llo", static_cast<int>(len - 1), value);
}

}  // namespace

bool UstarWriter::Add(std::string_view name, std::string_view data) {
    if (name.empty() || name.size() > 100 || name.find('\0') != std::string_view::npos) {
        error_ = "bad entry name \"" + std::string(name) + "\" (1 to 100 bytes, no NUL)";
        return false;
    }
    char h[UstarReader::kBlock] = {};
    std::memcpy(h, name.data(), name.size());
    PutOctal(h + 100, 8, 0644);  // mode
    PutOctal(h + 108, 8, 0);     // uid
    PutOctal(h + 116, 8, 0);     // gid
    PutOctal(h + 124, 12, data.size());
    PutOctal(h + 136, 12, 0);    // mtime
    h[156] = '0';
    std::memcpy(h + 257, "ustar", 6);  // magic with its NUL
    std::memcpy(h + 263, "00", 2);
    // The checksum is summed with its own field as spaces, as the reader does, so this must come
    // after the other fields and before the loop.
    std::memset(h + 148, ' ', 8);
    unsigned sum = 0;
    for (unsigned char c : h) sum += c;
    std::snprintf(h + 148, 8, "%06o", sum);  // six digits, NUL, and the space already there
    h[155] = ' ';
    out_.append(h, sizeof h);
    out_.append(data);
    // The outer remainder avoids a needless block: 700 bytes get 324 of padding, 512 get none.
    out_.append((UstarReader::kBlock - data.size() % UstarReader::kBlock) % UstarReader::kBlock, '\0');
    return true;
}

std::string UstarWriter::Finish() {
    out_.append(2 * UstarReader::kBlock, '\0');
    std::string done;
    done.swap(out_);
    return done;
}

}  // namespace eng
