#pragma once
#include "engine/core/Behaviour.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// The cash-reward SDK as the game uses it: refreshes the player's account and currency, caches
// them in the key-value store (straight, without Prefs listeners), and opens the SDK's pages. The
// Java side answers with a message to this object's answer methods; "1" is success. Answers carry
// no request id, so each operation queues its callbacks first in, first out: an answer runs the
// oldest waiting callback once and drops it, and an answer with none waiting is logged and
// ignored (a repeated or late answer never pays twice). Lives on the scene object "TamberSDK"
// (made on first use when the scene has none), kept across scene changes.
class TamberSDK : public eng::Behaviour {
public:
    static constexpr const char* kObjectName = "TamberSDK";
    static constexpr const char* KeyLocalTamberCash = "TamberSDK.LocalTamberCash";
    static constexpr const char* KeyLocalTamberCoin = "TamberSDK.LocalTamberCoin";
    static constexpr const char* KeyLocalTamberCurrencyFlag = "TamberSDK.LocalTamberCurrencyFlag";
    static constexpr const char* KeyLocalTamberCountry = "TamberSDK.LocalTamberCountry";
    static constexpr const char* KeyLocalTamberDollarCurrencyRate = "TamberSDK.KeyLocalTamberDollarCurrencyRate";
    static constexpr const char* KeyLocalTamberScale = "TamberSDK.KeyLocalTamberScale";
    static constexpr const char* KeyLocalTamberLocalCurrency = "TamberSDK.KeyLocalTamberLocalCurrency";
    static constexpr const char* kExitNotification = "ZaGiftExitNotificationName";
    static constexpr double kFirstRefreshSeconds = 0.1;
    static constexpr double kPageExitSeconds = 1;

    struct CostType {
        static constexpr int All = 0, Cash = 1, Token = 2;
    };
    struct RedeemWay {
        static constexpr int All = 0, Token = 1, Cash = 2;
    };
    struct PayAccountType {
        static constexpr int Paypal = 0, Alipay = 1;
    };
    struct ConsumeType {
        static constexpr int Token = 0, Cash = 1;
    };

    struct RewardInCustomEvent {
        static constexpr int RewardTypeCash = 4;
        static constexpr int RewardTypeCoin = 5;
        int RewardType = 0;
        /// The amount as the SDK wrote it; callers parse a cash amount as a decimal number.
        std::string RewardContent;
    };

    struct CustomEventResult {
        static constexpr int UNKNOW = 0;
        static constexpr int NO_AVAILABLE_DATA = -10001;
        static constexpr int SUCCESS = 10000;
        static constexpr int LOTTERY_EXPIRED = 10001;
        static constexpr int SPIN_FORBIDDEN = 10002;
        static constexpr int HIT_AWARD = 10003;
        static constexpr int MISS_AWARD = 10004;
        static constexpr int TASK_DAILY_LIMITATION_REACHED = 10005;
        static constexpr int USER_DATA_NOT_SYNCED = 10006;
        static constexpr int MONEY_NOT_ENOUGH = 10007;
        static constexpr int SYNC_FORBIDDEN = 10008;
        static constexpr int DUPLICATED_SYNC = 10009;
        static constexpr int DUPLICATED_CLAIM = 10010;
        static constexpr int TOKEN_NOT_ENOUGH = 10011;
        static constexpr int LUCK_EXCEEDED_LIMIT = 10012;
        static constexpr int STOCK_NOT_ENOUGH = 10013;
        static constexpr int EXCEEDED_LIMIT = 10014;
        static constexpr int OVER_NOT_ENOUGH = 10016;
        static constexpr int ALREADY_CONSUMED = 10017;
        RewardInCustomEvent Reward;  ///< set on success
        int ErrorCode = 0;           ///< set on failure
    };

    struct Goods {
        int Id = 0;
        int Type = 0;
        std::string Name;
        std::string Image;
        std::string Price;
        int PointPrice = 0;
        std::string Des;
        int Stock = 0;
        int RedeemWay = 0;
    };

    using BoolAction = std::function<void(bool)>;
    using EventAction = std::function<void(bool, const CustomEventResult&)>;

    static TamberSDK* Instance();

    // Waiting callbacks, oldest first.
    std::deque<std::pair<uint64_t, std::function<void()>>> OnTamberExit;  // with each page call's ticket
    std::deque<BoolAction> OnUpdateUserInfoFinishAction;
    std::deque<BoolAction> OnUpdateCurrencyInfoFinishAction;
    std::deque<BoolAction> OnUpdateGoodsInfoFinishAction;
    std::deque<BoolAction> OnRedeemFinishAction;
    std::deque<BoolAction> OnWithdrawMoneyFinishAction;
    std::deque<BoolAction> OnUpdateGoodsRecoveryFinishAction;
    std::deque<BoolAction> OnConsumeFinishAction;
    std::deque<EventAction> OnLaunchEventFinishAction;

