#pragma once
#include "standins/AdKind.h"

#include <functional>
#include <string>

namespace standins {

// What the player sees of an ad. This base is the headless presenter: a full-screen ad closes
// after its duration on the frame clock (virtual when headless) and a banner draws nothing. A
// window presenter overrides it: a full-screen card above everything with a countdown and a close
// button, and a strip of the banner's height at the bottom. All calls come on the main thread.
class AdPresenter {
public:
    struct Request {
        AdKind kind = AdKind::Interstitial;
        std::string unit;
        double seconds = 5;     ///< how long the ad runs before it may be closed
        bool watchToEnd = true; ///< headless: the player watches it to the end (else closes it early)
    };
    struct Result {
        bool completed = true;  ///< watched to the end (a rewarded video earns its reward)
        bool clicked = false;
    };
    virtual ~AdPresenter() = default;

    /// Shows a full-screen ad; `onClosed` must be called once, on the main thread, when it closes.
    virtual void Show(const Request& request, std::function<void(Result)> onClosed);
    /// Shows or hides the banner strip at the bottom; `height` in reference-resolution pixels.
    virtual void SetBanner(bool visible, float height);
};

}  // namespace standins
