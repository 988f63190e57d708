#pragma once
#include <filesystem>

namespace standins {

// The maker's cash-reward SDK, "com.vyx.companysdk.tambersdk.VyxTamberSDK", on the Java bridge,
// over a local account (cash, coins) kept in "cash_account.json" in the user data folder; a new
// account starts with "cash.cash" and "cash.coins". Country, currency symbol and rates come from
// the settings. Operations that the real SDK answers by message are answered after
// "cash.answerSeconds" to the object and method named in the call; the account changes at the
// moment of the answer. Modes (--cash-sdk): ready; off (not ready: getters give null or -1,
// operations answer failure); silent (ready, but no answer ever comes). Before an init with its
// keys the SDK is not ready either.
//   void init(String cid, String dataChannel, int idFor105, int userFrom, String apiKey, String apiSecret,
//             boolean enableLog, boolean testServer, String apiKeyForUpload, String apiSecretForUpload)
//   boolean showSlot(int sceneId); void openDetail(); void openGiftCard(); void openCashOut()
//   boolean isSDKReady()
//   void UpdateUserInfo(String object, String method)            answers "1" / "0"
//   String GetCash(); int GetCoin(); String GetCurrencyFlag(); String getCountry()
//   void updateCurrencyInfo(String object, String method)        answers "1" / "0"
//   String getDollarCurrencyRate(); String getScale(); String getLocalCurrency()
//   void launchEvent(int sequence, String object, String method) answers a sequence's set answer
//        ("cash.eventAnswers", --cash-event SEQ=ANSWER; a paying one pays), else "0,CODE"
//        ("cash.eventError", or -10001 while not ready), "1,5,COINS" for sequence 0, "1,4,CASH"
//        otherwise: 0.01-0.03 for 1-3, a level reward's "Money" in "Data_TBReward", else
//        "cash.eventCash"; dollars times "cash.dollarRate", paid into the account
//   void updateGoodsInfo(String object, String method)           answers "1" / "0"
//   boolean isGoodsInfoValid(); String getGoodsInfo()   (items "id|type|name|image|price|pointPrice|des|stock|redeemWay"
//        joined by ","; a comma in a description is sent as "[comma]")
//   void Redeem(String object, String method, int goodId, int costType, String payAccount, int payAccountType,
//               String nickname)   answers "1" when the good is in stock and the account covers it (cost type
//               1 cash, 2 coins, 0 both), else "0"
//   void updateGoodsRecovery(String object, String method); boolean isGoodsRecoveryValid(); String getGoodsRecovery()
//   void uploadTamberStatistics(int id, String sender, String tab, String pos, String associatedObj)
//   String getDid()
//   void consume(String orderId, String price, int priceType, String goodsId, int goodsType, String object,
//                String method)   answers "1" when the account covers the price (price type 0 coins, 1 cash)
//                and the order id is new, else "0"
//   void setUIComponentStatus(boolean showCoins, boolean showCash, boolean showFeedback)
class CashRewardStandin {
public:
    static constexpr const char* kClass = "com.vyx.companysdk.tambersdk.VyxTamberSDK";
    static std::filesystem::path AccountPath();
    /// The account as it is now (tests, the debug panel).
    static double Cash();
    static int Coins();
    /// Forgets the state of this run and reads the settings and the account file again.
    static void Reset();
};

}  // namespace standins
