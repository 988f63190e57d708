#pragma once
#include "ui/Interpolator.h"

#include <map>
#include <memory>
#include <string>

// Makes easing curves from texts such as "ease-in-out 2" and shares them through a cache.
class InterpolatorFactory {
public:
    static constexpr const char* DEFAULT = "ease-in-out 2";
    static constexpr const char* LINEAR = "linear";
    static constexpr const char* EASE_IN = "ease-in";
    static constexpr const char* EASE_OUT = "ease-out";
    static constexpr const char* EASE_IN_OUT = "ease-in-out";
    static constexpr const char* SIN = "sin";
    static constexpr char SPLIT_CHARS = ' ';
    /// The power of an ease curve named without one.
    static constexpr float kDefaultPower = 2;

    /// The curve for a text; empty or unknown names give the default ease-in-out of power 2.
    static std::shared_ptr<const Interpolator> Get(const std::string& str);

private:
    static std::map<std::string, std::shared_ptr<const Interpolator>> sInterpolators;
    static std::shared_ptr<const Interpolator> sDefaultInterpolator;
};
