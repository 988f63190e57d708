#include "screens/MapLayer.h"

#include "core/AppVersion.h"
#include "core/BundleManager.h"
#include "core/EventDef.h"
#include "core/EventDispatcher.h"
#include "core/GameConfig.h"
#include "core/LanguageKey.h"
#include "core/MathHelper.h"
#include "core/Prefs.h"
#include "core/PrefsHelper.h"
#include "core/PrefsKeyDef.h"
#include "core/ResourceManager.h"
#include "core/UnlockTipData.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Resources.h"
#include "engine/core/Routine.h"
#include "engine/render/CanvasScaler.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteAnimator.h"
#include "engine/render/Text.h"
#include "screens/GameHelpDialog.h"
#include "screens/MapButton.h"
#include "screens/MapScrollRectController.h"
#include "screens/ObstacleTipDialog.h"
#include "screens/PiggyBankDialog.h"
#include "screens/PiggyBankHelper.h"
#include "screens/PiggyLockedDialog.h"
#include "screens/RecommendTableDialog.h"
#include "screens/RewardDialog.h"
#include "screens/ScreenServices.h"
#include "screens/UpdateGameDialog.h"
#include "screens/UpdateSuccessDialog.h"
#include "services/ABTestRemoteConfig.h"
#include "services/CompanySDKID.h"
#include "services/CompanySDKInterfacesTamber.h"
#include "services/TamberHelper.h"
#include "services/TamberSDK.h"
#include "ui/Dialog.h"
#include "ui/LayerDef.h"
#include "ui/LayerManager.h"
#include "ui/SceneUtil.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <system_error>

BUBBLES_COMPONENT(MapLayer);

namespace {
using Op = CompanySDKID::Protocol103OperationCode;

void SetActive(eng::GameObject* g, bool on) {
    if (g) g->SetActive(on);
}

// "MM/dd/yyyy" as "yyyyMMdd"; anything else as it is.
std::string CompactDate(const std::string& date) {
    if (date.size() != 10 || date[2] != '/' || date[5] != '/') return date;
    return date.substr(6, 4) + date.substr(0, 2) + date.substr(3, 2);
}

// A stored decimal text; a text that is no number reads `fallback`, logged.
float StoredCash(const std::string& key, float fallback) {
    const std::string text = Prefs::Instance().GetString(key, "0");
    char* end = nullptr;
    const float v = std::strtof(text.c_str(), &end);
    if (text.empty() || end != text.c_str() + text.size()) {
        eng::Log::Warn("map: stored {} \"{}\" is no number; {} used", key, text.substr(0, 32), fallback);
        return fallback;
    }
    return v;
}

std::string ReplaceFirst(std::string text, const std::string& what, const std::string& with) {
    if (auto at = text.find(what); at != std::string::npos) text.replace(at, what.size(), with);
    return text;
}
}  // namespace

void MapLayer::Serialize(eng::FieldVisitor& v) {
    LayerMain::Serialize(v);
    v.Field("m_MapScrollRectController", m_MapScrollRectController);
    v.Field("m_ChallengeMapObj", m_ChallengeMapObj);
    v.Field("endImage", endImage);
    v.Field("mask", mask);
    v.Field("underBtn", underBtn);
    v.Field("tipBtn", tipBtn);
    v.Field("underBtnParent", underBtnParent);
    v.Field("tipBtnParent", tipBtnParent);
    v.Field("UnderBtnImages", UnderBtnImages);
    v.Field("TipBtnImages", TipBtnImages);
    v.Field("TamberIcon1", TamberIcon1);
    v.Field("dailyImages", dailyImages);
    v.Field("tipText", tipText);
    v.Field("AddTamberCashText", AddTamberCashText);
    v.Field("helpBtn", helpBtn);
    v.Field("helpBtnText", helpBtnText);
    v.Field("fixPosBtn", fixPosBtn);
    v.Field("piggyAnimator", piggyAnimator);
    v.Field("previewItemParent", previewItemParent);
    v.Field("previewTip", previewTip);
    v.Field("mCanvasScaler", mCanvasScaler);
}

void MapLayer::Awake() {
    LayerMain::Awake();
    CheckRemoteResources(true);
    previewItem.clear();
    previewSprites.clear();
    if (eng::GameObject* parent = previewItemParent.get())
        for (auto& child : parent->children()) {
            previewItem.emplace_back(child.get());
            auto* image = child->GetComponent<eng::Image>();
            previewSprites.push_back(image ? image->sprite : std::string());
        }
    if (MapScrollRectController* map = m_MapScrollRectController.get())
        if (eng::RectTransform* content = map->m_Content ? map->m_Content->rectTransform() : nullptr) content->anchoredPosition = {0, 0};
    EventDispatcher::AddEventListener(EventDef::EVENT_ON_MAP_SHOW, EventDispatcher::Func(this, &MapLayer::CenterChallengeMap));
}

