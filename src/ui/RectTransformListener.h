#pragma once
#include "engine/ui/EventList.h"
#include "engine/ui/UIBehaviour.h"

// Fires its event (bound on templates, or listened to in code) whenever its rectangle changes size.
class RectTransformListener : public eng::UIBehaviour {
public:
    eng::EventList<> m_OnRectTransformDimensionsChange;

    void OnRectTransformDimensionsChange() override { m_OnRectTransformDimensionsChange.Invoke(); }
    void Serialize(eng::FieldVisitor& v) override { m_OnRectTransformDimensionsChange.Serialize(v, "m_OnRectTransformDimensionsChange"); }
};
