/*
 * Sends the mail request to Java through a class handle made once.
 */
#include "services/VyxUtil.h"

#include "engine/bridge/JavaBridge.h"

const VyxUtil::ClassHandle& VyxUtil::Handle() {
    // A local static is initialised once, even with several threads, so the returned reference
    // stays valid between calls.
    static const ClassHandle handle{kClass};
    return handle;
}

void VyxUtil::sendEmailWithCustomCommonInfo(const std::string& address, const std::string& subject, const std::string& additionalInfo,
                                            const std::string& suggestionText, const std::string& infoText) {
    eng::JavaBridge::CallStatic(Handle().javaClass, "sendEmailWithCustomCommonInfo", address, subject, additionalInfo, suggestionText,
                                infoText);
}
