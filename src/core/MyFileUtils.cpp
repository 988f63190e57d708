// libstdc++ 12's <regex> trips a false -Wmaybe-uninitialized inside std::function at -O1 and up;
// the state has to cover every header the inlined code comes from, so it is set before them all.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include "core/MyFileUtils.h"

#include "engine/core/Log.h"
#include "engine/net/Md5.h"

#include <algorithm>
#include <filesystem>
#include <regex>
#include <stdexcept>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Whether `path` contains a match of `expr`; a malformed expression is logged and never matches.
bool Search(const std::string& path, const std::string& expr, bool& ok) {
    try {
        ok = true;
        // Searches for a match anywhere in the path, so an expression that must fit the start or
        // end needs its own anchors.
        return std::regex_search(path, std::regex(expr));
    } catch (const std::regex_error& e) {
        eng::Log::Warn("MyFileUtils: bad regular expression \"{}\": {}", expr, e.what());
        // Lets the caller tell a broken expression from a plain miss; otherwise a broken exclude
        // expression would look like "nothing excluded".
        ok = false;
        return false;
    }
}

// An existing folder as destination keeps the source's file name: "a/x.txt" to folder "b" becomes
// "b/x.txt". If "b" does not exist, it is taken as the new file's name.
fs::path TargetFor(const fs::path& src, const fs::path& dst) {
    std::error_code ec;
    return fs::is_directory(dst, ec) ? dst / src.filename() : dst;
}

bool Same(const fs::path& a, const fs::path& b) {
    std::error_code ec;
    // Compares file identity, which also recognises links to one file, but needs existing files.
    // The resolved paths below cover a target that is not there yet.
    if (fs::equivalent(a, b, ec)) return true;
    return fs::weakly_canonical(a, ec) == fs::weakly_canonical(b, ec);
}

}  // namespace

std::string MyFileUtils::GetFileMD5(const std::string& filePath) {
    std::error_code ec;
    if (!fs::exists(filePath, ec))
        throw fs::filesystem_error("GetFileMD5", filePath, std::make_error_code(std::errc::no_such_file_or_directory));
    auto digest = eng::Md5::OfFile(filePath);
    // A file that exists but cannot be read throws a different exception type from a missing one.
    if (!digest) throw std::runtime_error("GetFileMD5: cannot read " + filePath);
    return *digest;
}

std::string MyFileUtils::GetFileName(const std::string& path) { return fs::path(path).filename().string(); }

// Drops only the last extension: "a.tar.gz" becomes "a.tar".
std::string MyFileUtils::GetFileNameWithoutExtension(const std::string& path) { return fs::path(path).stem().string(); }

std::string MyFileUtils::GetDirectoryName(const std::string& path) { return fs::path(path).parent_path().string(); }

std::string MyFileUtils::CombinePath(const std::string& directory, const std::string& file) {
    // An absolute file path replaces the directory instead of being appended to it.
    return (fs::path(directory) / file).string();
}

bool MyFileUtils::IsMatch(const std::string& path, const std::string& matchRegex, const std::string& excludeRegex) {
    bool ok = true;
    // An empty path skips the match test but still goes through the exclude test.
    if (!path.empty() && !Search(path, matchRegex, ok)) return false;
    if (!ok) return false;
    if (excludeRegex.empty()) return true;
    const bool excluded = Search(path, excludeRegex, ok);
    return ok && !excluded;
}

