#pragma once
#include <string>
#include <string_view>

namespace eng {

// Object paths "A/B/C" as references are stored: a name holding '/' (or '\') has it escaped with
// '\', so the path still reads back to that object.
class ObjectPath {
public:
    /// A name as one part of a path.
    static std::string Escape(std::string_view name);
    /// Takes the first part of `path` (up to an unescaped '/'), unescaped, and drops it from `path`.
    static std::string TakePart(std::string_view& path);
};

}  // namespace eng
