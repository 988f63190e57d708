#include "services/VyxRecommenDialog.h"

#include "app/GameConfig.h"
#include "engine/core/GameObject.h"
#include "services/CompanySDKID.h"
#include "services/VyxRecommenDialogInterfaces.h"

#include <mutex>
#include <string>

namespace {
eng::Ref<VyxRecommenDialog> gInstance;
}

VyxRecommenDialog* VyxRecommenDialog::Instance() {
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    if (!gInstance) {
        auto* go = eng::GameObject::Create(kObjectName);
        eng::GameObject::DontDestroyOnLoad(go);
        gInstance = go->AddComponent<VyxRecommenDialog>();
    }
    return gInstance.get();
}

void VyxRecommenDialog::Init(std::function<void()> onEnterGameByRecommenDialog) {
    OnEnterGameByRecommenDialog = std::move(onEnterGameByRecommenDialog);
    VyxRecommenDialogInterfaces::EnableLog(GameConfig::debug_version);
    VyxRecommenDialogInterfaces::Set103ProtocolFunID(std::to_string(CompanySDKID::IDForProtocol103));
}

void VyxRecommenDialog::Start() {
    VyxRecommenDialogInterfaces::OnGameResume();
    if (VyxRecommenDialogInterfaces::GetEnterGameByRecommenDialogFlagAndConsumeIt() && OnEnterGameByRecommenDialog)
        OnEnterGameByRecommenDialog();
    VyxRecommenDialogInterfaces::HeartBeat();
    Invoke([] { VyxRecommenDialogInterfaces::HeartBeat(); }, kHeartBeatSeconds, "HeartBeat", kHeartBeatSeconds);
}

void VyxRecommenDialog::OnApplicationPause(bool paused) {
    if (!paused) VyxRecommenDialogInterfaces::OnGameResume();
}
