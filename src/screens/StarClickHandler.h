#pragma once
#include "engine/core/Behaviour.h"
#include "engine/ui/IPointerEnterHandler.h"

// One star of the rating dialog: a finger coming onto it sends "ChangeStar" with its grade up the
// parent chain, where StarChanging takes it.
class StarClickHandler : public eng::Behaviour, public eng::IPointerEnterHandler {
public:
    int Grade = 1;

    void OnPointerEnter(eng::PointerEventData& eventData) override;
    void Serialize(eng::FieldVisitor& v) override;
};
