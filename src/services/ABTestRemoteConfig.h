#pragma once
#include <map>
#include <string>
#include <vector>

// The A/B switches the game asks. Most answer a constant; the A/B values are fetched and cached
// by ABTestManager, and the first successful answer fixes the player's stored variant.
class ABTestRemoteConfig {
public:
    static constexpr const char* VideoCount = "function_switch";
    static constexpr const char* LevelOrderTag = "difficulty_number";
    /// The variant of "difficulty_number" that counts as 1.
    static constexpr const char* kSecondVariant = "009b";
    /// Set once the stored variant was reset for this version.
    static constexpr const char* kKeyBundleVersion = "version_1.5.0_52";

    static std::vector<int> Sids();
    static std::map<std::string, std::string> Defaults();

    /// Version fix, then the A/B SDK set-up and its fetch sequences.
    static void InitABTest();
    /// Once per install of this version: forget the stored variant.
    static void CheckBundleVersion();
    /// Each fetch's outcome; the first success stores the variant for good.
    static void onFetchFinishAction(bool success);
    /// The stored variant, else 1 for "009b" and 0 for any other value.
    static int GetABTestValue();

    /// Whether the buy-moves dialog offers its video count ("function_switch" = 1).
    static bool CanShowVideoCount();
    static bool UseNewPiggyBankPrice() { return false; }
    /// The level-order column: always the first.
    static int GetLevelOrder() { return 0; }
    static bool IsLevelDifficult() { return false; }
    static bool DidTamberLevelRewardValid() { return true; }
    static bool UseNewLayout() { return true; }
    static bool NewLimitPiggyBank() { return false; }
};