std::vector<std::string> MyFileUtils::FindFiles(const std::string& path, bool dirOnly, std::vector<std::string> resFiles,
                                                const std::string& matchRegex, const std::string& excludeRegex,
                                                int maxDepth) {
    std::error_code ec;
    const bool isDir = fs::is_directory(path, ec);
    if (dirOnly) {
        if (isDir && IsMatch(path, matchRegex, excludeRegex)) resFiles.push_back(path);
        return resFiles;
    }
    if (fs::is_regular_file(path, ec)) {
        if (IsMatch(path, matchRegex, excludeRegex)) resFiles.push_back(path);
        return resFiles;
    }
    // A folder must pass the same expressions as its files; if it fails, nothing below it is
    // listed.
    if (!isDir || !IsMatch(path, matchRegex, excludeRegex)) return resFiles;
    resFiles.push_back(path);
    if (maxDepth == 0) return resFiles;

    std::vector<std::string> files;
    auto collect = [&files](const fs::directory_entry& e) {
        std::error_code fec;
        if (e.is_regular_file(fec)) files.push_back(e.path().string());
    };
    if (maxDepth < 0) {
        // Passing ec to the iterator and to increment reports errors without throwing; the files
        // gathered before an error are still used.
        for (auto it = fs::recursive_directory_iterator(path, ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec))
            collect(*it);
    } else {
        for (auto it = fs::directory_iterator(path, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
            collect(*it);
    }
    if (ec) eng::Log::Warn("MyFileUtils: cannot list {}: {}", path, ec.message());
    // Directory iteration has no defined order, so sorting makes the result repeatable.
    std::sort(files.begin(), files.end());
    // Each entry is a regular file, so the call only filters and appends it; moving the list
    // avoids copying it per file.
    for (const auto& f : files) resFiles = FindFiles(f, false, std::move(resFiles), matchRegex, excludeRegex, maxDepth - 1);
    return resFiles;
}

std::string MyFileUtils::RegexOfFileType(const std::string& fileType) {
    // Both "txt" and ".txt" give an expression for a literal dot, the type and the end of the
    // path.
    return fileType.starts_with(".") ? "\\" + fileType + "$" : "\\." + fileType + "$";
}

bool MyFileUtils::MakePath(const std::string& path) {
    std::error_code ec;
    if (path.empty() || fs::is_directory(path, ec)) return true;
    const fs::path parent = fs::path(path).parent_path();
    // create_directory makes one level only, so "a/b/c" first makes "a", then "a/b". The root is
    // its own parent, and the comparison stops the recursion there.
    if (!parent.empty() && parent != fs::path(path) && !MakePath(parent.string())) return false;
    fs::create_directory(path, ec);
    if (ec) eng::Log::Warn("MyFileUtils: cannot make the folder {}: {}", path, ec.message());
    // Asks for the folder itself, so one that something else made in the meantime also counts as
    // success.
    return fs::is_directory(path, ec);
}

void MyFileUtils::CopyFileChecked(const std::string& src, const std::string& dst, bool overwrite) {
    std::error_code ec;
    if (!fs::is_regular_file(src, ec)) return;
    const fs::path target = TargetFor(src, dst);
    if (Same(src, target)) return;
    if (fs::exists(target, ec) && !overwrite) return;
    // Overwriting is allowed unconditionally here because an existing target without the overwrite
    // flag has already returned.
    fs::copy_file(src, target, fs::copy_options::overwrite_existing, ec);
    if (ec) eng::Log::Warn("MyFileUtils: cannot copy {} to {}: {}", src, target.string(), ec.message());
}

void MyFileUtils::MoveFileChecked(const std::string& src, const std::string& dst) {
    std::error_code ec;
    if (!fs::is_regular_file(src, ec)) return;
    const fs::path target = TargetFor(src, dst);
    // Must come before the removal below: if source and target were one file, removing the target
    // would delete the source.
    if (Same(src, target)) return;
    if (fs::exists(target, ec)) fs::remove(target, ec);
    fs::rename(src, target, ec);
    if (ec) {
        // Across file systems a rename fails: copy, then remove the source.
        std::error_code cec;
        fs::copy_file(src, target, fs::copy_options::overwrite_existing, cec);
        // The source goes only after a complete copy, so a failed copy leaves it in place.
        if (!cec) fs::remove(src, cec);
        if (cec) eng::Log::Warn("MyFileUtils: cannot move {} to {}: {}", src, target.string(), cec.message());
    }
}

#pragma GCC diagnostic pop
