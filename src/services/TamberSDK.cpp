#include "services/TamberSDK.h"

#include "core/OnceLog.h"
#include "core/PersistentInstance.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/net/TimeSource.h"
#include "engine/store/PlayerPrefs.h"
#include "core/RandomUtils.h"
#include "services/CompanySDKInterfacesTamber.h"

#include <fmt/format.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <utility>

BUBBLES_COMPONENT(TamberSDK);

using Bridge = CompanySDKInterfacesTamber;
using eng::PlayerPrefs;

namespace {
float StoredFloat(const char* key, float defaultValue) {
    const std::string text = PlayerPrefs::GetString(key, TamberSDK::FloatText(defaultValue));
    char* end = nullptr;
    const float value = std::strtof(text.c_str(), &end);
    if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(value)) {
        // Read on every frame a cash text refreshes: one line per key is enough.
        static OnceLog logged;
        if (logged.First(key)) eng::Log::Warn("TamberSDK: stored {} is not a number; using {}", key, defaultValue);
        return defaultValue;
    }
    return value;
}

// Runs the oldest waiting callback once and drops it; logs and ignores an answer nobody waits for.
template <typename Fn, typename... Args>
void RunOldest(std::deque<Fn>& waiting, const char* answer, Args&&... args) {
    if (waiting.empty()) {
        eng::Log::Info("TamberSDK: {} with no caller waiting; ignored", answer);
        return;
    }
    Fn cb = std::move(waiting.front());
    waiting.pop_front();
    if (cb) cb(std::forward<Args>(args)...);
}

std::vector<std::string> Split(const std::string& text, char sep) {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        const size_t at = text.find(sep, start);
        out.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return out;
        start = at + 1;
    }
}

bool WholeNumber(const std::string& text, int64_t& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    if (end != text.c_str() + text.size() || errno == ERANGE) return false;
    out = v;
    return true;
}

bool WholeInt(const std::string& text, int& out) {
    int64_t v = 0;
    if (!WholeNumber(text, v) || v < INT32_MIN || v > INT32_MAX) return false;
    out = int(v);
    return true;
}

void ReplaceAll(std::string& s, const std::string& from, const std::string& to) {
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size())) s.replace(at, from.size(), to);
}

std::string Upper(std::string s) {
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}
}  // namespace

TamberSDK* TamberSDK::Instance() { return PersistentInstance<TamberSDK>::Get(kObjectName); }

void TamberSDK::Awake() {
    PersistentInstance<TamberSDK>::Adopt(this);
    RegisterMethod("OnUpdateUserInfoFinish", [this](const std::string& a) { OnUpdateUserInfoFinish(a); });
    RegisterMethod("OnUpdateCurrencyInfoFinish", [this](const std::string& a) { OnUpdateCurrencyInfoFinish(a); });
    RegisterMethod("OnLaunchEventFinish", [this](const std::string& a) { OnLaunchEventFinish(a); });
    RegisterMethod("OnUpdateGoodsInfoFinish", [this](const std::string& a) { OnUpdateGoodsInfoFinish(a); });
    RegisterMethod("OnRedeemFinish", [this](const std::string& a) { OnRedeemFinish(a); });
    RegisterMethod("OnWithdrawMoneyFinish", [this](const std::string& a) { OnWithdrawMoneyFinish(a); });
    RegisterMethod("OnUpdateGoodsRecoveryFinish", [this](const std::string& a) { OnUpdateGoodsRecoveryFinish(a); });
    RegisterMethod("OnConsumeFinish", [this](const std::string& a) { OnConsumeFinish(a); });
    RegisterMethod("OnReceiveTamberNotification", [this](const std::string& a) { OnReceiveTamberNotification(a); });
}

void TamberSDK::Init() { StartCoroutine(FirstRefresh()); }

eng::Routine TamberSDK::FirstRefresh() {
    co_await eng::WaitForSeconds(kFirstRefreshSeconds);
    UpdateUserInfo(nullptr);
    UpdateCurrencyInfo(nullptr);
}

