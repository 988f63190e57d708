/*
 * Synthesises each voice by summing enveloped sines and band-passed noise into one Signal, which
 * grows when a part runs past its end. AddSine and AddNoise do the sample work, AddStruck stacks
 * decaying partials on AddSine, and the voices choose pitches, envelopes and timing. Low-pass
 * filters run after the parts are added, because they work on the whole buffer. The caller's Noise
 * is shared state: each draw advances it, so adding, removing or reordering draws changes what
 * every later draw gives. Sums may exceed 1, as nothing here clips; the final level is set when
 * the sound table normalises the result.
 */
#include "soundgen/Instruments.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace soundgen {
namespace {
constexpr double kTwoPi = 2.0 * M_PI;
constexpr double kRate = Instruments::kRate;

// 0 to 1 over `a` seconds along a raised cosine: the soft attack of every voice.
double Rise(double t, double a) {
    // With a = 0 one of these two tests returns first, so the division below never sees a zero.
    if (t <= 0) return 0;
    if (t >= a) return 1;
    return 0.5 - 0.5 * std::cos(M_PI * t / a);
}

// Attack, then exponential decay with time constant `decay`.
double AD(double t, double attack, double decay) {
    if (t < 0) return 0;
    if (t < attack) return Rise(t, attack);
    // Starts at 1 where the attack ends, so the two parts join without a step. It falls to about
    // 0.37 after one `decay` and never quite reaches zero, so the voice's length must leave room
    // for the tail.
    return std::exp(-(t - attack) / decay);
}

// Swells to its peak at `peakAt` of the length and fades back to silence at the end.
double Bell(double t, double seconds, double peakAt = 0.35) {
    double p = peakAt * seconds;
    if (t <= 0 || t >= seconds) return 0;
    // The squared sine and cosine both equal 1 at p, so the halves meet smoothly. For a 1 s sound
    // peaking at 0.35, the level is 0.5 at 0.175 s.
    if (t < p) return std::pow(std::sin(M_PI / 2 * t / p), 2);
    return std::pow(std::cos(M_PI / 2 * (t - p) / (seconds - p)), 2);
}

void Fit(Signal& s, size_t n) {
    // Only ever grows the buffer: existing samples stay, which lets parts overlap and be added in
    // turn.
    if (s.size() < n) s.samples().resize(n, 0.0f);
}

// A sine at freq(t) Hz scaled by amp(t), from `at` seconds for `seconds`. Frequencies near the
// Nyquist limit are left out rather than folded back.
template <class F, class A>
void AddSine(Signal& s, double at, double seconds, F freq, A amp) {
    // `at` must not be negative, since the result becomes an unsigned index.
    size_t start = size_t(std::lround(at * kRate));
    size_t n = size_t(std::lround(seconds * kRate));
    Fit(s, start + n);
    // The phase is summed step by step instead of computed as frequency times time, so a gliding
    // pitch stays continuous and freq(t) is the pitch heard at that moment.
    double phase = 0;
    for (size_t i = 0; i < n; i++) {
        double t = double(i) / kRate;
        double f = freq(t);
        // The limit is 19845 Hz at this rate. The phase keeps advancing while the tone is muted,
        // so a glide that drops back below it carries on in step.
        if (f < 0.45 * kRate) s[start + i] += float(amp(t) * std::sin(phase));
        phase = std::fmod(phase + kTwoPi * f / kRate, kTwoPi);
    }
}

// White noise through a state-variable band-pass centred on centre(t) Hz, scaled by amp(t).
template <class C, class A>
void AddNoise(Signal& s, double at, double seconds, Noise& rng, C centre, double q, A amp) {
    size_t start = size_t(std::lround(at * kRate));
    size_t n = size_t(std::lround(seconds * kRate));
    Fit(s, start + n);
    double low = 0, band = 0;
    // A higher q means less damping and a narrower, more pitched band.
    const double damp = 1.0 / q;
    for (size_t i = 0; i < n; i++) {
        double t = double(i) / kRate;
        // Converts the centre to the filter's step size. Centres above 8820 Hz are held there,
        // giving about 1.18, because this feedback filter can run away when the step gets large.
        double f = std::min(1.2, 2.0 * std::sin(M_PI * std::min(centre(t), 0.2 * kRate) / kRate));
        double in = rng.White();
        // The order matters: low uses the previous sample's band, high uses the new low, and band
        // is updated last.
        low += f * band;
        double high = in - low - damp * band;
        band += f * high;
        s[start + i] += float(amp(t) * band);
    }
}

// Ratios multiply the voice's base pitch. Whole ratios blend into one note, while uneven ones such
// as 2.76 sound metallic or woody.
struct Partial {
    double ratio;
    double level;
    double decay;  // fraction of the voice's ring time
};

// A struck voice: partials with their own decays after a shared soft attack.
void AddStruck(Signal& s, double at, double hz, double attack, double ring, const std::vector<Partial>& partials, double gain = 1) {
    // Four ring times let a partial with decay 1 fall to about 2% before it is cut.
    double len = attack + ring * 4;
    for (const auto& p : partials) {
        double tau = ring * p.decay;
        AddSine(s, at, len, [&](double) { return hz * p.ratio; },
                [&](double t) { return gain * p.level * AD(t, attack, tau); });
    }
}
}  // namespace

