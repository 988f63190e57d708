#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "play/ObstacleKind.h"

#include <string>
#include <vector>

namespace eng {
class GameObject;
}

class Bubble;
class GameView;

// Base of the obstacle kinds: a component on its own child object of a bubble that decides how the
// bubble takes hits. The priority names the kind (the board finds kinds by it) and its stacking
// class: a bubble carries at most one obstacle of each priority. Both values come from the kind's
// template (docs/OBSTACLES.md has the table).
//
// The hit protocol (Bubble::TakeHit): the bubble is shielded when any obstacle answers Shielding
// true; only when none does, every obstacle is asked EarlyTakeHit and the bubble blasts; then every
// obstacle still listed is asked LateTakeHit. A true answer only takes the obstacle off the list.
class BubbleObstacle : public eng::Behaviour {
public:
    enum class RenderMode : int { Replace = 0, Overdraw = 1 };

    /// Draw order of the neighbours put behind an exploding bubble.
    static constexpr int kBehindSortingOrder = -91;

    eng::Ref<Bubble> bubble;  ///< the bubble that carries the obstacle; set when it is attached

    BubbleObstacle();

    int priority() const { return _priority; }
    RenderMode renderMode() const { return _renderMode; }
    /// Water and slime spread only onto bubbles whose obstacles are all combinable.
    bool combinable() const { return TraitsOfObstacle(_priority).combinable; }
    /// An ice ring may hop onto a bubble carrying such an obstacle.
    bool iceSpreadable() const { return TraitsOfObstacle(_priority).iceSpreadable; }
    /// Recolouring touches a bubble only when all its obstacles allow it.
    bool colorChangeable() const { return TraitsOfObstacle(_priority).colorChangeable; }

    // ---- the hit protocol ----
    /// True keeps the bubble: by default a hit whose source has no power is shielded.
    virtual bool Shielding(Bubble* source);
    /// Asked when no obstacle shielded (and, without a source, by a winged bubble's landing);
    /// true takes the obstacle off the bubble's list.
    virtual bool EarlyTakeHit(Bubble* source);
    /// Asked on every hit of the obstacles still listed; true takes the obstacle off the list.
    virtual bool LateTakeHit(Bubble* source);
    /// Destroys the obstacle's object.
    virtual void SelfDestroy();
    virtual void InitParam(int param);
    /// SelfDestroy after `time` seconds (a delayed call by name, dropped when the object goes first).
    virtual void SelfDestroyDelay(float time);
    /// The board hears of a blast, the bubble leaves its cell and its object is destroyed.
    virtual void DestroyBubble();
    /// Blast notice and cell removal now; DestroyBubbleObj after `time` seconds.
    virtual void DestroyBubbleDelay(float time);
    /// Destroys the carrying bubble's object.
    virtual void DestroyBubbleObj();

    void OnDestroy() override;
    void Serialize(eng::FieldVisitor& v) override;

    /// Whether a hit by `source` is powered (a source with a power other than None).
    static bool IsPowered(const Bubble* source);

protected:
    /// The board of the carrying bubble (the live board for a bubble without one); may be null.
    GameView* board() const;
    /// Plays a sound by name through the app root, when there is one.
    static void PlaySound(const std::string& name);
    static void PlayObstacleSound(const std::string& name);
    /// Shows or hides an optional object.
    static void Show(const eng::Ref<eng::GameObject>& obj, bool on);
    /// The kept neighbours that still exist, for the board's draw-order operations.
    static std::vector<Bubble*> Alive(const std::vector<eng::Ref<Bubble>>& list);

    int _priority = 0;
    RenderMode _renderMode = RenderMode::Overdraw;
};
