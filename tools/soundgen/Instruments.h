#pragma once
#include "soundgen/Noise.h"
#include "soundgen/Signal.h"

#include <string_view>
#include <vector>

namespace soundgen {

// The synthesised voices the sound table is written in. Every voice starts softly and rings out;
// levels are relative (the table normalises each finished sound).
class Instruments {
public:
    static constexpr int kRate = 44100;

    /// Frequency of a note name: "A4" is 440 Hz, "C#5", "Bb3".
    static double Hz(std::string_view note);

    /// A bubble pop: a quick sine blip whose pitch dips, then glides up, over a soft noise transient.
    static Signal Pop(double hz, Noise& rng, double seconds = 0.16);
    /// Several pops in a row with a little random pitch (a potion's glug).
    static Signal Bubbles(int count, double hz, double gap, Noise& rng);
    /// Band-passed noise whose centre sweeps from one frequency to another.
    static Signal Whoosh(double seconds, double fromHz, double toHz, Noise& rng);
    /// A short woody knock.
    static Signal Tick(double hz, Noise& rng);
    /// A soft button click.
    static Signal Click(double hz, Noise& rng);
    /// Bell notes one after another, `step` seconds apart, each ringing about `ring` seconds.
    static Signal Chime(const std::vector<double>& hz, double step, double ring);
    /// A mallet melody: each note {frequency, start in beats}; `ring` seconds of decay.
    struct Note {
        double hz;
        double beat;
    };
    static Signal Jingle(const std::vector<Note>& notes, double beatSeconds, double ring);
    /// A soft low explosion.
    static Signal Boom(Noise& rng);
    /// A gliding tone with a little vibrato (beams, charging up).
    static Signal Zap(double fromHz, double toHz, double seconds);
    /// Electric crackle over a falling tone.
    static Signal Crackle(double seconds, Noise& rng);
    /// A rising whistle, a soft burst and falling sparkles.
    static Signal Firework(Noise& rng);
    /// Wing beats: noise pulsing `rateHz` times a second.
    static Signal Flutter(double seconds, double rateHz, Noise& rng);
    /// Metallic clinks (coins, chains): `count` of them about `gap` seconds apart.
    static Signal Clink(double hz, int count, double gap, Noise& rng);
    /// A low thud.
    static Signal Thump(double hz, Noise& rng);
    /// A wet squelch gliding down.
    static Signal Squish(double hz, Noise& rng);
    /// A swirl falling in pitch (something being sucked away).
    static Signal Swirl(double seconds, Noise& rng);
    /// A brittle crack.
    static Signal Crack(Noise& rng);

    /// `top` mixed into `base` at `at` seconds, scaled by gain.
    static Signal Layer(Signal base, const Signal& top, double at, float gain = 1);
    /// The sound repeated `count` times, `gap` seconds apart, each `decay` times the one before.
    static Signal Repeat(const Signal& s, int count, double gap, float decay);
};

}  // namespace soundgen