void TamberSDK::UpdateUserInfo(std::function<void(bool)> onUpdateUserInfoFinishAction) {
    OnUpdateUserInfoFinishAction.push_back(std::move(onUpdateUserInfoFinishAction));
    Bridge::UpdateUserInfo(gameObject()->name, "OnUpdateUserInfoFinish");
}

void TamberSDK::UpdateCurrencyInfo(std::function<void(bool)> onUpdateCurrencyInfoFinishAction) {
    OnUpdateCurrencyInfoFinishAction.push_back(std::move(onUpdateCurrencyInfoFinishAction));
    Bridge::UpdateCurrencyInfo(gameObject()->name, "OnUpdateCurrencyInfoFinish");
}

void TamberSDK::OnUpdateUserInfoFinish(const std::string& answer) {
    eng::Log::Info("OnUpdateUserInfoFinish {}", answer);
    const bool success = answer == "1";
    if (success) {
        // A value the SDK does not have keeps the cached one.
        const float cash = Bridge::GetCash();
        if (cash >= 0) PlayerPrefs::SetString(KeyLocalTamberCash, FloatText(cash));
        const int coins = Bridge::GetCoin();
        if (coins >= 0) PlayerPrefs::SetInt(KeyLocalTamberCoin, coins);
        const std::string country = Bridge::getCountry();
        if (!country.empty()) PlayerPrefs::SetString(KeyLocalTamberCountry, Upper(country));
        const std::string currency = Bridge::GetCurrencyFlag();
        if (!currency.empty()) PlayerPrefs::SetString(KeyLocalTamberCurrencyFlag, currency);
    }
    RunOldest(OnUpdateUserInfoFinishAction, "OnUpdateUserInfoFinish", success);
}

void TamberSDK::OnUpdateCurrencyInfoFinish(const std::string& answer) {
    eng::Log::Info("OnUpdateCurrencyInfoFinishAction {}", answer);
    const bool success = answer == "1";
    if (success) {
        const float rate = Bridge::GetDollarCurrencyRate();
        if (rate > 0) PlayerPrefs::SetString(KeyLocalTamberDollarCurrencyRate, FloatText(rate));
        const float scale = Bridge::GetScale();
        if (scale > 0) PlayerPrefs::SetString(KeyLocalTamberScale, FloatText(scale));
        const float local = Bridge::GetLocalCurrency();
        if (local > 0) PlayerPrefs::SetString(KeyLocalTamberLocalCurrency, FloatText(local));
        eng::Log::Info("Current Tamber Currency Status:{} {} {}", GetDollarCurrencyRate(), GetScale(), GetLocalCurrency());
    }
    RunOldest(OnUpdateCurrencyInfoFinishAction, "OnUpdateCurrencyInfoFinish", success);
}

