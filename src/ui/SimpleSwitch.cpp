#include "ui/SimpleSwitch.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"

BUBBLES_COMPONENT(SimpleSwitch);

SimpleSwitch::SimpleSwitch() {
    // Bound by name on templates; the event's value arrives as text.
    RegisterMethod("Switch", [this](const std::string& arg) { Switch(arg == "true" || arg == "1"); });
}

void SimpleSwitch::Switch(bool off) {
    if (m_On) m_On->SetActive(!off);
    if (m_Off) m_Off->SetActive(off);
}

void SimpleSwitch::Serialize(eng::FieldVisitor& v) {
    v.Field("m_On", m_On);
    v.Field("m_Off", m_Off);
}
