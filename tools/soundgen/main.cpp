// Writes every sound of the game as a WAV file: soundgen --out DIR [NAME ...]
#include "soundgen/SoundTable.h"
#include "soundgen/WavFile.h"

#include <cstring>
#include <iostream>
#include <string>
#include <vector>

// Returns 2 for bad usage, 1 when a sound is unknown or cannot be written, and 0 on success.
// Without names it writes the whole table.
int main(int argc, char** argv) {
    std::string out;
    std::vector<std::string> only;
    bool list = false;
    for (int i = 1; i < argc; i++) {
        // A trailing --out with no value fails this test and ends up in the dash branch, which
        // prints the usage.
        if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc) out = argv[++i];
        else if (std::strcmp(argv[i], "--list") == 0) list = true;
        else if (argv[i][0] == '-') {
            std::cerr << "usage: soundgen --out DIR [NAME ...] | --list\n";
            return 2;
        } else only.push_back(argv[i]);
    }
    // Handled before the check for an output folder, because listing needs none.
    if (list) {
        for (auto& r : soundgen::SoundTable::All()) std::cout << r.name << "\n";
        return 0;
    }
    if (out.empty()) {
        std::cerr << "usage: soundgen --out DIR [NAME ...] | --list\n";
        return 2;
    }
    std::string error;
    if (only.empty()) {
        if (!soundgen::SoundTable::WriteAll(out, &error)) {
            std::cerr << "soundgen: " << error << "\n";
            return 1;
        }
        return 0;
    }
    // Works in command-line order and stops at the first failure; files already written stay.
    for (auto& name : only) {
        const auto* r = soundgen::SoundTable::Find(name);
        if (!r) {
            std::cerr << "soundgen: no sound named \"" << name << "\"\n";
            return 1;
        }
        if (!soundgen::WavFile::Write(std::filesystem::path(out) / (name + ".wav"), soundgen::SoundTable::Render(*r), &error)) {
            std::cerr << "soundgen: " << error << "\n";
            return 1;
        }
    }
    return 0;
}
