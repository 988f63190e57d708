/*
 * Builds the settings of a run from a JSON file and the runner flags. Load turns the document into
 * a struct through one Section per top-level object, which logs bad or unknown fields and leaves
 * their defaults in place. Flags are parsed strictly, stored apart from the file's values and laid
 * over them by Current or Reload. The merged result is cached under a mutex together with the
 * flags, and changing the flags drops the cache so that the next Current reads the file again.
 */
#include "standins/StandinSettings.h"

#include "engine/core/Log.h"
#include "engine/net/AppPaths.h"
#include "standins/JsonFile.h"

#include <cmath>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>

namespace standins {
namespace {

// The choices as "a|b|c", appended piece by piece.
template <typename E>
std::string JoinNames(std::initializer_list<std::pair<const char*, E>> names) {
    // Gives, for example, "ready|never|fail". Both the file warnings and the flag errors use it,
    // so the text follows the list that is really matched.
    std::string all;
    for (auto& [n, e] : names) {
        if (!all.empty()) all += '|';
        all += n;
    }
    return all;
}
using json = nlohmann::json;
using S = StandinSettings;

const char* kWhat = "standins.json";

// Reads the fields of one section; a field of the wrong type is logged and keeps its default.
class Section {
public:
    // Keeps a pointer into `doc`, so the document must outlive the section. When the section is
    // missing or not an object, `obj_` stays null, every read finds nothing and the defaults
    // remain.
    Section(const json& doc, const std::string& name) : name_(name) {
        auto it = doc.find(name);
        if (it == doc.end()) return;
        if (!it->is_object()) {
            eng::Log::Warn("{}: \"{}\" must be an object; using its defaults", kWhat, name);
            return;
        }
        obj_ = &*it;
    }
    // A nested object (an item of a list).
    Section(const json& obj, std::string name, std::nullptr_t) : name_(std::move(name)) {
        if (obj.is_object()) obj_ = &obj;
        else eng::Log::Warn("{}: {} must be an object; left out", kWhat, name_);
    }
    // Warns about keys that no reader asked for. A new setting must therefore be read through Get
    // before the section goes out of scope, or it is reported as unknown.
    ~Section() {
        if (!obj_) return;
        for (auto it = obj_->begin(); it != obj_->end(); ++it)
            if (!used_.count(it.key())) eng::Log::Warn("{}: unknown setting {}.{}", kWhat, name_, it.key());
    }