double Instruments::Hz(std::string_view note) {
    // Semitones above C. A and B are 9 and 11 because octave numbers change at C, not at A.
    static const int kSemis[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (note.empty() || note[0] < 'A' || note[0] > 'G') throw std::invalid_argument("bad note " + std::string(note));
    int semis = kSemis[note[0] - 'A'];
    size_t i = 1;
    // Reads at most one accidental and steps past it. A flat on C drops into the octave below:
    // "Cb5" becomes note 71, the same as "B4".
    if (i < note.size() && (note[i] == '#' || note[i] == 'b')) semis += note[i++] == '#' ? 1 : -1;
    // std::stoi throws when no octave number follows, so "C#" is rejected too.
    int octave = std::stoi(std::string(note.substr(i)));
    // "Bb3" gives 4 * 12 + 10 = 58, eleven semitones below A4, or about 233 Hz.
    int midi = (octave + 1) * 12 + semis;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

Signal Instruments::Pop(double hz, Noise& rng, double seconds) {
    Signal s(kRate, seconds);
    // Starts high, dips to the note within ~20 ms, then glides up as it fades: a bubble's "plip".
    auto f = [=](double t) { return hz * (1 + 0.45 * std::exp(-t / 0.006)) * (1 + 0.8 * std::pow(t / seconds, 1.5)); };
    AddSine(s, 0, seconds, f, [](double t) { return AD(t, 0.0025, 0.035); });
    // The octave reuses f, so it follows the same glide, and it dies sooner than the main tone.
    AddSine(s, 0, seconds, [&](double t) { return 2 * f(t); }, [](double t) { return 0.12 * AD(t, 0.0025, 0.02); });
    AddNoise(s, 0, 0.03, rng, [](double) { return 2500.0; }, 1.5, [](double t) { return 0.25 * AD(t, 0.0005, 0.004); });
    return s;
}

Signal Instruments::Bubbles(int count, double hz, double gap, Noise& rng) {
    Signal s(kRate);
    for (int i = 0; i < count; i++) {
        Signal p = Pop(hz * rng.Range(0.85, 1.2) * (1 + 0.08 * i), rng, 0.12);
        // The jitter scales i * gap, so the first pop stays at 0. Levels drop by 0.12 a pop and
        // stop at 0.3 from the seventh on.
        s.Mix(p, i * gap * rng.Range(0.85, 1.15), float(std::max(0.3, 1 - 0.12 * i)));
    }
    return s;
}

Signal Instruments::Whoosh(double seconds, double fromHz, double toHz, Noise& rng) {
    Signal s(kRate, seconds);
    // The sweep covers equal musical intervals in equal times: from 500 to 2000 Hz it passes 1000
    // Hz halfway. Both frequencies must be above zero.
    AddNoise(s, 0, seconds, rng, [=](double t) { return fromHz * std::pow(toHz / fromHz, t / seconds); }, 0.9,
             [=](double t) { return Bell(t, seconds); });
    s.LowPass(7000);
    return s;
}

Signal Instruments::Tick(double hz, Noise& rng) {
    Signal s(kRate, 0.12);
    AddStruck(s, 0, hz, 0.001, 0.018, {{1, 1, 1}, {2.71, 0.35, 0.5}, {5.2, 0.1, 0.28}});
    AddNoise(s, 0, 0.02, rng, [](double) { return 3000.0; }, 1.2, [](double t) { return 0.2 * AD(t, 0.0005, 0.002); });
    return s;
}

Signal Instruments::Click(double hz, Noise& rng) {
    Signal s(kRate, 0.07);
    // The partial an octave below outlasts the main one, with a decay of 14 ms against 8 ms.
    AddStruck(s, 0, hz, 0.0015, 0.008, {{1, 1, 1}, {0.5, 0.6, 1.75}});
    AddNoise(s, 0, 0.01, rng, [](double) { return 4000.0; }, 1.0, [](double t) { return 0.1 * AD(t, 0.0005, 0.0015); });
    s.LowPass(6000);
    return s;
}

Signal Instruments::Chime(const std::vector<double>& hz, double step, double ring) {
    // The size is converted to double before subtracting, so an empty list can't wrap round to a
    // huge length.
    Signal s(kRate, (double(hz.size()) - 1) * step + ring * 4);
    for (size_t i = 0; i < hz.size(); i++)
        AddStruck(s, double(i) * step, hz[i], 0.003, ring, {{1, 1, 1}, {2, 0.35, 0.6}, {3, 0.12, 0.4}, {4.16, 0.06, 0.25}});
    return s;
}

Signal Instruments::Jingle(const std::vector<Note>& notes, double beatSeconds, double ring) {
    double last = 0;
    // Notes may come in any order, as the latest beat sets the length. Notes that share a beat
    // sound as a chord.
    for (auto& n : notes) last = std::max(last, n.beat);
    Signal s(kRate, last * beatSeconds + ring * 4);
    for (auto& n : notes) AddStruck(s, n.beat * beatSeconds, n.hz, 0.006, ring, {{1, 1, 1}, {2, 0.2, 0.5}, {3, 0.06, 0.3}}, 0.5);
    s.LowPass(5000);
    // The echo lengthens the tune by five delays, 0.6 s, which counts towards a jingle's allowed
    // length.
    s.Echo(0.12, 0.25, 0.3);
    return s;
}

Signal Instruments::Boom(Noise& rng) {
    Signal s(kRate, 0.9);
    // The pitch falls from 110 Hz towards 40 Hz.
    auto f = [](double t) { return 40 + 70 * std::exp(-t / 0.15); };
    AddSine(s, 0, 0.9, f, [](double t) { return AD(t, 0.004, 0.22); });
    AddSine(s, 0, 0.9, [&](double t) { return 2 * f(t); }, [](double t) { return 0.3 * AD(t, 0.004, 0.12); });
    AddNoise(s, 0, 0.9, rng, [](double) { return 300.0; }, 0.7, [](double t) { return 0.6 * AD(t, 0.002, 0.12); });
    s.LowPass(1200);
    return s;
}

Signal Instruments::Zap(double fromHz, double toHz, double seconds) {
    Signal s(kRate, seconds);
    auto f = [=](double t) { return fromHz * std::pow(toHz / fromHz, t / seconds) * (1 + 0.03 * std::sin(kTwoPi * 28 * t)); };
    // The max keeps the base of the fractional power from going negative, which would give NaN.
    auto env = [=](double t) { return Rise(t, 0.02) * std::pow(std::max(0.0, 1 - t / seconds), 1.2); };
    AddSine(s, 0, seconds, f, env);
    AddSine(s, 0, seconds, [&](double t) { return 2 * f(t); }, [&](double t) { return 0.3 * env(t); });
    AddSine(s, 0, seconds, [&](double t) { return 3 * f(t); }, [&](double t) { return 0.12 * env(t); });
    s.LowPass(6000);
    return s;
}

Signal Instruments::Crackle(double seconds, Noise& rng) {
    Signal s = Zap(1400, 300, seconds);
    s.Scale(0.5);
    // Gaps between sparks stretch up to threefold as the sound ages, and none starts in the last
    // tenth.
    for (double t = rng.Range(0.0, 0.01); t < seconds * 0.9; t += rng.Range(0.008, 0.03) * (1 + 2 * t / seconds)) {
        double fc = rng.Range(2000, 5000);
        double level = rng.Range(0.3, 0.8) * (1 - t / seconds);
        AddNoise(s, t, 0.012, rng, [=](double) { return fc; }, 2.0, [=](double u) { return level * AD(u, 0.0005, 0.0025); });
    }
    return s;
}

Signal Instruments::Firework(Noise& rng) {
    Signal s(kRate, 1.3);
    const double rise = 0.36;
    AddSine(s, 0, rise, [=](double t) { return 800 * std::pow(1700.0 / 800, t / rise); },
            [=](double t) { return 0.25 * Rise(t, 0.03) * std::min(1.0, (rise - t) / 0.06); });
    s.Mix(Thump(90, rng), rise, 0.8f);
    AddNoise(s, rise, 0.5, rng, [](double) { return 800.0; }, 0.6, [](double t) { return 0.7 * AD(t, 0.002, 0.07); });
    for (int i = 0; i < 24; i++) {
        // Sparks start between 0.42 and 1.2 s and last 0.1 s, so the last one ends within the 1.3
        // s buffer.
        double at = rng.Range(rise + 0.06, 1.2);
        double hz = rng.Range(2500, 5200);
        // Later sparks are quieter: the factor runs from about 1.04 down to 0.06 and stays
        // positive because `at` is below 1.2.
        double level = rng.Range(0.15, 0.35) * (1.25 - at) / 0.8;
        AddSine(s, at, 0.1, [=](double) { return hz; }, [=](double t) { return level * AD(t, 0.001, 0.025); });
    }
    return s;
}

Signal Instruments::Flutter(double seconds, double rateHz, Noise& rng) {
    Signal s(kRate, seconds);
    AddNoise(s, 0, seconds, rng, [](double) { return 700.0; }, 1.2,
             [=](double t) { return Bell(t, seconds, 0.3) * std::pow(0.5 - 0.5 * std::cos(kTwoPi * rateHz * t), 2); });
    s.LowPass(3000);
    return s;
}

Signal Instruments::Clink(double hz, int count, double gap, Noise& rng) {
    // The 1.2 matches the largest timing jitter below, and 0.35 s leaves room for the last clink's
    // ring of about 0.24 s.
    Signal s(kRate, (count - 1) * gap * 1.2 + 0.35);
    for (int i = 0; i < count; i++) {
        double at = i * gap * rng.Range(0.8, 1.2);
        AddStruck(s, at, hz * rng.Range(0.95, 1.05), 0.0008, 0.06, {{1, 1, 1}, {2.76, 0.5, 0.5}, {5.40, 0.25, 0.25}, {8.93, 0.1, 0.13}},
                  std::max(0.4, 1 - 0.1 * i));
    }
    return s;
}

Signal Instruments::Thump(double hz, Noise& rng) {
    Signal s(kRate, 0.3);
    AddSine(s, 0, 0.3, [=](double t) { return hz * (0.6 + 0.4 * std::exp(-t / 0.03)); }, [](double t) { return AD(t, 0.002, 0.06); });
    AddNoise(s, 0, 0.1, rng, [](double) { return 400.0; }, 0.7, [](double t) { return 0.3 * AD(t, 0.001, 0.015); });
    s.LowPass(2000);
    return s;
}

Signal Instruments::Squish(double hz, Noise& rng) {
    const double len = 0.35;
    Signal s(kRate, len);
    // Glides from 1.3 to 0.6 times hz, with an 8% wobble 12 times a second.
    auto f = [=](double t) { return hz * (1.3 - 0.7 * t / len) * (1 + 0.08 * std::sin(kTwoPi * 12 * t)); };
    AddSine(s, 0, len, f, [](double t) { return AD(t, 0.008, 0.08); });
    AddSine(s, 0, len, [&](double t) { return 2 * f(t); }, [](double t) { return 0.25 * AD(t, 0.008, 0.05); });
    AddNoise(s, 0, len, rng, [](double) { return 600.0; }, 1.0, [](double t) { return 0.3 * AD(t, 0.002, 0.05); });
    s.LowPass(3500);
    return s;
}

Signal Instruments::Swirl(double seconds, Noise& rng) {
    Signal s(kRate, seconds);
    AddSine(s, 0, seconds, [=](double t) { return 700 * std::pow(110.0 / 700, t / seconds) * (1 + 0.06 * std::sin(kTwoPi * 7 * t)); },
            [=](double t) { return 0.6 * Bell(t, seconds, 0.25); });
    // Shares the tone's envelope, so noise and tone swell and fade as one sound.
    AddNoise(s, 0, seconds, rng, [=](double t) { return 1500 * std::pow(200.0 / 1500, t / seconds); }, 0.9,
             [=](double t) { return 0.5 * Bell(t, seconds, 0.25); });
    s.LowPass(4000);
    return s;
}

Signal Instruments::Crack(Noise& rng) {
    Signal s(kRate, 0.25);
    AddNoise(s, 0, 0.25, rng, [](double) { return 1800.0; }, 0.8, [](double t) { return AD(t, 0.0008, 0.04); });
    AddNoise(s, 0, 0.05, rng, [](double) { return 5000.0; }, 1.5, [](double t) { return 0.4 * AD(t, 0.0005, 0.01); });
    return s;
}

// `base` is a copy, so the caller's signal is unchanged. The result grows if `top` runs past its
// end.
Signal Instruments::Layer(Signal base, const Signal& top, double at, float gain) {
    base.Mix(top, at, gain);
    return base;
}

Signal Instruments::Repeat(const Signal& s, int count, double gap, float decay) {
    Signal out(s.rate());
    float g = 1;
    // With decay 0.8, three repeats play at 1, 0.8 and 0.64. A count of zero gives an empty
    // signal.
    for (int i = 0; i < count; i++, g *= decay) out.Mix(s, i * gap, g);
    return out;
}

}  // namespace soundgen
