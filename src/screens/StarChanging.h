#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <vector>

namespace eng {
class GameObject;
}

// The rating dialog's five stars: lit up to the chosen grade; the OK button takes clicks once a grade
// is chosen.
class StarChanging : public eng::Behaviour {
public:
    std::vector<eng::Ref<eng::GameObject>> Stars;  ///< in order; each star's child "On" is its lit picture
    eng::Ref<eng::GameObject> OKBtn;
    int Grade = 0;

    /// All stars off, OK not clickable.
    void InitStar();
    /// A grade outside 1 to 5 is logged and still applied.
    void ChangeStar(int grade);

    void Awake() override;
    void Serialize(eng::FieldVisitor& v) override;

private:
    void Light(int upTo);
    void SetOk(bool on);
};
