#include "screens/MapLayer.h"

#include "core/BundleManager.h"
#include "core/EventDef.h"
#include "core/EventDispatcher.h"
#include "core/MathHelper.h"
#include "core/Prefs.h"
#include "core/PrefsHelper.h"
#include "core/PrefsKeyDef.h"
#include "services/CompanySDKID.h"
#include "ui/LayerDef.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/RectTransform.h"
#include "engine/render/Image.h"
#include "screens/MapButton.h"
#include "screens/MapScrollRectController.h"
#include "screens/ScreenServices.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "ui/SceneUtil.h"

#include <filesystem>
#include <system_error>

BUBBLES_COMPONENT(MapLayer);

void MapLayer::Serialize(eng::FieldVisitor& v) {
    LayerMain::Serialize(v);
    v.Field("m_MapScrollRectController", m_MapScrollRectController);
    v.Field("endImage", endImage);
    v.Field("mask", mask);
}

void MapLayer::Awake() {
    LayerMain::Awake();
    CheckRemoteResources(true);
    if (MapScrollRectController* map = m_MapScrollRectController.get())
        if (eng::RectTransform* content = map->m_Content ? map->m_Content->rectTransform() : nullptr) content->anchoredPosition = {0, 0};
}

void MapLayer::Start() {
    ScreenServices::MakeCoinWidget(gameObject());
    MoveCoinWidget();
    mMapButtonList = gameObject()->GetComponentsInChildren<MapButton>(true);
}

void MapLayer::MoveCoinWidget() { ScreenServices::MoveCoinWidget(gameObject(), kCoinEnterPage, -1); }

bool MapLayer::NormalMapActive() const {
    MapScrollRectController* map = m_MapScrollRectController.get();
    return map && map->gameObject()->activeInHierarchy();
}

void MapLayer::OnShow() {
    LayerMain::OnShow();
    showDialogs.clear();
    InitEndImage();
    if (firstShow) {
        firstShow = false;
        if (PrefsHelper::Instance().GetMaxUnlockedLevelId() > 4)
            Invoke(
                [this] {
                    if (mask) mask->SetActive(false);
                    FixViewNewPos(false);
                },
                0.0);
    } else {
        FixViewPos(false);
    }
    MoveCoinWidget();
    mMapButtonList = gameObject()->GetComponentsInChildren<MapButton>(true);
    QueueDailyReward();
    showDialogs.push_back([] { EventDispatcher::TriggerEvent(EventDef::EVENT_ON_MAP_SHOW); });
    ShowDialog();
}

void MapLayer::OnTranslucentShow() {
    LayerMain::OnTranslucentShow();
    MoveCoinWidget();
    if (!showDialogs.empty()) ShowDialog();
}

void MapLayer::QueueDailyReward() {
    Prefs& prefs = Prefs::Instance();
    if (prefs.GetBool(kFirstPlayGameKey, true)) {
        prefs.SetBool(kFirstPlayGameKey, false);
        needShowDailyReward = false;
    } else {
        needShowDailyReward = true;
    }
    if (!needShowDailyReward || prefs.GetString(PrefsKeyDef::DAILY_REWARD, "") == ScreenServices::DateNow()) return;
    eng::Ref<MapLayer> self(this);
    showDialogs.push_back([self] {
        if (!self) return;
        ScreenServices::StatisticsFor103(CompanySDKID::Protocol103OperationCode::BUBBLE_DAILYREWARD_SHOW, "", "1",
                                         std::to_string(MathHelper::GetDailyRewardDay()));
        self->PushLayer(LayerDef::LAYER_DAILYREWARDDIALOG);
    });
}

void MapLayer::ShowDialog() {
    if (showDialogs.empty()) return;
    std::function<void()> head = std::move(showDialogs.front());
    showDialogs.pop_front();
    if (head) head();
}

int MapLayer::EndGrade() const {
    int newest = std::max(0, PrefsHelper::Instance().GetMaxUnlockedLevelId());
    return std::max(0, std::min(MathHelper::GetEndGrade(newest), totalGrade - 1));
}

void MapLayer::InitEndImage() {
    MapScrollRectController* map = m_MapScrollRectController.get();
    if (!map || !NormalMapActive()) return;
    map->SetContentHeight();
    totalGrade = ScreenServices::TotalLevelsCount() / kGradeLevels;
    const int grade = EndGrade();
    if (endImage) {
        if (auto* image = endImage->GetComponent<eng::Image>()) image->SetEnabled(grade + 1 >= totalGrade);
        if (eng::RectTransform* rt = endImage->rectTransform()) rt->anchoredPosition = {0, map->GetEndPosY(grade)};
    }
    map->SetLimitValue(grade);
}

void MapLayer::FixViewPos(bool state) {
    if (NormalMapActive()) m_MapScrollRectController->GoToLevel(std::max(0, PrefsHelper::Instance().GetCurrentLevelId()), state);
}

void MapLayer::FixViewNewPos(bool state) {
    if (NormalMapActive()) m_MapScrollRectController->GoToLevel(std::max(0, PrefsHelper::Instance().GetMaxUnlockedLevelId()), state);
}

void MapLayer::OnClick(eng::GameObject* clicked) {
    LayerMain::OnClick(clicked);
    if (!clicked) return;
    if (clicked->name == kTopButtonName) FixViewNewPos(true);
}

void MapLayer::ShowMapButton() {
    for (MapButton* b : mMapButtonList) b->Show();
}

void MapLayer::HideMapButton() {
    for (MapButton* b : mMapButtonList) b->Hide();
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
