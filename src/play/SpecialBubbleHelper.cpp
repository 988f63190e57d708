/*
 * Adds boosters to a stock kept in Prefs as one integer per booster. AddCount picks a wrapper by
 * type, each wrapper supplies its key, and all of them end in AddBubbleCount, which does the
 * reading and writing. A static initializer also hooks AddCount into EventServices, so no explicit
 * setup call is needed.
 */
#include "play/SpecialBubbleHelper.h"

#include "core/Prefs.h"
#include "core/PrefsKeyDef.h"
#include "engine/core/Log.h"
#include "events/EventServices.h"

namespace {
// The live events grant boosters through this.
const bool installed = [] {
    EventServices::addBoosterCount = [](int addCount, int type) { SpecialBubbleHelper::AddCount(addCount, type); };
    return true;
}();
}  // namespace

void SpecialBubbleHelper::AddBubbleCount(int addCount, std::string_view key) {
    // Stops zero and negative amounts, so this path can't lower the stock.
    if (addCount <= 0) return;
    Prefs& prefs = Prefs::Instance();
    // A missing key counts as 0; a stock of 3 plus 2 is stored as 5.
    prefs.SetInt(key, prefs.GetInt(key, 0) + addCount);
}

void SpecialBubbleHelper::AddBombCount(int n) { AddBubbleCount(n, PrefsKeyDef::BOMB_COUNT); }
void SpecialBubbleHelper::AddBeamCount(int n) { AddBubbleCount(n, PrefsKeyDef::BEAM_COUNT); }
void SpecialBubbleHelper::AddShurikenCount(int n) { AddBubbleCount(n, PrefsKeyDef::SHURIKEN_COUNT); }
void SpecialBubbleHelper::AddPotionCount(int n) { AddBubbleCount(n, PrefsKeyDef::POTION_COUNT); }

void SpecialBubbleHelper::AddCount(int addCount, int type) {
    switch (type) {
        case kBomb: AddBombCount(addCount); break;
        case kBeam: AddBeamCount(addCount); break;
        case kShuriken: AddShurikenCount(addCount); break;
        case kPotion: AddPotionCount(addCount); break;
        default: eng::Log::Warn("SpecialBubbleHelper: no booster type {}; {} not added", type, addCount); break;
    }
}
