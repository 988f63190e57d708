/*
 * One macro table feeds two expansions: the first turns each row into a named string constant, the
 * second collects the same texts into an array. Because both read the same rows in the same order,
 * a key added to the table reaches both without further edits. Comments between rows have to be
 * block comments, since the backslashes join the table into one logical line and a line comment
 * would swallow the rows after it. Each row but the last needs its backslash. WithId is the one
 * piece of run-time code, and it builds a full key from a prefix and a number.
 */
#pragma once
#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>

// Every storage key of the game, and every key prefix that is completed with a decimal id
// (a map position, a skill type, a launcher skin or an item id): WithId(LEVEL_STARS_PREFIX, 12)
// is "level_stars_12". The table stays defined so that a caller can walk names and keys together.
#define BUBBLES_PREFS_KEYS(KEY) \
    /* Map progress, scores and level records */ \
    KEY(COINS_NUM, "coins_num") \
    KEY(CURRENT_LEVEL_ID, "current_level_id") \
    KEY(MAX_UNLOCKED_LEVEL_ID, "max_unlocked_level_id") \
    KEY(IS_LEVEL_UNLOCKED_PREFIX, "is_level_unlocked_") \
    KEY(LEVEL_STARS_PREFIX, "level_stars_") \
    KEY(LEVEL_SCORE_PREFIX, "level_score_") \
    KEY(LEVEL_RECORD_PREFIX, "level_record_") \
    KEY(LEVEL_REWARDGET_PREFIX, "level_rewardGet_") \
    KEY(LEVEL_COMPLETE_PREFIX, "level_complete_") \
    KEY(LEVEL_MOVES_PREFIX, "level_moves_") \
    KEY(LEVEL_FIRSTSHOOTFLAG, "level_firstshootflag") \
    KEY(MAX_CHALLENGE_UNLOCKED_LEVEL_ID, "max_challenge_unlocked_level_id") \
    KEY(MAX_CHALLENGE_IN_CHALLENGE_PREFIX, "max_challenge_in_challenge_") \
    KEY(CURRENT_BOSS_LEVEL_ID, "current_boss_level_id") \
    /* Settings */ \
    KEY(BGM_MUTE, "bgm_mute") \
    KEY(SOUND_MUTE, "sound_mute") \
    KEY(GAME_LANGUAGE, "game_language") \
    /* Boosters, skill bubbles and launcher skins */ \
    KEY(BOMB_COUNT, "bomb_count") \
    KEY(BEAM_COUNT, "beam_count") \
    KEY(SHURIKEN_COUNT, "shuriken_count") \
    KEY(POTION_COUNT, "potion_count") \
    KEY(SKILL_BUBBLE_GRADE_, "skill_bubble_grade_") \
    KEY(SKILL_BUBBLE_SWITCH, "skill_bubble_switch") \
    KEY(USER_NEW_EMITTER, "user_new_emitter") \
    KEY(USER_CURRENT_EMITTER, "user_current_emitter") \
    KEY(USER_GET_EMITTER_PRE, "user_get_emitter_") \
    /* Store, spending, ads and free coins */ \
    KEY(DAILY_REWARD, "daily_reward") \
    KEY(DAILY_REWARD_COUNT, "daily_reward_count") \
    KEY(DAILY_REWARD_START, "daily_reward_start") \
    KEY(PACK1_BUY, "pack1_buy") \
    KEY(PACK2_BUY, "pack2_buy") \
    KEY(PACK3_BUY, "pack3_buy") \
    KEY(CHRISTMAS_PACK1_BUY, "christmas_pack1_buy") \
    KEY(CHRISTMAS_PACK2_BUY, "christmas_pack2_buy") \
    KEY(LAST_BUY_DAY, "last_buy_day") \
    KEY(FIRST_BUY_SUCCESS, "first_buy_success") \
    KEY(TOTAL_PAY_COUNT, "total_pay_count") \
    KEY(HAS_BUY_IDS, "has_buy_ids") \
    KEY(NO_ADS_FLAG, "no_ads_flag") \
    KEY(AD_COIN_DAY, "ad_coin_day") \
    KEY(AD_COIN_BUBBLE_COUNT, "ad_coin_bubble_count") \
    KEY(AD_COIN_STORE_COUNT, "ad_coin_store_count") \
    KEY(AD_COIN_BUBBLE_REFUSE_COUNT, "ad_coin_bubble_refuse_count") \
    KEY(AD_COIN_STORE_REFUSE_COUNT, "ad_coin_store_refuse_count") \
    KEY(LAST_GET_AD_COIN_STORE_TIME, "last_get_ad_coin_store_time") \
    KEY(AD_COIN_UNLOCK, "ad_coin_unlock") \
    KEY(WATCHVIDEO_RECOVERTIME, "watchvideo_recovertime") \
    KEY(REWARD_COIN_VIDEO_COUNT, "reward_coin_video_count") \
    KEY(PIGGY_BANK_SWITCH, "piggy_bank_switch") \
    KEY(CURRENT_BANK_LEVEL, "current_bank_level") \
    KEY(CURRENT_BANK_GEMS, "current_bank_gems") \
    KEY(PIGGY_BANK_UNLOCK, "piggy_bank_unlock") \
    KEY(PIGGY_BANK_DISCOUNT_START_TIME, "piggy_bank_discount_start_time") \
    KEY(PIGGY_BANK_DISCOUNT_BUY, "piggy_bank_discount_buy") \
    /* First launch, versions, A/B test and push */ \
    KEY(PLAYER_FIRST_ENTER, "PlayerFirstEnter") \
    KEY(NEED_STATISTICS_FOR_PLAYER_FIRST_ENTER, "NeedStatisticsForPlayerFirstEnter") \
    KEY(PLAYER_FIRST_ENTER_DATE, "PlayerFirstEnterDate") \
    KEY(OLD_VERSION_USER, "old_version_user") \
    KEY(USER_FIRST_VERSION, "user_first_version") \
    KEY(FIRST_PLAY_GAME, "first_play_game") \
    KEY(UPDATE_DIALOG_SHOW_DATE, "udpate_dialog_show_date") \
    KEY(LAST_CHECK_VERSION, "last_check_version") \
    KEY(GET_ABVALUE_SUCCESS, "get_abvalue_success") \
    KEY(ABTestValueKey, "abtestvaluekey") \
    KEY(NEED_REQUEST_PUSH_PERMISSIONG, "need_request_push_permission") \
    /* Cash rewards */ \
    KEY(TAMBER_USER, "tamber_user") \
    KEY(LAST_MAP_SHOW_TAMBER_CASH, "last_map_show_tamber_cash") \
    KEY(NEED_PLAY_MAP_TAMBER_CASH_ANI, "need_play_map_tamber_ani") \
    KEY(TAMBER_REWARD_GET_STATUS_PRE, "tamber_reward_get_status_") \
    KEY(IS_TAMBER_LEVEL_REWARD_OLD_PLAYER, "is_tamber_level_reward_old_player") \
    KEY(NEED_CHECK_TAMBER, "need_check_tamber") \
    KEY(BUBBLE_CASHOUT_UPLOAD_COUNT, "bubble_cashout_upload_count") \
    KEY(BUBBLE_CASHOUT_UPLOAD_TIME, "bubble_cashout_upload_time") \
    /* Activity rotation */ \
    KEY(CURRENT_ACTIVITY, "current_activity") \
    KEY(ACTIVITY_START_TIME_PREFIX, "activity_start_time_") \
    KEY(NEED_SHOW_ACTIVITY, "need_show_activity") \
    KEY(NEW_ACTIVITY_ADD, "new_activity_add") \
    KEY(CURRENT_LIVE_ACTIVITY, "current_live_activity") \
    KEY(CURRENT_LIVE_ACTIVITY_START_TIME, "current_live_activity_start_time") \
    /* Challenge levels */ \
    KEY(CHALLENGE_LEVEL_START_TIME, "challenge_level_start_time") \
    KEY(CHALLENGE_ACTIVITY_COUNT, "challenge_activity_count") \
    KEY(CURRENT_CHALLENGE_LEVEL, "current_challenge_level") \
    KEY(USED_CHALLENGE_LEVEL, "used_challenge_level") \
    KEY(CHALLENGEHP_START_TIME, "challengeHP_start_time") \
    KEY(CHALLENGE_CURRENT_HP, "challenge_current_HP") \
    KEY(CHALLENGE_ACTIVITY_UNLOCK, "challenge_activity_unlock") \
    /* Winning streak */ \
    KEY(WINNING_STREAK_UNLOCK, "winning_streak_unlock") \
    KEY(WINNING_STREAK_START_TIME, "winning_streak_start_time") \
    KEY(WINNING_STREAK_ACTIVITY_COUNT, "winning_streak_activity_count") \
    KEY(WINNING_STREAK_LEVEL, "winning_streak_level") \
    /* Item collect */ \
    KEY(ITEM_COLLECT_UNLOCK, "item_collect_unlock") \
    KEY(ITEM_COLLECT_START_TIME, "item_collect_start_time") \
    KEY(ITEM_COLLECT_ACTIVITY_COUNT, "item_collect_activity_count") \
    KEY(ITEM_COLLECT_COUNT_PREFIX, "item_collect_count_") \
    KEY(ITEM_TOTAL_COLLECT_COUNT, "item_total_collect_count") \
    KEY(ITEM_COLLECT_LEVEL_PREFIX, "item_collect_level_") \
    KEY(ITEM_COLLECT_RANK_LIST, "item_collect_rank_list") \
    KEY(ITEM_COLLECT_RANK_USED_HOUR, "item_collect_rank_used_hour") \
    KEY(ITEM_COLLECT_RANK_USED_COUNT, "item_collect_rank_used_count") \
    KEY(ITEM_COLLECT_RANK_USER_SCORE, "item_collect_rank_user_score") \
    KEY(ITEM_COLLECT_RANK_PLAYERDATA, "item_collect_rank_playerdata") \
    KEY(ITEM_COLLECT_RANK_PLAYERICON, "item_collect_rank_playericon") \
    KEY(ITEM_COLLECT_RANK_USERNAME, "item_collect_rank_username") \
    KEY(ITEM_COLLECT_RANK_USERICON, "item_collect_rank_usericon") \
    KEY(ITEM_COLLECT_SPIN_COUNT, "item_collect_spin_count") \
    KEY(ITEM_COLLECT_RANK_FIRST, "item_collect_rank_first") \
    KEY(ITEM_COLLECT_HALLOWEEN_RANK_FIRST, "item_collect_halloween_rank_first") \
    KEY(ITEM_COLLECT_REWARD_FLAG, "item_collect_reward_flag") \
    KEY(ITEM_COLLECT_HALLOWEEN_VERSION, "item_collect_halloween_version") \
    /* Golden egg */ \
    KEY(GOLDEN_EGG_UNLOCK, "golden_egg_unlock") \
    KEY(REFRESH_EGG_START_TIME, "refresh_egg_start_time") \
    KEY(HAMMER_COUNT, "hammer_count") \
    KEY(TOTAL_HIT_COUNT, "total_hit_count") \
    KEY(GOLDEN_EGG_DATA, "golden_egg_data") \
    KEY(GET_MONEY_COUNT, "get_money_count") \
    KEY(GET_HAMMER_LEVEL_PREFIX, "get_hammer_level_") \
    KEY(FIRST_HIT_FLAG, "first_hit_flag") \
    KEY(FIRST_MAX_LEVEL_FLAG_PREFIX, "first_max_level_flag_") \
    /* Star-rank league */ \
    KEY(STAR_RANK_UNLOCK, "star_rank_unlock") \
    KEY(STAR_RANK_NEED_REWARD, "star_rank_need_reward") \
    KEY(STAR_RANK_START_TIME, "star_rank_start_time") \
    KEY(STAR_RANK_START_DATE, "star_rank_start_date") \
    KEY(STAR_RANK_END_DATE, "star_rank_end_date") \
    KEY(STAR_RANK_DAY_COUNT, "star_rank_day_count") \
    KEY(STAR_RANK_PLAYER_DATAS, "star_rank_player_datas") \
    KEY(STAR_RANK_USER_DATA, "star_rank_user_data") \
    KEY(STAR_RANK_USER_GROUP, "star_rank_user_group") \
    KEY(STAR_RANK_TOP_UPDATE_COUNT, "star_rank_top_update_count") \
    KEY(STAR_RANK_USED_HOUR, "star_rank_used_hour") \
    /* Power-ball lottery */ \
    KEY(POWER_BALL_UNLOCK, "power_ball_unlock") \
    KEY(POWER_BALL_NEED_REWARD, "power_ball_need_reward") \
    KEY(POWER_BALL_START_TIME, "power_ball_start_time") \
    KEY(POWER_BALL_DAY_COUNT, "power_ball_day_count") \
    KEY(POWER_BALL_ISSUE_DATA, "power_ball_issue_data") \
    KEY(POWER_BALL_LAST_CURRENT_ISSUE_DATA, "power_ball_last_current_issue_data") \
    KEY(POWER_BALL_USER_DATA, "power_ball_user_data") \
    KEY(POWER_BALL_USER_CHOOSE_COUNT, "power_ball_user_choose_count") \
    KEY(POWER_BALL_USER_NEED_LEVEL_COUNT, "power_ball_user_need_level_count") \
    KEY(FIRST_OPEN_POWERBALL, "First_Open_PowerBall") \
    /* Boss challenge */ \
    KEY(BOSS_CHALLENGE_UNLOCK, "boss_challenge_unlock") \
    KEY(BOSS_FREE_PLAY_DAY, "boss_free_play_day") \
    KEY(BOSS_FREE_PLAY_COUNT, "boss_free_play_count") \
    KEY(BOSS_BUY_PLAY_COUNT, "boss_buy_play_count") \
    KEY(BOSS_SCORE_RECORD, "boss_score_record") \
    KEY(BOSS_RANK_PLAYER_DATAS, "boss_rank_player_datas") \
    KEY(BOSS_RANK_USER_DATA, "boss_rank_user_data") \
    KEY(BOSS_COLLECT_REWARD_FLAG, "boss_collect_reward_flag") \
    /* Sock collect */ \
    KEY(SOCK_COLLECT_UNLOCK, "sock_collect_unlock") \
    KEY(SOCK_TOTAL_COLLECT_COUNT, "sock_total_collect_count") \
    KEY(SOCK_PLAYED_LEVEL_PREFIX, "sock_played_level_") \
    KEY(SOCK_COLLECT_SPIN_COUNT, "sock_collect_spin_count") \
    KEY(SOCK_ITEM_GET_COUNT_PREFIX, "sock_item_get_count_") \
    KEY(SOCK_COLLECT_LEVEL, "sock_collect_level") \
    KEY(SOCK_COLLECT_LEVEL_COUNT, "sock_collect_level_count") \
    KEY(SOCK_COLLECT_DAY, "sock_collect_day") \
    KEY(SOCK_EMITTER_SHOW_CHECK, "sock_emitter_show_check") \
    KEY(SOCK_EMITTER_SHOW, "sock_emitter_show") \
    /* Snake and ladder */ \
    KEY(SNAKE_PLAYER_DATAS, "snake_player_datas") \
    KEY(SNAKE_PLAYER_DICE_COUNT, "snake_player_dice_count") \
    KEY(SNAKE_PLAYER_REWARD_GET_DATAS, "snake_player_reward_get_datas") \
    KEY(SNAKE_LADDER_UNLOCK, "snake_ladder_unlock") \
    KEY(SNAKE_LADDER_FREE_PLAY_DAY, "snake_ladder_free_play_day") \
    KEY(SNAKE_LADDER_FREE_DICE_COUNT, "snake_ladder_free_dice_count") \
    KEY(SNAKE_LADDER_BUY_DICE_COUNT, "snake_ladder_buy_dice_count") \
    KEY(SNAKE_LADDER_PLAYED_LEVEL_PREFIX, "snake_ladder_played_level_prefix") \
    KEY(SNAKE_LADDER_PLAYER_MAX_POINT, "snake_ladder_player_max_point") \
    KEY(SNAKE_LADDER_NEED_SHOW_RESULT, "snake_ladder_need_show_result") \
    KEY(SNAKE_LADDER_GET_FINAL_PRIZE, "snake_ladder_get_final_prize") \
    KEY(SNAKE_LADDER_FIX_POINT, "snake_ladder_fix_point") \
    KEY(SNAKE_LADDER_DAILY_FREE_DICE_COUNT, "snake_ladder_daily_free_dice_count") \
    KEY(SNAKE_LADDER_DAILY_THROW_DICE_COUNT, "snake_ladder_daily_throw_dice_count") \
    KEY(SNAKE_LADDER_GET_DICE_COUNT, "snake_ladder_get_dice_count") \
    KEY(FREE_DICE_COLLECT_LEVEL, "free_dice_collect_level")

