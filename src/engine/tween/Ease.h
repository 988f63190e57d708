#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

// An easing curve: maps the fraction of a tween's time (0..1) to the fraction of its change.
// Every curve starts at 0 and ends at 1; back, elastic and spring over- or undershoot in between.
// Converts from a kind (Ease::OutQuad) or from a name ("easeOutQuad", "easeoutquad", "out-quad").
class Ease {
public:
    enum Kind : uint8_t {
        Linear,
        InQuad, OutQuad, InOutQuad,
        InCubic, OutCubic, InOutCubic,
        InQuart, OutQuart, InOutQuart,
        InQuint, OutQuint, InOutQuint,
        InSine, OutSine, InOutSine,
        InExpo, OutExpo, InOutExpo,
        InCirc, OutCirc, InOutCirc,
        InBack, OutBack, InOutBack,
        InElastic, OutElastic, InOutElastic,
        InBounce, OutBounce, InOutBounce,
        Spring,
        KindCount
    };

    constexpr Ease(Kind k = Linear) : kind_(k) {}
    /// By name; an unknown name logs a warning and gives Linear, an empty one gives Linear silently.
    Ease(std::string_view name);
    Ease(const char* name) : Ease(std::string_view(name ? name : "")) {}
    Ease(const std::string& name) : Ease(std::string_view(name)) {}

    /// The kind a name stands for: case, '-', '_' and spaces are ignored, "ease" may be left out,
    /// and "quadratic", "cubic", "quartic", "quintic", "sinusoidal", "circular", "exponential" are long forms.
    static std::optional<Kind> Parse(std::string_view name);
    /// The canonical name, e.g. "easeInOutQuad", "linear", "spring".
    static std::string_view Name(Kind k);

    /// The eased fraction for t in 0..1 (t is clamped).
    float Evaluate(float t) const;
    float operator()(float t) const { return Evaluate(t); }
    Kind kind() const { return kind_; }
    std::string_view name() const { return Name(kind_); }
    constexpr bool operator==(const Ease& o) const { return kind_ == o.kind_; }

private:
    Kind kind_;
};

}  // namespace eng
