#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Vec2.h"

// A bar filled by a mask: the mask's length along the bar follows the progress between m_MinValue and
// m_MaxValue, and an optional thumb rides at the end of the filled part.
class MaskProgressBar : public eng::Behaviour {
public:
    eng::Ref<eng::GameObject> m_Mask;
    eng::Ref<eng::GameObject> m_Bar;
    eng::Ref<eng::GameObject> m_Thumb;   ///< may be empty
    bool m_Vertical = false;
    int m_MinValue = 0;
    int m_MaxValue = 100;
    /// The progress shown when the bar first becomes active; kept rounded afterwards.
    int m_Progress = 0;

    /// Clamps p to the range and shows it; nothing when it is already shown or a part is missing.
    void SetProgress(float p);
    int Progress() const;
    float FloatProgress() const { return _progress; }

    void Awake() override;
    void Serialize(eng::FieldVisitor& v) override;

private:
    float _progress = -1;
    eng::Vec2 thumbOrigin_{};
    bool thumbOriginSet_ = false;
};
