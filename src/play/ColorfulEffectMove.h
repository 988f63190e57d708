#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Vec3.h"
#include "play/BubbleModel.h"

namespace eng {
class GameObject;
}
class Bubble;

// A drop of colour flying from an exploding colourful bubble to one target. The copy lives under its
// target: it flies from the colourful bubble to the target's centre, splashes, and when the splash is
// over the board gives the target its new colours and the copy goes. When the target goes first, the
// copy goes with it and nothing is recoloured.
class ColorfulEffectMove : public eng::Behaviour {
public:
    eng::Ref<Bubble> bubble;              ///< the target
    eng::Ref<eng::GameObject> render;     ///< the flying picture
    eng::Ref<eng::GameObject> bombEffect; ///< the splash on arrival
    float moveTime = 0.35f;
    float bombTime = 0.4f;
    BubbleModel::Colors newColors;        ///< what the target becomes

    /// Sets the target and its new colours, puts the copy at the source's world position and starts
    /// the flight at once.
    void InitParam(Bubble* target, eng::Vec3 sourcePos, const BubbleModel::Colors& randomColors);

    void MoveEnd();
    void BombEnd();

    void Serialize(eng::FieldVisitor& v) override;
};
