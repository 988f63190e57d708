/*
 * Runs the level map screen: each show refreshes its buttons and texts and collects the dialogs
 * that are due into a queue. OnShow runs the set-up steps in a fixed order, and those with
 * something to offer add an entry. ShowDialog runs entries until one reports that it opened, and
 * OnTranslucentShow goes on with the next. The event buttons ask MapEvents for their remaining
 * time and share two repeating timers, which OnHide stops. What has to survive a restart, such as
 * dates and last shown amounts, is kept in Prefs.
 */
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
#include "core/CountDownText.h"
#include "core/TimeHelper.h"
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
#include "screens/MapEvents.h"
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
#include "screens/placeholders/PlaceholderLayer.h"
#include "services/ABTestRemoteConfig.h"
#include "services/CompanySDKID.h"
#include "services/CompanySDKInterfacesTamber.h"
#include "services/TamberHelper.h"
#include "services/TamberSDK.h"
#include "ui/Dialog.h"
#include "ui/DialogRegistry.h"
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

// Accepts null, so callers can pass fields that were not wired without testing them.
void SetActive(eng::GameObject* g, bool on) {
    if (g) g->SetActive(on);
}

// "MM/dd/yyyy" as "yyyyMMdd"; anything else as it is.
std::string CompactDate(const std::string& date) {
    if (date.size() != 10 || date[2] != '/' || date[5] != '/') return date;
    // Characters 6 to 9 are the year, 0 and 1 the month, 3 and 4 the day.
    return date.substr(6, 4) + date.substr(0, 2) + date.substr(3, 2);
}

// A stored decimal text; a text that is no number reads `fallback`, logged.
float StoredCash(const std::string& key, float fallback) {
    // A missing key reads as "0", which is a valid number, so the fallback is not used for it.
    const std::string text = Prefs::Instance().GetString(key, "0");
    char* end = nullptr;
    const float v = std::strtof(text.c_str(), &end);
    // strtof has to consume the whole text, so "1.5x" is refused. The empty text needs its own
    // test, because end then equals the end of the text as well.
    if (text.empty() || end != text.c_str() + text.size()) {
        eng::Log::Warn("map: stored {} \"{}\" is no number; {} used", key, text.substr(0, 32), fallback);
        return fallback;
    }
    return v;
}

std::string ReplaceFirst(std::string text, const std::string& what, const std::string& with) {
    // Without a match the text comes back unchanged, so a translation that lacks the "{0}" shows
    // no number and does not fail.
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
    v.Field("goldenEggBtn", goldenEggBtn);
    v.Field("goldenEggItems", goldenEggItems);
    v.Field("goldenEggText", goldenEggText);
    v.Field("goldenEggUnlockText", goldenEggUnlockText);
    v.Field("goldenEggTimerText", goldenEggTimerText);
    v.Field("winningStreakBtn", winningStreakBtn);
    v.Field("itemCollectBtn", itemCollectBtn);
    v.Field("collectSprites", collectSprites);
    v.Field("starRankBtn", starRankBtn);
    v.Field("starRankText", starRankText);
    v.Field("starRankRewardText", starRankRewardText);
    v.Field("starRankTimerText", starRankTimerText);
    v.Field("starRankLayout", starRankLayout);
    v.Field("powerBallPanel", powerBallPanel);
    v.Field("sockCollectBtn", sockCollectBtn);
    v.Field("sockTipText", sockTipText);
    v.Field("bossChallengeBtn", bossChallengeBtn);
    v.Field("bossText", bossText);
    v.Field("freeBossPlayCountText", freeBossPlayCountText);
    v.Field("bossTimerText", bossTimerText);
    v.Field("snakeLadderBtn", snakeLadderBtn);
    v.Field("snakeTipText", snakeTipText);
    v.Field("diceCountText", diceCountText);
    v.Field("snakeTimerText", snakeTimerText);
    v.Field("challengeCountDownText", challengeCountDownText);
}

// Binds the countdowns to their texts, starts loading the remote background and records the
// preview pictures. This has to come before OnShow, whose steps use the countdowns and the two
// preview lists.
void MapLayer::Awake() {
    LayerMain::Awake();
    goldenEggCountDown.text = goldenEggTimerText;
    starRankCountDown.text = starRankTimerText;
    challengeCountDown.text = challengeCountDownText;
    bossCountDown.text = bossTimerText;
    snakeCountDown.text = snakeTimerText;
    CheckRemoteResources(true);
    previewItem.clear();
    previewSprites.clear();
    if (eng::GameObject* parent = previewItemParent.get())
        for (auto& child : parent->children()) {
            // Both lists grow together, one entry per child, so index i means the same place in
            // each; a child without an image adds an empty path. The pictures are recorded here
            // because ShowPreview may later replace one with the shared fallback.
            previewItem.emplace_back(child.get());
            auto* image = child->GetComponent<eng::Image>();
            previewSprites.push_back(image ? image->sprite : std::string());
        }
    if (MapScrollRectController* map = m_MapScrollRectController.get())
        if (eng::RectTransform* content = map->m_Content ? map->m_Content->rectTransform() : nullptr) content->anchoredPosition = {0, 0};
    // OnDestroy removes the listener with the same object and method; left in place, it would
    // refer to a destroyed layer.
    EventDispatcher::AddEventListener(EventDef::EVENT_ON_MAP_SHOW, EventDispatcher::Func(this, &MapLayer::CenterChallengeMap));
}

void MapLayer::Start() {
    ScreenServices::MakeCoinWidget(gameObject());
    MoveCoinWidget();
    // The cross-promotion test opens a reward at will: a release build has no such button.
    if (!GameConfig::debug_version)
        if (eng::GameObject* test = SceneUtil::FindChild(gameObject(), kTestButtonName)) {
            // Hidden at once, since an object marked for destruction can still be in the tree;
            // CollectMapButtons tests pendingDestroy for the same reason.
            test->SetActive(false);
            eng::GameObject::Destroy(test);
        }
    CollectMapButtons();
}

