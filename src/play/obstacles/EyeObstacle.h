#pragma once
#include "play/obstacles/BubbleObstacle.h"
#include "engine/render/SpriteAnimator.h"
#include <array>
#include <string>
#include <vector>

// An eye over the bubble that opens and closes at every turn end; a closed eye keeps its
// bubble out of matches. It never shields: a hit that reaches the bubble takes the eye with it.
class EyeObstacle : public BubbleObstacle {
public:
    std::vector<eng::Ref<eng::GameObject>> eyeAnims;  ///< by starting state: 0 open, 1 closed
    eng::SpriteAnimator* eyeAnim = nullptr;  ///< the one in use
    std::array<std::string, 2> animName{"NewEyeOpen", "NewEyeClose"};
    int count = 1;  ///< 0 open, 1 closed

    int Count() const { return count; }
    /// Shows the animator of the starting state (0 open, 1 closed) and takes it as the state.
    void InitParam(int eyeState) override;
    bool Shielding(Bubble* source) override;
    bool EarlyTakeHit(Bubble* source) override;
    /// The turn end: the eye opens or closes (clamped sound "binary_stone").
    void ChangeState();

    void Awake() override;
    void OnDestroy() override;
    void Serialize(eng::FieldVisitor& v) override;

private:
    bool listening_ = false;
};
