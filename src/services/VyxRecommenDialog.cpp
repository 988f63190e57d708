/*
 * Ties the dialog's Java side to this object's life cycle. Init has to run before Start, because
 * Start consumes the launch flag and looks for the callback only at that moment.
 */
#include "services/VyxRecommenDialog.h"

#include "core/PersistentInstance.h"
#include "core/GameConfig.h"
#include "engine/core/GameObject.h"
#include "services/CompanySDKID.h"
#include "services/VyxRecommenDialogInterfaces.h"

#include <string>

VyxRecommenDialog* VyxRecommenDialog::Instance() { return PersistentInstance<VyxRecommenDialog>::Get(kObjectName); }

void VyxRecommenDialog::Init(std::function<void()> onEnterGameByRecommenDialog) {
    OnEnterGameByRecommenDialog = std::move(onEnterGameByRecommenDialog);
    VyxRecommenDialogInterfaces::EnableLog(GameConfig::debug_version);
    VyxRecommenDialogInterfaces::Set103ProtocolFunID(std::to_string(CompanySDKID::IDForProtocol103));
}

void VyxRecommenDialog::Start() {
    VyxRecommenDialogInterfaces::OnGameResume();
    // The flag is asked first, so it is consumed even when no callback is set.
    if (VyxRecommenDialogInterfaces::GetEnterGameByRecommenDialogFlagAndConsumeIt() && OnEnterGameByRecommenDialog)
        OnEnterGameByRecommenDialog();
    VyxRecommenDialogInterfaces::HeartBeat();
    // The repeat begins after one interval, hence the direct call above: beats at 0, 10 and 20 s.
    Invoke([] { VyxRecommenDialogInterfaces::HeartBeat(); }, kHeartBeatSeconds, "HeartBeat", kHeartBeatSeconds);
}

void VyxRecommenDialog::OnApplicationPause(bool paused) {
    if (!paused) VyxRecommenDialogInterfaces::OnGameResume();
}