    // Starts from the current value, so a missing field or one of the wrong type passes the sign
    // check unchanged. A value of -1 is logged and the default stays; 0 is allowed.
    void Seconds(const char* key, double& out) {
        double v = out;
        Number(key, v);
        if (v < 0) {
            Bad(key, "must not be negative");
            return;
        }
        out = v;
    }
    void Number(const char* key, double& out) {
        if (const json* v = Get(key)) {
            if (v->is_number() && std::isfinite(v->get<double>())) out = v->get<double>();
            else Bad(key, "must be a number");
        }
    }
    // Writes `out` even when the field is missing; a float survives the trip through double
    // unchanged.
    void Number(const char* key, float& out) {
        double d = out;
        Number(key, d);
        out = float(d);
    }
    void Int(const char* key, int& out) {
        if (const json* v = Get(key)) {
            // The range is tested at 64 bits before narrowing, so 3000000000 is refused instead of
            // wrapping. A value written as 5.0 counts as floating point and is refused as well.
            if (v->is_number_integer() && v->get<int64_t>() >= INT32_MIN && v->get<int64_t>() <= INT32_MAX) out = v->get<int>();
            else Bad(key, "must be a 32-bit whole number");
        }
    }
    void Bool(const char* key, bool& out) {
        if (const json* v = Get(key)) {
            if (v->is_boolean()) out = v->get<bool>();
            else Bad(key, "must be true or false");
        }
    }
    void Text(const char* key, std::string& out) {
        if (const json* v = Get(key)) {
            if (v->is_string()) out = v->get<std::string>();
            else Bad(key, "must be a text");
        }
    }
    // Matches the exact text, including case. A value that is not a text and an unknown name both
    // end in the same warning, which lists the choices.
    template <typename E>
    void Choice(const char* key, E& out, std::initializer_list<std::pair<const char*, E>> names) {
        const json* v = Get(key);
        if (!v) return;
        if (v->is_string())
            for (auto& [n, e] : names)
                if (*v == n) {
                    out = e;
                    return;
                }
        Bad(key, "must be one of " + JoinNames(names));
    }
    void TextList(const char* key, std::vector<std::string>& out) {
        const json* v = Get(key);
        if (!v) return;
        // All or nothing: one item that is not a text rejects the whole list and keeps the
        // default. An empty list is valid and replaces the default.
        bool ok = v->is_array();
        if (ok)
            for (auto& e : *v) ok = ok && e.is_string();
        if (!ok) return Bad(key, "must be a list of texts");
        out = v->get<std::vector<std::string>>();
    }
    // Values by key; numbers are kept as their decimal text.
    void Values(const char* key, std::map<std::string, std::string>& out) {
        const json* v = Get(key);
        if (!v) return;
        if (!v->is_object()) return Bad(key, "must be an object of texts or numbers");
        // Unlike TextList, a bad entry is dropped alone: {"a": 5, "b": true} gives only a="5". The
        // result replaces the default map as a whole, so a default key that the file does not
        // repeat is gone.
        std::map<std::string, std::string> values;
        for (auto it = v->begin(); it != v->end(); ++it) {
            if (it->is_string()) values[it.key()] = it->get<std::string>();
            else if (it->is_number_integer()) values[it.key()] = std::to_string(it->get<int64_t>());
            else if (it->is_number()) values[it.key()] = it->dump();
            else eng::Log::Warn("{}: {}.{}.{} must be a text or a number; left out", kWhat, name_, key, it.key());
        }
        out = std::move(values);
    }
    void GoodsList(const char* key, std::vector<S::Goods>& out) {
        const json* v = Get(key);
        if (!v) return;
        if (!v->is_array()) return Bad(key, "must be a list of goods");
        std::vector<S::Goods> goods;
        for (size_t i = 0; i < v->size(); i++) {
            // Each item is a section of its own, named like "cash.goods[0]" in the log. Its
            // destructor runs at the end of the pass and reports the item's unknown fields.
            Section item((*v)[i], name_ + "." + key + "[" + std::to_string(i) + "]", nullptr);
            if (!item.obj_) continue;
            // Fields that the item leaves out take the defaults of an empty Goods, not those of
            // the built-in goods list.
            S::Goods g;
            item.Int("id", g.id);
            item.Int("type", g.type);
            item.Text("name", g.name);
            item.Text("image", g.image);
            item.Text("price", g.price);
            item.Int("pointPrice", g.pointPrice);
            item.Text("des", g.des);
            item.Int("stock", g.stock);
            item.Int("redeemWay", g.redeemWay);
            goods.push_back(std::move(g));
        }
        out = std::move(goods);
    }

private:
    // Marks the key as known even when it is absent; the destructor's check relies on this. The
    // returned pointer refers into the document.
    const json* Get(const char* key) {
        used_.insert(key);
        if (!obj_) return nullptr;
        auto it = obj_->find(key);
        return it == obj_->end() ? nullptr : &*it;
    }
    // Only logs. The default survives because callers leave `out` untouched on this path.
    void Bad(const char* key, const std::string& why) {
        eng::Log::Warn("{}: {}.{} {}; using the default", kWhat, name_, key, why);
    }