    std::vector<Goods> GoodsRedeemByCash;
    std::vector<Goods> GoodsRedeemByToken;
    std::vector<Goods> GoodsRedeemByCashAndToken;

    /// Refreshes the account and the currency 0.1 s later, without callbacks.
    void Init();
    /// Asks the SDK to refresh the account; on success the caches hold the new values when the
    /// callback (which may be empty) gets true; on failure they are unchanged.
    void UpdateUserInfo(std::function<void(bool)> onUpdateUserInfoFinishAction);
    /// Asks the SDK to refresh the currency rate, scale and local currency.
    void UpdateCurrencyInfo(std::function<void(bool)> onUpdateCurrencyInfoFinishAction);
    /// Sends the SDK's own statistic, then asks for the reward event `sequence`.
    void LaunchEvent(int sequence, EventAction onLaunchEventFinishAction);
    void UpdateGoodsInfo(BoolAction onUpdateGoodsInfoFinishAction);
    bool IsGoodsInfoValid();
    /// The goods set of a redeem way (0 cash and token, 1 token, 2 cash); none for any other.
    const std::vector<Goods>* GetGoodsInfo(int redeemWay) const;
    void Redeem(int goodId, BoolAction onRedeemFinishAction);
    void WithdrawMoney(int goodId, const std::string& payAccount, const std::string& nickname, BoolAction onWithdrawMoneyFinishAction,
                       int costType);
    void UpdateGoodsRecovery(BoolAction onUpdateGoodsRecoveryFinishAction);
    bool IsGoodsRecoveryValid();
    /// 0, logged, when the SDK's answer is no number.
    int64_t GetGoodsRecovery();
    void Consume(const std::string& price, int priceType, const std::string& goodsId, int goodsType, BoolAction onConsumeFinishAction);
    static void SetUIComponentStatus(bool showToken, bool showCash, bool showFeedback);
    /// The order id of a consume: the SDK's user id, the UTC seconds and six capital letters drawn
    /// from the game's generator.
    static std::string MakeOrderId();

    /// Opens a page; its callback runs once, 1 s later or at the exit notification, whichever is first.
    void ShowSlot(int sceneID, std::function<void()> onTamberExit);
    void OpenDetail(std::function<void()> onTamberExit);
    void OpenGiftCard(std::function<void()> onTamberExit);
    void OpenCashOut(std::function<void()> onTamberExit);

    // Answers of the Java side.
    void OnUpdateUserInfoFinish(const std::string& answer);
    void OnUpdateCurrencyInfoFinish(const std::string& answer);
    void OnLaunchEventFinish(const std::string& answer);
    void OnUpdateGoodsInfoFinish(const std::string& answer);
    void OnRedeemFinish(const std::string& answer);
    void OnWithdrawMoneyFinish(const std::string& answer);
    void OnUpdateGoodsRecoveryFinish(const std::string& answer);
    void OnConsumeFinish(const std::string& answer);
    void OnReceiveTamberNotification(const std::string& name);

    // The cached values; they never call Java and never fail.
    static float GetCash(float defaultValue = 0);
    static int GetCoin(int defaultValue = 0);
    static std::string GetCountry(const std::string& defaultValue = "US");
    static std::string GetCurrencyFlag(const std::string& defaultValue = "$");
    static float GetDollarCurrencyRate(float defaultValue = 1);
    static float GetScale(float defaultValue = 1);
    static float GetLocalCurrency(float defaultValue = 1);

    /// An event answer: "0,CODE" fails with CODE; anything else succeeds with "_,TYPE,CONTENT". Too
    /// few fields or a code or type that is no whole number: a failure with UNKNOW, logged.
    static std::pair<bool, CustomEventResult> ParseEventAnswer(const std::string& answer);
    /// Goods items "id|type|name|image|price|pointPrice|des|stock|redeemWay" joined by ","; a short
    /// or malformed item is skipped (one log line per list).
    static std::vector<Goods> ParseGoods(const std::string& text);

    /// A float in the stored text form (the shortest text that reads back the same).
    static std::string FloatText(float value);

    void Awake() override;

private:
    void StartPageExitTimer(std::function<void()> onTamberExit);
    uint64_t nextExitTicket = 0;
    eng::Routine FirstRefresh();
};
