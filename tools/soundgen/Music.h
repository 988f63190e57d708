#pragma once
#include "soundgen/Signal.h"

namespace soundgen {

// The background music: a calm pentatonic melody over soft pad chords, bass and a light
// arpeggio, rendered as one period of a loop so the end flows into the start.
class Music {
public:
    static constexpr int kRate = 22050;
    static constexpr double kBpm = 84;
    static constexpr int kBars = 12;

    static Signal Bgm();
};

}  // namespace soundgen
