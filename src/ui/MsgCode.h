/*
 * Gives the numbers carried in Message::what names that both sending and handling code can use.
 * They are plain compile-time ints with no state, so the compiler does not check that a number
 * belongs to the group it is used for. The platform side deals in the same numbers, so changing
 * one here alone breaks the match. Blocks are not in numeric order; look through the whole struct
 * before choosing a new value.
 */
#pragma once

// Codes of the messages exchanged with the platform side. The game acts on MSG_ON_PAUSE,
// MSG_ON_RESUME and MSG_HANDLE_GOLDEN_FINGER_TO_SCENA; the rest name the platform's own traffic.
struct MsgCode {
    // The text {"what": 12} becomes a Message whose what equals this constant. A message without
    // the key keeps what at 0, a value no constant here has, so it matches none of them.
    static constexpr int MSG_ON_PAUSE = 12;
    static constexpr int MSG_ON_RESUME = 13;

    // Three of these have TO_HOME namesakes at 20012 to 20014. The numbers differ, so a handler
    // for one does not answer to the other.
    static constexpr int MSG_MINI_WINDOW_GAME_GET_REWARD = 21;
    static constexpr int MSG_MINI_WINDOW_GAME_GET_ANSWER = 22;
    static constexpr int MSG_MINI_WINDOW_NOTIFICATION = 23;
    static constexpr int MSG_CHECK_MINI_WINDOW = 24;
    static constexpr int MSG_CHECK_MINI_WINDOW_REWARD_GOT = 25;
    static constexpr int MSG_FINISH_COLOR_AND_TURN_TO_RECOMMEND = 26;

    // The values run from 4100 to 4115 with 4106 unassigned. Each is written out, so removing or
    // adding a line shifts no other code.
    static constexpr int MSG_ON_BACK_PRESSED_TO_EXIT_VIA_SCENA = 4100;
    static constexpr int MSG_PLAY_VIDEO = 4101;
    static constexpr int MSG_SHOW_GOLDEN_FINGER_VIA_SCENA = 4102;
    static constexpr int MSG_EXIT_GAME_VIA_SCENA = 4103;
    static constexpr int MSG_HANDLE_GOLDEN_FINGER_TO_SCENA = 4104;
    static constexpr int MSG_START_CHECK_UPDATE_FROM_SCENA = 4105;

    static constexpr int MSG_ON_CHECK_UPDATE_TO_SCENA = 4107;
    static constexpr int MSG_BROWSE_MARKET_VIA_SCENA = 4108;
    static constexpr int MSG_SEND_FEEDBACK_VIA_SCENA = 4109;
    static constexpr int MSG_TURN_TO_GP_VIA_SCENA = 4110;
    static constexpr int MSG_SEND_FEEDBACK_TEXT_VIA_SCENA = 4111;
    static constexpr int MSG_OPEN_INFO_FLOW = 4112;
    static constexpr int MSG_SET_INFO_FLOW_OUTSIDE_ENABLE = 4113;
    static constexpr int MSG_INFO_FLOW_ACCEPT = 4114;
    static constexpr int MSG_RESULT_INFO_FLOW_PERMISSION = 4115;

    // These share the int type and the struct with the message codes but lack the MSG_ prefix.
    // Passing one where a message code is expected still compiles.
    static constexpr int AD_MODULE_DEFAULT = 3562;
    static constexpr int AD_MODULE_FAIL_DIALOG_CLOSE = 4726;
    static constexpr int AD_MODULE_PASS_DIALOG_NEXT = 4724;
    static constexpr int AD_MODULE_BANNER = 4540;

