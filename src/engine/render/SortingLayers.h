#pragma once
#include <string>
#include <vector>

namespace eng {

// Named sorting layers in draw order (first drawn first). "Default" always exists; the game
// defines its own names at start.
class SortingLayers {
public:
    /// Sets the layers in draw order; "Default" is put first when the list lacks it.
    static void Define(const std::vector<std::string>& names);
    /// Position of a layer in draw order; an unknown name counts as "Default" (logged once).
    static int IndexOf(const std::string& name);
    static bool Has(const std::string& name);
    static const std::vector<std::string>& Names();
    /// Back to {"Default"} (tests).
    static void Reset();
};

}  // namespace eng
