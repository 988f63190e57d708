#pragma once
#include "engine/core/Ref.h"
#include "standins/AdPresenter.h"

namespace eng {
class GameObject;
}

namespace standins {

// How ads look in a window. A full-screen ad is a card above everything that swallows every touch
// and counts its duration down on the frame clock (unscaled, so a paused game does not freeze it).
// Its close button works once the count ends; a rewarded video may be skipped before that, which
// forfeits the reward; a tap on the ad's body counts as a click. The banner is a strip of its
// height at the bottom of the screen. Installed at start-up when the runner opens a window; if a
// card's template cannot be loaded, the headless behaviour of the base class is used instead.
class WindowAdPresenter : public AdPresenter {
public:
    static constexpr const char* kCardTemplate = "Layers/Prefab/Standins/AdCard";
    static constexpr const char* kBannerTemplate = "Layers/Prefab/Standins/AdBanner";

    ~WindowAdPresenter() override;

    void Show(const Request& request, std::function<void(Result)> onClosed) override;
    void SetBanner(bool visible, float height) override;

    /// The full-screen card while it is up, else null.
    eng::GameObject* card() const;
    /// The banner strip's canvas while it is shown, else null.
    eng::GameObject* banner() const;

private:
    eng::Ref<eng::GameObject> card_, banner_;
};

}  // namespace standins
