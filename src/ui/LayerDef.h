/*
 * Holds the fixed strings by which layers are looked up. The layer manager compares them with
 * object names for exact equality, so spelling and case have to match the scene, and pushing a
 * name that no registered layer carries throws. The constants are plain C strings that convert to
 * the std::string parameters of the push and pop calls, while the array offers the same values as
 * string views for iteration.
 */
#pragma once
#include <array>
#include <string_view>

// Object names of the scene's layers: the keys by which the game pushes them.
struct LayerDef {
    // The first layer pushed at start-up, unless the stored test-level key is present.
    static constexpr const char* LAYER_MAP = "Map";
    // Takes the map's place as the first layer when the test-level key is stored.
    static constexpr const char* LAYER_GAME = "Game";
    // The value does not follow the constant's name here, so search the scene for the string, not
    // the identifier.
    static constexpr const char* LAYER_COMPLETE = "CompleteWindow";
    static constexpr const char* LAYER_QUITGAMEDIALOG = "QuitGameDialog";
    static constexpr const char* LAYER_RESTARTGAMEDIALOG = "RestartGameDialog";
    static constexpr const char* LAYER_LOADGAME = "LoadGame";
    static constexpr const char* LAYER_FAILEDDIALOG = "FailedDialog";
    static constexpr const char* LAYER_GETINGAMEDIALOG = "GetInGameDialog";
    static constexpr const char* LAYER_GAMEINFODIALOG = "GameInfoDialog";
    static constexpr const char* LAYER_STOREDIALOG = "StoreDialog";
    static constexpr const char* LAYER_DROPTIPDIALOG = "DropTipDialog";
    static constexpr const char* LAYER_BUBBLEBUYDIALOG = "BubbleBuyDialog";
    static constexpr const char* LAYER_SETTINGDIALOG = "SettingDialog";
    static constexpr const char* LAYER_GAMESETTINGDIALOG = "GameSettingDialog";
    static constexpr const char* LAYER_RATINGDIALOG = "RatingDialog";
    static constexpr const char* LAYER_PRIVACYINFODIALOG = "PrivacyInfoDialog";
    static constexpr const char* LAYER_LANGUAGEDIALOG = "LanguageDialog";
    static constexpr const char* LAYER_DISCOUNTDIALOG = "DiscountDialog";
    static constexpr const char* LAYER_HPBUYDIALOG = "HPBuyDialog";
    static constexpr const char* LAYER_PIGGYBANKDIALOG = "PiggyBankDialog";
    static constexpr const char* LAYER_WINNINGSTOPDIALOG = "WinningStopDialog";
    static constexpr const char* LAYER_EXITGAMEDIALOG = "ExitGameDialog";
    static constexpr const char* LAYER_TURNTABLEDIALOG = "TurnTableDialog";
    static constexpr const char* LAYER_BOSSCOUNTBUYDIALOG = "BossCountBuyDialog";
    // Another value that differs from its identifier: the object is called "BossEndWindow".
    static constexpr const char* LAYER_BOSSCOMPLETE = "BossEndWindow";
    static constexpr const char* LAYER_SOCKTURNTABLEDIALOG = "SockTurnTableDialog";
    static constexpr const char* LAYER_PROPBUYDIALOG = "PropBuyDialog";
    static constexpr const char* LAYER_SNAKEGAME = "SnakeGame";
    static constexpr const char* LAYER_DAILYREWARDDIALOG = "DailyRewardDialog";
    static constexpr const char* LAYER_LEVELREWARDDIALOG = "LevelRewardDialog";
    // A name added here also has to go into the array below, with its size raised from 31. One
    // initializer too many fails to compile, but a size that is too large silently leaves empty
    // views at the end.
    static constexpr const char* LAYER_SKILLBUBBLEDIALOG = "SkillBubbleDialog";

    /// Every name above, in the order listed.
    static constexpr std::array<std::string_view, 31> All = {
        LAYER_MAP, LAYER_GAME, LAYER_COMPLETE, LAYER_QUITGAMEDIALOG, LAYER_RESTARTGAMEDIALOG, LAYER_LOADGAME,
        LAYER_FAILEDDIALOG, LAYER_GETINGAMEDIALOG, LAYER_GAMEINFODIALOG, LAYER_STOREDIALOG, LAYER_DROPTIPDIALOG,
        LAYER_BUBBLEBUYDIALOG, LAYER_SETTINGDIALOG, LAYER_GAMESETTINGDIALOG, LAYER_RATINGDIALOG,
        LAYER_PRIVACYINFODIALOG, LAYER_LANGUAGEDIALOG, LAYER_DISCOUNTDIALOG, LAYER_HPBUYDIALOG,
        LAYER_PIGGYBANKDIALOG, LAYER_WINNINGSTOPDIALOG, LAYER_EXITGAMEDIALOG, LAYER_TURNTABLEDIALOG,
        LAYER_BOSSCOUNTBUYDIALOG, LAYER_BOSSCOMPLETE, LAYER_SOCKTURNTABLEDIALOG, LAYER_PROPBUYDIALOG,
        LAYER_SNAKEGAME, LAYER_DAILYREWARDDIALOG, LAYER_LEVELREWARDDIALOG, LAYER_SKILLBUBBLEDIALOG,
    };
};