void MapLayer::Start() {
    ScreenServices::MakeCoinWidget(gameObject());
    MoveCoinWidget();
    // The cross-promotion test opens a reward at will: a release build has no such button.
    if (!GameConfig::debug_version)
        if (eng::GameObject* test = SceneUtil::FindChild(gameObject(), kTestButtonName)) {
            test->SetActive(false);
            eng::GameObject::Destroy(test);
        }
    CollectMapButtons();
}

void MapLayer::OnEnable() {
    LayerMain::OnEnable();
    if (auto ani = pendingTipAni) PlayTipTextAni(ani->first, ani->second);
}

void MapLayer::OnDestroy() {
    EventDispatcher::RemoveEventListener(EventDef::EVENT_ON_MAP_SHOW, EventDispatcher::Func(this, &MapLayer::CenterChallengeMap));
    LayerMain::OnDestroy();
}

void MapLayer::MoveCoinWidget() { ScreenServices::MoveCoinWidget(gameObject(), kCoinEnterPage, -1); }

bool MapLayer::NormalMapActive() const {
    MapScrollRectController* map = m_MapScrollRectController.get();
    return map && map->gameObject()->activeInHierarchy();
}

bool MapLayer::ChallengeMapActive() const { return m_ChallengeMapObj && m_ChallengeMapObj->activeInHierarchy(); }

void MapLayer::OnShow() {
    LayerMain::OnShow();
    showDialogs.clear();
    InitHelpButton();
    ScreenServices::InitActivity();
    InitUnderBtnImage();
    InitEndImage();
    InitPiggyButton();
    PositionView();
    MoveCoinWidget();
    InitRecommendDialog();
    CheckVersion();
    SetDailyRewardImage();
    ShowDiscountDialog();
    InitActivityPreview();
    InitEventButtons();
    ScreenServices::HideBanner();
    CollectMapButtons();
    Enqueue(kMapShowLabel, [] {
        EventDispatcher::TriggerEvent(EventDef::EVENT_ON_MAP_SHOW);
        return true;
    });
    ShowDialog();
}

void MapLayer::OnTranslucentShow() {
    LayerMain::OnTranslucentShow();
    MoveCoinWidget();
    RefreshDailyRewardImage();
    InitPiggyButton();
    if (!showDialogs.empty()) ShowDialog();
    if (showDialogs.empty()) {
        if (Prefs::Instance().GetBool(PrefsKeyDef::NEED_PLAY_MAP_TAMBER_CASH_ANI, false)) InitTipTextForTamber();
        RefreshPowerBallOnReshow();
    }
    ShowStarRankButton(false);
}

void MapLayer::OnHide() {
    LayerMain::OnHide();
    StopCountDowns();
}

// ---- the queue ----

void MapLayer::Enqueue(std::string label, std::function<bool()> open) { showDialogs.push_back({std::move(label), std::move(open)}); }

void MapLayer::EnqueuePush(const std::string& name, std::function<void()> before) {
    eng::Ref<MapLayer> self(this);
    Enqueue(name, [self, name, before] {
        MapLayer* map = self.get();
        if (!map || !map->manager() || !map->manager()->GetLayer(name)) return false;
        if (before) before();
        map->PushLayer(name);
        return true;
    });
}

void MapLayer::ShowDialog() {
    // An entry that opens nothing must not stall the queue: its event would never fire.
    while (!showDialogs.empty()) {
        QueuedDialog head = std::move(showDialogs.front());
        showDialogs.pop_front();
        bool opened = false;
        try {
            opened = head.open && head.open();
        } catch (const std::exception& e) {
            eng::Log::Error("map: queued {} failed: {}", head.label, e.what());
        }
        if (opened) return;
        eng::Log::Warn("map: queued {} opened nothing; the next entry runs", head.label);
    }
}

std::vector<std::string> MapLayer::QueueLabels() const {
    std::vector<std::string> labels;
    for (const QueuedDialog& d : showDialogs) labels.push_back(d.label);
    return labels;
}

void MapLayer::InitRecommendDialog() {
    if (!NeedShowTamberBecauseOfRecommenDialog) return;
    NeedShowTamberBecauseOfRecommenDialog = false;
    Enqueue(RecommendTableDialog::PATH, [] { return RecommendTableDialog::Show() != nullptr; });
}