void MapLayer::OnEnable() {
    LayerMain::OnEnable();
    // Plays the count-up that PlayTipTextAni put off because the layer was not active yet.
    if (auto ani = pendingTipAni) PlayTipTextAni(ani->first, ani->second);
}

void MapLayer::OnDestroy() {
    EventDispatcher::RemoveEventListener(EventDef::EVENT_ON_MAP_SHOW, EventDispatcher::Func(this, &MapLayer::CenterChallengeMap));
    LayerMain::OnDestroy();
}

void MapLayer::MoveCoinWidget() { ScreenServices::MoveCoinWidget(gameObject(), kCoinEnterPage, -1); }

// True also means that the controller is not null, so FixViewPos and FixViewNewPos use it without
// a further test. A map whose parent is switched off counts as not active.
bool MapLayer::NormalMapActive() const {
    MapScrollRectController* map = m_MapScrollRectController.get();
    return map && map->gameObject()->activeInHierarchy();
}

bool MapLayer::ChallengeMapActive() const { return m_ChallengeMapObj && m_ChallengeMapObj->activeInHierarchy(); }

// The order matters. InitUnderBtnImage sets needShowDailyRewardImage before SetDailyRewardImage
// reads it, and dialogs open in the order in which their steps queue them. The map-show event is
// queued last, so it fires after the dialogs of this show have had their turn.
void MapLayer::OnShow() {
    LayerMain::OnShow();
    // Entries left from an earlier show are dropped; the steps below queue again whatever is still
    // due.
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
    // The entry opens no window but returns true, so ShowDialog treats it as done and logs no
    // warning.
    Enqueue(kMapShowLabel, [] {
        EventDispatcher::TriggerEvent(EventDef::EVENT_ON_MAP_SHOW);
        return true;
    });
    ShowDialog();
}

// Does only a part of OnShow's work: the queue is continued, not rebuilt, and the event buttons
// are not set up again apart from the star-rank button and the power-ball panel.
void MapLayer::OnTranslucentShow() {
    LayerMain::OnTranslucentShow();
    MoveCoinWidget();
    RefreshDailyRewardImage();
    InitPiggyButton();
    if (!showDialogs.empty()) ShowDialog();
    // Tested again because ShowDialog may just have emptied the queue. While entries remain, the
    // cash count-up and the panel refresh wait for a later call.
    if (showDialogs.empty()) {
        if (Prefs::Instance().GetBool(PrefsKeyDef::NEED_PLAY_MAP_TAMBER_CASH_ANI, false)) InitTipTextForTamber();
        if (MapEvents::Get().PowerBallInitActivity() > 0 && !ScreenServices::IsChallengeLevel()) {
            SetActive(powerBallPanel.get(), true);
            // With false only the panel's look is refreshed; true would queue its dialog again
            // each time an overlay closes.
            RefreshPowerBallPanel(false);
        }
    }
    // State 0 keeps the layout chosen by InitStarRank and refreshes only the rank, the reward text
    // and the button's visibility.
    ShowStarRankButton(0);
}

void MapLayer::OnHide() {
    LayerMain::OnHide();
    // The next OnShow starts them again with newly asked remaining times, so no time has to be
    // carried over.
    StopCountDowns();
}

// ---- the queue ----

void MapLayer::Enqueue(std::string label, std::function<bool()> open) { showDialogs.push_back({std::move(label), std::move(open)}); }

// The layer is looked up when the entry runs, not when it is queued. A destroyed map, a missing
// manager or an unknown layer name returns false, so `before`, which sends statistics or clears a
// flag, runs only when the push goes ahead.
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
        // Moved out and popped before it runs, so an entry that queues more or calls ShowDialog
        // itself does not meet itself at the front again.
        QueuedDialog head = std::move(showDialogs.front());
        showDialogs.pop_front();
        bool opened = false;
        // An exception counts as nothing opened: it is logged and the loop goes on, so one failing
        // dialog does not block those behind it.
        try {
            opened = head.open && head.open();
        } catch (const std::exception& e) {
            eng::Log::Error("map: queued {} failed: {}", head.label, e.what());
        }
        // One dialog at a time: the rest stay queued until ShowDialog is called again, as
        // OnTranslucentShow does.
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
    // Cleared when the entry is queued, so each setting of the flag leads to one offer.
    NeedShowTamberBecauseOfRecommenDialog = false;
    Enqueue(RecommendTableDialog::PATH, [] { return RecommendTableDialog::Show() != nullptr; });
}

// Queues at most one of two dialogs. When CheckNumStr accepts the remote version against the
// app's, the success dialog is queued if the recorded version differs from the present one.
// Otherwise the update offer is queued, at most once a day. Without a remote version neither is.
void MapLayer::CheckVersion() {
    std::string remote = ScreenServices::RemoteAppVersion();
    // An empty answer is turned into kNoRemoteVersion, so the single test below covers both cases.
    if (remote.empty()) remote = kNoRemoteVersion;
    const std::string app = AppVersion::Get();
    Prefs& prefs = Prefs::Instance();
    if (remote != kNoRemoteVersion) {
        if (MathHelper::CheckNumStr(remote, app)) {
            const std::string last = prefs.GetString(PrefsKeyDef::LAST_CHECK_VERSION, "");
            // An empty record means that no version was stored before, which is a first run and
            // not an update.
            if (!last.empty() && last != app) Enqueue(UpdateSuccessDialog::PATH, [] { return UpdateSuccessDialog::Show() != nullptr; });
        } else {
            const std::string today = CompactDate(ScreenServices::DateNow());
            if (today != prefs.GetString(PrefsKeyDef::UPDATE_DIALOG_SHOW_DATE, "")) {
                Enqueue(UpdateGameDialog::PATH, [] {
                    ScreenServices::StatisticsFor103(Op::BUBBLE_UPDATE_SHOW, "", "", "");
                    return UpdateGameDialog::Show() != nullptr;
                });
                // Stored when the offer is queued, not when it opens, so a second show on the same
                // day does not queue it again.
                prefs.SetString(PrefsKeyDef::UPDATE_DIALOG_SHOW_DATE, today);
            }
        }
    }
    // Written last because the comparison above needs the previous value. It is written without a
    // remote version too, so the record follows the running app.
    prefs.SetString(PrefsKeyDef::LAST_CHECK_VERSION, app);
}

