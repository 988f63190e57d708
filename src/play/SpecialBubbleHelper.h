#pragma once
#include <string_view>

// The stored booster stock: adds bought or won boosters under their keys.
class SpecialBubbleHelper {
public:
    /// Booster types of AddCount (the live events' numbering).
    static constexpr int kBomb = 1, kBeam = 2, kShuriken = 3, kPotion = 4;

    /// Adds a positive amount to the stored int under key; anything else changes nothing.
    static void AddBubbleCount(int addCount, std::string_view key);
    static void AddBombCount(int n);
    static void AddBeamCount(int n);
    static void AddShurikenCount(int n);
    static void AddPotionCount(int n);
    /// By type: 1 bomb, 2 beam, 3 shuriken, 4 potion; any other type does nothing (logged).
    static void AddCount(int addCount, int type);
};
