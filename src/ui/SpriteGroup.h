#pragma once
#include "engine/core/Behaviour.h"

#include <string>
#include <vector>

// One sprite per state of a control (normal, disabled): a change of state puts that state's sprite on
// the object's image.
class SpriteGroup : public eng::Behaviour {
public:
    static constexpr int StateNormal = 0;
    static constexpr int StateDisabled = 1;

    /// Sprite resource paths, one per state.
    std::vector<std::string> m_Sprites;

    int State() const { return _state; }
    /// A different state shows its sprite; the same state touches nothing.
    void SetState(int state);
    bool StateEnabled() const { return _state == StateNormal; }
    void SetStateEnabled(bool enabled) { SetState(enabled ? StateNormal : StateDisabled); }

    void Serialize(eng::FieldVisitor& v) override;

private:
    int _state = StateNormal;
};