    std::string name_;
    const json* obj_ = nullptr;
    std::set<std::string> used_;
};

// Starts from the struct's defaults and overwrites what the file sets validly. The braces around
// each section end its life there, which triggers its check for unknown settings.
S FromJson(const json& doc) {
    S s;
    // Must match the sections read below; a name missing here is reported as unknown even though
    // its fields are applied.
    static const std::set<std::string> sections{"ads", "purchase", "remote", "abtest", "buy", "cash", "promotion"};
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (!sections.count(it.key())) eng::Log::Warn("{}: unknown section \"{}\"", kWhat, it.key());
    {
        Section a(doc, "ads");
        a.Choice("mode", s.ads.mode, {{"ready", S::AdMode::Ready}, {"never", S::AdMode::Never}, {"fail", S::AdMode::Fail}});
        a.Choice("show", s.ads.show, {{"complete", S::AdShow::Complete}, {"skip", S::AdShow::Skip}, {"fail", S::AdShow::Fail}});
        a.Seconds("initSeconds", s.ads.initSeconds);
        a.Seconds("loadSeconds", s.ads.loadSeconds);
        a.Seconds("interstitialSeconds", s.ads.interstitialSeconds);
        a.Seconds("rewardedSeconds", s.ads.rewardedSeconds);
        a.Number("bannerHeight", s.ads.bannerHeight);
        a.Text("rewardLabel", s.ads.rewardLabel);
        a.Int("rewardAmount", s.ads.rewardAmount);
    }
    {
        Section p(doc, "purchase");
        p.Choice("mode", s.purchase.mode,
                 {{"approve", S::PurchaseMode::Approve}, {"decline", S::PurchaseMode::Decline}, {"fail", S::PurchaseMode::Fail},
                  {"late", S::PurchaseMode::Late}});
        p.Bool("initialize", s.purchase.initialize);
        p.Seconds("initSeconds", s.purchase.initSeconds);
        p.Seconds("answerSeconds", s.purchase.answerSeconds);
        p.TextList("unavailable", s.purchase.unavailable);
    }
    {
        Section r(doc, "remote");
        r.Bool("dependencies", s.remote.dependencies);
        r.Choice("fetch", s.remote.fetch,
                 {{"success", S::FetchOutcome::Success}, {"error", S::FetchOutcome::Error}, {"throttled", S::FetchOutcome::Throttled}});
        r.Seconds("fetchSeconds", s.remote.fetchSeconds);
        r.Seconds("throttleSeconds", s.remote.throttleSeconds);
        r.Values("values", s.remote.values);
    }
    {
        Section a(doc, "abtest");
        a.Text("answer", s.abtest.answer);
        a.Seconds("answerSeconds", s.abtest.answerSeconds);
        a.Values("values", s.abtest.values);
    }
    {
        Section b(doc, "buy");
        b.Text("channel", s.buy.channel);
        b.Text("campaign", s.buy.campaign);
        b.Int("userType", s.buy.userType);
    }
    {
        Section c(doc, "cash");
        c.Choice("mode", s.cash.mode, {{"ready", S::CashMode::Ready}, {"off", S::CashMode::Off}, {"silent", S::CashMode::Silent}});
        c.Seconds("answerSeconds", s.cash.answerSeconds);
        c.Number("cash", s.cash.cash);
        c.Int("coins", s.cash.coins);
        c.Text("country", s.cash.country);
        c.Text("currency", s.cash.currency);
        c.Number("dollarRate", s.cash.dollarRate);
        c.Number("scale", s.cash.scale);
        c.Number("localCurrency", s.cash.localCurrency);
        c.Number("eventCash", s.cash.eventCash);
        c.Int("eventCoins", s.cash.eventCoins);
        c.Int("eventError", s.cash.eventError);
        c.Text("did", s.cash.did);
        c.GoodsList("goods", s.cash.goods);
    }
    {
        Section p(doc, "promotion");
        p.Bool("enteredThroughDialog", s.promotion.enteredThroughDialog);
    }
    return s;
}

// What the runner flags set; each one overrides the file.
struct Flags {
    std::optional<S::AdMode> ads;
    std::optional<S::PurchaseMode> purchase;
    std::map<std::string, std::string> remote;
    std::optional<std::string> campaign;
    std::optional<int> userType;
    std::optional<S::CashMode> cash;
    std::map<int, std::string> cashEvents;
};

// The mutex guards both fields. `current` is the file merged with `flags`, so it must be emptied
// or rebuilt whenever the flags change.
struct State {
    std::mutex mutex;
    Flags flags;
    std::optional<S> current;
};
State& St() {
    static State s;
    return s;
}

void ApplyFlags(S& s, const Flags& f) {
    if (f.ads) s.ads.mode = *f.ads;
    if (f.purchase) s.purchase.mode = *f.purchase;
    // Remote values merge key by key: a file with a=1 and b=2 plus the flag b=3 gives a=1 and b=3.
    for (auto& [k, v] : f.remote) s.remote.values[k] = v;
    if (f.campaign) s.buy.campaign = *f.campaign;
    if (f.userType) s.buy.userType = *f.userType;
    if (f.cash) s.cash.mode = *f.cash;
    // The file has no field for these answers; flags are their only source.
    for (auto& [k, v] : f.cashEvents) s.cash.eventAnswers[k] = v;
}

// Strict counterpart of Section::Choice: an unknown value throws instead of falling back to a
// default.
template <typename E>
E ParseChoice(const std::string& value, std::initializer_list<std::pair<const char*, E>> names) {
    for (auto& [n, e] : names)
        if (value == n) return e;
    throw std::invalid_argument("must be " + JoinNames(names) + ", not \"" + value + "\"");
}

}  // namespace

// Reads the file alone. The flags come in only through Current and Reload.
S StandinSettings::Load(const std::filesystem::path& path) {
    auto doc = JsonFile::ReadObject(path, kWhat);
    if (!doc) return S{};
    return FromJson(*doc);
}

std::filesystem::path StandinSettings::DefaultPath() { return eng::AppPaths::PersistentDir() / "standins.json"; }

// Reads the file under the lock, so callers racing for the first use share one read. The result is
// a copy and stays valid after a later Reload or flag change.
S StandinSettings::Current() {
    auto& st = St();
    std::lock_guard lock(st.mutex);
    if (!st.current) {
        st.current = Load(DefaultPath());
        ApplyFlags(*st.current, st.flags);
    }
    return *st.current;
}

// The file is read before the lock is taken; only the merge and the swap need it. Flags already
// set are kept.
void StandinSettings::Reload() {
    S s = Load(DefaultPath());
    auto& st = St();
    std::lock_guard lock(st.mutex);
    ApplyFlags(s, st.flags);
    st.current = std::move(s);
}

// Works on a copy of the flags and stores it only after the whole value has parsed. A throw
// halfway, as with "a=1,b" for "remote", therefore leaves the earlier flags as they were. Starting
// from the stored flags also lets repeated calls add up for "remote" and "cash-event", where the
// last answer for a key wins.
void StandinSettings::ApplyFlag(const std::string& name, const std::string& value) {
    Flags f;
    {
        std::lock_guard lock(St().mutex);
        f = St().flags;
    }
    if (name == "ads") {
        f.ads = ParseChoice<AdMode>(value, {{"ready", AdMode::Ready}, {"never", AdMode::Never}, {"fail", AdMode::Fail}});
    } else if (name == "purchase") {
        f.purchase = ParseChoice<PurchaseMode>(
            value, {{"approve", PurchaseMode::Approve}, {"decline", PurchaseMode::Decline}, {"fail", PurchaseMode::Fail},
                   {"late", PurchaseMode::Late}});
    } else if (name == "cash-sdk") {
        f.cash = ParseChoice<CashMode>(value, {{"ready", CashMode::Ready}, {"off", CashMode::Off}, {"silent", CashMode::Silent}});
    } else if (name == "cash-event") {
        // Repeats arrive joined by new lines; an answer holds commas of its own.
        size_t start = 0;
        // For "101=1,4,0.25\n7=0,10010" the first pass stores 101 with "1,4,0.25" and the second
        // stores 7 with "0,10010". A newline at the end is accepted, but an empty line between
        // pairs throws.
        while (start < value.size()) {
            size_t end = value.find('\n', start);
            if (end == std::string::npos) end = value.size();
            const std::string pair = value.substr(start, end - start);
            start = end + 1;
            const size_t eq = pair.find('=');
            size_t used = 0;
            long long seq = 0;
            try {
                // Setting `used` to 0 on an exception lets the single check below cover missing
                // digits and overflow too.
                seq = eq == std::string::npos ? 0 : std::stoll(pair.substr(0, eq), &used);
            } catch (const std::exception&) {
                used = 0;
            }
            // The number must fill everything before the "=": in "7x=1" the parse uses one
            // character of two, so the pair is refused.
            if (eq == std::string::npos || used == 0 || used != eq || seq < INT32_MIN || seq > INT32_MAX)
                throw std::invalid_argument("must be SEQ=ANSWER with a whole SEQ, not \"" + pair + "\"");
            f.cashEvents[int(seq)] = pair.substr(eq + 1);
        }
    } else if (name == "campaign") {
        f.campaign = value;
    } else if (name == "user-type") {
        size_t used = 0;
        long long n = 0;
        try {
            n = std::stoll(value, &used);
        } catch (const std::exception&) {
            used = 0;
        }
        // Requires the whole text to be one 32-bit number: "-1" passes, "12a" stops after two of
        // three characters and throws.
        if (used == 0 || used != value.size() || n < INT32_MIN || n > INT32_MAX)
            throw std::invalid_argument("must be a whole number, not \"" + value + "\"");
        f.userType = int(n);
    } else if (name == "remote") {
        // Several pairs arrive joined by commas (or by new lines, when the command line joins repeats).
        size_t start = 0;
        while (start <= value.size()) {
            // A comma always ends a pair, so a value cannot contain one: "k=1,2" fails on the
            // piece "2".
            size_t end = value.find_first_of(",\n", start);
            if (end == std::string::npos) end = value.size();
            std::string pair = value.substr(start, end - start);
            start = end + 1;
            // Skips the gaps in "a=1,,b=2" and the empty last piece that an empty value or a
            // separator at the end leaves.
            if (pair.empty()) continue;
            auto eq = pair.find('=');
            if (eq == std::string::npos || eq == 0)
                throw std::invalid_argument("takes KEY=VALUE, not \"" + pair + "\"");
            // Only the first "=" separates: "k=x=y" stores "x=y" under k, and "k=" stores an empty
            // value.
            f.remote[pair.substr(0, eq)] = pair.substr(eq + 1);
        }
    } else {
        throw std::invalid_argument("no stand-in flag --" + name);
    }
    auto& st = St();
    std::lock_guard lock(st.mutex);
    st.flags = std::move(f);
    st.current.reset();  // read again with the flag on next use
}

// Drops the merged copy as well, so the next Current shows the file alone. RemoteConfigService
// keeps the settings it has already copied until its own Reset.
void StandinSettings::ClearFlags() {
    auto& st = St();
    std::lock_guard lock(st.mutex);
    st.flags = {};
    st.current.reset();
}

}  // namespace standins
