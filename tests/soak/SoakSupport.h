#pragma once
#include "support/EngineFixture.h"

#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <vector>

namespace soak {

// What a save's progress is: the keys a player would miss if they went back.
struct Progress {
    std::map<std::string, int> values;  ///< coins, highest unlocked position, per-level scores, stars and wins

    /// Every key of `before` is still here with at least its value.
    bool NeverBehind(const Progress& before, std::string& what) const;
};

/// The progress keys of a store snapshot (the dump's "store" or PlayerPrefs::Snapshot()).
Progress ProgressOf(const nlohmann::json& store);

/// Script lines that play level `id` like a player: open it, close its info banner (when it shows:
/// taps before may have changed the screen), shoot straight up, and let the shot settle.
std::string PlayLevel(int id);

/// Lines that close whichever window ended a level (won, lost or offered a relive), and the map's
/// queued dialogs, the way a player taps back to a bare map; each tap only if it is there.
std::string LeaveLevel();

/// Lines that press and release at `n` random places of the 720 x 1280 reference screen.
std::string RandomTaps(unsigned& seed, int n);

/// The back key; when it brings up the exit question, "No" answers it, so the run goes on.
std::string BackKey();

/// Starts the game binary headless with `args` after "--headless --data <packaged data>", its output
/// appended to `log`; the process id (the caller waits for it).
int StartGame(const std::vector<std::string>& args, const std::string& log);

/// True when the run printed a sanitizer or leak report.
bool HasSanitizerReport(const std::string& output);

}  // namespace soak