void TamberSDK::OnReceiveTamberNotification(const std::string& name) {
    if (name != kExitNotification) return;
    eng::Log::Info("OnReceiveTamberNotification {}", name);
    if (OnTamberExit.empty()) {
        eng::Log::Info("TamberSDK: exit notification with no page waiting; ignored");
        return;
    }
    auto cb = std::move(OnTamberExit.front().second);
    OnTamberExit.pop_front();
    if (cb) cb();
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

void TamberSDK::StartPageExitTimer(std::function<void()> onTamberExit) {
    const uint64_t ticket = ++nextExitTicket;
    OnTamberExit.emplace_back(ticket, std::move(onTamberExit));
    // Each timer runs its own page's callback, unless the exit notification ran it already.
    Invoke(
        [this, ticket] {
            for (auto it = OnTamberExit.begin(); it != OnTamberExit.end(); ++it) {
                if (it->first != ticket) continue;
                auto cb = std::move(it->second);
                OnTamberExit.erase(it);
                if (cb) cb();
                return;
            }
        },
        kPageExitSeconds, "TamberExit");
}

void TamberSDK::LaunchEvent(int sequence, EventAction onLaunchEventFinishAction) {
    Bridge::UploadTamberStatistics(1, "", "", "", "");
    OnLaunchEventFinishAction.push_back(std::move(onLaunchEventFinishAction));
    Bridge::LaunchEvent(sequence, gameObject()->name, "OnLaunchEventFinish");
}

void TamberSDK::UpdateGoodsInfo(BoolAction onUpdateGoodsInfoFinishAction) {
    eng::Log::Info("UpdateGoodsInfo");
    OnUpdateGoodsInfoFinishAction.push_back(std::move(onUpdateGoodsInfoFinishAction));
    Bridge::UpdateGoodsInfo(gameObject()->name, "OnUpdateGoodsInfoFinish");
}

bool TamberSDK::IsGoodsInfoValid() { return Bridge::IsGoodsInfoValid(); }

const std::vector<TamberSDK::Goods>* TamberSDK::GetGoodsInfo(int redeemWay) const {
    switch (redeemWay) {
        case RedeemWay::All: return &GoodsRedeemByCashAndToken;
        case RedeemWay::Token: return &GoodsRedeemByToken;
        case RedeemWay::Cash: return &GoodsRedeemByCash;
        default: return nullptr;
    }
}

void TamberSDK::Redeem(int goodId, BoolAction onRedeemFinishAction) {
    eng::Log::Info("Redeem {}", goodId);
    OnRedeemFinishAction.push_back(std::move(onRedeemFinishAction));
    Bridge::Redeem(gameObject()->name, "OnRedeemFinish", goodId, CostType::Token, "", PayAccountType::Alipay, "");
}

void TamberSDK::WithdrawMoney(int goodId, const std::string& payAccount, const std::string& nickname, BoolAction onWithdrawMoneyFinishAction,
                              int costType) {
    eng::Log::Info("WithdrawMoney {}", goodId);
    OnWithdrawMoneyFinishAction.push_back(std::move(onWithdrawMoneyFinishAction));
    Bridge::Redeem(gameObject()->name, "OnWithdrawMoneyFinish", goodId, costType, payAccount, PayAccountType::Alipay, nickname);
}

void TamberSDK::UpdateGoodsRecovery(BoolAction onUpdateGoodsRecoveryFinishAction) {
    eng::Log::Info("UpdateGoodsRecovery");
    OnUpdateGoodsRecoveryFinishAction.push_back(std::move(onUpdateGoodsRecoveryFinishAction));
    Bridge::UpdateGoodsRecovery(gameObject()->name, "OnUpdateGoodsRecoveryFinish");
}

bool TamberSDK::IsGoodsRecoveryValid() { return Bridge::IsGoodsRecoveryValid(); }

int64_t TamberSDK::GetGoodsRecovery() {
    const std::string text = Bridge::GetGoodsRecovery();
    int64_t value = 0;
    if (!WholeNumber(text, value)) {
        eng::Log::Warn("TamberSDK: goods recovery \"{}\" is no number; reading 0", text);
        return 0;
    }
    return value;
}

std::string TamberSDK::MakeOrderId() {
    std::string letters;
    for (int i = 0; i < 6; i++) letters += char('A' + RandomUtils::Range(0, 26));
    return fmt::format("{}-{}-{}", Bridge::GetTamberUserId(), eng::TimeSource::NowMs() / 1000, letters);
}

void TamberSDK::Consume(const std::string& price, int priceType, const std::string& goodsId, int goodsType, BoolAction onConsumeFinishAction) {
    OnConsumeFinishAction.push_back(std::move(onConsumeFinishAction));
    Bridge::Consume(MakeOrderId(), price, priceType, goodsId, goodsType, gameObject()->name, "OnConsumeFinish");
}

void TamberSDK::SetUIComponentStatus(bool showToken, bool showCash, bool showFeedback) {
    Bridge::SetUIComponentStatus(showToken, showCash, showFeedback);
}

std::pair<bool, TamberSDK::CustomEventResult> TamberSDK::ParseEventAnswer(const std::string& answer) {
    const std::vector<std::string> fields = Split(answer, ',');
    CustomEventResult result;
    const bool failed = !answer.empty() && answer[0] == '0';
    if (failed) {
        if (fields.size() >= 2 && WholeInt(fields[1], result.ErrorCode)) return {false, result};
    } else if (fields.size() >= 3 && WholeInt(fields[1], result.Reward.RewardType)) {
        result.Reward.RewardContent = fields[2];
        return {true, result};
    }
    eng::Log::Warn("TamberSDK: event answer \"{}\" is malformed; a failed event", answer);
    return {false, CustomEventResult{}};
}

std::vector<TamberSDK::Goods> TamberSDK::ParseGoods(const std::string& text) {
    std::vector<Goods> out;
    int skipped = 0;
    if (text.empty()) return out;
    for (const std::string& item : Split(text, ',')) {
        const std::vector<std::string> f = Split(item, '|');
        Goods g;
        if (f.size() < 9 || !WholeInt(f[0], g.Id) || !WholeInt(f[1], g.Type) || !WholeInt(f[5], g.PointPrice) || !WholeInt(f[7], g.Stock) ||
            !WholeInt(f[8], g.RedeemWay)) {
            skipped++;
            continue;
        }
        g.Name = f[2];
        g.Image = f[3];
        g.Price = f[4];
        g.Des = f[6];
        ReplaceAll(g.Des, "[comma]", ",");
        out.push_back(std::move(g));
    }
    if (skipped) eng::Log::Warn("TamberSDK: {} goods item(s) short or malformed; skipped", skipped);
    return out;
}

void TamberSDK::OnLaunchEventFinish(const std::string& answer) {
    eng::Log::Info("OnLaunchEventFinish {}", answer);
    auto [success, result] = ParseEventAnswer(answer);
    RunOldest(OnLaunchEventFinishAction, "OnLaunchEventFinish", success, result);
}

void TamberSDK::OnUpdateGoodsInfoFinish(const std::string& answer) {
    eng::Log::Info("OnUpdateGoodsInfoFinish {}", answer);
    const bool success = answer == "1";
    if (success && Bridge::IsGoodsInfoValid()) {
        GoodsRedeemByCash.clear();
        GoodsRedeemByToken.clear();
        GoodsRedeemByCashAndToken.clear();
        for (Goods& g : ParseGoods(Bridge::GetGoodsInfo()))
            if (auto* set = const_cast<std::vector<Goods>*>(GetGoodsInfo(g.RedeemWay))) set->push_back(std::move(g));
    }
    RunOldest(OnUpdateGoodsInfoFinishAction, "OnUpdateGoodsInfoFinish", success);
}

void TamberSDK::OnRedeemFinish(const std::string& answer) {
    eng::Log::Info("OnRedeemFinish {}", answer);
    RunOldest(OnRedeemFinishAction, "OnRedeemFinish", answer == "1");
}

void TamberSDK::OnWithdrawMoneyFinish(const std::string& answer) {
    eng::Log::Info("OnWithdrawMoneyFinish {}", answer);
    RunOldest(OnWithdrawMoneyFinishAction, "OnWithdrawMoneyFinish", answer == "1");
}

void TamberSDK::OnUpdateGoodsRecoveryFinish(const std::string& answer) {
    eng::Log::Info("OnUpdateGoodsRecoveryFinish {}", answer);
    RunOldest(OnUpdateGoodsRecoveryFinishAction, "OnUpdateGoodsRecoveryFinish", answer == "1");
}

void TamberSDK::OnConsumeFinish(const std::string& answer) {
    eng::Log::Info("OnConsumeFinish {}", answer);
    RunOldest(OnConsumeFinishAction, "OnConsumeFinish", answer != "0");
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

std::string TamberSDK::FloatText(float value) { return fmt::format("{}", value); }
