#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <vector>

namespace eng {
class GameObject;
class SpriteAnimator;
}  // namespace eng

class AnimationEvent;
class Bubble;

// The item-collect event's collectible on a bubble: the creature, or the ghost of the seasonal
// version. The event makes, shows, moves and collects it; effect pairs hold the creature's (0)
// and the ghost's (1) object. The creature's clips raise its relay's first event to start a jump's
// flight and the second to hide it; the ghost's raise the first at the end of its appearance and
// the second to hide it.
class ScorpionRender : public eng::Behaviour {
public:
    /// The creature's (0) and the ghost's (1) effect; a missing entry shows nothing.
    using EffectPair = std::vector<eng::Ref<eng::GameObject>>;

    /// Draw orders of a carrier at rest and while the collectible lands on it.
    static constexpr int kCarrierOrder = -90;
    static constexpr int kLiftedCarrierOrder = -89;
    /// Draw order of a collectible flying to the score bar.
    static constexpr int kFlyOrder = 10;
    static constexpr float kJumpTime = 0.3f;
    static constexpr float kCollectDelay = 0.3f;
    static constexpr float kCollectFlyTime = 0.5f;
    static constexpr float kRemoveDelay = 1.0f;

    eng::Ref<AnimationEvent> animEvent;
    eng::Ref<AnimationEvent> goastAnimEvent;
    eng::Ref<Bubble> parent;  ///< the bubble that carries it
    eng::Ref<eng::SpriteAnimator> animator;
    eng::Ref<eng::SpriteAnimator> goastAnimator;
    eng::Ref<eng::SpriteAnimator> goastMoveAnimator;
    eng::Ref<eng::GameObject> scorpionItem;
    eng::Ref<eng::GameObject> goastItem;
    EffectPair destroyEffect, collectEffect, moveEffect, getEffect;

    /// Remembers the carrier and sits at its centre.
    void SetParent(Bubble* bubble);
    /// Shown or hidden; shown, it plays its appearance.
    void Show(bool show);
    /// Leaves the board (the event takes one after a shot without a catch).
    void Remove();
    /// Flies to the score bar's collected-item icon and counts there.
    void Collect();
    /// Jumps to a random free neighbour in view; stays when there is none.
    void Move();

    // ---- animation callbacks ----
    void OnAppearAnimEnd();
    void OnMoveStart();
    void OnMoveEnd();
    void OnCollectStart();
    void OnCollectEnd();
    void OnRenderHide();
    void DestroySelf();

    /// The seasonal look (the item-collect event's halloweenVersion).
    bool Ghost() const;
    /// Collected and on its way to the score bar.
    bool collected() const { return collected_; }

    void Awake() override;
    void OnDestroy() override;
    void Serialize(eng::FieldVisitor& v) override;

private:
    static void SetCarrierOrder(Bubble* bubble, int order);
    int Version() const { return Ghost() ? 1 : 0; }
    void ShowEffect(const EffectPair& pair, bool on);

    bool subscribed_ = false;
    bool collected_ = false;
    bool hidden_ = false;
};
