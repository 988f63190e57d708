#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace standins {

// How the stand-ins for the outside services behave in this run. Read from "standins.json" in the
// user data folder, with the runner flags over it. Every field is optional; a missing file gives
// the defaults below, a malformed one a log line and the defaults, a field of the wrong type or
// an unknown field a log line (that field keeps its default). Times are seconds.
//
// {
//   "ads":       {"mode": "ready|never|fail", "show": "complete|skip|fail", "initSeconds": 0.5,
//                 "loadSeconds": 1, "interstitialSeconds": 5, "rewardedSeconds": 15,
//                 "bannerHeight": 100, "rewardLabel": "reward", "rewardAmount": 1},
//   "purchase":  {"mode": "approve|decline|fail|late", "initialize": true, "initSeconds": 0.5,
//                 "answerSeconds": 1, "unavailable": ["product id", ...]},
//   "remote":    {"dependencies": true, "fetch": "success|error|throttled", "fetchSeconds": 1,
//                 "throttleSeconds": 3600, "values": {"ad_level": 5, "app_android_version": "1.0"}},
//   "abtest":    {"answer": "1", "answerSeconds": 0.5, "values": {"function_switch": "1"}},
//   "buy":       {"channel": "organic", "campaign": "", "userType": 0},
//   "cash":      {"mode": "ready|off|silent", "answerSeconds": 0.5, "cash": 0, "coins": 0,
//                 "country": "US", "currency": "$", "dollarRate": 1, "scale": 1, "localCurrency": 1,
//                 "eventCash": 0.1, "eventCoins": 100, "eventError": 0, "did": "standin-device",
//                 "goods": [{"id": 1, "type": 1, "name": "", "image": "", "price": "5", "pointPrice": 0,
//                            "des": "", "stock": 10, "redeemWay": 2}]},
//   "promotion": {"enteredThroughDialog": false}
// }
// Flags: --ads MODE, --purchase MODE, --remote KEY=VALUE (repeatable, or several joined by commas),
// --campaign NAME, --user-type N, --cash-sdk MODE.
struct StandinSettings {
    enum class AdMode { Ready, Never, Fail };        ///< loads fill, never answer, or fail
    enum class AdShow { Complete, Skip, Fail };      ///< a shown ad is watched to its end, closed early, or fails to display
    /// Late: the store takes the payment but answers only at the next initialisation (as after a kill).
    enum class PurchaseMode { Approve, Decline, Fail, Late };
    enum class CashMode { Ready, Off, Silent };      ///< answers, not ready (answers failures), or never answers
    enum class FetchOutcome { Success, Error, Throttled };

    struct Ads {
        AdMode mode = AdMode::Ready;
        AdShow show = AdShow::Complete;
        double initSeconds = 0.5;
        double loadSeconds = 1.0;
        double interstitialSeconds = 5;
        double rewardedSeconds = 15;
        float bannerHeight = 100;  ///< reference-resolution pixels
        std::string rewardLabel = "reward";
        int rewardAmount = 1;
    } ads;
    struct Purchase {
        PurchaseMode mode = PurchaseMode::Approve;
        bool initialize = true;  ///< false: initialisation fails
        double initSeconds = 0.5;
        double answerSeconds = 1.0;
        std::vector<std::string> unavailable;  ///< products the store knows but does not sell now
    } purchase;
    struct Remote {
        bool dependencies = true;
        FetchOutcome fetch = FetchOutcome::Success;
        double fetchSeconds = 1.0;
        double throttleSeconds = 3600;
        std::map<std::string, std::string> values;  ///< what a fetch delivers
    } remote;
    struct AbTest {
        std::string answer = "1";  ///< the fetch's answer text; "1" is success
        double answerSeconds = 0.5;
        std::map<std::string, std::string> values{{"function_switch", "1"}, {"difficulty_number", "009a"}};
    } abtest;
    struct Buy {
        std::string channel = "organic";
        std::string campaign;
        int userType = 0;  ///< -1: the install is not classified yet
    } buy;
    struct Goods {
        int id = 0;
        int type = 0;
        std::string name, image, price;  ///< price: cash, as decimal text
        int pointPrice = 0;              ///< coins
        std::string des;
        int stock = 0;
        int redeemWay = 0;  ///< 0 cash and coins, 1 coins, 2 cash
    };
    struct Cash {
        CashMode mode = CashMode::Ready;
        double answerSeconds = 0.5;
        double cash = 0;  ///< starting balance of a new account
        int coins = 0;
        std::string country = "US";
        std::string currency = "$";
        double dollarRate = 1, scale = 1, localCurrency = 1;
        double eventCash = 0.1;  ///< paid by a cash event (any sequence but 0)
        int eventCoins = 100;    ///< paid by the coin event (sequence 0)
        int eventError = 0;      ///< non-zero: every event fails with this code
        /// --cash-event SEQ=ANSWER: the answer of one sequence, as written (a paying answer pays).
        std::map<int, std::string> eventAnswers;
        std::string did = "standin-device";
        std::vector<Goods> goods{
            {1, 1, "Gift card 5", "", "5", 0, "A gift card worth 5, sent by mail", 10, 2},
            {2, 2, "Gift card 1", "", "0", 5000, "A gift card worth 1, paid with coins", 10, 1},
        };
    } cash;
    struct Promotion {
        bool enteredThroughDialog = false;  ///< this launch came through the promotion dialog
    } promotion;

    /// Reads a settings file (missing: defaults; malformed: a log line and defaults).
    static StandinSettings Load(const std::filesystem::path& path);
    /// "standins.json" in the user data folder.
    static std::filesystem::path DefaultPath();
    /// The settings of this run: the default file with the flags over it, read on first use.
    static StandinSettings Current();
    /// Reads the file and the flags again.
    static void Reload();

    /// Applies one runner flag by name ("ads", "remote", ...); throws std::invalid_argument on a bad value.
    static void ApplyFlag(const std::string& name, const std::string& value);
    /// Forgets every flag (tests).
    static void ClearFlags();
};

}  // namespace standins