// ---- daily reward and discount ----

void MapLayer::RefreshDailyRewardImage() {
    // Acts only while the under button serves the daily reward, which InitUnderBtnImage decides,
    // and only with both pictures present.
    if (!needShowDailyRewardImage || !underBtn || dailyImages.size() < 2) return;
    const bool taken = Prefs::Instance().GetString(PrefsKeyDef::DAILY_REWARD, "") == ScreenServices::DateNow();
    // Picture 0 stands for a reward already taken today, 1 for one still to be taken; the stored
    // value is the date of the last one taken.
    underBtn->SetSprite(dailyImages[taken ? 0 : 1]);
}

void MapLayer::SetDailyRewardImage() {
    RefreshDailyRewardImage();
    Prefs& prefs = Prefs::Instance();
    // The key defaults to true, so the very first show only clears it and offers no daily reward;
    // later shows do offer it.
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
    // The flag is cleared when the layer is really pushed. An offer still waiting when the next
    // OnShow empties the queue is therefore queued again.
    EnqueuePush(LayerDef::LAYER_DISCOUNTDIALOG, [] { Prefs::Instance().SetBool(PrefsKeyDef::NEED_SHOW_ACTIVITY, false); });
}

// ---- buttons ----

void MapLayer::InitHelpButton() {
    const bool show = ScreenServices::CanShowTamber() && ScreenServices::BuyUserType() == -1;
    SetActive(helpBtn.get(), show);
    if (show) Dialog::SetLanguageText(helpBtnText.get(), LanguageKey::HELP_TITLE);
}

// The sprite is set before SetNativeSize, which takes the size from it, and the parent is changed
// before the local position is zeroed, so the button ends at the origin of its new place. A null
// place keeps the present parent.
void MapLayer::SetBtnSprite(eng::Image* button, const std::string& sprite, eng::GameObject* place) {
    if (!button) return;
    button->SetSprite(sprite);
    if (place) button->transform()->SetParent(place->transform(), false);
    button->SetNativeSize();
    button->transform()->SetLocalPosition({0, 0, 0});
}

// Swaps the two buttons between two places. When CanShowTamber holds, the tip button goes under
// underBtnParent and the under button under tipBtnParent; otherwise each sits under its own
// parent. The same choice sets needShowDailyRewardImage, which RefreshDailyRewardImage obeys.
void MapLayer::InitUnderBtnImage() {
    // A list that is too short gives an empty path; nothing is read past its end.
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

// Shows the balance in the tip text, either counting up from the amount shown last or at once. The
// stored amount has to be read before the last line overwrites it; otherwise the count-up would
// start at its own end.
void MapLayer::InitTipTextForTamber() {
    if (eng::Text* text = tipText.get()) {
        text->gameObject()->SetActive(true);
        if (underBtn) {
            eng::Transform* under = underBtn->transform();
            // The text follows the button because SetBtnSprite may have moved the button to
            // another parent.
            text->transform()->SetParent(under->parent(), false);
            text->transform()->SetSiblingIndex(under->GetSiblingIndex() + 1);
        }
    }
    // The badge is the parent of the "+" text. A missing text or parent gives null, which
    // SetActive accepts.
    eng::GameObject* badge = AddTamberCashText ? AddTamberCashText->transform()->parent() ? AddTamberCashText->transform()->parent()->gameObject() : nullptr : nullptr;
    const float cash = TamberSDK::GetCash();
    Prefs& prefs = Prefs::Instance();
    // An unreadable stored amount falls back to the current cash, which makes the gain 0.
    const float from = StoredCash(PrefsKeyDef::LAST_MAP_SHOW_TAMBER_CASH, cash);
    // A cash-out since the last show leaves less than was shown: no "+" then, the balance at once.
    if (prefs.GetBool(PrefsKeyDef::NEED_PLAY_MAP_TAMBER_CASH_ANI, false) && cash >= from) {
        SetTipCash(from);
        // The gain with two decimals: from 1.20 to 1.75 the badge reads "+0.55".
        if (AddTamberCashText) AddTamberCashText->SetText("+" + fmt::format("{:.2f}", cash - from));
        SetActive(badge, true);
        prefs.SetBool(PrefsKeyDef::NEED_PLAY_MAP_TAMBER_CASH_ANI, false);
        PlayTipTextAni(from, cash);
    } else {
        if (prefs.GetBool(PrefsKeyDef::NEED_PLAY_MAP_TAMBER_CASH_ANI, false)) {
            eng::Log::Info("map: cash {} is below the {} shown last; no count-up", cash, from);
            prefs.SetBool(PrefsKeyDef::NEED_PLAY_MAP_TAMBER_CASH_ANI, false);
        }
        // A new serial ends a count-up that is still running, which would otherwise write over the
        // balance set below. A postponed one is dropped for the same reason.
        ++tipAniSerial;
        pendingTipAni.reset();
        SetActive(badge, false);
        SetTipCash(cash);
    }
    prefs.SetString(PrefsKeyDef::LAST_MAP_SHOW_TAMBER_CASH, TamberSDK::FloatText(cash));
}

void MapLayer::PlayTipTextAni(float from, float to) {
    // Each start takes a new serial. An older coroutine finds that its own no longer matches and
    // ends, so two of them do not write to the text in turn.
    const int serial = ++tipAniSerial;
    // A show after an opaque screen comes while the layer is still off; it counts once it is on.
    if (!gameObject()->activeInHierarchy()) {
        pendingTipAni = {from, to};
        return;
    }
    pendingTipAni.reset();
    // A gain above 0.1 is split into ten parts, one each 0.1 seconds: 2.00 to 5.00 moves by 0.30
    // and takes about a second. A smaller gain moves by 0.01, so 0.05 takes about five steps.
    const float step = to - from > 0.1f ? (to - from) / 10 : 0.01f;
    // The values are passed as parameters, not captured: parameters are kept in the coroutine's
    // frame, while the captures of this temporary lambda would be gone after its first suspension.
    StartCoroutine([](eng::Ref<MapLayer> self, int serial, float value, float to, float step) -> eng::Routine {
        while (value < to) {
            co_await eng::WaitForSeconds(0.1);
            // Checked after each wait, since the layer may have been destroyed or a newer count-up
            // started in the meantime.
            if (!self || self->tipAniSerial != serial) co_return;
            // The min makes the last step land exactly on `to`, which also ends the loop.
            value = std::min(value + step, to);
            self->SetTipCash(value);
        }
    }(eng::Ref<MapLayer>(this), serial, from, to, step));
}

void MapLayer::InitPiggyButton() {
    if (eng::SpriteAnimator* pig = piggyAnimator.get()) pig->Play(PiggyBankHelper::IsFull() ? kPigFullState : kPigState);
}

// The first show goes to the newest unlocked level through a zero-delay Invoke, and only when that
// level is above 4. Later shows go to the current level at once.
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

// Previews the next thing to unlock above the newest level. The row stays null, and the panel is
// hidden, when CanShowTamber holds, when the newest level is below 1, on the challenge map, or
// when no row lies above that level.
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
    // Ids count from 1 and places from 0, so id 3 shows place 2. The max keeps an id of 0 or below
    // at place 0; cast to size_t, a negative index would become a huge one.
    const size_t shown = size_t(std::max(0, id - 1));
    for (size_t i = 0; i < previewItem.size(); i++) {
        eng::GameObject* item = previewItem[i].get();
        SetActive(item, i == shown);
        // The hidden places get their recorded picture back, which also undoes a fallback set by
        // an earlier call.
        if (i < previewSprites.size()) SceneUtil::SetImage(item, i == shown ? ResourceManager::SpritePathOrDefault(previewSprites[i]) : previewSprites[i]);
    }
    // Leaving on an empty list also makes the access to previewItem[0] below valid.
    if (shown < previewItem.size() || previewItem.empty()) return;
    // A row without its picture: the first place shows the shared fallback.
    if (!eng::Resources::WarnOnce("map preview " + std::to_string(id))) eng::Log::Warn("map: no preview picture for unlock tip {}", id);
    SetActive(previewItem[0].get(), true);
    SceneUtil::SetImage(previewItem[0].get(), std::string(ResourceManager::DEFAULT_SPRITE));
}

