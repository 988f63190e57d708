#pragma once
#include "engine/core/Ref.h"
#include "ui/Dialog.h"

#include <functional>
#include <vector>

namespace eng {
class GameObject;
class SpriteAnimator;
class Text;
}  // namespace eng

// The result window of a won level. Here: the coins that fly into the piggy bank, each arrival
// relayed by the particle handler components on the window's coin particle systems.
class CompleteWindow : public Dialog {
public:
    /// Puts `action` on the particle handler of a system: the trigger relay (a particle entered the
    /// pig) or the collision relay (a particle hit the full pig). Installed by the particle handler
    /// components; default: nothing relayed (logged once).
    static inline std::function<void(eng::GameObject* system, std::function<void()> action)> setParticleTriggerEvent;
    static inline std::function<void(eng::GameObject* system, std::function<void()> action)> setParticleCollisionEvent;
    /// The piggy bank's stored gems and the gems one flying coin is worth. Installed by the piggy-bank
    /// helper; default: 0 (logged once).
    static inline std::function<int()> currentBankGems;
    static inline std::function<int()> currentOneCoinGems;

    /// Coins that enter the pig (collect set) and coins that hit a full pig (spill-over set), one
    /// system per star.
    std::vector<eng::Ref<eng::GameObject>> coinParticles1;
    std::vector<eng::Ref<eng::GameObject>> coinParticles2;
    /// The gem text "gems/capacity", the coin-arrival effect and the pig of the bank level in use.
    eng::Ref<eng::Text> currentBankJewelText;
    eng::Ref<eng::GameObject> currentCoinInEffect;
    eng::Ref<eng::SpriteAnimator> piggyAnimator;

    /// Created: the base set-up, then the particle relays.
    void Awake() override;
    /// Sets the collect relay on each system of the collect set and the spill-over relay on the
    /// spill-over system of the same star.
    void InitParticleEvent();
    /// A coin entered the pig: the gem text counts up (never past the stored gems), sound and effects.
    void OnCoinCollect();
    /// A coin hit the full pig.
    void OnCoinSpillOver();
    void Serialize(eng::FieldVisitor& v) override;
};