void MapLayer::CheckVersion() {
    std::string remote = ScreenServices::RemoteAppVersion();
    if (remote.empty()) remote = kNoRemoteVersion;
    const std::string app = AppVersion::Get();
    Prefs& prefs = Prefs::Instance();
    if (remote != kNoRemoteVersion) {
        if (MathHelper::CheckNumStr(remote, app)) {
            const std::string last = prefs.GetString(PrefsKeyDef::LAST_CHECK_VERSION, "");
            if (!last.empty() && last != app) Enqueue(UpdateSuccessDialog::PATH, [] { return UpdateSuccessDialog::Show() != nullptr; });
        } else {
            const std::string today = CompactDate(ScreenServices::DateNow());
            if (today != prefs.GetString(PrefsKeyDef::UPDATE_DIALOG_SHOW_DATE, "")) {
                Enqueue(UpdateGameDialog::PATH, [] {
                    ScreenServices::StatisticsFor103(Op::BUBBLE_UPDATE_SHOW, "", "", "");
                    return UpdateGameDialog::Show() != nullptr;
                });
                prefs.SetString(PrefsKeyDef::UPDATE_DIALOG_SHOW_DATE, today);
            }
        }
    }
    prefs.SetString(PrefsKeyDef::LAST_CHECK_VERSION, app);
}

// ---- daily reward and discount ----

void MapLayer::RefreshDailyRewardImage() {
    if (!needShowDailyRewardImage || !underBtn || dailyImages.size() < 2) return;
    const bool taken = Prefs::Instance().GetString(PrefsKeyDef::DAILY_REWARD, "") == ScreenServices::DateNow();
    underBtn->SetSprite(dailyImages[taken ? 0 : 1]);
}

void MapLayer::SetDailyRewardImage() {
    RefreshDailyRewardImage();
    Prefs& prefs = Prefs::Instance();
    if (prefs.GetBool(PrefsKeyDef::FIRST_PLAY_GAME, true)) {
        prefs.SetBool(PrefsKeyDef::FIRST_PLAY_GAME, false);
        needShowDailyReward = false;
    } else {
        needShowDailyReward = true;
    }
    if (prefs.GetString(PrefsKeyDef::DAILY_REWARD, "") == ScreenServices::DateNow() || !needShowDailyReward) return;
    EnqueuePush(LayerDef::LAYER_DAILYREWARDDIALOG, [] {
        ScreenServices::StatisticsFor103(Op::BUBBLE_DAILYREWARD_SHOW, "", "1", std::to_string(MathHelper::GetDailyRewardDay()));
    });
}

void MapLayer::ShowDiscountDialog() {
    needShowDiscount = false;
    if (ScreenServices::UpdateActivity() <= 0 || !Prefs::Instance().GetBool(PrefsKeyDef::NEED_SHOW_ACTIVITY, false)) return;
    needShowDiscount = true;
    EnqueuePush(LayerDef::LAYER_DISCOUNTDIALOG, [] { Prefs::Instance().SetBool(PrefsKeyDef::NEED_SHOW_ACTIVITY, false); });
}

// ---- buttons ----

void MapLayer::InitHelpButton() {
    const bool show = ScreenServices::CanShowTamber() && ScreenServices::BuyUserType() == -1;
    SetActive(helpBtn.get(), show);
    if (show) Dialog::SetLanguageText(helpBtnText.get(), LanguageKey::HELP_TITLE);
}

void MapLayer::SetBtnSprite(eng::Image* button, const std::string& sprite, eng::GameObject* place) {
    if (!button) return;
    button->SetSprite(sprite);
    if (place) button->transform()->SetParent(place->transform(), false);
    button->SetNativeSize();
    button->transform()->SetLocalPosition({0, 0, 0});
}

void MapLayer::InitUnderBtnImage() {
    auto sprite = [](const std::vector<std::string>& list, size_t i) { return i < list.size() ? list[i] : std::string(); };
    if (ScreenServices::CanShowTamber()) {
        SetBtnSprite(tipBtn.get(), sprite(TipBtnImages, 1), underBtnParent.get());
        ScreenServices::StatisticsFor103(Op::BUBBLE_TAMBER_SHOW, "", "1", "");
        if (ABTestRemoteConfig::DidTamberLevelRewardValid()) {
            SetBtnSprite(underBtn.get(), TamberIcon1, tipBtnParent.get());
            InitTipTextForTamber();
        } else {
            SetBtnSprite(underBtn.get(), sprite(UnderBtnImages, 0), tipBtnParent.get());
        }
        needShowDailyRewardImage = false;
    } else {
        SetBtnSprite(underBtn.get(), sprite(UnderBtnImages, 1), underBtnParent.get());
        SetBtnSprite(tipBtn.get(), sprite(TipBtnImages, 0), tipBtnParent.get());
        if (tipText) tipText->gameObject()->SetActive(false);
        needShowDailyRewardImage = true;
    }
}

