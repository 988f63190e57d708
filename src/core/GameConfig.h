#pragma once

// Build flags. All are false in this build; they are plain statics so that tests can exercise the
// debug paths.
struct GameConfig {
    enum class ChannelVersion { Default = 0, AndroidXiaomi = 1 };
    static constexpr ChannelVersion GameChannelVersion = ChannelVersion::Default;
    static constexpr const char* test_AdsID = "TestAdsID";

    /// Debug build: debug logging and debug behaviour across the game (debug commands from the platform).
    static inline bool debug_version = false;
    static inline bool Halloween_Version = false;
    static inline bool Christmas_Version = false;
    /// Debug outcomes of a purchase: every purchase succeeds, or fails, at once.
    static inline bool debug_buy = false;
    static inline bool debug_buy_fail = false;
    /// A debug build counts as a cash-reward user.
    static inline bool debug_tamber_user = false;
    /// Store-channel build that hides the shop.
    static inline bool xiaomi_version = false;
};
