#pragma once
#include <cstdint>
#include <map>
#include <string>

namespace eng {

// The command line of the game binary.
struct RunnerOptions {
    bool headless = false;
    std::string data;            ///< packaged data folder
    std::string save;            ///< store file
    uint64_t seed = 1;           ///< one seed for every random draw of the run
    bool seedGiven = false;
    std::string systemLanguage;  ///< en, ar, de or pt; empty: the system's
    std::string script;
    std::string dump;            ///< written at exit
    long long frames = -1;       ///< run that many frames, then exit
    double seconds = -1;         ///< run that much game time, then exit
    bool profile = false;
    std::string epoch;           ///< headless wall clock at start: seconds since 1970, or "now"
    std::map<std::string, std::string> extra;  ///< flags added by modules, by name
};

}  // namespace eng
