#pragma once
#include "engine/core/Behaviour.h"

// Sizes a text's rectangle to the text's preferred size, each side rounded up to whole cells.
class TextSizeAdapter : public eng::Behaviour {
public:
    float m_CellWidth = 0;
    float m_CellHeight = 0;

    /// x rounded up to a multiple of cellSize; x itself when cellSize < 1.
    static float fitToCell(float x, float cellSize);
    /// The size delta becomes the text's preferred width and height, fitted to the cells.
    void UpdateTextSize();

    void Awake() override;
    void Serialize(eng::FieldVisitor& v) override;
};