void MapLayer::SetTipCash(float cash) {
    if (tipText) tipText->SetText(TamberSDK::GetCurrencyFlag() + TamberHelper::HandleTamberCashStringForDiffrentCountry(cash));
}

void MapLayer::InitTipTextForTamber() {
    if (eng::Text* text = tipText.get()) {
        text->gameObject()->SetActive(true);
        if (underBtn) {
            eng::Transform* under = underBtn->transform();
            text->transform()->SetParent(under->parent(), false);
            text->transform()->SetSiblingIndex(under->GetSiblingIndex() + 1);
        }
    }
    eng::GameObject* badge = AddTamberCashText ? AddTamberCashText->transform()->parent() ? AddTamberCashText->transform()->parent()->gameObject() : nullptr : nullptr;
    const float cash = TamberSDK::GetCash();
    Prefs& prefs = Prefs::Instance();
    const float from = StoredCash(PrefsKeyDef::LAST_MAP_SHOW_TAMBER_CASH, cash);
    // A cash-out since the last show leaves less than was shown: no "+" then, the balance at once.
    if (prefs.GetBool(PrefsKeyDef::NEED_PLAY_MAP_TAMBER_CASH_ANI, false) && cash >= from) {
        SetTipCash(from);
        if (AddTamberCashText) AddTamberCashText->SetText("+" + fmt::format("{:.2f}", cash - from));
        SetActive(badge, true);
        prefs.SetBool(PrefsKeyDef::NEED_PLAY_MAP_TAMBER_CASH_ANI, false);
        PlayTipTextAni(from, cash);
    } else {
        if (prefs.GetBool(PrefsKeyDef::NEED_PLAY_MAP_TAMBER_CASH_ANI, false)) {
            eng::Log::Info("map: cash {} is below the {} shown last; no count-up", cash, from);
            prefs.SetBool(PrefsKeyDef::NEED_PLAY_MAP_TAMBER_CASH_ANI, false);
        }
        ++tipAniSerial;
        pendingTipAni.reset();
        SetActive(badge, false);
        SetTipCash(cash);
    }
    prefs.SetString(PrefsKeyDef::LAST_MAP_SHOW_TAMBER_CASH, TamberSDK::FloatText(cash));
}

void MapLayer::PlayTipTextAni(float from, float to) {
    const int serial = ++tipAniSerial;
    // A show after an opaque screen comes while the layer is still off; it counts once it is on.
    if (!gameObject()->activeInHierarchy()) {
        pendingTipAni = {from, to};
        return;
    }
    pendingTipAni.reset();
    const float step = to - from > 0.1f ? (to - from) / 10 : 0.01f;
    StartCoroutine([](eng::Ref<MapLayer> self, int serial, float value, float to, float step) -> eng::Routine {
        while (value < to) {
            co_await eng::WaitForSeconds(0.1);
            if (!self || self->tipAniSerial != serial) co_return;
            value = std::min(value + step, to);
            self->SetTipCash(value);
        }
    }(eng::Ref<MapLayer>(this), serial, from, to, step));
}

void MapLayer::InitPiggyButton() {
    if (eng::SpriteAnimator* pig = piggyAnimator.get()) pig->Play(PiggyBankHelper::IsFull() ? kPigFullState : kPigState);
}

void MapLayer::PositionView() {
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
}

void MapLayer::InitActivityPreview() {
    const int newest = PrefsHelper::Instance().GetMaxUnlockedLevelId();
    const UnlockTipData* row = nullptr;
    if (!ScreenServices::CanShowTamber() && newest >= 1 && !ChallengeMapActive()) row = UnlockTipData::Instance().FirstAbove(newest);
    eng::GameObject* panel = previewItemParent ? previewItemParent->transform()->parent() ? previewItemParent->transform()->parent()->gameObject() : nullptr : nullptr;
    if (!row) return SetActive(panel, false);
    ShowPreview(row->id, row->UnlockLevel);
    SetActive(panel, true);
}

