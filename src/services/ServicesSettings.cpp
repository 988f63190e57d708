/*
 * Builds one settings record from two JSON documents and keeps it for the run. A table of fields
 * drives the work: each entry pairs a JSON path with the member it fills, and the same table finds
 * the settings left empty. Load applies the packaged document first and the user's file over it.
 * The result sits behind a mutex, filled by the first Current and replaced by Reload.
 */
#include "services/ServicesSettings.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/net/AppPaths.h"
#include "standins/JsonFile.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <sstream>
#include <vector>

namespace {
using json = nlohmann::json;

struct Field {
    std::vector<const char*> path;  // sections, then the field
    // Returns a reference, so one entry serves both Apply, which writes through it, and Load,
    // which checks the member for being empty.
    std::function<std::string&(ServicesSettings&)> at;
};

// A new setting needs an entry here as well as its member; without one it is neither read nor
// reported as empty.
const std::vector<Field>& Fields() {
    using S = ServicesSettings;
    static const std::vector<Field> fields{
        {{"statistics", "storeAppId"}, [](S& s) -> std::string& { return s.storeAppId; }},
        {{"buyChannel", "productKey"}, [](S& s) -> std::string& { return s.productKey; }},
        {{"buyChannel", "accessKey"}, [](S& s) -> std::string& { return s.accessKey; }},
        {{"ads", "sdkKey"}, [](S& s) -> std::string& { return s.adSdkKey; }},
        {{"ads", "units", "banner"}, [](S& s) -> std::string& { return s.adUnits.banner; }},
        {{"ads", "units", "interstitial"}, [](S& s) -> std::string& { return s.adUnits.interstitial; }},
        {{"ads", "units", "rewarded"}, [](S& s) -> std::string& { return s.adUnits.rewarded; }},
        {{"ads", "xiaomiUnits", "banner"}, [](S& s) -> std::string& { return s.xiaomiAdUnits.banner; }},
        {{"ads", "xiaomiUnits", "interstitial"}, [](S& s) -> std::string& { return s.xiaomiAdUnits.interstitial; }},
        {{"ads", "xiaomiUnits", "rewarded"}, [](S& s) -> std::string& { return s.xiaomiAdUnits.rewarded; }},
        {{"cashReward", "apiKey"}, [](S& s) -> std::string& { return s.cashApiKey; }},
        {{"cashReward", "apiSecret"}, [](S& s) -> std::string& { return s.cashApiSecret; }},
        {{"pages", "feedbackAddress"}, [](S& s) -> std::string& { return s.feedbackAddress; }},
        {{"pages", "privacyHost"}, [](S& s) -> std::string& { return s.privacyHost; }},
        {{"pages", "termsHost"}, [](S& s) -> std::string& { return s.termsHost; }},
        {{"pages", "appId"}, [](S& s) -> std::string& { return s.appId; }},
    };
    return fields;
}

// Joins the path with dots for log lines: "ads", "units", "banner" becomes "ads.units.banner".
std::string Name(const Field& f) {
    std::string name;
    for (const char* p : f.path) {
        if (!name.empty()) name += '.';
        name += p;
    }
    return name;
}

// Takes every field the document sets; values are never logged, only names.
void Apply(const json& doc, const std::string& source, ServicesSettings& out) {
    for (const Field& f : Fields()) {
        // Walks down one path step at a time. A missing key, or a section that is no object, ends
        // the walk and leaves the member as it was, which is how a user file can set a single
        // field.
        const json* node = &doc;
        for (const char* p : f.path) {
            if (!node->is_object()) {
                node = nullptr;
                break;
            }
            auto it = node->find(p);
            if (it == node->end()) {
                node = nullptr;
                break;
            }
            node = &*it;
        }
        if (!node) continue;
        // An empty text counts as set, so an empty value in the user's file replaces a packaged
        // one.
        if (node->is_string()) f.at(out) = node->get<std::string>();
        else eng::Log::Warn("{}: {} must be a text; ignored", source, Name(f));
    }
}

// A file that does not exist is the normal case and gives nothing without a warning here. The
// error_code overload and the non-throwing parse turn failures into return values, so a damaged
// file costs only its own overrides.
std::optional<json> ReadUserFile(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec) || !standins::JsonFile::IsRegular(path, "services")) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    json doc = json::parse(text.str(), nullptr, false);
    if (!in || doc.is_discarded() || !doc.is_object()) {
        eng::Log::Warn("services: {} is not a readable JSON object; ignored", path.string());
        return std::nullopt;
    }
    return doc;
}

ServicesSettings Load() {
    ServicesSettings s;
    // The order decides who wins: the second Apply overwrites fields the first one set.
    if (auto packaged = eng::Resources::LoadJson(ServicesSettings::kPackagedPath)) Apply(*packaged, ServicesSettings::kPackagedPath, s);
    if (auto user = ReadUserFile(ServicesSettings::UserPath())) Apply(*user, ServicesSettings::UserPath().string(), s);
    std::string empty;
    // Runs after both documents, so a field is listed only if neither gave it a value.
    for (const Field& f : Fields())
        if (f.at(s).empty()) empty += (empty.empty() ? "" : ", ") + Name(f);
    if (!empty.empty()) eng::Log::Warn("services: not configured: {}; those SDKs stay unset", empty);
    return s;
}

struct State {
    std::mutex mutex;
    std::optional<ServicesSettings> current;
};
// A function-local static is built on first use, so the state is ready even for a caller running
// during static initialisation.
State& St() {
    static State s;
    return s;
}

}  // namespace

std::filesystem::path ServicesSettings::UserPath() { return eng::AppPaths::PersistentDir() / "services.json"; }

ServicesSettings ServicesSettings::Current() {
    std::lock_guard lock(St().mutex);
    // Loading under the lock means that threads arriving together read the files once. The caller
    // gets a copy, which a later Reload does not change.
    if (!St().current) St().current = Load();
    return *St().current;
}

void ServicesSettings::Reload() {
    // The files are read before the lock is taken, so readers wait only for the move and keep
    // getting the old settings until then.
    ServicesSettings fresh = Load();
    std::lock_guard lock(St().mutex);
    St().current = std::move(fresh);
}
