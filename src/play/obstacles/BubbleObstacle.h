#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class Bubble;

// Base of the obstacle kinds: a component on its own child object of a bubble that decides how the
// bubble takes hits. The priority names the kind (the board finds kinds by it) and its stacking
// class: a bubble carries at most one obstacle of each priority. Both values come from the kind's
// template.
class BubbleObstacle : public eng::Behaviour {
public:
    enum class RenderMode : int { Replace = 0, Overdraw = 1 };

    eng::Ref<Bubble> bubble;  ///< the bubble that carries the obstacle; set when it is attached

    BubbleObstacle();

    int priority() const { return _priority; }
    RenderMode renderMode() const { return _renderMode; }
    /// Water and slime spread only onto bubbles whose obstacles are all combinable.
    bool combinable() const { return _priority > 0; }
    /// An ice ring may hop onto a bubble carrying such an obstacle.
    bool iceSpreadable() const { return _priority > 0 && _priority != 4; }
    /// Recolouring touches a bubble only when all its obstacles allow it.
    bool colorChangeable() const { return (_priority > 0 && _priority != 5) || _priority == -1 || _priority == -3; }

    // ---- the hit protocol ----
    /// True keeps the bubble: by default a hit whose source has no power is shielded.
    virtual bool Shielding(Bubble* source);
    /// Asked when no obstacle shielded; true takes the obstacle off the bubble's list.
    virtual bool EarlyTakeHit(Bubble* source);
    /// Asked on every hit; true takes the obstacle off the bubble's list.
    virtual bool LateTakeHit(Bubble* source);
    virtual void SelfDestroy();
    virtual void InitParam(int param);
    /// SelfDestroy after `time` seconds (a delayed call by name, dropped when the object goes first).
    virtual void SelfDestroyDelay(float time);
    /// Destroys the carrying bubble's object.
    virtual void DestroyBubbleObj();

    void OnDestroy() override;
    void Serialize(eng::FieldVisitor& v) override;

protected:
    int _priority = 0;
    RenderMode _renderMode = RenderMode::Overdraw;
};
