/*
 * Passes game-play records on to the Java statistics bridge and reports the play clock's starts
 * and pauses. The clock's two hooks are filled while static objects are initialised, so no
 * start-up call is needed; they then send through the helper's static methods.
 */
#include "services/CompanySDKHelper.h"

#include "core/TimeHelper.h"
#include "services/CompanySDKID.h"
#include "services/CompanySDKInterfaces.h"

#include <fmt/format.h>

#include <string>

namespace {
using Code = CompanySDKID::Protocol103OperationCode;

void Statistics103(const char* code, const std::string& object) {
    CompanySDKHelper::StatisticsFor103(CompanySDKID::IDForProtocol103, code, object, "", "");
}

// The play clock's reports.
[[maybe_unused]] const bool kClockReports = [] {
    // A start gives three records in a fixed order, the first under its own function id and the
    // other two under the protocol 103 id.
    TimeHelper::reportStart = [](float payTotal) {
        CompanySDKHelper::StatisticsForOpenApp(CompanySDKID::IDForOpenApp, Code::OPEN_APP, "",
                                               std::to_string(CompanySDKID::IDForProtocol19), "");
        Statistics103(Code::BUBBLE_ENTER, "");
        // fmt writes the shortest text that reads back as the same float: 2.5 goes out as "2.5",
        // where std::to_string would give "2.500000".
        Statistics103(Code::BUBBLE_PAY_TOTAL, fmt::format("{}", payTotal));
    };
    TimeHelper::reportPause = [](int gameTime, int maxUnlockedLevel) {
        Statistics103(Code::BUBBLE_QUIT, std::to_string(gameTime));
        Statistics103(Code::BUBBLE_LEVEL, std::to_string(maxUnlockedLevel));
    };
    return true;
}();
}  // namespace

void CompanySDKHelper::StatisticsFor103(int, const std::string& operationCode, const std::string& statisticsObject,
                                        const std::string& entrance, const std::string& tabId) {
    CompanySDKInterfaces::Statistics::Upload103Statistics(CompanySDKID::IDForProtocol103, operationCode, statisticsObject, entrance,
                                                          tabId);
}

void CompanySDKHelper::StatisticsForOpenApp(int funID, const std::string& operationCode, const std::string& statisticsObject,
                                            const std::string& entrance, const std::string& tabId) {
    CompanySDKInterfaces::Statistics::Upload103Statistics(funID, operationCode, statisticsObject, entrance, tabId);
}
