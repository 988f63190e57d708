/*
 * Measures the Text on its own object and writes the fitted size to the rectangle once, on Awake.
 * Text changed later needs another call to UpdateTextSize.
 */
#include "ui/TextSizeAdapter.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/render/Text.h"

#include <cmath>

BUBBLES_COMPONENT(TextSizeAdapter);

float TextSizeAdapter::fitToCell(float x, float cellSize) {
    if (cellSize < 1) return x;
    // For whole-number sizes with cells of 20, 41 gives floor(60 / 20) * 20 = 60, while 40 gives
    // floor(59 / 20) * 20 = 40.
    return std::floor((x + cellSize - 1) / cellSize) * cellSize;
}

void TextSizeAdapter::UpdateTextSize() {
    auto* text = gameObject()->GetComponent<eng::Text>();
    eng::RectTransform* rt = gameObject()->rectTransform();
    if (!text || !rt) return;
    rt->sizeDelta = {fitToCell(text->preferredWidth(), m_CellWidth), fitToCell(text->preferredHeight(), m_CellHeight)};
}

void TextSizeAdapter::Awake() { UpdateTextSize(); }

void TextSizeAdapter::Serialize(eng::FieldVisitor& v) {
    v.Field("m_CellWidth", m_CellWidth);
    v.Field("m_CellHeight", m_CellHeight);
}
