/*
 * Turns a text made of a curve name and an optional number into a shared curve object. Get answers
 * from the cache when it can, otherwise splits the text at spaces, builds the curve and stores it
 * under the full text. Callers with the same text therefore share one immutable curve.
 */
#include "ui/InterpolatorFactory.h"

#include "engine/core/Log.h"
#include "ui/EaseInInterpolator.h"
#include "ui/EaseInOutInterpolator.h"
#include "ui/EaseOutInterpolator.h"
#include "ui/LinearInterpolator.h"
#include "ui/SinInterpolator.h"

#include <cstdlib>

std::map<std::string, std::shared_ptr<const Interpolator>> InterpolatorFactory::sInterpolators;
std::shared_ptr<const Interpolator> InterpolatorFactory::sDefaultInterpolator = std::make_shared<EaseInOutInterpolator>(2.0f);

std::shared_ptr<const Interpolator> InterpolatorFactory::Get(const std::string& str) {
    if (str.empty()) return sDefaultInterpolator;
    // The key is the whole text, so "ease-in" and "ease-in 2" are separate entries for equal
    // curves.
    if (auto it = sInterpolators.find(str); it != sInterpolators.end()) return it->second;

    auto space = str.find(SPLIT_CHARS);
    std::string name = str.substr(0, space);
    bool hasParam = false;
    float p = 0;
    if (space != std::string::npos) {
        std::string rest = str.substr(space + 1);
        auto next = rest.find(SPLIT_CHARS);
        std::string num = rest.substr(0, next);
        char* end = nullptr;
        float v = std::strtof(num.c_str(), &end);
        // The word must be a number to its last character. "ease-in 3" gives power 3, while
        // "ease-in 3x" falls back to the default power.
        if (!num.empty() && end && *end == '\0') {
            p = v;
            hasParam = true;
        }
    }
    // An ease curve named without its power eases with power 2 (a power of 0 would jump or never move).
    float power = hasParam ? p : kDefaultPower;
    std::shared_ptr<const Interpolator> made;
    if (name == LINEAR) made = std::make_shared<LinearInterpolator>();
    else if (name == SIN) made = std::make_shared<SinInterpolator>(p);
    else if (name == EASE_IN) made = std::make_shared<EaseInInterpolator>(power);
    else if (name == EASE_OUT) made = std::make_shared<EaseOutInterpolator>(power);
    else if (name == EASE_IN_OUT) made = std::make_shared<EaseInOutInterpolator>(power);
    else {
        eng::Log::Warn("unknown interpolator \"{}\": using {}", str, DEFAULT);
        made = sDefaultInterpolator;
    }
    // Unknown texts are cached too, so each is warned about once.
    sInterpolators[str] = made;
    return made;
}
