/*
 * Turns the asynchronous answers of the Java bridge into stored values and one-shot callbacks. A
 * request puts its callback in a member and gives the bridge this object's name and a method name;
 * the answer arrives through the methods registered in Awake, which write the values to
 * PlayerPrefs and then run the callback. The static getters read only PlayerPrefs, so they work
 * before any answer and fall back to their defaults. Page callbacks share one member, emptied by a
 * timer or by the exit notification.
 */
#include "services/TamberSDK.h"

#include "core/PersistentInstance.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/store/PlayerPrefs.h"
#include "services/CompanySDKInterfacesTamber.h"

#include <fmt/format.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <utility>

BUBBLES_COMPONENT(TamberSDK);

using Bridge = CompanySDKInterfacesTamber;
using eng::PlayerPrefs;

namespace {
// Floats are kept as text. The default takes the same route, so a missing key parses back to the
// default without a warning.
float StoredFloat(const char* key, float defaultValue) {
    const std::string text = PlayerPrefs::GetString(key, TamberSDK::FloatText(defaultValue));
    char* end = nullptr;
    const float value = std::strtof(text.c_str(), &end);
    // The whole text must be a number: "12.5x" stops the parse at the x and gives the default, not
    // 12.5. The finite test is needed because strtof also accepts "inf" and "nan".
    if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(value)) {
        eng::Log::Warn("TamberSDK: stored {} is not a number; using {}", key, defaultValue);
        return defaultValue;
    }
    return value;
}

std::string Upper(std::string s) {
    // toupper is undefined for negative values other than EOF, hence the cast to unsigned char.
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}
}  // namespace

TamberSDK* TamberSDK::Instance() { return PersistentInstance<TamberSDK>::Get(kObjectName); }

void TamberSDK::Awake() {
    PersistentInstance<TamberSDK>::Adopt(this);
    // The bridge reaches these methods by text, so the first two names must stay equal to those
    // passed in UpdateUserInfo and UpdateCurrencyInfo.
    RegisterMethod("OnUpdateUserInfoFinish", [this](const std::string& a) { OnUpdateUserInfoFinish(a); });
    RegisterMethod("OnUpdateCurrencyInfoFinish", [this](const std::string& a) { OnUpdateCurrencyInfoFinish(a); });
    RegisterMethod("OnReceiveTamberNotification", [this](const std::string& a) { OnReceiveTamberNotification(a); });
}

void TamberSDK::Init() { StartCoroutine(FirstRefresh()); }

// The two requests go out one after the other without waiting; each has its own callback member,
// so their answers may come in either order.
eng::Routine TamberSDK::FirstRefresh() {
    co_await eng::WaitForSeconds(kFirstRefreshSeconds);
    UpdateUserInfo(nullptr);
    UpdateCurrencyInfo(nullptr);
}

void TamberSDK::UpdateUserInfo(std::function<void(bool)> onUpdateUserInfoFinishAction) {
    // Stored before the bridge is called, so that even an immediate answer finds its callback.
    OnUpdateUserInfoFinishAction = std::move(onUpdateUserInfoFinishAction);
    Bridge::UpdateUserInfo(gameObject()->name, "OnUpdateUserInfoFinish");
}

void TamberSDK::UpdateCurrencyInfo(std::function<void(bool)> onUpdateCurrencyInfoFinishAction) {
    OnUpdateCurrencyInfoFinishAction = std::move(onUpdateCurrencyInfoFinishAction);
    Bridge::UpdateCurrencyInfo(gameObject()->name, "OnUpdateCurrencyInfoFinish");
}

void TamberSDK::OnUpdateUserInfoFinish(const std::string& answer) {
    eng::Log::Info("OnUpdateUserInfoFinish {}", answer);
    const bool success = answer == "1";
    if (success) {
        // A value the SDK does not have keeps the cached one.
        const float cash = Bridge::GetCash();
        // Zero is a real balance and is stored; only a negative value counts as missing.
        if (cash >= 0) PlayerPrefs::SetString(KeyLocalTamberCash, FloatText(cash));
        const int coins = Bridge::GetCoin();
        if (coins >= 0) PlayerPrefs::SetInt(KeyLocalTamberCoin, coins);
        const std::string country = Bridge::getCountry();
        // Upper case gives one form for comparisons: "us" is stored as "US", like the getter's
        // default.
        if (!country.empty()) PlayerPrefs::SetString(KeyLocalTamberCountry, Upper(country));
        const std::string currency = Bridge::GetCurrencyFlag();
        if (!currency.empty()) PlayerPrefs::SetString(KeyLocalTamberCurrencyFlag, currency);
    }
    // The member is emptied before the callback runs, so a callback that starts another refresh
    // can store a new one without losing it. The values are already written, so the getters return
    // them inside the callback.
    if (auto cb = std::exchange(OnUpdateUserInfoFinishAction, nullptr)) cb(success);
}

