#pragma once
#include "engine/core/FieldVisitor.h"

#include <string>

// One power-ball issue: its winning numbers (five white then the red, joined by ",", empty until
// drawn) and its date ("MM/dd/yyyy").
class PowerBallData {
public:
    std::string balls;
    std::string drawDate;

    void Serialize(eng::FieldVisitor& v) {
        v.Field("balls", balls);
        v.Field("drawDate", drawDate);
    }
    bool operator==(const PowerBallData&) const = default;
};
