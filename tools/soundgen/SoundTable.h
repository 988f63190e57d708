#pragma once
#include "soundgen/SoundRecipe.h"

#include <filesystem>
#include <string>
#include <vector>

namespace soundgen {

// Every sound the game plays by name under "Audios/", and how each is finished and written.
class SoundTable {
public:
    static const std::vector<SoundRecipe>& All();
    /// The recipe of that name, or null.
    static const SoundRecipe* Find(const std::string& name);
    /// Makes the sound (its noise seeded from its name) and finishes it for its kind.
    static Signal Render(const SoundRecipe& recipe);

    static double MinSeconds(SoundKind kind);
    static double MaxSeconds(SoundKind kind);
    static double PeakDbfs(SoundKind kind);

    /// Writes each recipe as <dir>/<name>.wav; false with a reason on the first failure.
    static bool WriteAll(const std::filesystem::path& dir, std::string* error);
};

}  // namespace soundgen