// A holder of compile-time constants with no instance state, so code uses it through
// PrefsKeyDef::NAME without making an object. The texts are string literals and live for the whole
// run, which lets the views in All point at them without owning anything. The text is what
// identifies a stored value, while the constant's name exists just in code:
// NEED_PLAY_MAP_TAMBER_CASH_ANI stands for "need_play_map_tamber_ani". Renaming a constant
// therefore leaves saved progress alone, but changing its text makes the value saved under the old
// text unreachable.
struct PrefsKeyDef {
// Turns the row KEY(COINS_NUM, "coins_num") into a member COINS_NUM that points to "coins_num".
// The semicolon belongs to this macro because the rows carry no separator of their own; the array
// version below ends in a comma for the same reason. Two rows with the same name fail to compile,
// as would a row named All, Count or WithId. Two rows with the same text do compile, and both
// constants would then address one stored value, so check a new text against the existing rows.
#define BUBBLES_PREFS_KEY_CONSTANT(name, key) static constexpr const char* name = key;
    // The macro is handed over by name alone, and the preprocessor applies it to each row once the
    // table has been expanded. A caller that needs names and texts side by side can do the same
    // with a two-argument macro of its own, for example one that stringizes the name. The helper
    // macro is undefined straight afterwards, because macros ignore the struct's scope and would
    // otherwise reach each file that includes this header.
    BUBBLES_PREFS_KEYS(BUBBLES_PREFS_KEY_CONSTANT)
#undef BUBBLES_PREFS_KEY_CONSTANT