// The order of these calls is also the order in which the event dialogs are queued, so moving a
// line changes which dialog the player sees first.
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
    // A negative level counts as 0, and the grade is kept between 0 and totalGrade - 1. While
    // totalGrade is still 0 the inner min gives at most -1, which the outer max lifts to 0.
    int newest = std::max(0, PrefsHelper::Instance().GetMaxUnlockedLevelId());
    return std::max(0, std::min(MathHelper::GetEndGrade(newest), totalGrade - 1));
}

void MapLayer::InitEndImage() {
    MapScrollRectController* map = m_MapScrollRectController.get();
    if (!map || !NormalMapActive()) return;
    map->SetContentHeight();
    // Set before EndGrade is called, which clamps with it. The integer division drops an
    // incomplete last grade.
    totalGrade = ScreenServices::TotalLevelsCount() / kGradeLevels;
    const int grade = EndGrade();
    if (endImage) {
        // Enabled once the player is in the last grade: with totalGrade 5 that is grade 4, as 4 +
        // 1 >= 5. In lower grades the picture is moved but stays disabled.
        if (auto* image = endImage->GetComponent<eng::Image>()) image->SetEnabled(grade + 1 >= totalGrade);
        if (eng::RectTransform* rt = endImage->rectTransform()) rt->anchoredPosition = {0, map->GetEndPosY(grade)};
    }
    map->SetLimitValue(grade);
}

// Goes to the level being played, while FixViewNewPos goes to the newest unlocked one. Both treat
// a negative id as 0 and do nothing while the normal map is not active.
void MapLayer::FixViewPos(bool state) {
    if (NormalMapActive()) m_MapScrollRectController->GoToLevel(std::max(0, PrefsHelper::Instance().GetCurrentLevelId()), state);
}

void MapLayer::FixViewNewPos(bool state) {
    if (NormalMapActive()) m_MapScrollRectController->GoToLevel(std::max(0, PrefsHelper::Instance().GetMaxUnlockedLevelId()), state);
}

// ---- clicks ----

void MapLayer::OnDailyClick() {
    // Sends "2" where the queued offer in SetDailyRewardImage sends "1", which keeps the two ways
    // of opening apart in the statistics.
    ScreenServices::StatisticsFor103(Op::BUBBLE_DAILYREWARD_SHOW, "", "2", std::to_string(MathHelper::GetDailyRewardDay()));
    PushLayer(LayerDef::LAYER_DAILYREWARDDIALOG);
}

void MapLayer::OnUnderClick() {
    // The same test dresses the button in InitUnderBtnImage, so the click fits the picture shown.
    if (!ScreenServices::CanShowTamber()) return OnDailyClick();
    ScreenServices::StatisticsFor103(Op::BUBBLE_TAMBER_CLICK, "", "", "");
    if (CompanySDKInterfacesTamber::IsSDKReady()) {
        ScreenServices::StatisticsFor103(Op::BUBBLE_TAMBER_ENTER, "", "", "");
        CompanySDKInterfacesTamber::OpenDetail();
    } else {
        // Until the SDK is ready there is no detail page to open, so the reward dialog opens
        // instead.
        RewardDialog::Show(0, 4, false);
    }
}

