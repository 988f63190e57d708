/*
 * Forwards each switch to the Java service as one static call.
 */
#include "services/VyxProcessDaemonInterfaces.h"

#include "engine/bridge/JavaBridge.h"

void VyxProcessDaemonInterfaces::SetFunction(const std::string& key, bool enable) {
    eng::JavaBridge::CallStatic(kClass, "SetFunction", key, enable);
}
