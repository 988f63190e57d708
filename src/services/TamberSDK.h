#pragma once
#include "engine/core/Behaviour.h"

#include <functional>
#include <string>

// The cash-reward SDK as the game uses it: refreshes the player's account and currency, caches
// them in the key-value store (straight, without Prefs listeners), and opens the SDK's pages. The
// Java side answers with a message to this object's answer methods; "1" is success. Each operation
// keeps one callback, so a second call before the answer replaces the first caller's; a stored
// callback runs once. Lives on the scene object "TamberSDK" (made on first use when the scene has
// none), kept across scene changes.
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

    static TamberSDK* Instance();

    std::function<void()> OnTamberExit;
    std::function<void(bool)> OnUpdateUserInfoFinishAction;
    std::function<void(bool)> OnUpdateCurrencyInfoFinishAction;

    /// Refreshes the account and the currency 0.1 s later, without callbacks.
    void Init();
    /// Asks the SDK to refresh the account; on success the caches hold the new values when the
    /// callback (which may be empty) gets true; on failure they are unchanged.
    void UpdateUserInfo(std::function<void(bool)> onUpdateUserInfoFinishAction);
    /// Asks the SDK to refresh the currency rate, scale and local currency.
    void UpdateCurrencyInfo(std::function<void(bool)> onUpdateCurrencyInfoFinishAction);
    /// Opens a page and runs the callback 1 s later (not when the page closes).
    void ShowSlot(int sceneID, std::function<void()> onTamberExit);
    void OpenDetail(std::function<void()> onTamberExit);
    void OpenGiftCard(std::function<void()> onTamberExit);
    void OpenCashOut(std::function<void()> onTamberExit);
    /// Asks for the cash-reward event `id` (0: the coin alternative); the callback gets success and the
    /// granted amount as text. The bridge has no such call yet, so it answers failure at once unless
    /// `launchEvent` stands in for the SDK.
    void LaunchEvent(int id, std::function<void(bool success, const std::string& content)> callback);
    static inline std::function<void(int id, std::function<void(bool success, const std::string& content)> callback)> launchEvent;

    // Answers of the Java side.
    void OnUpdateUserInfoFinish(const std::string& answer);
    void OnUpdateCurrencyInfoFinish(const std::string& answer);
    void OnReceiveTamberNotification(const std::string& name);

    // The cached values; they never call Java and never fail.
    static float GetCash(float defaultValue = 0);
    static int GetCoin(int defaultValue = 0);
    static std::string GetCountry(const std::string& defaultValue = "US");
    static std::string GetCurrencyFlag(const std::string& defaultValue = "$");
    static float GetDollarCurrencyRate(float defaultValue = 1);
    static float GetScale(float defaultValue = 1);
    static float GetLocalCurrency(float defaultValue = 1);

    /// A float in the stored text form (the shortest text that reads back the same).
    static std::string FloatText(float value);

    void Awake() override;

private:
    void StartPageExitTimer(std::function<void()> onTamberExit);
    eng::Routine FirstRefresh();
};
