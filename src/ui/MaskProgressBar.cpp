/*
 * Shows a value as the length of a mask laid over a bar, with an optional thumb at the filled end.
 * Awake records where the thumb rests and shows the serialised progress; later changes go through
 * SetProgress, which clamps, stores and redraws in one pass.
 */
#include "ui/MaskProgressBar.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"

#include <algorithm>
#include <cmath>

BUBBLES_COMPONENT(MaskProgressBar);

void MaskProgressBar::Awake() {
    if (m_Thumb && m_Thumb->rectTransform()) {
        thumbOrigin_ = m_Thumb->rectTransform()->anchoredPosition;
        thumbOriginSet_ = true;
    }
    // _progress starts at -1, so with a range from 0 up this first call is not mistaken for a
    // value already shown.
    SetProgress(float(m_Progress));
}

int MaskProgressBar::Progress() const { return int(std::nearbyint(_progress)); }

void MaskProgressBar::SetProgress(float p) {
    p = std::clamp(p, float(std::min(m_MinValue, m_MaxValue)), float(std::max(m_MinValue, m_MaxValue)));
    eng::RectTransform* mask = m_Mask ? m_Mask->rectTransform() : nullptr;
    eng::RectTransform* bar = m_Bar ? m_Bar->rectTransform() : nullptr;
    // Leaves before storing anything, so a value refused for a missing part can be set again
    // later.
    if (p == _progress || !mask || !bar) return;
    m_Progress = int(std::nearbyint(p));  // halves to even
    _progress = p;
    mask->gameObject()->SetActive(p > m_MinValue);

    eng::Rect barRect = bar->rect();
    float range = float(m_MaxValue - m_MinValue);
    // With a range of 0 to 100, p = 25 and a bar 400 wide, the length is 100; an empty range gives
    // 0 instead of dividing by zero.
    float length = (m_Vertical ? barRect.height : barRect.width) * (range != 0 ? (p - m_MinValue) / range : 0);
    mask->sizeDelta = m_Vertical ? eng::Vec2{barRect.width, length} : eng::Vec2{length, barRect.height};

    eng::RectTransform* thumb = m_Thumb ? m_Thumb->rectTransform() : nullptr;
    if (!thumb) return;
    if (!thumbOriginSet_) {
        thumbOrigin_ = thumb->anchoredPosition;
        thumbOriginSet_ = true;
    }
    // Measured from the recorded origin, not the current position, so repeated calls do not add
    // up.
    eng::Vec2 pos = thumb->anchoredPosition;
    if (m_Vertical) pos.y = thumbOrigin_.y + length;
    else pos.x = thumbOrigin_.x + length;
    thumb->anchoredPosition = pos;
}

void MaskProgressBar::Serialize(eng::FieldVisitor& v) {
    v.Field("m_Mask", m_Mask);
    v.Field("m_Bar", m_Bar);
    v.Field("m_Thumb", m_Thumb);
    v.Field("m_Vertical", m_Vertical);
    v.Field("m_MinValue", m_MinValue);
    v.Field("m_MaxValue", m_MaxValue);
    v.Field("m_Progress", m_Progress);
}