void TamberSDK::OnUpdateCurrencyInfoFinish(const std::string& answer) {
    eng::Log::Info("OnUpdateCurrencyInfoFinishAction {}", answer);
    const bool success = answer == "1";
    if (success) {
        const float rate = Bridge::GetDollarCurrencyRate();
        // Unlike a balance, a rate, scale or local currency of zero is not accepted; the stored
        // value stays.
        if (rate > 0) PlayerPrefs::SetString(KeyLocalTamberDollarCurrencyRate, FloatText(rate));
        const float scale = Bridge::GetScale();
        if (scale > 0) PlayerPrefs::SetString(KeyLocalTamberScale, FloatText(scale));
        const float local = Bridge::GetLocalCurrency();
        if (local > 0) PlayerPrefs::SetString(KeyLocalTamberLocalCurrency, FloatText(local));
        // Read back through the getters, so the log shows what the game will use, including values
        // kept from earlier.
        eng::Log::Info("Current Tamber Currency Status:{} {} {}", GetDollarCurrencyRate(), GetScale(), GetLocalCurrency());
    }
    if (auto cb = std::exchange(OnUpdateCurrencyInfoFinishAction, nullptr)) cb(success);
}

void TamberSDK::OnReceiveTamberNotification(const std::string& name) {
    // Other notifications are dropped without a log line.
    if (name != kExitNotification) return;
    eng::Log::Info("OnReceiveTamberNotification {}", name);
    // Takes the same member as the page timer: whichever comes first runs the callback, and the
    // other finds it empty.
    if (auto cb = std::exchange(OnTamberExit, nullptr)) cb();
}

void TamberSDK::ShowSlot(int sceneID, std::function<void()> onTamberExit) {
    Bridge::ShowSlot(sceneID);
    StartPageExitTimer(std::move(onTamberExit));
}

void TamberSDK::OpenDetail(std::function<void()> onTamberExit) {
    Bridge::OpenDetail();
    StartPageExitTimer(std::move(onTamberExit));
}

void TamberSDK::OpenGiftCard(std::function<void()> onTamberExit) {
    Bridge::OpenGiftCard();
    StartPageExitTimer(std::move(onTamberExit));
}

void TamberSDK::OpenCashOut(std::function<void()> onTamberExit) {
    Bridge::OpenCashOut();
    StartPageExitTimer(std::move(onTamberExit));
}

// Shared by the four page methods, which open the page first. Opening another page before the
// callback has run replaces it.
void TamberSDK::StartPageExitTimer(std::function<void()> onTamberExit) {
    OnTamberExit = std::move(onTamberExit);
    Invoke(
        [this] {
            // Reads the member when the timer fires instead of capturing the callback, so one
            // already run by the exit notification is not run again.
            if (auto cb = std::exchange(OnTamberExit, nullptr)) cb();
        },
        kPageExitSeconds, "TamberExit");
}

float TamberSDK::GetCash(float defaultValue) { return StoredFloat(KeyLocalTamberCash, defaultValue); }
int TamberSDK::GetCoin(int defaultValue) { return PlayerPrefs::GetInt(KeyLocalTamberCoin, defaultValue); }
std::string TamberSDK::GetCountry(const std::string& defaultValue) { return PlayerPrefs::GetString(KeyLocalTamberCountry, defaultValue); }
std::string TamberSDK::GetCurrencyFlag(const std::string& defaultValue) {
    return PlayerPrefs::GetString(KeyLocalTamberCurrencyFlag, defaultValue);
}
float TamberSDK::GetDollarCurrencyRate(float defaultValue) { return StoredFloat(KeyLocalTamberDollarCurrencyRate, defaultValue); }
float TamberSDK::GetScale(float defaultValue) { return StoredFloat(KeyLocalTamberScale, defaultValue); }
float TamberSDK::GetLocalCurrency(float defaultValue) { return StoredFloat(KeyLocalTamberLocalCurrency, defaultValue); }

// For example 0.1f becomes "0.1", which StoredFloat parses back to the same float.
std::string TamberSDK::FloatText(float value) { return fmt::format("{}", value); }

void TamberSDK::LaunchEvent(int id, std::function<void(bool success, const std::string& content)> callback) {
    if (launchEvent) {
        // The hook now owns the callback and has to run it; nothing here does so afterwards.
        launchEvent(id, std::move(callback));
        return;
    }
    eng::Log::Info("TamberSDK: event {} is not offered by this bridge", id);
    // Runs before LaunchEvent returns, so callers must be ready for an answer inside the call.
    if (callback) callback(false, "");
}
