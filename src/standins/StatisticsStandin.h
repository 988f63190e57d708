#pragma once
#include <filesystem>
#include <string>

namespace standins {

// The maker's statistics SDK, "com.vyx.companysdk.statistic.VyxStatisticsManager", on the Java
// bridge. Each upload becomes one JSON line in "stats.jsonl" in the user data folder (the
// protocol, the named fields and the wall time in ms), besides its journal entry.
//   void init()
//   void upload19Statistics(boolean isNewUser, String channel)
//   void upload103Statistics(int funId, String operationCode, String statisticsObject, String tab, String entrance)
//   void upload105Statistics(int funId, String operationCode, String statisticsObject, String tab, String entrance,
//                            String relatedObject, String result)
//   void upload59Statistics(String funId, String statisticsObject, String operationCode, int result, String entrance,
//                           String position, String assObj, String remarks, String orderType, String tab)
//   void enableLog(boolean enable)   (true: each event is also a debug log line)
// Safe from any thread (the ad SDK's callbacks report from their own thread).
class StatisticsStandin {
public:
    static constexpr const char* kClass = "com.vyx.companysdk.statistic.VyxStatisticsManager";
    /// Where the events go: "stats.jsonl" in the user data folder.
    static std::filesystem::path FilePath();
    static void Reset();
};

}  // namespace standins