    /// Every key and prefix above, in the order listed.
    static constexpr std::string_view All[] = {
#define BUBBLES_PREFS_KEY_ENTRY(name, key) key,
        BUBBLES_PREFS_KEYS(BUBBLES_PREFS_KEY_ENTRY)
#undef BUBBLES_PREFS_KEY_ENTRY
    };
    // Taken from the array, so it follows the table when rows are added or removed and needs no
    // upkeep. It has to stand after All, whose length the compiler deduces from the expanded rows.
    // A prefix counts as one entry although it can lead to many stored values: "level_stars_" is
    // one row, while the store may hold "level_stars_0", "level_stars_1" and so on. Count is thus
    // not the number of values in a save.
    static constexpr std::size_t Count = std::size(All);

    /// A prefix completed with an id, without leading zeros.
    static std::string WithId(std::string_view prefix, int id) {
        // The copy uses the view's own length, so the prefix needs no terminating zero and may be
        // part of a longer text. An empty prefix is accepted and leaves just the number as the
        // key.
        std::string key(prefix);
        // Nothing is put between the two parts, so the separator has to be the last character of
        // the prefix: "level_score_" with 7 gives "level_score_7", whereas "coins_num" with 7
        // would give "coins_num7". The id is not checked, and -1 yields "level_score_-1".
        // Challenge positions start at 10000, so position 0 of that map is stored under
        // "level_score_10000" and stays apart from "level_score_0" of the normal map, though both
        // share the prefix.
        key += std::to_string(id);
        // The caller owns the returned string, which stays valid after the prefix is gone. Keep it
        // in a variable before taking a view or c_str() of it, because a temporary ends with the
        // statement.
        return key;
    }
};
