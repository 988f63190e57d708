#include "services/CompanySDKHelper.h"

#include "services/CompanySDKID.h"
#include "services/CompanySDKInterfaces.h"

void CompanySDKHelper::StatisticsFor103(int, const std::string& operationCode, const std::string& statisticsObject,
                                        const std::string& entrance, const std::string& tabId) {
    CompanySDKInterfaces::Statistics::Upload103Statistics(CompanySDKID::IDForProtocol103, operationCode, statisticsObject, entrance,
                                                          tabId);
}

void CompanySDKHelper::StatisticsForOpenApp(int funID, const std::string& operationCode, const std::string& statisticsObject,
                                            const std::string& entrance, const std::string& tabId) {
    CompanySDKInterfaces::Statistics::Upload103Statistics(funID, operationCode, statisticsObject, entrance, tabId);
}
