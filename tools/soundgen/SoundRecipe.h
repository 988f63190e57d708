#pragma once
#include "soundgen/Noise.h"
#include "soundgen/Signal.h"

#include <functional>
#include <string>

namespace soundgen {

// What a sound is for decides its finish and the length it must have.
enum class SoundKind {
    Effect,  ///< a short effect: faded in and out, peak at -3 dBFS, 0.04..2.5 s
    Jingle,  ///< a win or lose tune: faded, peak at -3 dBFS, 1..4.5 s
    Music,   ///< a seamless loop: no fades, peak at -6 dBFS so effects stay on top, 30..120 s
};

// One line of the sound table: the name the game plays ("pop", "Obstacle/ice") and how to make it.
struct SoundRecipe {
    std::string name;
    SoundKind kind;
    std::function<Signal(Noise& rng)> make;
};

}  // namespace soundgen
