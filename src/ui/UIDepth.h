#pragma once
#include "engine/core/Behaviour.h"

namespace eng {
class Transform;
}

// Keeps a part of a layer's tree drawing at a fixed distance above the layer: a UI part gets its own
// canvas at the layer's order + `order`; a world part (sprites, particles) has every renderer of its
// tree moved by as much as the layer's order moved.
class UIDepth : public eng::Behaviour {
public:
    int order = 0;
    bool isUI = false;

    /// Re-bases this part onto a new root order.
    void SetOrder(int rootOrder);
    /// The root order last applied, -1 before the first.
    int rootOrder() const { return rootOrder_; }
    /// SetOrder on every UIDepth of the tree (inactive ones too).
    static void ApplySortingOrderInViewTree(eng::Transform* root, int rootOrder);

    void Awake() override;
    void Serialize(eng::FieldVisitor& v) override;

private:
    int rootOrder_ = -1;
};
