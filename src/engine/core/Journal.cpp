/*
 * Keeps an in-memory log of calls made to outside services, shared by all threads. Record masks
 * the arguments and stamps the frame number before it stores an entry, and the readers return
 * copies, so a caller can walk a result while other threads go on recording. The entry list is
 * touched only with the mutex held. The mutex is not recursive, so code that holds it must not
 * call another method that locks.
 */
#include "engine/core/Journal.h"

#include "engine/core/Time.h"

#include <algorithm>
#include <cctype>
#include <mutex>

namespace eng {
namespace {
std::mutex gMutex;
std::vector<Journal::Entry> gEntries;
// The last calls only: a long run (the bot, a soak) must not grow with every call.
constexpr size_t kMaxEntries = 2000;
}  // namespace

// Matches the lower-cased name by substring, so "apiKey" and "AccessToken" count, and so does a
// harmless "keyboard".
bool Journal::IsSecretName(const std::string& name) {
    std::string n;
    // The cast matters: std::tolower is undefined for negative values, which a plain char can hold
    // for non-ASCII bytes.
    for (char c : name) n += char(std::tolower(static_cast<unsigned char>(c)));
    // An order id is tied to money: as much a secret as a token.
    for (const char* s : {"key", "secret", "token", "password", "passwd", "orderid"})
        if (n.find(s) != std::string::npos) return true;
    return false;
}

// Recurses through nested objects: {"user": {"token": "x"}} becomes {"user": {"token": "***"}}. A
// secret name masks its whole value, even when that is an object.
nlohmann::json Journal::Redact(const nlohmann::json& args) {
    if (!args.is_object()) return args;
    nlohmann::json out = nlohmann::json::object();
    for (auto it = args.begin(); it != args.end(); ++it)
        out[it.key()] = IsSecretName(it.key()) ? nlohmann::json("***") : Redact(it.value());
    return out;
}

void Journal::Record(const std::string& service, const std::string& method, nlohmann::json args) {
    std::lock_guard lock(gMutex);
    // Dropping the oldest 200 together means the costly shift of the vector happens once per 200
    // calls: 2000 entries become 1800, then 1801 with the new one.
    if (gEntries.size() >= kMaxEntries) gEntries.erase(gEntries.begin(), gEntries.begin() + kMaxEntries / 10);
    gEntries.push_back({service, method, Redact(args), Time::frameCount});
}

std::vector<Journal::Entry> Journal::Entries() {
    std::lock_guard lock(gMutex);
    return gEntries;
}

// An empty method matches all methods of the service.
std::vector<Journal::Entry> Journal::Find(const std::string& service, const std::string& method) {
    std::lock_guard lock(gMutex);
    std::vector<Entry> out;
    for (auto& e : gEntries)
        if (e.service == service && (method.empty() || e.method == method)) out.push_back(e);
    return out;
}

nlohmann::json Journal::ToJson() {
    std::lock_guard lock(gMutex);
    auto a = nlohmann::json::array();
    for (auto& e : gEntries) a.push_back({{"service", e.service}, {"method", e.method}, {"args", e.args}, {"frame", e.frame}});
    return a;
}

void Journal::Clear() {
    std::lock_guard lock(gMutex);
    gEntries.clear();
}

}  // namespace eng
