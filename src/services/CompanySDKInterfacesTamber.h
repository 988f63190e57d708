#pragma once
#include <string>

// Static bridge to the maker's cash-reward Java class. Operations answered by message name the
// object and method the Java side sends its one-string answer to. Getters turn the Java side's
// "no value" (null or "-1") into -1 for numbers and "" for texts.
class CompanySDKInterfacesTamber {
public:
    static constexpr const char* kClass = "com.vyx.companysdk.tambersdk.VyxTamberSDK";

    class Android {
    public:
        /// Starts the SDK, then the facade (TamberSDK::Instance()->Init()).
        static void Init(const std::string& cid, const std::string& dataChannel, int idFor105, int userFrom, const std::string& apiKey,
                         const std::string& apiSecret, bool enableLog, bool testServer, const std::string& apiKeyForUpload,
                         const std::string& apiSecretForUpload);
    };

    /// Opens a page over the game.
    static void ShowSlot(int sceneID);
    static void OpenDetail();
    static void OpenGiftCard();
    static void OpenCashOut();
    /// Asked anew on every call.
    static bool IsSDKReady();
    static void UpdateUserInfo(const std::string& object, const std::string& method);
    static float GetCash();
    /// Any negative count becomes -1.
    static int GetCoin();
    static std::string GetCurrencyFlag();
    static std::string getCountry();
    static void UpdateCurrencyInfo(const std::string& object, const std::string& method);
    static float GetDollarCurrencyRate();
    static float GetScale();
    static float GetLocalCurrency();
    static void LaunchEvent(int sequence, const std::string& object, const std::string& method);
    static void UpdateGoodsInfo(const std::string& object, const std::string& method);
    static bool IsGoodsInfoValid();
    static std::string GetGoodsInfo();
    static void Redeem(const std::string& object, const std::string& method, int goodId, int costType, const std::string& payAccount,
                       int payAccountType, const std::string& nickname);
    static void UpdateGoodsRecovery(const std::string& object, const std::string& method);
    static bool IsGoodsRecoveryValid();
    static std::string GetGoodsRecovery();
    static void UploadTamberStatistics(int id, const std::string& sender, const std::string& tab, const std::string& pos,
                                       const std::string& associatedObj);
    /// The SDK's user id.
    static std::string GetTamberUserId();
    static void Consume(const std::string& orderId, const std::string& price, int priceType, const std::string& goodsId, int goodsType,
                        const std::string& object, const std::string& method);
    static void SetUIComponentStatus(bool showToken, bool showCash, bool showFeedback);
};
