/*
 * Reads the store id and the two SDK keys from the current services settings at each call.
 */
#include "services/CompanySDKID.h"

#include "services/ServicesSettings.h"

std::string CompanySDKID::IosAppID() { return ServicesSettings::Current().storeAppId; }
std::string CompanySDKID::ProductKey() { return ServicesSettings::Current().productKey; }
std::string CompanySDKID::AccessKey() { return ServicesSettings::Current().accessKey; }
