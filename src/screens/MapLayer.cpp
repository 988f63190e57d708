#include "screens/MapLayer.h"

#include "core/BundleManager.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "ui/SceneUtil.h"

#include <filesystem>
#include <system_error>

BUBBLES_COMPONENT(MapLayer);

void MapLayer::Awake() {
    LayerMain::Awake();
    CheckRemoteResources(true);
}

void MapLayer::CheckRemoteResources(bool applyResource) {
    std::error_code ec;
    mIsRemoteResourcesDownloaded = std::filesystem::exists(BundleManager::GetRemoteBundlePath(RemoteResourceBundleName), ec);
    // Without its settings the bundle manager looks for a packaged copy instead.
    auto res = BundleManager::RemoteResource(RemoteResourceBundleName);
    eng::Ref<MapLayer> self(this);
    BundleManager::LoadBundleAsync(
        RemoteResourceBundleName, res ? &*res : nullptr,
        [self, applyResource](const BundleManager::Bundle& bundle) {
            MapLayer* map = self.get();
            if (!map) return;
            map->mIsRemoteResourcesDownloaded = bundle != nullptr;
            if (!bundle || !applyResource) return;
            auto sprite = bundle->LoadAsset<eng::Sprite>(RemoteResourceSpriteName);
            if (!sprite) {
                eng::Log::Warn("map: bundle {} holds no {}", RemoteResourceBundleName, RemoteResourceSpriteName);
                return;
            }
            eng::GameObject* challenge = SceneUtil::FindChild(map->gameObject(), kChallengeMapName);
            eng::GameObject* content = SceneUtil::FindChild(challenge, kContentName);
            eng::GameObject* bg = SceneUtil::FindChild(content, kBackgroundName);
            if (!bg) {
                eng::Log::Warn("map: no {}/{}/{} for the downloaded background", kChallengeMapName, kContentName, kBackgroundName);
                return;
            }
            SceneUtil::SetImage(bg, sprite);
        },
        0);
}