    // An unbroken run from 4300 to 4314, apart from the AD_MODULE values above, which lie outside
    // it.
    static constexpr int MSG_START_LOAD_AD = 4300;
    static constexpr int MSG_START_SHOW_AD = 4301;
    static constexpr int MSG_START_HIDE_AD = 4302;
    static constexpr int MSG_CHECK_REWARDED_VIDEO_STATE = 4303;
    static constexpr int MSG_START_SHOW_REWARDED_VIDEO = 4304;
    static constexpr int MSG_NOTIFY_TO_SCENA_AD_MODULE_LOADED = 4305;
    static constexpr int MSG_NOTIFY_TO_SCENA_AD_MODULE_SHOWN = 4306;
    static constexpr int MSG_NOTIFY_TO_SCENA_AD_MODULE_CLOSED = 4307;
    static constexpr int MSG_NOTIFY_TO_SCENA_REWARDED_VIDEO_READY = 4308;
    static constexpr int MSG_NOTIFY_TO_SCENA_REWARDED_VIDEO_STARTED = 4309;
    static constexpr int MSG_NOTIFY_TO_SCENA_REWARDED_VIDEO_FINISHED = 4310;
    static constexpr int MSG_NOTIFY_TO_SCENA_REWARDED_VIDEO_ERROR = 4311;
    static constexpr int MSG_NOTIFY_TO_SCENA_REWARDED_VIDEO_CANCEL = 4312;
    static constexpr int MSG_NOTIFY_TO_SCENA_FB_FAKE_BANNER_CLOSE = 4313;
    static constexpr int MSG_NOTIFY_TO_SCENA_SHOW_RESUME_GAME_INTERSTITIAL = 4314;

    // Lower numbers than the block above; the order of declaration has no effect on matching.
    static constexpr int MSG_CODE_START_IAP = 4000;
    static constexpr int MSG_GP_INVENTORY_QUERIED = 4001;
    static constexpr int MSG_GP_VERIFYING = 4002;
    static constexpr int MSG_GP_PURCHASE_VERIFY_SUCCEED = 4003;
    static constexpr int MSG_GP_START_PURCHASE = 4004;
    static constexpr int MSG_IAP_NOTIFY_PURCHASE_TO_SCENA = 4005;
    static constexpr int MSG_IAP_START_QUERY = 4006;
    static constexpr int MSG_GP_PURCHASED = 4007;
    static constexpr int MSG_SHOW_PAY_FAIL_DIALOG = 4008;
    static constexpr int MSG_IAP_SHOW_SUBS = 4009;

    static constexpr int MSG_GDPR_CHECK = 4404;
    static constexpr int MSG_GDPR_NOTIFY_TO_SCENA_CHECK_RESULT = 4405;
    static constexpr int MSG_GDPR_ON_SIGN_AGREEMENT_DIALOG_SHOW = 4406;
    static constexpr int MSG_GDPR_AGREE = 4407;
    static constexpr int MSG_GDPR_DISAGREE = 4408;
    static constexpr int MSG_GDPR_NOTIFY_TO_SCENA_DISAGREE_RESULT = 4409;
    static constexpr int MSG_LOCALIZATION_SET_USER_LANGUAGE = 4410;

    // The numbers run on to 20014 across the next group, with 20009 unassigned.
    static constexpr int MSG_START_MIDDLE_LEVEL = 20001;
    static constexpr int MSG_START_CROSSWORD = 20002;
    static constexpr int MSG_COMPLETE_CROSSWORD = 20003;
    static constexpr int MSG_NOTIFY_SOURCE_DATA_CHANGED = 20004;
    static constexpr int MSG_SET_EXTRA_WORDS = 20005;
    static constexpr int MSG_ON_DAILY_CHALLENGE_COMPLETE_SHOW = 20006;
    static constexpr int MSG_ON_DAILY_CHALLENGE_COMPLETE_HIDE = 20007;
    static constexpr int MSG_DAILY_CHALLENGE_START_GAME = 20008;

    static constexpr int MSG_DAILY_CHALLENGE_GUIDE_HOME = 20010;
    static constexpr int MSG_DAILY_CHALLENGE_GUIDE_MAIN = 20011;
    static constexpr int MSG_TO_HOME_MINI_WINDOW_GAME_GET_REWARD = 20012;
    static constexpr int MSG_TO_HOME_MINI_WINDOW_GAME_GET_ANSWER = 20013;
    static constexpr int MSG_TO_HOME_MINI_WINDOW_NOTIFICATION = 20014;

    // Stands outside the numeric runs above and, like the AD_MODULE values, has no MSG_ prefix.
    static constexpr int GAME_MODEL_ID = 30001;
};
