#include "screens/PiggyBankHelper.h"

#include "core/MathHelper.h"
#include "core/Prefs.h"
#include "core/PrefsKeyDef.h"

int PiggyBankHelper::GetCurrentBankLevel() { return Prefs::Instance().GetInt(PrefsKeyDef::CURRENT_BANK_LEVEL, 0); }

int PiggyBankHelper::GetCurrentBankGems() { return Prefs::Instance().GetInt(PrefsKeyDef::CURRENT_BANK_GEMS, 0); }

int PiggyBankHelper::GetTotalGems() { return MathHelper::GetBankTotalGems(GetCurrentBankLevel()); }

bool PiggyBankHelper::IsFull() { return GetCurrentBankGems() >= GetTotalGems(); }

bool PiggyBankHelper::IsUnlock() { return Prefs::Instance().GetBool(PrefsKeyDef::PIGGY_BANK_UNLOCK, false); }
