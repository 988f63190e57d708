#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <mutex>
#include <vector>

namespace eng {
class GameObject;
}

class Bubble;

// The markers over the bubbles a power shot would take, shown while the player aims. One object, made
// on first use and kept across scene loads; its pool of markers grows to the largest need and never shrinks.
class BeamTipController : public eng::Behaviour {
public:
    static constexpr const char* path = "Bubbles/BeamTipBubble";

    /// The controller, made on first use.
    static BeamTipController* Instance();
    /// The controller when one was made, else null (hiding needs none).
    static BeamTipController* Current();

    std::vector<eng::Ref<eng::GameObject>> renderObjs;  ///< the markers made so far

    /// A marker over each bubble (null entries skipped); none or an empty list hides every marker.
    void ShowTip(const std::vector<Bubble*>& bubbles);
    void HideAll();

    void OnDestroy() override;

private:
    bool Grow(size_t count);

    bool missingTemplate_ = false;
    static inline eng::Ref<BeamTipController> instance_;
    static inline std::mutex lock_;
};