void MapLayer::OnPiggyClick() {
    if (PiggyBankHelper::IsUnlock()) {
        // Both values are set before the push, so they are in place when the dialog opens.
        PiggyBankHelper::showBankType = 1;
        PiggyBankDialog::typeOfEnter = 6;
        PushLayer(LayerDef::LAYER_PIGGYBANKDIALOG);
    } else {
        PiggyLockedDialog::Show(Prefs::Instance().GetInt(PrefsKeyDef::MAX_UNLOCKED_LEVEL_ID, 0) > 5 ? 2 : 1);
    }
}

// Picks the action by the clicked object's name, so renaming a button in the layout disconnects
// it. A name not listed here does nothing beyond the base class's handling.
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
        // Backs up Start, which removes this button in a release build.
        if (GameConfig::debug_version) RecommendTableDialog::Show();
        else eng::Log::Warn("map: \"{}\" clicked in a release build; nothing opens", name);
    } else if (name == "Challenge") OnChallengeClick();
    else if (name == "Winning" || name == "Collect" || name == "GoldenEgg" || name == "StarRank" || name == "Boss" || name == "Sock" ||
             name == "Snake")
        OnEventClick(name);
}

// The list is emptied and rebuilt, so the calls from Start and from each OnShow add no duplicates.
// Buttons marked for destruction are left out.
void MapLayer::CollectMapButtons() {
    mMapButtonList.clear();
    for (MapButton* b : gameObject()->GetComponentsInChildren<MapButton>(true))
        if (!b->gameObject()->pendingDestroy()) mMapButtonList.emplace_back(b);
}

// An entry whose button has been destroyed since the last CollectMapButtons is skipped, here and
// in HideMapButton.
void MapLayer::ShowMapButton() {
    for (auto& b : mMapButtonList)
        if (b) b->Show();
}

void MapLayer::HideMapButton() {
    for (auto& b : mMapButtonList)
        if (b) b->Hide();
}

