#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

// An on/off pair of objects; templates bind Switch to a control's event.
class SimpleSwitch : public eng::Behaviour {
public:
    eng::Ref<eng::GameObject> m_On;
    eng::Ref<eng::GameObject> m_Off;

    SimpleSwitch();
    /// m_On shows when not `off`, m_Off when `off`.
    void Switch(bool off);

    void Serialize(eng::FieldVisitor& v) override;
};