void MapLayer::ShowPreview(int id, int unlockLevel) {
    if (eng::Text* text = previewTip.get()) {
        Dialog::SetLanguageText(text, LanguageKey::UNLOCKTIPS_LEVEL);
        text->SetText(ReplaceFirst(text->text, "{0}", std::to_string(unlockLevel)));
    }
    const size_t shown = size_t(std::max(0, id - 1));
    for (size_t i = 0; i < previewItem.size(); i++) {
        eng::GameObject* item = previewItem[i].get();
        SetActive(item, i == shown);
        if (i < previewSprites.size()) SceneUtil::SetImage(item, i == shown ? ResourceManager::SpritePathOrDefault(previewSprites[i]) : previewSprites[i]);
    }
    if (shown < previewItem.size() || previewItem.empty()) return;
    // A row without its picture: the first place shows the shared fallback.
    if (!eng::Resources::WarnOnce("map preview " + std::to_string(id))) eng::Log::Warn("map: no preview picture for unlock tip {}", id);
    SetActive(previewItem[0].get(), true);
    SceneUtil::SetImage(previewItem[0].get(), std::string(ResourceManager::DEFAULT_SPRITE));
}

void MapLayer::InitEventButtons() {
    InitGoldenEgg();
    InitChallengeLevel();
    InitWinningState();
    InitItemCollect();
    InitStarRank();
    InitPowerBall(true);
    InitSockCollect();
    InitBossChallenge();
    InitSnakeLadder();
}

// ---- end picture and view ----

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

// ---- clicks ----

void MapLayer::OnDailyClick() {
    ScreenServices::StatisticsFor103(Op::BUBBLE_DAILYREWARD_SHOW, "", "2", std::to_string(MathHelper::GetDailyRewardDay()));
    PushLayer(LayerDef::LAYER_DAILYREWARDDIALOG);
}

void MapLayer::OnUnderClick() {
    if (!ScreenServices::CanShowTamber()) return OnDailyClick();
    ScreenServices::StatisticsFor103(Op::BUBBLE_TAMBER_CLICK, "", "", "");
    if (CompanySDKInterfacesTamber::IsSDKReady()) {
        ScreenServices::StatisticsFor103(Op::BUBBLE_TAMBER_ENTER, "", "", "");
        CompanySDKInterfacesTamber::OpenDetail();
    } else {
        RewardDialog::Show(0, 4, false);
    }
}

void MapLayer::OnPiggyClick() {
    if (PiggyBankHelper::IsUnlock()) {
        PiggyBankHelper::showBankType = 1;
        PiggyBankDialog::typeOfEnter = 6;
        PushLayer(LayerDef::LAYER_PIGGYBANKDIALOG);
    } else {
        PiggyLockedDialog::Show(Prefs::Instance().GetInt(PrefsKeyDef::MAX_UNLOCKED_LEVEL_ID, 0) > 5 ? 2 : 1);
    }
}

void MapLayer::OnClick(eng::GameObject* clicked) {
    LayerMain::OnClick(clicked);
    if (!clicked) return;
    const std::string& name = clicked->name;
    if (name == kTopButtonName) FixViewNewPos(true);
    else if (name == "Setting") PushLayer(LayerDef::LAYER_SETTINGDIALOG);
    else if (name == "Daily") OnDailyClick();
    else if (name == "Under") OnUnderClick();
    else if (name == "Skill") PushLayer(LayerDef::LAYER_SKILLBUBBLEDIALOG);
    else if (name == "Piggy") OnPiggyClick();
    else if (name == "Tip") {
        ScreenServices::StatisticsFor103(Op::BUBBLE_CATALOGUE_CLICK, "", "", "");
        ObstacleTipDialog::Show();
    } else if (name == "Help") GameHelpDialog::Show();
    else if (name == kTestButtonName) {
        if (GameConfig::debug_version) RecommendTableDialog::Show();
        else eng::Log::Warn("map: \"{}\" clicked in a release build; nothing opens", name);
    } else if (name == "Challenge") OnChallengeClick();
    else if (name == "Winning" || name == "Collect" || name == "GoldenEgg" || name == "StarRank" || name == "Boss" || name == "Sock" ||
             name == "Snake")
        OnEventClick(name);
}

void MapLayer::CollectMapButtons() {
    mMapButtonList.clear();
    for (MapButton* b : gameObject()->GetComponentsInChildren<MapButton>(true))
        if (!b->gameObject()->pendingDestroy()) mMapButtonList.emplace_back(b);
}

void MapLayer::ShowMapButton() {
    for (auto& b : mMapButtonList)
        if (b) b->Show();
}

void MapLayer::HideMapButton() {
    for (auto& b : mMapButtonList)
        if (b) b->Hide();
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
