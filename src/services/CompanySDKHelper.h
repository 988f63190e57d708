#pragma once
#include <string>

// The one entry through which the game sends its game-play statistics (protocol 103).
class CompanySDKHelper {
public:
    /// Sends one record under CompanySDKID::IDForProtocol103 whatever `funID` is; the texts go unchanged.
    static void StatisticsFor103(int funID, const std::string& operationCode, const std::string& statisticsObject,
                                 const std::string& entrance, const std::string& tabId);
    /// The same record under the caller's own function id (the start-up's "open_app").
    static void StatisticsForOpenApp(int funID, const std::string& operationCode, const std::string& statisticsObject,
                                     const std::string& entrance, const std::string& tabId);
};
