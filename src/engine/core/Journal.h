#pragma once
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace eng {

// Record of the last calls (2000) the stand-ins for outside services receive, for the runner's dump and tests.
// Arguments whose name marks a secret (key, secret, token, password, order id) are stored as "***".
class Journal {
public:
    struct Entry {
        std::string service;  ///< Java class name or service ("Ads", "IAP", "RemoteConfig")
        std::string method;
        nlohmann::json args;  ///< array or object of the call's arguments
        long long frame;
    };
    /// Safe from any thread.
    static void Record(const std::string& service, const std::string& method, nlohmann::json args = nlohmann::json::array());
    static std::vector<Entry> Entries();
    /// Entries of one service (and method, when given).
    static std::vector<Entry> Find(const std::string& service, const std::string& method = {});
    static nlohmann::json ToJson();
    static void Clear();
    /// Replaces secret-looking values in an argument object ("***"); arrays are kept as they are.
    static nlohmann::json Redact(const nlohmann::json& args);
    /// True when a field name marks a secret.
    static bool IsSecretName(const std::string& name);
};

}  // namespace eng
