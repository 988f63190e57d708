#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <array>
#include <vector>

class MapPartLevel;
class MapPartGarniture;

// One repeating piece of the level map: 21 nodes and 15 decoration slots. The scroll controller keeps
// three of them and renumbers them as the view moves; piece p holds the ids 5 + 21p .. 25 + 21p.
class MapPart : public eng::Behaviour {
public:
    static constexpr float MAP_PART_HEIGHT = 3177;
    static constexpr int MAP_PART_LEVELS_COUNT = 21;
    /// Height of node i inside the piece; the piece template's nodes stand at these heights.
    static constexpr std::array<float, MAP_PART_LEVELS_COUNT> MAP_PART_LEVEL_POSITION{
        178, 178, 316, 581, 605, 839, 960, 1237, 1261, 1527, 1868, 1929, 1929, 2106, 2322, 2361, 2542, 2701, 2959, 2947, 3138};
    static constexpr const char* kGarnituresName = "garnitures";
    static constexpr const char* kNewGarnituresName = "Newgarnitures";

    /// The piece that last took index 0 (its feature pictures play the unlock animations).
    static inline eng::Ref<MapPart> MapPart0;

    // Piece 0's pictures of the features unlocked at level numbers 5, 6 and 30 (the egg pair is left alone).
    eng::Ref<eng::GameObject> SpecialLevelRelativeBicolorMask, SpecialLevelRelativeBicolorAni;
    eng::Ref<eng::GameObject> SpecialLevelRelativePigMask, SpecialLevelRelativePigAni;
    eng::Ref<eng::GameObject> SpecialLevelRelativeLightning, SpecialLevelRelativeLightningAni;
    eng::Ref<eng::GameObject> SpecialLevelRelativeEggMask, SpecialLevelRelativeEggAni;

    /// Newest position + 1 at the last activation; -1 before the first.
    int preShowMaxUnlockedLevelId = -1;

    int partId() const { return mPartId; }
    /// Renumbers the piece and refreshes it.
    void SetPartId(int id);
    void Refresh();
    void RefreshNewgarnitures();
    /// The unlock animation of the feature of level number 5, 6 or 30; other numbers do nothing.
    void PlaySpecialLevelRelativeAniIn(int levelIndex);
    /// The nodes in child order, inactive ones included (filled by Refresh).
    const std::vector<MapPartLevel*>& levels() const { return m_Levels; }

    void OnEnable() override;
    void Start() override;
    void Serialize(eng::FieldVisitor& v) override;

private:
    int mPartId = 0;
    std::vector<MapPartLevel*> m_Levels;
};
