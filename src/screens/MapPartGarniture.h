#pragma once
#include "engine/core/Behaviour.h"

// One decoration slot of a map piece: shows the manifest's template for its slot number and the
// piece's index. Children whose names begin "garnitures" are authored and stay.
class MapPartGarniture : public eng::Behaviour {
public:
    static constexpr const char* kKeepPrefix = "garnitures";

    /// Slot number within the piece, 0..14.
    int m_GarnitureId = 0;

    int parentPartId() const { return mParentPartId; }
    /// Rebuilds the slot for the piece index.
    void SetParentPartId(int partId);
    void SetGarnitureObject();
    void Serialize(eng::FieldVisitor& v) override;

private:
    int mParentPartId = -1;
};
