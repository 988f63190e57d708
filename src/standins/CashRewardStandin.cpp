/*
 * Plays the cash-reward SDK on the Java bridge over one account of cash, coins and consumed
 * orders. Getters answer at once from that account, while refreshes, events, redemptions and
 * purchases go through Reply, which decides after a delay and delivers a text message. One mutex
 * guards the state, and Loaded, called under it, fills the state from the settings, the reward
 * table and the account file on first use. The SDK counts as ready after an init with both keys
 * unless its mode is Off. Changes to the balances are saved before the answer goes out.
 */
#include "standins/CashRewardStandin.h"

#include "engine/bridge/DelayQueue.h"
#include "engine/bridge/JavaBridge.h"
#include "engine/core/Journal.h"
#include "engine/core/Log.h"
#include "engine/core/Messages.h"
#include "engine/core/Resources.h"
#include "engine/net/AppPaths.h"
#include "engine/net/HmacSha256.h"
#include "standins/JsonFile.h"
#include "standins/StandinSettings.h"

#include <fmt/format.h>

#include <cmath>
#include <functional>
#include <mutex>
#include <map>
#include <set>

namespace standins {
namespace {
using eng::JavaBridge;
using eng::JavaValue;
using T = JavaValue::Type;
using Args = std::vector<JavaValue>;
using Mode = StandinSettings::CashMode;
const char* kWhat = "cash-reward SDK";
// Follows "0," in the answer to launchEvent while the SDK is not ready, giving "0,-10001".
constexpr int kNoAvailableData = -10001;

// Everything below the mutex is read and written while holding it. cfg is this run's own copy of
// the settings, which Redeem changes when it lowers a stock.
struct State {
    std::mutex mutex;
    bool loaded = false;
    // Raised by Reset; a delayed answer compares it with the value it noted when the call came in.
    uint64_t generation = 0;
    StandinSettings::Cash cfg;
    bool initialised = false;
    bool goodsFetched = false;
    double cash = 0;
    int coins = 0;
    std::set<std::string> orders;  // digests of the consumed order ids: the ids are tied to money
    std::map<int, double> eventDollars;  // the authored cash events, by sequence
};
// A local static is built on first use, so it does not depend on the order in which source files
// initialise their globals.
State& S() {
    static State s;
    return s;
}

// Rounds to whole cents after each change, so binary fractions do not pile up: 0.1 + 0.2 gives
// 0.30000000000000004, which becomes 0.3 again.
double Cents(double v) { return std::round(v * 100.0) / 100.0; }
std::string Money(double v) { return fmt::format("{:.2f}", v); }

// Enough to refuse an order twice without keeping its id.
std::string OrderDigest(const std::string& orderId) {
    std::string hex;
    for (uint8_t b : eng::HmacSha256::Of("cash-standin-orders", orderId)) hex += fmt::format("{:02x}", b);
    return hex;
}

// Under the lock: the settings and the account of this run, on first use.
State& Loaded() {
    State& s = S();
    if (s.loaded) return s;
    s.loaded = true;
    s.cfg = StandinSettings::Current().cash;
    // The SDK's server pays each level reward its configured amount; here it is the table's
    // "Money" column, in dollars.
    s.eventDollars.clear();
    // Without the packaged data (the stand-in's own tests) every reward pays "cash.eventCash".
    const char* kRewards = "Excel2Json/Data_TBReward.json";
    // LoadJson is called only when the table was located, and a null table skips the loop. Rows
    // without a whole Money_ID or a numeric Money are passed over; if an id repeats, the later row
    // wins.
    if (auto table = eng::Resources::Locate(kRewards) ? eng::Resources::LoadJson(kRewards) : nullptr; table && table->contains("excel"))
        for (const auto& row : (*table)["excel"])
            if (row.contains("Money_ID") && row["Money_ID"].is_number_integer() && row.contains("Money") && row["Money"].is_number())
                s.eventDollars[row["Money_ID"].get<int>()] = row["Money"].get<double>();
    // The configured balances come first and stand when the account file gives none.
    s.cash = Cents(s.cfg.cash);
    s.coins = s.cfg.coins;
    if (auto doc = JsonFile::ReadObject(CashRewardStandin::AccountPath(), kWhat)) {
        auto cash = doc->find("cash");
        auto coins = doc->find("coins");
        auto orders = doc->find("orders");
        // Both balances must be usable or neither is taken, so a half-valid file cannot mix saved
        // cash with configured coins.
        if (cash != doc->end() && cash->is_number() && coins != doc->end() && coins->is_number_integer()) {
            s.cash = Cents(cash->get<double>());
            s.coins = coins->get<int>();
        } else {
            eng::Log::Warn("{}: {} lacks a numeric cash and a whole coin count; a new account starts", kWhat,
                           CashRewardStandin::AccountPath().string());
        }
        // The order digests are read even when the balances were rejected, so orders already
        // consumed stay refused.
        if (orders != doc->end() && orders->is_array())
            for (auto& o : *orders)
                if (o.is_string()) s.orders.insert(o.get<std::string>());
    }
    return s;
}

// Called by Reply under the lock. The initialised flag, the fetched goods and the stocks are not
// written, so they do not outlast the loaded state.
void Save(const State& s) {
    nlohmann::json doc = {{"cash", s.cash}, {"coins", s.coins}, {"orders", s.orders}};
    JsonFile::Write(CashRewardStandin::AccountPath(), doc, kWhat);
}

// Only Off is tested here. In Silent mode the getters still answer after init; it is Reply that
// stays quiet.
bool Ready(const State& s) { return s.initialised && s.cfg.mode != Mode::Off; }

// Answers a call by message after the answer delay. `decide` runs at the moment of the answer,
// under the lock, and may change the account (it returns the text; `changed` tells to save);
// while not ready the answer is `failure`. A silent SDK answers nothing.
void Reply(const std::string& object, const std::string& method, const std::string& failure,
           std::function<std::string(State&, bool& changed)> decide) {
    // Both values are copied out under the lock, so the delay is queued without holding it.
    uint64_t gen;
    double delay;
    {
        std::lock_guard lock(S().mutex);
        State& s = Loaded();
        // Returning before anything is queued means that a silent call neither answers nor changes
        // the account.
        if (s.cfg.mode == Mode::Silent) return;
        gen = s.generation;
        delay = s.cfg.answerSeconds;
    }
    eng::DelayQueue::After(delay, [=] {
        std::string text;
        {
            std::lock_guard lock(S().mutex);
            State& s = Loaded();
            // A Reset since the call has raised the generation, so this answer belongs to an
            // earlier account and is dropped without deciding or saving.
            if (s.generation != gen) return;
            bool changed = false;
            // Readiness is judged now, not when the call came in: a call made just before init can
            // still succeed if init lands within the delay.
            text = Ready(s) ? decide(s, changed) : failure;
            if (changed) Save(s);
        }
        // The lock is released by now. The mutex is not recursive, so a receiver that called a
        // getter from inside Deliver would otherwise lock it twice.
        eng::Journal::Record(CashRewardStandin::kClass, "answer", {{"object", object}, {"method", method}, {"text", text}});
        eng::Messages::Deliver(object, method, text);
    });
}

// A getter that the real SDK answers with a text, or null while it is not ready.
void TextGetter(const char* method, std::function<std::string(const State&)> get) {
    JavaBridge::Register(CashRewardStandin::kClass, method, {}, T::String, [get](const Args&) {
        std::lock_guard lock(S().mutex);
        const State& s = Loaded();
        // Null tells "not ready" apart from a real text, which may be empty, as the goods list is
        // when no goods are configured.
        return Ready(s) ? JavaValue(get(s)) : JavaValue::Null();
    });
}

// Registers a yes/no getter that answers false while the SDK is not ready, without asking `get`.
void BoolGetter(const char* method, std::function<bool(const State&)> get) {
    JavaBridge::Register(CashRewardStandin::kClass, method, {}, T::Bool, [get](const Args&) {
        std::lock_guard lock(S().mutex);
        const State& s = Loaded();
        return JavaValue(Ready(s) && get(s));
    });
}

// Registers an update call that answers "1", or "0" while not ready. No data is fetched; for
// updateGoodsInfo the answer also marks the goods as fetched.
void Refresh(const char* method) {
    JavaBridge::Register(CashRewardStandin::kClass, method, {{"object", T::String}, {"method", T::String}}, T::Void,
                         [method = std::string(method)](const Args& a) {
                             Reply(a[0].str(), a[1].str(), "0", [method](State& s, bool&) {
                                 // The name was captured as a std::string, so this compares the
                                 // text and not two pointers.
                                 if (method == "updateGoodsInfo") s.goodsFetched = true;
                                 return std::string("1");
                             });
                             return JavaValue();
                         });
}

// Registers a page call that is accepted and opens nothing.
void Page(const char* method) {
    JavaBridge::Register(CashRewardStandin::kClass, method, {}, T::Void, [](const Args&) { return JavaValue(); });
}

// Keeps the separators of GoodsText out of a field's own text. A '|' becomes a space, and so does
// a comma, except in a description, where it is written as "[comma]".
std::string Field(std::string s, bool description) {
    for (size_t i = 0; i < s.size(); i++) {
        if (s[i] == '|') s[i] = ' ';
        else if (s[i] == ',' && !description) s[i] = ' ';
        else if (s[i] == ',') {
            s.replace(i, 1, "[comma]");
            // The marker is 7 characters long; 6 here and 1 from the loop step past it. In "a,b"
            // the comma at 1 becomes "[comma]" at 1 to 7, and the scan goes on at 8, the 'b'.
            i += 6;
        }
    }
    return s;
}

// Joins goods with ',' and the nine fields of each with '|', in a fixed order that the reader must
// split by position. No goods give an empty text.
std::string GoodsText(const State& s) {
    std::string out;
    for (auto& g : s.cfg.goods) {
        if (!out.empty()) out += ",";
        out += fmt::format("{}|{}|{}|{}|{}|{}|{}|{}|{}", g.id, g.type, Field(g.name, false), Field(g.image, false),
                           Field(g.price, false), g.pointPrice, Field(g.des, true), g.stock, g.redeemWay);
    }
    return out;
}

// Accepts a finite amount of zero or more that fills the whole text. "12x" fails because stod
// stops after 2 of 3 characters, and "nan" and "-1" fail the later tests; an empty or oversized
// number makes stod throw. `out` may be written even when the result is false.
bool ParseAmount(const std::string& text, double& out) {
    try {
        size_t used = 0;
        out = std::stod(text, &used);
        return used == text.size() && std::isfinite(out) && out >= 0;
    } catch (const std::exception&) {
        return false;
    }
}

// Buys one piece of a good and answers "1", or "0" with nothing changed when the good is unknown,
// out of stock, badly priced or too dear.
std::string Redeem(State& s, bool& changed, int goodId, int costType) {
    for (auto& g : s.cfg.goods) {
        if (g.id != goodId) continue;
        double price = 0;
        // An empty price counts as 0, for a good that costs no cash.
        if (!ParseAmount(g.price.empty() ? "0" : g.price, price)) {
            eng::Log::Warn("{}: good {} has a price that is not a number", kWhat, goodId);
            return "0";
        }
        // Cost type 1 takes the cash price, 2 the point price in coins, and 0 takes both.
        const bool byCash = costType == 0 || costType == 1, byCoins = costType == 0 || costType == 2;
        if (g.stock <= 0 || (costType < 0 || costType > 2)) return "0";
        // Both balances are checked before either is charged, so a refusal never leaves half a
        // payment. The 1e-9 lets a balance equal to the price pass despite tiny binary
        // differences.
        if ((byCash && s.cash + 1e-9 < price) || (byCoins && s.coins < g.pointPrice)) return "0";
        if (byCash) s.cash = Cents(s.cash - price);
        if (byCoins) s.coins -= g.pointPrice;
        // Lowers the stock in the loaded copy of the settings, so the next Redeem and getGoodsInfo
        // see it.
        g.stock--;
        changed = true;
        return "1";
    }
    return "0";
}

// Pays for an order once: price type 0 takes coins, 1 takes cash. An order whose digest is already
// stored is refused.
std::string Consume(State& s, bool& changed, const std::string& orderId, const std::string& priceText, int priceType) {
    double price = 0;
    if (!ParseAmount(priceText, price)) {
        eng::Log::Warn("{}: consume with a price that is not a number", kWhat);
        return "0";
    }
    const std::string digest = OrderDigest(orderId);
    if (s.orders.count(digest) || (priceType != 0 && priceType != 1)) return "0";
    if (priceType == 0) {
        // Coins are whole, so 2.5 is refused. As the price is also at most the coin balance, the
        // cast below fits an int.
        if (price != std::floor(price) || s.coins < price) return "0";
        s.coins -= int(price);
    } else {
        if (s.cash + 1e-9 < price) return "0";
        s.cash = Cents(s.cash - price);
    }
    // Stored only after the payment went through, so an order refused for lack of funds can be
    // tried again.
    s.orders.insert(digest);
    changed = true;
    return "1";
}

// An event's answer: a set answer as written (paying what it says), else the error of every event,
// else the coin event for 0, 0.01 to 0.03 dollars for the capped events 1 to 3, the authored amount
// of a level reward, or "cash.eventCash"; dollars are paid in the account's currency.
std::string Event(State& s, bool& changed, int sequence) {
    // A set answer also goes ahead of eventError, so one event can succeed while the others fail.
    if (auto it = s.cfg.eventAnswers.find(sequence); it != s.cfg.eventAnswers.end()) {
        const std::string& text = it->second;
        double amount = 0;
        // "1,4," marks cash and "1,5," coins, with the amount from position 4 on: "1,4,2.50" adds
        // 2.50 cash. Text that fits neither form, such as "1,5,2.5", is returned as written and
        // pays nothing.
        if (text.rfind("1,4,", 0) == 0 && ParseAmount(text.substr(4), amount)) {
            s.cash = Cents(s.cash + amount);
            changed = true;
        } else if (text.rfind("1,5,", 0) == 0 && ParseAmount(text.substr(4), amount) && amount == std::floor(amount)) {
            s.coins += int(amount);
            changed = true;
        }
        return text;
    }
    if (s.cfg.eventError != 0) return fmt::format("0,{}", s.cfg.eventError);
    changed = true;
    if (sequence == 0) {
        s.coins += s.cfg.eventCoins;
        return fmt::format("1,5,{}", s.cfg.eventCoins);
    }
    double dollars = s.cfg.eventCash;
    // Sequence 2 pays 0.02 dollars even if the table has a row for 2, because the capped events
    // are tested first.
    if (sequence >= 1 && sequence <= 3) dollars = 0.01 * sequence;
    else if (auto it = s.eventDollars.find(sequence); it != s.eventDollars.end()) dollars = it->second;
    // Rounded before it is paid, so the account grows by the amount the answer names: 0.5 dollars
    // at a rate of 7.2 adds 3.6 and answers "1,4,3.60".
    const double amount = Cents(dollars * s.cfg.dollarRate);
    s.cash = Cents(s.cash + amount);
    return "1,4," + Money(amount);
}

// Registers the methods during static initialisation. The account is not loaded here; that waits
// for the first call that needs it.
const bool gRegistered = [] {
    const char* cls = CashRewardStandin::kClass;
    JavaBridge::Register(cls, "init",
                         {{"cid", T::String}, {"dataChannel", T::String}, {"idFor105", T::Int}, {"userFrom", T::Int},
                          {"apiKey", T::String}, {"apiSecret", T::String}, {"enableLog", T::Bool}, {"testServer", T::Bool},
                          {"apiKeyForUpload", T::String}, {"apiSecretForUpload", T::String}},
                         T::Void, [](const Args& a) {
                             std::lock_guard lock(S().mutex);
                             State& s = Loaded();
                             // Positions 4 and 5 are apiKey and apiSecret. An init without them
                             // does not undo an earlier successful one.
                             if (a[4].str().empty() || a[5].str().empty()) {
                                 eng::Log::Warn("{}: init without an API key or secret; the SDK stays not ready", kWhat);
                                 return JavaValue();
                             }
                             s.initialised = true;
                             return JavaValue();
                         });
    JavaBridge::Register(cls, "showSlot", {{"sceneId", T::Int}}, T::Bool, [](const Args&) {
        std::lock_guard lock(S().mutex);
        // Says whether the SDK is ready and shows nothing; the scene id is not used.
        return JavaValue(Ready(Loaded()));
    });
    Page("openDetail");
    Page("openGiftCard");
    Page("openCashOut");
    // The constant true leaves the answer to the ready test inside BoolGetter.
    BoolGetter("isSDKReady", [](const State&) { return true; });
    Refresh("UpdateUserInfo");
    Refresh("updateCurrencyInfo");
    Refresh("updateGoodsInfo");
    Refresh("updateGoodsRecovery");
    TextGetter("GetCash", [](const State& s) { return Money(s.cash); });
    JavaBridge::Register(cls, "GetCoin", {}, T::Int, [](const Args&) {
        std::lock_guard lock(S().mutex);
        const State& s = Loaded();
        // A Java int cannot be null, so -1 stands for "not ready" where the text getters give
        // null.
        return JavaValue(Ready(s) ? s.coins : -1);
    });
    TextGetter("GetCurrencyFlag", [](const State& s) { return s.cfg.currency; });
    TextGetter("getCountry", [](const State& s) { return s.cfg.country; });
    TextGetter("getDollarCurrencyRate", [](const State& s) { return fmt::format("{}", s.cfg.dollarRate); });
    TextGetter("getScale", [](const State& s) { return fmt::format("{}", s.cfg.scale); });
    TextGetter("getLocalCurrency", [](const State& s) { return fmt::format("{}", s.cfg.localCurrency); });
    // Turns true when the answer to updateGoodsInfo is decided, not when the call is made.
    BoolGetter("isGoodsInfoValid", [](const State& s) { return s.goodsFetched; });
    TextGetter("getGoodsInfo", GoodsText);
    BoolGetter("isGoodsRecoveryValid", [](const State&) { return true; });
    TextGetter("getGoodsRecovery", [](const State&) { return std::string("0"); });
    TextGetter("getDid", [](const State& s) { return s.cfg.did; });

    JavaBridge::Register(cls, "launchEvent", {{"sequence", T::Int}, {"object", T::String}, {"method", T::String}}, T::Void,
                         [](const Args& a) {
                             // Copied out of the argument list because the decision runs after the
                             // delay, when the list may be gone.
                             const int sequence = a[0].i32();
                             Reply(a[1].str(), a[2].str(), fmt::format("0,{}", kNoAvailableData),
                                   [sequence](State& s, bool& changed) { return Event(s, changed, sequence); });
                             return JavaValue();
                         });
    JavaBridge::Register(cls, "Redeem",
                         {{"object", T::String}, {"method", T::String}, {"goodId", T::Int}, {"costType", T::Int},
                          {"payAccount", T::String}, {"payAccountType", T::Int}, {"nickname", T::String}},
                         T::Void, [](const Args& a) {
                             const int good = a[2].i32(), cost = a[3].i32();
                             Reply(a[0].str(), a[1].str(), "0", [good, cost](State& s, bool& changed) { return Redeem(s, changed, good, cost); });
                             return JavaValue();
                         });
    JavaBridge::Register(cls, "consume",
                         {{"orderId", T::String}, {"price", T::String}, {"priceType", T::Int}, {"goodsId", T::String},
                          {"goodsType", T::Int}, {"object", T::String}, {"method", T::String}},
                         T::Void, [](const Args& a) {
                             const std::string order = a[0].str(), price = a[1].str();
                             const int type = a[2].i32();
                             Reply(a[5].str(), a[6].str(), "0",
                                   [order, price, type](State& s, bool& changed) { return Consume(s, changed, order, price, type); });
                             return JavaValue();
                         });
    JavaBridge::Register(cls, "uploadTamberStatistics",
                         {{"id", T::Int}, {"sender", T::String}, {"tab", T::String}, {"pos", T::String}, {"associatedObj", T::String}},
                         T::Void, [](const Args&) { return JavaValue(); });
    JavaBridge::Register(cls, "setUIComponentStatus", {{"showCoins", T::Bool}, {"showCash", T::Bool}, {"showFeedback", T::Bool}},
                         T::Void, [](const Args&) { return JavaValue(); });
    return true;
}();

}  // namespace

std::filesystem::path CashRewardStandin::AccountPath() { return eng::AppPaths::PersistentDir() / "cash_account.json"; }

// Skips the ready test that GetCash makes, so it gives the balance before init and in Off mode
// too; the first call loads the account.
double CashRewardStandin::Cash() {
    std::lock_guard lock(S().mutex);
    return Loaded().cash;
}

int CashRewardStandin::Coins() {
    std::lock_guard lock(S().mutex);
    return Loaded().coins;
}

// Makes the next access read the settings, the table and the account file again. The file itself
// is left in place, so saved balances and orders come back.
void CashRewardStandin::Reset() {
    std::lock_guard lock(S().mutex);
    State& s = S();
    const uint64_t gen = s.generation + 1;
    s.loaded = false;
    s.initialised = false;
    s.goodsFetched = false;
    // Loaded only adds digests, so any left here would carry over into the next account.
    s.orders.clear();
    // Answers still waiting in the delay queue hold the old number and are dropped when they come
    // due.
    s.generation = gen;
}

}  // namespace standins
