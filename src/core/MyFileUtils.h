#pragma once
#include <string>
#include <vector>

// File, path and search helpers on std::filesystem. Regular expressions are ECMAScript and match
// anywhere in a path (a search, not a whole-path match).
class MyFileUtils {
public:
    static constexpr const char* RegexAny = ".*";
    static constexpr const char* RegexNone = "";
    static constexpr const char* RegexJpg = "\\.jpg$";
    static constexpr const char* RegexPng = "\\.png$";
    static constexpr const char* RegexJpgPng = "\\.(jpg|png)$";

    /// MD5 of the file's whole content as 32 lower-case hex digits. Throws
    /// std::filesystem::filesystem_error for a missing file and std::runtime_error for an unreadable one.
    static std::string GetFileMD5(const std::string& filePath);

    static std::string GetFileName(const std::string& path);
    static std::string GetFileNameWithoutExtension(const std::string& path);
    static std::string GetDirectoryName(const std::string& path);
    static std::string CombinePath(const std::string& directory, const std::string& file);

    /// Adds to `resFiles` (returned): with dirOnly, `path` if it is a folder that matches; else `path`
    /// if it is a matching file, or if it is a matching folder, the folder and then (unless maxDepth is
    /// 0) the matching files directly in it, or with a negative maxDepth every matching file below it.
    static std::vector<std::string> FindFiles(const std::string& path, bool dirOnly, std::vector<std::string> resFiles = {},
                                              const std::string& matchRegex = RegexAny,
                                              const std::string& excludeRegex = RegexNone, int maxDepth = 1);
    /// False when `path` is not empty and does not match `matchRegex`; else whether it does not
    /// match a non-empty `excludeRegex`. A malformed expression is logged and matches nothing.
    static bool IsMatch(const std::string& path, const std::string& matchRegex, const std::string& excludeRegex);
    /// An expression matching paths that end in the extension ("png" or ".png" give "\.png$").
    static std::string RegexOfFileType(const std::string& fileType);

    /// Makes the folder and its parents; true when it exists afterwards (also for an empty path).
    static bool MakePath(const std::string& path);
    /// Copies a file; a folder `dst` receives it under its own name. Nothing when src is not a file,
    /// the target is src, or the target exists and overwrite is off. Failures are logged.
    static void CopyFileChecked(const std::string& src, const std::string& dst, bool overwrite);
    /// Moves a file, replacing the target; a folder `dst` receives it under its own name. Nothing when
    /// src is not a file or the target is src. Failures are logged.
    static void MoveFileChecked(const std::string& src, const std::string& dst);
};
