#pragma once
#include "engine/core/Behaviour.h"

#include <any>

// A number and any value attached to an object (SceneUtil's tag accessors).
class TagData : public eng::Behaviour {
public:
    int data = 0;
    std::any obj;

    void Serialize(eng::FieldVisitor& v) override;
};
