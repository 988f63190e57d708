#pragma once
#include "engine/core/Behaviour.h"

namespace eng {

class Graphic;

// Clips the graphics below it to the rect of the Graphic on its object; with showMaskGraphic false
// that graphic itself is not drawn. Hit tests outside the rect miss what is below it.
class Mask : public Behaviour {
public:
    Mask() { componentKind_ = ComponentKind::Mask; }
    bool showMaskGraphic = true;

    Graphic* graphic() const;
    void Serialize(FieldVisitor& v) override;
};

}  // namespace eng