// Loads the remote bundle and, when applyResource is true, puts its sprite on the challenge map's
// background. mIsRemoteResourcesDownloaded is set twice: first from the presence of the file, so
// it has a value during the load, then from the result of the load.
void MapLayer::CheckRemoteResources(bool applyResource) {
    std::error_code ec;
    // With the error code passed in, a failing file test reads as false and does not throw.
    mIsRemoteResourcesDownloaded = std::filesystem::exists(BundleManager::GetRemoteBundlePath(RemoteResourceBundleName), ec);
    // Without its settings the bundle manager looks for a packaged copy instead.
    auto res = BundleManager::RemoteResource(RemoteResourceBundleName);
    // The load may finish after the layer is gone, so the callback holds a Ref and leaves when it
    // is empty.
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

// ---- event buttons ----

namespace {
// The text's parent: a badge or a caption plate.
eng::GameObject* ParentOf(eng::Text* text) {
    eng::Transform* parent = text ? text->transform()->parent() : nullptr;
    return parent ? parent->gameObject() : nullptr;
}

std::string StatisticsDate() { return TimeHelper::GetDateNowStatistics(); }
}  // namespace

// A registered class is opened with an empty message, any other through a placeholder. False means
// that nothing opened, which lets ShowDialog go on to the next entry.
bool MapLayer::ShowEventDialog(const std::string& className) {
    if (const DialogRegistry::ShowFn* show = DialogRegistry::Find(className)) return (*show)(Message{});
    return PlaceholderLayer::ShowDialog(className) != nullptr;
}

void MapLayer::QueueEventDialog(const std::string& className, std::function<void()> before) {
    // `before` runs when the entry's turn comes, not when it is queued, so an entry dropped from
    // the queue reports nothing.
    Enqueue(className, [className, before = std::move(before)] {
        if (before) before();
        return ShowEventDialog(className);
    });
}

void MapLayer::StepCountDown(ButtonCountDown& c) {
    // A shared timer steps each of its buttons, running or not, so the stopped ones have to be
    // skipped here.
    if (!c.running) return;
    // The text is written before the time is lowered: a countdown started with 90 shows 90 at once
    // and 89 at the next step.
    if (c.text) c.text->SetText(CountDownText::Of(c.remain));
    c.remain--;
}

void MapLayer::ShowCountDown() {
    StepCountDown(goldenEggCountDown);
    StepCountDown(starRankCountDown);
}

void MapLayer::ActivityBaseTimerCountDown() {
    StepCountDown(challengeCountDown);
    StepCountDown(bossCountDown);
    StepCountDown(snakeCountDown);
}

// Shows the first value at once and starts the named timer if it is not running. A button that
// joins a running timer gets its next step with that timer's tick, which may come in less than a
// second.
void MapLayer::StartCountDown(ButtonCountDown& c, int64_t remain, const char* name) {
    c.remain = remain;
    c.running = true;
    StepCountDown(c);
    // One repeating step per name, however many buttons it serves.
    if (IsInvoking(name)) return;
    // Wrapped in a std::string because comparing two C strings with == would compare their
    // addresses.
    const bool show = std::string(name) == kShowCountDown;
    Invoke([this, show] { show ? ShowCountDown() : ActivityBaseTimerCountDown(); }, 1.0, name, 1.0);
}

void MapLayer::StopCountDowns() {
    CancelInvoke(kShowCountDown);
    CancelInvoke(kActivityBaseTimerCountDown);
    // Cancelling the timers is not enough: with its flag still set, a button whose event has ended
    // would be stepped again as soon as the next show starts the shared timer for another one.
    for (ButtonCountDown* c : {&goldenEggCountDown, &starRankCountDown, &challengeCountDown, &bossCountDown, &snakeCountDown}) c->running = false;
}

// With time left the button shows its first item and a countdown. Without it the button appears
// only as a teaser with the second item, and only when all four teaser conditions hold; otherwise
// it is hidden.
void MapLayer::InitGoldenEgg() {
    MapEvents& events = MapEvents::Get();
    const int64_t r = events.GoldenEggInitActivity();
    auto showOnly = [this](size_t index) {
        for (size_t i = 0; i < goldenEggItems.size(); i++) SetActive(goldenEggItems[i].get(), i == index);
    };
    if (r <= 0) {
        const bool teaser = ScreenServices::CanShowTamber() && !events.GoldenEggHasUnlocked() && ABTestRemoteConfig::UseNewLayout() &&
                            ABTestRemoteConfig::DidTamberLevelRewardValid();
        SetActive(goldenEggBtn.get(), teaser);
        if (!teaser) return;
        showOnly(1);
        Dialog::SetLanguageText(goldenEggUnlockText.get(), LanguageKey::GODENEGGS_UNLOCK, &unlockSize);
        return;
    }
    SetActive(goldenEggBtn.get(), true);
    showOnly(0);
    Dialog::SetLanguageText(goldenEggText.get(), LanguageKey::GODENEGGS_BTN, &fontSize);
    // The flag gives a single offer, while hammers in hand bring the dialog back on every show of
    // the map.
    if (showGoldenEggDialog || events.GoldenEggHammerCount() > 0) {
        showGoldenEggDialog = false;
        QueueEventDialog("GoldenEggDialog", [] { ScreenServices::StatisticsFor103(Op::BUBBLE_GOLDENEGG_SHOW, "", "1", ""); });
    }
    StartCountDown(goldenEggCountDown, r, kShowCountDown);
}

void MapLayer::InitWinningState() {
    const int64_t r = MapEvents::Get().WinningStreakInitActivity();
    SetActive(winningStreakBtn.get(), r > 0);
    // The flag is not touched while the event is off, so an offer still due is made on the first
    // show with the event running.
    if (r <= 0 || !showWinningDialog) return;
    showWinningDialog = false;
    QueueEventDialog("WinningStreakDialog", [] { ScreenServices::StatisticsFor103(Op::BUBBLE_BLESSING_SHOW, "", "1", StatisticsDate()); });
}

void MapLayer::InitItemCollect() {
    MapEvents& events = MapEvents::Get();
    const int64_t r = events.ItemCollectInitActivity();
    eng::GameObject* button = itemCollectBtn ? itemCollectBtn->gameObject() : nullptr;
    if (r <= 0) {
        SetActive(button, false);
        // The flag stays until the reward is paid: a reward dialog closed unpaid comes back.
        if (events.ItemCollectCanCollectReward() && Prefs::Instance().GetBool(PrefsKeyDef::ITEM_COLLECT_UNLOCK, false))
            QueueEventDialog("ItemCollectRewardDialog");
        return;
    }
    const bool halloween = events.ItemCollectHalloweenVersion();
    // The bool serves as the index: the plain version needs one picture in the list, the Halloween
    // version two. A shorter list leaves the picture as it is.
    if (itemCollectBtn && collectSprites.size() > size_t(halloween)) itemCollectBtn->SetSprite(collectSprites[halloween ? 1 : 0]);
    SetActive(button, true);
    if (!showItemCollectDialog) return;
    showItemCollectDialog = false;
    // Chosen here and captured, so the statistics name the version that the button showed when the
    // dialog was queued.
    const char* code = halloween ? Op::BUBBLE_HALLOWEEN_SHOW : Op::BUBBLE_COLLECT_SHOW;
    QueueEventDialog("ItemCollectDialog", [code] { ScreenServices::StatisticsFor103(code, "", "1", StatisticsDate()); });
}

// Queues up to three dialogs in order: the unlock notice, the group update and the league itself.
// A group update brings the league along even when showStarRankDialog is already cleared; without
// one the league is queued only while that flag is set.
void MapLayer::InitStarRank() {
    MapEvents& events = MapEvents::Get();
    const int64_t r = events.StarRankInitActivity();
    if (r <= 0) return ShowStarRankButton(2);
    ShowStarRankButton(1);
    if (events.StarRankFirstShow()) {
        QueueEventDialog("StarRankUnlockDialog");
        // Cleared when the dialog is queued, so the next show does not queue it a second time.
        events.StarRankClearFirstShow();
    }
    auto queueLeague = [this] {
        QueueEventDialog("StarRankDialog", [] { ScreenServices::StatisticsFor103(Op::BUBBLE_TOURNAMENT_SHOW, "", "1", ""); });
        showStarRankDialog = false;
    };
    if (events.StarRankNeedShowUpdateGroupDialog()) {
        QueueEventDialog("UpdateGroupDialog");
        events.StarRankClearUpdateGroupDialog();
        queueLeague();
    } else if (showStarRankDialog) {
        queueLeague();
    }
    StartCountDown(starRankCountDown, r, kShowCountDown);
}

// States count from 1 over starRankLayout: 1 shows entry 0, 2 shows entry 1, and 0 leaves the
// layout alone. Whatever the state, the button is visible only while STAR_RANK_NEED_REWARD is set.
void MapLayer::ShowStarRankButton(int state) {
    MapEvents& events = MapEvents::Get();
    const bool needReward = Prefs::Instance().GetBool(PrefsKeyDef::STAR_RANK_NEED_REWARD, false);
    if (!needReward) return SetActive(starRankBtn.get(), false);
    if (state - 1 >= 0)
        for (size_t i = 0; i < starRankLayout.size(); i++) SetActive(starRankLayout[i].get(), int(i) == state - 1);
    if (const int rank = events.StarRankPlayerRank(); rank > 0 && starRankText) {
        // The template is set anew each time, because the replacement below removes its "{0}" and
        // a second rank would find nothing to replace.
        Dialog::SetLanguageText(starRankText.get(), LanguageKey::TOURNAMENT_RANK, &starRankSize);
        starRankText->SetText(ReplaceFirst(starRankText->text, "{0}", std::to_string(rank)));
        // The change is cleared only while the text is active, so one that comes while it is
        // hidden is kept for a later call.
        if (events.StarRankRankChanged() && starRankText->gameObject()->activeInHierarchy()) {
            if (!starRankAnimator) starRankAnimator = starRankText->gameObject()->GetComponent<eng::SpriteAnimator>();
            if (starRankAnimator) starRankAnimator->Play("Rankingchange", 0);
            events.StarRankClearRankChanged();
        }
    }
    Dialog::SetLanguageText(starRankRewardText.get(), LanguageKey::SCORPIONS_REWARD, &starRankRewardSize);
    SetActive(starRankBtn.get(), true);
}

void MapLayer::InitPowerBall(bool autoShow) {
    MapEvents& events = MapEvents::Get();
    // The unlock comes before the remaining time is asked for, so an event unlocked here can
    // appear in the same call. It needs a newest level of at least 20.
    if (events.PowerBallActivityLocked() && Prefs::Instance().GetInt(PrefsKeyDef::MAX_UNLOCKED_LEVEL_ID, 0) > 19) events.PowerBallUnlock();
    const int64_t r = events.PowerBallInitActivity();
    if (ScreenServices::IsChallengeLevel() || r < 1) return SetActive(powerBallPanel.get(), false);
    SetActive(powerBallPanel.get(), true);
    RefreshPowerBallPanel(autoShow);
}

// The panel's look is updated on each call. With autoShow, states 0, 1 and 4 also queue a dialog,
// state 4 only with the SDK ready and a network; other states queue nothing.
void MapLayer::RefreshPowerBallPanel(bool autoShow) {
    MapEvents& events = MapEvents::Get();
    const int s = events.PowerBallStateIndex();
    events.PowerBallShowPanel(powerBallPanel.get(), s);
    if (!autoShow) return;
    if (s == 0) QueueEventDialog("PowerBallDialog");
    else if (s == 1) QueueEventDialog("PowerBallChooseDialog");
    else if (s == 4 && CompanySDKInterfacesTamber::IsSDKReady() && events.NetworkEnable())
        QueueEventDialog("PowerBallDrawDialog");
}

void MapLayer::InitSockCollect() {
    MapEvents& events = MapEvents::Get();
    const int64_t r = events.SockCollectInitActivity();
    SetActive(sockCollectBtn.get(), r > 0);
    if (r <= 0) return;
    // Runs before the counts are read, so the tip below is built from the updated figures.
    events.SockCollectUpdateCollectCountNewDay();
    const int n = events.SockCollectNextCollectLevel();
    // More than 4 collected levels select the tomorrow tip, whatever n is. Otherwise n of 0 or
    // below gives the let's-go tip, and a positive n is put into the levels-left text.
    if (events.SockCollectUserCollectLevelCount() > 4) {
        Dialog::SetLanguageText(sockTipText.get(), LanguageKey::CHRISTMAS_ICON_TOMORROW, &sockTipSize);
    } else if (n <= 0) {
        Dialog::SetLanguageText(sockTipText.get(), LanguageKey::CHRISTMAS_ICON_LETSGO, &sockTipSize);
    } else if (sockTipText) {
        Dialog::SetLanguageText(sockTipText.get(), LanguageKey::CHRISTMAS_ICON_LEVELLEFT, &sockTipSize);
        sockTipText->SetText(ReplaceFirst(sockTipText->text, "{0}", std::to_string(n)));
    }
    if (!showSockDialog) return;
    showSockDialog = false;
    QueueEventDialog("ChristmasSocksDialog", [] { ScreenServices::StatisticsFor103(Op::BUBBLE_CHRISTMAS_SHOW, "", "1", ""); });
}

void MapLayer::InitBossChallenge() {
    MapEvents& events = MapEvents::Get();
    const int64_t r = events.BossChallengeInitActivity();
    if (r <= 0) {
        SetActive(bossChallengeBtn.get(), false);
        // After the event has ended, a reward still to be collected brings the dialog back.
        // Nothing is cleared here, so it is queued on each show until CanCollectReward turns
        // false.
        if (events.BossChallengeCanCollectReward() && Prefs::Instance().GetBool(PrefsKeyDef::BOSS_CHALLENGE_UNLOCK, false))
            QueueEventDialog("BossChallengeDialog");
        return;
    }
    SetActive(bossChallengeBtn.get(), true);
    Dialog::SetLanguageText(bossText.get(), LanguageKey::BOSS_BTN_DEMON);
    const int free = events.BossChallengeFreeCount();
    if (free > 0 && freeBossPlayCountText) freeBossPlayCountText->SetText(std::to_string(free));
    // The plate behind the number is switched as a whole, so an old number does not have to be
    // erased when no free play is left.
    SetActive(ParentOf(freeBossPlayCountText.get()), free > 0);
    // While GetNeedMoveUser holds, the flag stays set and the offer waits for a later show.
    if (showBossDialog && !ScreenServices::GetNeedMoveUser()) {
        showBossDialog = false;
        QueueEventDialog("BossChallengeDialog", [] { ScreenServices::StatisticsFor103(Op::BUBBLE_DEMON_SHOW, "", "1", ""); });
    }
    StartCountDown(bossCountDown, r, kActivityBaseTimerCountDown);
}

void MapLayer::InitSnakeLadder() {
    MapEvents& events = MapEvents::Get();
    Prefs& prefs = Prefs::Instance();
    const int64_t r = events.SnakeLadderInitActivity();
    if (r <= 0) {
        // Once the event is over its result is reported a single time, as the flag is cleared
        // right after the report. The last value is 1 when the final prize was won and 2 when it
        // was not.
        if (prefs.ContainsKey(PrefsKeyDef::SNAKE_LADDER_NEED_SHOW_RESULT) && prefs.GetBool(PrefsKeyDef::SNAKE_LADDER_NEED_SHOW_RESULT, false)) {
            const int current = events.SnakeFirstPlayerIndex();
            const int best = prefs.GetInt(PrefsKeyDef::SNAKE_LADDER_PLAYER_MAX_POINT, 0);
            const int prize = prefs.GetBool(PrefsKeyDef::SNAKE_LADDER_GET_FINAL_PRIZE, false) ? 1 : 2;
            ScreenServices::StatisticsFor103(Op::BUBBLE_SNAKE_RESULT, std::to_string(current), std::to_string(best), std::to_string(prize));
            prefs.SetBool(PrefsKeyDef::SNAKE_LADDER_NEED_SHOW_RESULT, false);
        }
        return SetActive(snakeLadderBtn.get(), false);
    }
    SetActive(snakeLadderBtn.get(), true);
    // Brought up to date before the level and dice counts are read for the button.
    events.SnakeLadderUpdateFreeCount();
    const int n = events.SnakeLadderNextCollectLevel();
    const int dice = events.SnakeDiceCount();
    if (dice > 0) {
        // Every show with dice left offers the board again.
        showSnakeDialog = true;
        if (diceCountText) diceCountText->SetText(std::to_string(dice));
    }
    SetActive(ParentOf(diceCountText.get()), dice > 0);
    // Dice in hand come first, then the levels left, then the tomorrow tip. With no dice and no
    // levels left but a positive free dice count, the text stays as it was.
    if (dice > 0) {
        Dialog::SetLanguageText(snakeTipText.get(), LanguageKey::SNAKELADDER_BTN_LETSGO, &snakeTipSize);
    } else if (n > 0) {
        Dialog::SetLanguageText(snakeTipText.get(), LanguageKey::CHRISTMAS_ICON_LEVELLEFT, &snakeTipSize);
        if (snakeTipText) snakeTipText->SetText(ReplaceFirst(snakeTipText->text, "{0}", std::to_string(n)));
    } else if (events.SnakeLadderFreeDiceCount() <= 0) {
        Dialog::SetLanguageText(snakeTipText.get(), LanguageKey::CHRISTMAS_ICON_TOMORROW, &snakeTipSize);
    }
    if (showSnakeDialog) {
        showSnakeDialog = false;
        // "2" marks an offer made with dice in hand, "1" one made without.
        const std::string entrance = dice > 0 ? "2" : "1";
        QueueEventDialog("SnakeLadderDialog", [entrance] { ScreenServices::StatisticsFor103(Op::BUBBLE_SNAKE_SHOW, "", entrance, ""); });
    }
    StartCountDown(snakeCountDown, r, kActivityBaseTimerCountDown);
}

// Opens the event's dialog directly, without the queue, except for a running star-rank league. The
// "2" in the statistics sets a click apart from the "1" sent by the same event's queued offer.
void MapLayer::OnEventClick(const std::string& name) {
    MapEvents& events = MapEvents::Get();
    if (name == "GoldenEgg") {
        // The teaser button can be clicked as well; until the event reports itself open, the click
        // does nothing and is not counted.
        if (!events.GoldenEggHasOpen()) return;
        ScreenServices::StatisticsFor103(Op::BUBBLE_GOLDENEGG_SHOW, "", "2", "");
        ShowEventDialog("GoldenEggDialog");
    } else if (name == "Winning") {
        ScreenServices::StatisticsFor103(Op::BUBBLE_BLESSING_SHOW, "", "2", StatisticsDate());
        ShowEventDialog("WinningStreakDialog");
    } else if (name == "Collect") {
        ScreenServices::StatisticsFor103(events.ItemCollectHalloweenVersion() ? Op::BUBBLE_HALLOWEEN_SHOW : Op::BUBBLE_COLLECT_SHOW, "", "2",
                                         StatisticsDate());
        ShowEventDialog("ItemCollectDialog");
    } else if (name == "StarRank") {
        // No time left means that the season is over, and the click leads to its final dialog, or
        // to the reward dialog while the SDK is not ready.
        if (events.StarRankInitActivity() <= 0) {
            // The season's reward flag stays until the final dialog pays it.
            if (CompanySDKInterfacesTamber::IsSDKReady()) ShowEventDialog("StarRankFinalDialog");
            else RewardDialog::Show(0, 4, false);
            return;
        }
        // Uses the queue so that a group update that is due is queued ahead of the league, which
        // then follows on a later ShowDialog. Clearing the mark keeps InitStarRank from queueing
        // the update again.
        if (events.StarRankNeedShowUpdateGroupDialog()) {
            QueueEventDialog("UpdateGroupDialog");
            events.StarRankClearUpdateGroupDialog();
        }
        Enqueue("StarRankDialog", [] {
            const bool opened = ShowEventDialog("StarRankDialog");
            ScreenServices::StatisticsFor103(Op::BUBBLE_TOURNAMENT_SHOW, "", "2", "");
            return opened;
        });
        // Needed because queueing alone opens nothing; without it the click would have no effect
        // until the map is next shown.
        ShowDialog();
    } else if (name == "Sock") {
        ScreenServices::StatisticsFor103(Op::BUBBLE_CHRISTMAS_SHOW, "", "2", "");
        ShowEventDialog("ChristmasSocksDialog");
        ShowEventDialog("SnakeLadderDialog");
    } else if (name == "Boss") {
        ScreenServices::StatisticsFor103(Op::BUBBLE_DEMON_SHOW, "", "2", "");
        ShowEventDialog("BossChallengeDialog");
    } else if (name == "Snake") {
        PushLayer(LayerDef::LAYER_SNAKEGAME);
    }
}
