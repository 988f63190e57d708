/*
 * Turns easing names into curves and evaluates them over a time from 0 to 1. Parse reduces a name
 * to lower-case letters and digits, unifies long suffixes and looks it up in the name table; the
 * constructor falls back to linear when that fails. Evaluate clamps the time and hands it to Eval,
 * which holds one formula per kind.
 */
#include "engine/tween/Ease.h"

#include "engine/core/Log.h"

#include <array>
#include <cctype>
#include <cmath>
#include <numbers>

namespace eng {
namespace {
// The order must match Ease::Kind, since Parse casts an index to a Kind and Name indexes by Kind.
// Too many entries fail to compile, but a missing one just leaves an empty name at the end.
constexpr std::array<std::string_view, Ease::KindCount> kNames = {
    "linear",
    "easeInQuad", "easeOutQuad", "easeInOutQuad",
    "easeInCubic", "easeOutCubic", "easeInOutCubic",
    "easeInQuart", "easeOutQuart", "easeInOutQuart",
    "easeInQuint", "easeOutQuint", "easeInOutQuint",
    "easeInSine", "easeOutSine", "easeInOutSine",
    "easeInExpo", "easeOutExpo", "easeInOutExpo",
    "easeInCirc", "easeOutCirc", "easeInOutCirc",
    "easeInBack", "easeOutBack", "easeInOutBack",
    "easeInElastic", "easeOutElastic", "easeInOutElastic",
    "easeInBounce", "easeOutBounce", "easeInOutBounce",
    "spring",
};

// Makes spelling variants equal: "Ease-In_Out Quad" becomes "easeinoutquad". The casts matter
// because isalnum and tolower are undefined for negative char values.
std::string Normalize(std::string_view name) {
    std::string out;
    for (char c : name)
        if (std::isalnum(static_cast<unsigned char>(c))) out += char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

void ReplaceSuffix(std::string& s, std::string_view from, std::string_view to) {
    if (s.size() >= from.size() && s.compare(s.size() - from.size(), from.size(), from) == 0)
        s.replace(s.size() - from.size(), from.size(), to);
}

constexpr float kPi = std::numbers::pi_v<float>;

float In(float t, float p) { return std::pow(t, p); }
// In turned half round: Out(t) = 1 - In(1 - t), so with p = 2 a t of 0.25 gives 1 - 0.5625 =
// 0.4375.
float Out(float t, float p) { return 1 - std::pow(1 - t, p); }
float InOut(float t, float p) {
    // Each half is squeezed into half the time and height, and both give 0.5 at the middle. With p
    // = 2, t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
    return t < 0.5f ? std::pow(2 * t, p) / 2 : 1 - std::pow(2 - 2 * t, p) / 2;
}

float OutBounce(float t) {
    // Four parabolic arcs of shrinking height, each touching 1.
    constexpr float k = 7.5625f, d = 2.75f;
    if (t < 1 / d) return k * t * t;
    // k is d squared, so the first arc reaches 1 at t = 1/d. Each later arc is shifted to its
    // lowest point; this one is 0.5/d wide on either side, rises 0.25 and so starts from 0.75.
    if (t < 2 / d) { t -= 1.5f / d; return k * t * t + 0.75f; }
    if (t < 2.5f / d) { t -= 2.25f / d; return k * t * t + 0.9375f; }
    t -= 2.625f / d;
    return k * t * t + 0.984375f;
}

constexpr float kBack = 1.70158f;         // about 10% undershoot
// The in-out form halves its height, so it needs the larger constant to keep an undershoot of
// about 10%.
constexpr float kBackInOut = kBack * 1.525f;

// Expects t within 0 to 1, as Evaluate ensures. The result may leave that range for the back,
// elastic and spring kinds.
float Eval(Ease::Kind k, float t) {
    switch (k) {
        case Ease::Linear: return t;
        case Ease::InQuad: return In(t, 2);
        case Ease::OutQuad: return Out(t, 2);
        case Ease::InOutQuad: return InOut(t, 2);
        case Ease::InCubic: return In(t, 3);
        case Ease::OutCubic: return Out(t, 3);
        case Ease::InOutCubic: return InOut(t, 3);
        case Ease::InQuart: return In(t, 4);
        case Ease::OutQuart: return Out(t, 4);
        case Ease::InOutQuart: return InOut(t, 4);
        case Ease::InQuint: return In(t, 5);
        case Ease::OutQuint: return Out(t, 5);
        case Ease::InOutQuint: return InOut(t, 5);
        case Ease::InSine: return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine: return std::sin(t * kPi / 2);
        case Ease::InOutSine: return (1 - std::cos(t * kPi)) / 2;
        // The exponential curves never reach their ends by formula; pin them.
        case Ease::InExpo: return t <= 0 ? 0 : std::exp2(10 * t - 10);
        case Ease::OutExpo: return t >= 1 ? 1 : 1 - std::exp2(-10 * t);
        case Ease::InOutExpo:
            // Here t is exactly 0 or 1, so returning it pins both ends.
            if (t <= 0 || t >= 1) return t;
            return t < 0.5f ? std::exp2(20 * t - 10) / 2 : (2 - std::exp2(10 - 20 * t)) / 2;
        // The max keeps sqrt from a negative argument, which would give NaN.
        case Ease::InCirc: return 1 - std::sqrt(std::max(0.f, 1 - t * t));
        case Ease::OutCirc: return std::sqrt(std::max(0.f, 1 - (t - 1) * (t - 1)));
        case Ease::InOutCirc:
            return t < 0.5f ? (1 - std::sqrt(std::max(0.f, 1 - 4 * t * t))) / 2
                            : (1 + std::sqrt(std::max(0.f, 1 - (2 - 2 * t) * (2 - 2 * t)))) / 2;
        case Ease::InBack: return t * t * ((kBack + 1) * t - kBack);
        case Ease::OutBack: { float u = t - 1; return 1 + u * u * ((kBack + 1) * u + kBack); }
        case Ease::InOutBack: {
            float u = 2 * t;
            if (u < 1) return u * u * ((kBackInOut + 1) * u - kBackInOut) / 2;
            // Moves the second half from 1..2 to -1..0, so the curve ends at 1.
            u -= 2;
            return (u * u * ((kBackInOut + 1) * u + kBackInOut) + 2) / 2;
        }
        case Ease::InElastic:
            if (t <= 0 || t >= 1) return t;
            // The phase offset makes the sine -1 at t = 1, so the curve arrives at 1; one swing
            // takes 0.3 of the time.
            return -std::exp2(10 * t - 10) * std::sin((10 * t - 10.75f) * (2 * kPi / 3));
        case Ease::OutElastic:
            if (t <= 0 || t >= 1) return t;
            return std::exp2(-10 * t) * std::sin((10 * t - 0.75f) * (2 * kPi / 3)) + 1;
        case Ease::InOutElastic: {
            if (t <= 0 || t >= 1) return t;
            // At t = 0.5 the angle is -90 degrees and s is -1, so both halves give 0.5 and join
            // without a jump.
            float s = std::sin((20 * t - 11.125f) * (2 * kPi / 4.5f));
            return t < 0.5f ? -std::exp2(20 * t - 10) * s / 2 : std::exp2(10 - 20 * t) * s / 2 + 1;
        }
        case Ease::InBounce: return 1 - OutBounce(1 - t);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InOutBounce: return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
        // A damped oscillation around the end that has settled exactly at t = 1.
        case Ease::Spring: return 1 - std::pow(1 - t, 2.2f) * std::cos(3.5f * kPi * t);
        case Ease::KindCount: break;
    }
    // Reached for a value that names no curve, which then acts as linear.
    return t;
}
}  // namespace

// An empty name means linear and is not logged.
Ease::Ease(std::string_view name) : kind_(Linear) {
    if (name.empty()) return;
    if (auto k = Parse(name))
        kind_ = *k;
    else
        Log::Warn("unknown ease type \"{}\"; using linear", name);
}

// "In Out Quadratic" becomes "inoutquad" and matches once "ease" is put before it. A bare "quad"
// has no direction and gives nullopt.
std::optional<Ease::Kind> Ease::Parse(std::string_view name) {
    std::string n = Normalize(name);
    if (n.empty()) return std::nullopt;
    ReplaceSuffix(n, "quadratic", "quad");
    ReplaceSuffix(n, "quartic", "quart");
    ReplaceSuffix(n, "quintic", "quint");
    ReplaceSuffix(n, "sinusoidal", "sine");
    ReplaceSuffix(n, "circular", "circ");
    ReplaceSuffix(n, "exponential", "expo");
    for (size_t i = 0; i < kNames.size(); i++) {
        std::string c = Normalize(kNames[i]);
        if (n == c || "ease" + n == c) return Kind(i);
    }
    return std::nullopt;
}

std::string_view Ease::Name(Kind k) { return k < KindCount ? kNames[k] : "linear"; }

float Ease::Evaluate(float t) const {
    // NaN fails every comparison, so t <= 0 would let it through.
    if (!(t > 0)) t = 0;  // also NaN
    if (t > 1) t = 1;
    return Eval(kind_, t);
}

}  // namespace eng
