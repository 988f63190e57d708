#include "soundgen/Music.h"

#include <array>
#include <cmath>
#include <vector>

namespace soundgen {
namespace {
constexpr double kTwoPi = 2.0 * M_PI;
constexpr double kBeat = 60.0 / Music::kBpm;

double Midi(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

double Rise(double t, double a) { return t <= 0 ? 0 : t >= a ? 1 : 0.5 - 0.5 * std::cos(M_PI * t / a); }

// A voice rendered at its own start and folded into the loop buffer, so tails that run past the
// end come back in at the start.
struct Voice {
    double start;    // seconds
    double length;   // seconds, including the release
    std::vector<std::array<double, 2>> partials;  // {frequency, level}
    double (*envelope)(double t, double held);
    double held;     // seconds the note is held before its release
    double gain;
};

void Render(Signal& loop, const Voice& v) {
    const int rate = loop.rate();
    const size_t n = size_t(v.length * rate);
    Signal note(rate, v.length);
    for (const auto& [hz, level] : v.partials) {
        if (hz >= 0.45 * rate) continue;
        const double step = kTwoPi * hz / rate;
        for (size_t i = 0; i < n; i++) note[i] += float(level * std::sin(step * double(i)));
    }
    for (size_t i = 0; i < n; i++) note[i] *= float(v.gain * v.envelope(double(i) / rate, v.held));
    loop.Mix(note, v.start, 1, true);
}

// Pads swell in slowly and let go slowly, overlapping the next chord.
double PadEnvelope(double t, double held) {
    double env = Rise(t, 0.9);
    if (t > held) env *= std::exp(-(t - held) / 0.5) * (1 - Rise(t - held, 1.6));
    return env;
}
// Mallet notes: a soft strike that rings down; released gently when the next note comes.
double MalletEnvelope(double t, double held) {
    double env = Rise(t, 0.015) * std::exp(-t / 0.55);
    if (t > held) env *= 1 - Rise(t - held, 0.6);
    return env;
}
double PluckEnvelope(double t, double held) {
    double env = Rise(t, 0.01) * std::exp(-t / 0.3);
    if (t > held) env *= 1 - Rise(t - held, 0.3);
    return env;
}
double BassEnvelope(double t, double held) {
    double env = Rise(t, 0.03) * std::exp(-t / 0.9);
    if (t > held) env *= 1 - Rise(t - held, 0.4);
    return env;
}

struct Chord {
    int bass;
    std::array<int, 3> pad;
};
struct MelodyNote {
    int midi;  // 0 is a rest
    double beats;
};
}  // namespace

Signal Music::Bgm() {
    // C major: I vi IV V, I iii IV V, vi IV I V; the last V leads back into the first bar.
    const Chord C{36, {55, 60, 64}}, Am{45, {57, 60, 64}}, F{41, {57, 60, 65}}, G{43, {55, 59, 62}}, Em{40, {55, 59, 64}};
    const std::array<Chord, kBars> chords{C, Am, F, G, C, Em, F, G, Am, F, C, G};
    // The melody keeps to the pentatonic C D E G A; four beats a bar.
    const std::array<std::vector<MelodyNote>, kBars> melody{{
        {{76, 1.5}, {74, 0.5}, {72, 1}, {74, 1}},
        {{76, 2}, {69, 1}, {72, 1}},
        {{81, 1.5}, {79, 0.5}, {76, 1}, {74, 1}},
        {{74, 3}, {0, 1}},
        {{79, 1.5}, {76, 0.5}, {79, 1}, {81, 1}},
        {{79, 2}, {76, 1}, {74, 1}},
        {{72, 1.5}, {74, 0.5}, {76, 1}, {79, 1}},
        {{74, 3}, {0, 1}},
        {{81, 1}, {79, 1}, {76, 1}, {79, 1}},
        {{81, 2}, {84, 1}, {81, 1}},
        {{79, 1.5}, {76, 0.5}, {74, 1}, {72, 1}},
        {{74, 2}, {76, 0.5}, {74, 0.5}, {0, 1}},
    }};

    const double bar = 4 * kBeat;
    Signal pads(kRate, kBars * bar), lead(kRate, kBars * bar), rest(kRate, kBars * bar);
    for (int b = 0; b < kBars; b++) {
        const double t0 = b * bar;
        const Chord& ch = chords[size_t(b)];
        for (int note : ch.pad) {
            double hz = Midi(note);
            // Two slightly detuned sines and a faint octave make the pad breathe.
            Render(pads, {t0, bar + 2.2, {{hz * 0.9975, 0.5}, {hz * 1.0025, 0.5}, {hz * 2, 0.12}}, PadEnvelope, bar, 0.16});
        }
        // Bass on beats one and three.
        for (int half = 0; half < 2; half++) {
            double hz = Midi(ch.bass + (half ? 7 : 0));
            Render(rest, {t0 + half * 2 * kBeat, 2 * kBeat + 0.5, {{hz, 1}, {hz * 2, 0.3}}, BassEnvelope, 2 * kBeat, 0.22});
        }
        // A quiet arpeggio of the chord an octave up, on the off-beats.
        static const int kOrder[] = {0, 1, 2, 1};
        for (int beat = 0; beat < 4; beat++) {
            double hz = Midi(ch.pad[size_t(kOrder[beat])] + 12);
            Render(rest, {t0 + (beat + 0.5) * kBeat, kBeat + 0.4, {{hz, 1}, {hz * 2, 0.15}}, PluckEnvelope, kBeat, 0.05});
        }
        double at = t0;
        for (const auto& m : melody[size_t(b)]) {
            if (m.midi) {
                double hz = Midi(m.midi);
                double held = m.beats * kBeat;
                Render(lead, {at, held + 0.7, {{hz, 1}, {hz * 2, 0.18}, {hz * 3, 0.05}}, MalletEnvelope, held, 0.24});
            }
            at += m.beats * kBeat;
        }
    }
    lead.Echo(0.75 * kBeat, 0.35, 0.45, true);
    pads.LowPass(2500, true);
    Signal out(kRate, kBars * bar);
    out.Mix(pads, 0, 1, true);
    out.Mix(lead, 0, 1, true);
    out.Mix(rest, 0, 1, true);
    out.LowPass(6000, true);
    return out;
}

}  // namespace soundgen
