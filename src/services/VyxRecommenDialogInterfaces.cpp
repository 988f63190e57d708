/*
 * Passes each call straight to the Java class as a static call and keeps no state. Methods are
 * named by text, so a wrong name or argument type is not noticed when the C++ code is built.
 */
#include "services/VyxRecommenDialogInterfaces.h"

#include "engine/bridge/JavaBridge.h"


using eng::JavaBridge;

void VyxRecommenDialogInterfaces::EnableLog(bool enableLog) { JavaBridge::CallStatic(kClass, "EnableLog", enableLog); }

void VyxRecommenDialogInterfaces::Set103ProtocolFunID(const std::string& funID) {
    JavaBridge::CallStatic(kClass, "Set103ProtocolFunID", funID);
}

void VyxRecommenDialogInterfaces::OnGameResume() { JavaBridge::CallStatic(kClass, "OnGameResume"); }

bool VyxRecommenDialogInterfaces::GetEnterGameByRecommenDialogFlagAndConsumeIt() {
    // The template argument names the expected result type; the other calls here take no result.
    return JavaBridge::CallStatic<bool>(kClass, "GetEnterGameByRecommenDialogFlagAndConsumeIt");
}

void VyxRecommenDialogInterfaces::HeartBeat() { JavaBridge::CallStatic(kClass, "HeartBeat"); }

void VyxRecommenDialogInterfaces::SetRecommenDialogShowIntervalTime1(int minute) {
    JavaBridge::CallStatic(kClass, "SetRecommenDialogShowIntervalTime1", minute);
}

void VyxRecommenDialogInterfaces::SetRecommenDialogShowIntervalTime2(int minute) {
    JavaBridge::CallStatic(kClass, "SetRecommenDialogShowIntervalTime2", minute);
}
