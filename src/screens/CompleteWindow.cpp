/*
 * Runs the window shown after a level: it pays the reward, lights the stars, stores a best score
 * and feeds the piggy bank. OnShow reads the level state, resets what an earlier show left, and
 * queues follow-ups in showDialogs in the order rating, reward, piggy bank. Stars then advance on
 * named timers; StarsDone opens the first queued entry and later OnTranslucentShow calls open the
 * next ones. The piggies, their effects and their gem texts sit in lists matched by bank level.
 */
#include "screens/CompleteWindow.h"

#include "core/Language.h"
#include "core/LanguageHelper.h"
#include "core/LanguageKey.h"
#include "core/MathHelper.h"
#include "core/Prefs.h"
#include "core/PrefsHelper.h"
#include "core/PrefsKeyDef.h"
#include "core/TamberRewardData.h"
#include "engine/core/Transform.h"
#include "engine/render/Image.h"
#include "engine/render/ParticleSystem.h"
#include "screens/ADCoinHelper.h"
#include "screens/PiggyBankDialog.h"
#include "screens/PiggyBankHelper.h"
#include "screens/PackGetDialog.h"
#include "screens/RecommendItem.h"
#include "screens/RewardDialog.h"
#include "screens/TamberRewardAniDialog.h"
#include "screens/ScreenServices.h"
#include "services/CashoutTargetHelper.h"
#include "services/CompanySDKID.h"
#include "services/CompanySDKInterfacesTamber.h"
#include "services/GameAdsController.h"
#include "services/TamberHelper.h"
#include "services/TamberSDK.h"
#include "ui/AnimationEvent.h"
#include "ui/LayerDef.h"
#include "ui/LayerManager.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteAnimator.h"
#include "engine/render/Text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

BUBBLES_COMPONENT(CompleteWindow);

namespace {
int PiggyValue(const std::function<int()>& hook, bool& warned, const char* what) {
    if (hook) return hook();
    if (!warned) {
        warned = true;
        eng::Log::Warn("complete window: no piggy bank yet, {} read as 0", what);
    }
    return 0;
}

bool ParseInt(const std::string& s, int& out) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}
}  // namespace

void CompleteWindow::Serialize(eng::FieldVisitor& v) {
    Dialog::Serialize(v);
    v.Field("stars", stars);
    v.Field("scoreText", scoreText);
    v.Field("scoreObj", scoreObj);
    v.Field("dialogTitle", dialogTitle);
    v.Field("scoreImageNew", scoreImageNew);
    v.Field("scoreImageContainer", scoreImageContainer);
    v.Field("scoreTextContainer", scoreTextContainer);
    v.Field("newRecordEffect", newRecordEffect);
    v.Field("treasureEffect", treasureEffect);
    v.Field("nextBtnAnimator", nextBtnAnimator);
    v.Field("levelAnimator", levelAnimator);
    v.Field("winningBuffs", winningBuffs);
    v.Field("parents", parents);
    v.Field("recommendItem", recommendItem);
    v.Field("piggyBtn", piggyBtn);
    v.Field("dialogMask", dialogMask);
    v.Field("coinParticles1", coinParticles1);
    v.Field("coinParticles2", coinParticles2);
    v.Field("currentBankJewelText", currentBankJewelText);
    v.Field("currentCoinInEffect", currentCoinInEffect);
    v.Field("piggyAnimator", piggyAnimator);
    v.Field("layoutAnimator", layoutAnimator);
    v.Field("layoutContainer", layoutContainer);
    v.Field("scoreContainer", scoreContainer);
    // This key and "bankJewelTexts" fill lists of objects; the animators and texts they are named
    // after are looked up on those objects in Awake.
    v.Field("piggyAnimators", piggyObjects);
    v.Field("coinInEffects", coinInEffects);
    v.Field("bankJewelTexts", bankJewelObjects);
}

void CompleteWindow::Awake() {
    Dialog::Awake();
    InitParticleEvent();
    std::vector<eng::Ref<eng::GameObject>> coins = coinParticles1;
    coins.insert(coins.end(), coinParticles2.begin(), coinParticles2.end());
    coinRaise_.Raise(coins, kParticleRaise);
    piggyAnimators.clear();
    // A missing object or component becomes an empty entry instead of being skipped, so index k
    // still means bank level k in CheckShowPiggyBank.
    for (const auto& g : piggyObjects) piggyAnimators.emplace_back(g ? g->GetComponent<eng::SpriteAnimator>() : nullptr);
    bankJewelTexts.clear();
    for (const auto& g : bankJewelObjects) bankJewelTexts.emplace_back(g ? g->GetComponent<eng::Text>() : nullptr);
    if (nextBtnAnimator)
        if (auto* relay = nextBtnAnimator->gameObject()->GetComponent<AnimationEvent>())
            relay->AddOnEventTriggerHandler(AnimationEvent::Handler(this, &CompleteWindow::OnWinningBuffShow));
    if (newRecordEffect)
        if (auto* stamp = newRecordEffect->GetComponent<eng::SpriteAnimator>()) {
            eng::Ref<CompleteWindow> self(this);
            stamp->onFinished = [self](const std::string&) {
                if (self) self->OnNewRecordEffectEnd();
            };
        }
}

namespace {
using Op = CompanySDKID::Protocol103OperationCode;
constexpr const char* kShowRatingKey = "ShowRating";

void SetActive(const eng::Ref<eng::GameObject>& g, bool on) {
    if (g) g->SetActive(on);
}

// Finds the object to light for one star: the star's second child if it has two or more, else its
// first, else null. A row too short for the slot also gives null, so callers must test the result.
eng::GameObject* EarnedStar(eng::GameObject* row, int slot) {
    if (!row || slot >= row->childCount()) return nullptr;
    eng::GameObject* s = row->GetChild(slot);
    return s->childCount() > 1 ? s->GetChild(1) : (s->childCount() > 0 ? s->GetChild(0) : nullptr);
}

// Zeroing the local position after reparenting puts the object exactly on the anchor. With a
// missing anchor or an index past the list, it stays where it is.
void MoveTo(eng::GameObject* what, const std::vector<eng::Ref<eng::GameObject>>& anchors, size_t a) {
    if (!what || a >= anchors.size() || !anchors[a]) return;
    what->SetParent(anchors[a].get(), false);
    what->transform()->SetLocalPosition({0, 0, 0});
}
}  // namespace

// Gives coins, bombs and beams in that order: position 10009 pays 20 coins, 1 bomb and 1 beam.
// LevelReward takes all zeros as no reward, and CoinFollowUp shows the pack popup only if the bomb
// entry is not 0.
std::array<int, 3> CompleteWindow::ChallengeRewards(int position) {
    switch (position) {
        case 10004: return {10, 0, 0};
        case 10009: return {20, 1, 1};
        case 10014: return {40, 2, 2};
        default: return {0, 0, 0};
    }
}

int CompleteWindow::OriginalOrder(const eng::ParticleSystem* particles) const { return particleRaise_.OriginalOrder(particles); }

// The unlock test is strict: a furthest level equal to kVideoUnlockPosition gets no video offer
// yet. LevelReward samples this when it queues the popup, so a video that becomes ready later does
// not change that popup.
bool CompleteWindow::NeedVideo() const {
    return !ADCoinHelper::HasPay() && ADCoinHelper::RewardCoinVideoCount() > 0 && !ScreenServices::IsChallengeLevel() &&
           maxUnlockLevel > kVideoUnlockPosition && ScreenServices::IsRewardedVideoValid();
}

void CompleteWindow::OnShow() {
    Dialog::OnShow();
    ScreenServices::PlaySound("windows");
    PrefsHelper& helper = PrefsHelper::Instance();
    levelOrder = helper.GetCurrentLevelId();
    currentLevel = ScreenServices::OrderToLevel(levelOrder + 1);
    maxUnlockLevel = helper.GetMaxUnlockedLevelId();
    const int score = ScreenServices::BoardScore();
    hasBoard = score >= 0;
    if (!hasBoard) {
        static bool warned = false;
        if (!warned) {
            warned = true;
            eng::Log::Warn("complete window: no board in the scene; score 0, no stars");
        }
    }
    // The reset must run before anything below is queued or shown, since it empties showDialogs,
    // lowers the mask and hides the piggy button.
    ResetForShow();
    ShowTexts();

    Prefs& prefs = Prefs::Instance();
    // The rating button check of the data manager always holds in this build.
    if (levelOrder == kRatingPosition && prefs.GetBool(kShowRatingKey, true)) {
        SetActive(dialogMask, true);
        // Cleared when the dialog is queued, not when it opens, so the offer is not repeated even
        // if the player leaves before its turn.
        prefs.SetBool(kShowRatingKey, false);
        showDialogs.push_back([this] { PushLayer(LayerDef::LAYER_RATINGDIALOG); });
    }
    LevelReward();

    if (nextBtnAnimator) nextBtnAnimator->Play("Next 1");
    // Undoes the enabling in ResetForShow: the level animation waits until the button animation's
    // event reaches OnWinningBuffShow.
    if (levelAnimator) levelAnimator->SetEnabled(false);
    for (const auto& b : winningBuffs) SetActive(b, false);
    CancelInvoke("buff");
    Invoke([this] { ShowBuffAndRaiseParticles(); }, kBuffSeconds, "buff");
    if (recommendItem) recommendItem->Show();

    // Order matters: StartStars compares with the stored stars before StoreScore writes a new
    // best. StarsDone still sees newRecord, because even with no stars it runs from a timer.
    StartStars();
    StoreScore();
}

void CompleteWindow::ResetForShow() {
    for (const auto& p : coinParticles1) {
        SetActive(p, false);
        // The parent goes off too, and FlyCoins turns it on again, so systems activated early in
        // CheckShowPiggyBank stay unseen until the flight starts.
        if (p && p->parent()) p->parent()->SetActive(false);
    }
    for (const auto& p : coinParticles2) SetActive(p, false);
    for (const auto& e : coinInEffects) SetActive(e, false);
    if (currentCoinInEffect) currentCoinInEffect->SetActive(false);
    MoveTo(layoutAnimator ? layoutAnimator->gameObject() : nullptr, layoutContainer, 0);
    MoveTo(scoreObj.get(), scoreContainer, 0);
    for (const auto& pig : piggyAnimators)
        if (pig) pig->SetEnabled(false);
    if (piggyAnimator && piggyAnimator->gameObject()->parent()) piggyAnimator->gameObject()->parent()->SetActive(false);
    needShowPiggyBankDialog = false;
    PiggyBankHelper::levelUpFlag = false;
    CancelInvoke("piggy");
    SetActive(newRecordEffect, false);
    SetActive(treasureEffect, false);
    newRecord = false;
    needPlayNextBtnAnim = false;
    if (levelAnimator) levelAnimator->SetEnabled(true);
    showDialogs.clear();
    SetActive(dialogMask, false);
    SetActive(piggyBtn, false);
    CancelInvoke("star");
    ReleaseControl();
}

void CompleteWindow::ShowTexts() {
    SetLanguageSpriteText(dialogTitle.get(), LanguageKey::COMPLETEWINDOW_TITLE);
    SetLanguageSpriteText(scoreImageNew.get(), LanguageKey::COMPLETEWINDOW_SCORE);
    const size_t a = LanguageHelper::CurrentLanguage() == Language::Arabic ? 1 : 0;
    MoveTo(scoreImageNew ? scoreImageNew->gameObject() : nullptr, scoreImageContainer, a);
    MoveTo(scoreText ? scoreText->gameObject() : nullptr, scoreTextContainer, a);
}

// Chooses one of three rewards: fixed challenge goods, the cash event for a level that
// TamberHelper marks, or the level's gold. Each path returns without queueing anything if nothing
// is due or it was paid before. The cash path returns ahead of the coin code, so such a level does
// not also pay its gold.
void CompleteWindow::LevelReward() {
    Prefs& prefs = Prefs::Instance();
    rewards = {0, 0, 0};
    coinNum = 0;
    IsThisLevelTamberdRewardLevel = DidThisLevelGetTamberdReward = false;
    if (ScreenServices::IsChallengeLevel()) {
        rewards = ChallengeRewards(levelOrder);
        if (rewards[0] <= 0 && rewards[1] <= 0 && rewards[2] <= 0) return;
    } else {
        IsThisLevelTamberdRewardLevel = TamberHelper::DidThisLevelTamberLevelRewardValid(levelOrder);
        DidThisLevelGetTamberdReward = prefs.GetBool(PrefsKeyDef::WithId(PrefsKeyDef::TAMBER_REWARD_GET_STATUS_PRE, levelOrder + 1), false);
        if (IsThisLevelTamberdRewardLevel) {
            if (DidThisLevelGetTamberdReward) return;
            SetActive(dialogMask, true);
            showDialogs.push_back([this] { CashFollowUp(); });
            ThisLevelTamberID = 0;
            if (TamberHelper::DidPlayerArriveLimitedCash()) {
                ThisLevelTamberID = TamberHelper::GetLimitedCashTamberID();
            } else {
                for (const auto& [id, row] : TamberRewardData::Instance().dataMap)
                    if (row.Level == levelOrder + 1) {
                        ThisLevelTamberID = row.Money_ID;
                        break;
                    }
            }
            // Reset before the request, because the answer may come after the popup's turn;
            // CashFollowUp then finds no reward type and shows the loading popup.
            TamberRewardRewardType = kTamberNone;
            if (CompanySDKInterfacesTamber::IsSDKReady()) RequestCash();
            return;
        }
        coinNum = ScreenServices::LevelGold(levelOrder + 1);
        if (coinNum <= 0) return;
    }
    // The id here is the position itself, while the cash flag uses the position plus one: position
    // 9 checks id 9 here and id 10 there. Changing either would make paid levels look unpaid.
    const std::string paid = PrefsKeyDef::WithId(PrefsKeyDef::LEVEL_REWARDGET_PREFIX, levelOrder);
    if (prefs.GetBool(paid, false)) return;
    SetActive(dialogMask, true);
    // Flag and goods in one frame, so they are committed together: an app that ends before the
    // popup opens keeps both.
    prefs.SetBool(paid, true);
    const bool challenge = ScreenServices::IsChallengeLevel();
    const int coins = challenge ? rewards[0] : coinNum;
    PrefsHelper::Instance().AddCoins(coins, false, false);
    if (challenge && rewards[1] > 0) {
        ScreenServices::AddBombCount(rewards[1]);
        ScreenServices::AddBeamCount(rewards[2]);
    }
    const bool needVideo = NeedVideo();
    showDialogs.push_back([this, needVideo] { CoinFollowUp(needVideo); });
}

// Runs when the queue reaches it and only shows and reports the reward; LevelReward has already
// credited it, so adding coins here would pay twice. The total sent last is read from the balance
// after that payment.
void CompleteWindow::CoinFollowUp(bool needVideo) {
    const bool challenge = ScreenServices::IsChallengeLevel();
    if (challenge) {
        // The goods were added when the window showed; this only shows them.
        if (rewards[1] == 0)
            RewardDialog::Show(rewards[0], RewardDialog::kCoins, needVideo);
        else
            PackGetDialog::Show(std::vector<int>{rewards[0], rewards[1], rewards[2]});
        ScreenServices::StatisticsFor103(Op::BUBBLE_COIN_GET, std::to_string(rewards[0]), "5", "");
    } else {
        ScreenServices::StatisticsFor103(Op::BUBBLE_COIN_GET, std::to_string(coinNum), "1", "");
        RewardDialog::Show(coinNum, RewardDialog::kCoins, needVideo);
    }
    ScreenServices::StatisticsFor103(Op::BUBBLE_COIN_TOTAL, std::to_string(PrefsHelper::Instance().GetCoins()), "",
                                     std::to_string(challenge ? levelOrder + 1 : currentLevel + 1));
}

// Asks for this level's event and, if that fails, for event 0, whose success counts as coins. The
// paid flag is written only in a success branch, so after two failures a later show can ask again.
// Both callbacks stop if the window is gone.
void CompleteWindow::RequestCash() {
    eng::Ref<CompleteWindow> self(this);
    const int position = levelOrder;
    TamberSDK::Instance()->LaunchEvent(ThisLevelTamberID, [self, position](bool ok, const TamberSDK::CustomEventResult& result) {
        const std::string& content = result.Reward.RewardContent;
        if (!self) return;
        Prefs& prefs = Prefs::Instance();
        const std::string status = PrefsKeyDef::WithId(PrefsKeyDef::TAMBER_REWARD_GET_STATUS_PRE, position + 1);
        if (!ok) {
            TamberSDK::Instance()->LaunchEvent(0, [self, status](bool coinOk, const TamberSDK::CustomEventResult& coinResult) {
                if (!self) return;
                if (coinOk) {
                    self->TamberRewardRewardType = kTamberCoins;
                    self->ThisLevelTamberContent = coinResult.Reward.RewardContent;
                    Prefs::Instance().SetBool(status, true);
                } else {
                    self->TamberRewardRewardType = kTamberNone;
                }
            });
            return;
        }
        // Taken before UpdateUserInfo asks for fresh data, so the reward animation is handed the
        // amount from before the refresh.
        self->OriginCash = TamberSDK::GetCash();
        self->TamberRewardRewardType = kTamberCash;
        self->ThisLevelTamberContent = content;
        TamberSDK::Instance()->UpdateUserInfo([](bool refreshed) {
            if (!refreshed) return;
            ScreenServices::StatisticsFor103(Op::BUBBLE_DOLLAR_TOTAL, TamberSDK::FloatText(TamberSDK::GetCash()), TamberSDK::GetCurrencyFlag(), "1");
            CashoutTargetHelper::Instance().UploadTarget();
        });
        prefs.SetBool(PrefsKeyDef::NEED_PLAY_MAP_TAMBER_CASH_ANI, true);
        prefs.SetBool(status, true);
        ScreenServices::StatisticsFor103(Op::BUBBLE_DOLLAR_VALUE, content, TamberSDK::GetCurrencyFlag(), std::to_string(position + 1));
    });
}

void CompleteWindow::CashFollowUp() {
    if (TamberRewardRewardType == kTamberNone) {
        RewardDialog::Show(0, RewardDialog::kCashLoading, false);
        return;
    }
    TamberRewardAniDialog::Show(TamberRewardRewardType, ThisLevelTamberContent, OriginCash);
}

void CompleteWindow::ShowBuffAndRaiseParticles() {
    std::vector<eng::GameObject*> buffs;
    for (const auto& b : winningBuffs) buffs.push_back(b.get());
    // A result of 0 makes StarsDone play "Next". StarsDone runs on its own timer, so this call has
    // to come first for the flag to count. Empty slots are passed on as null to keep the others in
    // place.
    needPlayNextBtnAnim = ScreenServices::InitWinningBuff(buffs) == 0;
    particleRaise_.Raise(parents, kParticleRaise);
}

void CompleteWindow::StartStars() {
    const int score = hasBoard ? ScreenServices::BoardScore() : 0;
    starCount = hasBoard ? MathHelper::GetLevelStarsNum(levelOrder, score) : 0;
    const int stored = PrefsHelper::Instance().GetLevelStarsNum(levelOrder);
    // Only stars beyond the stored count are added: 3 earned over 1 stored gives 2, and a worse
    // replay gives 0 rather than taking any away.
    addStar = std::max(0, starCount - stored);
    if (addStar > 0) ScreenServices::UserAddStar(addStar);
    CheckShowPiggyBank(addStar, starCount);
    StarStep(0);
}

// Lights one earned star per call and reschedules itself, then hides the unearned slots in one
// pass. With starCount 2, slot 0 lights at once and slot 1 after kStarSeconds; one more
// kStarSeconds later slot 2 is hidden and StarsDone is scheduled. The shared timer name lets one
// CancelInvoke stop the sequence at any step.
void CompleteWindow::StarStep(int slot) {
    for (; slot < 3; slot++) {
        eng::GameObject* earned = EarnedStar(stars.get(), slot);
        if (slot < starCount) {
            ScreenServices::PlaySound(starSound[size_t(slot)]);
            if (earned) earned->SetActive(true);
            const int next = slot + 1;
            Invoke([this, next] { StarStep(next); }, kStarSeconds, "star");
            return;
        }
        if (earned) earned->SetActive(false);
    }
    Invoke([this] { StarsDone(); }, kStampSeconds, "star");
}

void CompleteWindow::StarsDone() {
    if (newRecord) {
        SetActive(newRecordEffect, true);
        if (newRecordEffect)
            if (auto* stamp = newRecordEffect->GetComponent<eng::SpriteAnimator>()) stamp->Play("Stamp");
        ScreenServices::PlaySound("stamp");
    }
    if (needPlayNextBtnAnim && nextBtnAnimator) nextBtnAnimator->Play("Next");
    LayerManager* layers = manager();
    // Opens the queue only while this window is on top; under another layer, the first entry waits
    // for OnTranslucentShow.
    if (layers && layers->IsCurrentLayer(gameObject()->name)) ShowDialog();
}

void CompleteWindow::StoreScore() {
    const int score = hasBoard ? ScreenServices::BoardScore() : 0;
    if (scoreText) scoreText->SetText(std::to_string(score));
    PrefsHelper& helper = PrefsHelper::Instance();
    const int best = helper.GetLevelScore(levelOrder);
    // An equal score is no record, and neither is a score of 0 over a stored 0.
    if (best >= score) return;
    if (best == 0 && levelOrder < kChallengeBase) ScreenServices::PowerBallPick();
    newRecord = true;
    helper.SetLevelScore(levelOrder, score);
}

void CompleteWindow::ShowDialog() {
    if (showDialogs.empty()) {
        SetActive(dialogMask, false);
        return;
    }
    // The entry leaves the queue before it runs, so code it calls may enter ShowDialog again
    // without running it twice.
    std::function<void()> head = std::move(showDialogs.front());
    showDialogs.pop_front();
    // The last entry normally lowers the mask, but a due piggy bank dialog opens only after the
    // coin flight; the mask then stays until ShowDialog next finds the queue empty.
    if (showDialogs.empty() && !needShowPiggyBankDialog) SetActive(dialogMask, false);
    if (head) head();
}

void CompleteWindow::OnTranslucentShow() {
    Dialog::OnTranslucentShow();
    ShowDialog();
    if (PiggyBankHelper::levelUpFlag && currentBankJewelText)
        currentBankJewelText->SetText(std::to_string(PiggyBankHelper::GetCurrentBankGems()) + "/" + std::to_string(PiggyBankHelper::GetTotalGems()));
    // Gives back the control OnClick took before pushing a layer; otherwise it would still be held
    // after the piggy bank dialog closes.
    ReleaseControl();
}

void CompleteWindow::OnHide() {
    Dialog::OnHide();
    // The next show lights the stars one by one, so a star left on would be visible before its
    // turn.
    for (int i = 0; i < 3; i++)
        if (eng::GameObject* earned = EarnedStar(stars.get(), i)) earned->SetActive(false);
    SetActive(newRecordEffect, false);
    newRecord = false;
    CancelInvoke("star");
    CancelInvoke("buff");
    CancelInvoke("piggy");
}

void CompleteWindow::OnWinningBuffShow() {
    if (levelAnimator) levelAnimator->SetEnabled(true);
}

void CompleteWindow::OnNewRecordEffectEnd() {
    SetActive(newRecordEffect, false);
    SetActive(treasureEffect, false);
}

void CompleteWindow::OnClick(eng::GameObject* clicked) {
    if (!clicked || !CanClick() || !CanClickButton()) return;
    const std::string& name = clicked->name;
    if (name != "Next" && name != "Home" && name != "Restart" && name != "PiggyBtn" && name != "Buy") return;
    // Names are checked first, so a click on another object takes no control. From here each
    // branch must leave the window or see that control is released: "Buy" does so in the purchase
    // callback, or at once without a recommendItem.
    GetControl();
    ScreenServices::PlaySound("button");
    if (name == "Home") {
        ScreenServices::StatisticsFor103(Op::BUBBLE_GAME_QUIT, "", "2", std::to_string(currentLevel + 1));
        PushLayer(LayerDef::LAYER_MAP);
    } else if (name == "Next") {
        if (levelOrder == maxUnlockLevel) ScreenServices::SetNeedMoveUser(true);
        PushLayer(LayerDef::LAYER_MAP);
    } else if (name == "Restart") {
        Dismiss();
        if (MathHelper::IsIpad()) GameAdsController::Instance()->ShowBanner();
        ScreenServices::StatisticsFor103(levelOrder < kChallengeBase ? Op::BUBBLE_GAME_REPLAY : Op::BUBBLE_CHALLENGE_REPLAY, "2", "",
                                         std::to_string(currentLevel + 1));
        const int position = levelOrder;
        // The restart is timed on the layer manager because this window has just been dismissed.
        // It captures the position by value and nothing of the window.
        if (LayerManager* layers = manager())
            layers->Invoke([position, layers] {
                PrefsHelper::Instance().SetCurrentLevelId(position);
                ScreenServices::ReplayLevel(ScreenServices::FindBoard(), position);
                layers->PushLayer(LayerDef::LAYER_GAMEINFODIALOG);
            }, 0.1);
    } else if (name == "PiggyBtn") {
        PiggyBankHelper::showBankType = 2;
        PiggyBankDialog::typeOfEnter = 5;
        PushLayer(LayerDef::LAYER_PIGGYBANKDIALOG);
    } else if (recommendItem) {
        eng::Ref<CompleteWindow> self(this);
        recommendItem->BuyItem([self] {
            if (self) self->ReleaseControl();
        });
    } else {
        ReleaseControl();
    }
}

// Binds each collect system, and the spill system at the same index, to its handler; if either
// hook is unset, nothing is bound. The handlers drive only text, sound and animation, since the
// gems themselves are added in CheckShowPiggyBank.
void CompleteWindow::InitParticleEvent() {
    if (!setParticleTriggerEvent || !setParticleCollisionEvent) {
        eng::Log::Warn("complete window: no particle handlers yet; piggy-bank coins arrive unseen");
        return;
    }
    eng::Ref<CompleteWindow> self(this);
    for (size_t i = 0; i < coinParticles1.size(); i++) {
        if (eng::GameObject* collect = coinParticles1[i].get())
            setParticleTriggerEvent(collect, [self] {
                if (self) self->OnCoinCollect();
            });
        eng::GameObject* spill = i < coinParticles2.size() ? coinParticles2[i].get() : nullptr;
        if (!spill) {
            eng::Log::Warn("complete window: no spill-over coins for star {}", i + 1);
            continue;
        }
        setParticleCollisionEvent(spill, [self] {
            if (self) self->OnCoinSpillOver();
        });
    }
}

void CompleteWindow::OnCoinCollect() {
    if (eng::Text* text = currentBankJewelText.get()) {
        size_t slash = text->text.find('/');
        int shown = 0;
        if (slash == std::string::npos || !ParseInt(text->text.substr(0, slash), shown)) {
            eng::Log::Warn("complete window: gem text \"{}\" is not gems/capacity", text->text.substr(0, 32));
        } else {
            static bool warnedGems = false, warnedCoin = false;
            int stored = PiggyValue(currentBankGems, warnedGems, "the gems");
            int step = PiggyValue(currentOneCoinGems, warnedCoin, "a coin's gems");
            // Caps the running count at the stored gems: from "12/100" with 14 stored and 3 per
            // coin, 15 is cut to 14 and the text becomes "14/100".
            text->SetText(std::to_string(std::min(stored, shown + step)) + text->text.substr(slash));
        }
    }
    PiggyBankHelper::PlaySound("coin collect");
    if (eng::GameObject* effect = currentCoinInEffect.get()) {
        effect->SetActive(true);
        if (auto* anim = effect->GetComponent<eng::SpriteAnimator>()) anim->Play("CoinIn");
    }
    if (piggyAnimator) piggyAnimator->Play("Pig");
}

void CompleteWindow::OnCoinSpillOver() {
    PiggyBankHelper::PlaySound("coin spillover");
    if (currentCoinInEffect) currentCoinInEffect->SetActive(false);
    if (piggyAnimator) piggyAnimator->Play("Pig");
}

// Without new stars it at most shows the button; with them it adds their gems and prepares the
// coin flight that OnPiggyLayoutEnd starts later. Challenge levels are skipped. The first new star
// at kPiggyPosition or later turns the bank on, setting its level to 1 before the bank is read
// below.
void CompleteWindow::CheckShowPiggyBank(int newStars, int earnedStars) {
    if (levelOrder >= kChallengeBase) return;
    Prefs& prefs = Prefs::Instance();
    if (!prefs.GetBool(PrefsKeyDef::PIGGY_BANK_SWITCH, false)) {
        if (newStars <= 0 || levelOrder < kPiggyPosition) return;
        prefs.SetBool(PrefsKeyDef::PIGGY_BANK_SWITCH, true);
        prefs.SetInt(PrefsKeyDef::CURRENT_BANK_LEVEL, 1);
        ScreenServices::StatisticsFor103(Op::BUBBLE_PIGGYBANK_UNLOCK, "", "", "");
    }
    SetActive(piggyBtn, true);
    if (newStars <= 0) return;
    MoveTo(layoutAnimator ? layoutAnimator->gameObject() : nullptr, layoutContainer, 1);
    MoveTo(scoreObj.get(), scoreContainer, 1);

    const size_t k = size_t(PiggyBankHelper::GetPiggyLevel());
    for (size_t i = 0; i < piggyAnimators.size(); i++)
        if (piggyAnimators[i]) piggyAnimators[i]->gameObject()->SetActive(i == k);
    piggyAnimator = k < piggyAnimators.size() ? piggyAnimators[k].get() : nullptr;
    currentCoinInEffect = k < coinInEffects.size() ? coinInEffects[k].get() : nullptr;
    if (piggyAnimator && piggyAnimator->gameObject()->parent()) piggyAnimator->gameObject()->parent()->SetActive(true);
    if (layoutAnimator) layoutAnimator->Play("Layout" + std::to_string(k + 5));
    // Queued after rating and reward because this entry starts timers and may open no popup, so
    // nothing would bring the queue on to a later entry.
    showDialogs.push_back([this] { OnPiggyLayoutEnd(); });

    // Read before GetCurrentBankGemsByAddStar adds the new gems: the text starts at the old
    // amount, and lastBankRate lets GetBankInterval see which threshold was crossed.
    const int before = PiggyBankHelper::GetCurrentBankGems(), total = PiggyBankHelper::GetTotalGems();
    currentBankJewelText = k < bankJewelTexts.size() ? bankJewelTexts[k].get() : nullptr;
    if (currentBankJewelText) currentBankJewelText->SetText(std::to_string(std::min(before, total)) + "/" + std::to_string(total));
    lastBankRate = float(before) / float(total);

    std::array<int, 3> starCoins{};
    const int now = PiggyBankHelper::GetCurrentBankGemsByAddStar(newStars, earnedStars, levelOrder + 1, starCoins);
    // A negative result selects the spill-over set, whose coins stop at the piggy without raising
    // the gem text.
    currentCoinParticles = now < 0 ? coinParticles2 : coinParticles1;
    if (now >= total)
        ScreenServices::StatisticsFor103(Op::BUBBLE_PIGGYBANK_FULL, std::to_string(PiggyBankHelper::GetStatisticsLevel()), "",
                                         std::to_string(currentLevel + 1));
    // Called on its own line because it advances showBankInterval; behind the || it could be
    // skipped while the bank is not unlocked.
    const bool interval = GetBankInterval();
    needShowPiggyBankDialog = interval || !PiggyBankHelper::IsUnlock();
    if (needShowPiggyBankDialog) SetActive(dialogMask, true);

    particleDelay = 0;
    for (size_t i = 0; i < starCoins.size() && i < currentCoinParticles.size(); i++) {
        if (starCoins[i] <= 0 || !currentCoinParticles[i]) continue;
        currentCoinParticles[i]->SetActive(true);
        auto* ps = currentCoinParticles[i]->GetComponent<eng::ParticleSystem>();
        float t = 0;
        if (ps) ps->bursts.clear();
        // Each coin is a burst of one particle after a random gap. Three coins with gaps of 0.2 s
        // start at 0, 0.2 and 0.4 and leave t at 0.6; the longest t becomes particleDelay, which
        // holds back the final text.
        for (int c = 0; c < starCoins[i]; c++) {
            if (ps) ps->bursts.push_back({t, 1});
            t += float(MathHelper::RandomRange(100, 301)) / 1000.0f;
        }
        particleDelay = std::max(particleDelay, t);
    }
}

// Decides whether the bank dialog is due. A full bank sets the counter to 1, and while it is above
// 0 the thresholds are not read: the next two calls take it to 2 and 3 with no dialog, the third
// reaches 4, resets it to 1 and reports due.
bool CompleteWindow::GetBankInterval() {
    const int total = PiggyBankHelper::GetTotalGems();
    const float fill = float(std::min(PiggyBankHelper::GetCurrentBankGems(), total)) / float(total);
    if (showBankInterval > 0) {
        if (++showBankInterval < 4) return false;
        showBankInterval = 1;
        PiggyBankDialog::typeOfEnter = 4;
        return true;
    }
    bool due = false;
    // At most one threshold counts: a jump from 0.4 to 0.85 gives type 1, and one from 0.7 to 1
    // gives type 2, which the full check replaces with 3.
    if (lastBankRate < 0.5f && fill >= 0.5f) {
        PiggyBankDialog::typeOfEnter = 1;
        due = true;
    } else if (lastBankRate < 0.8f && fill >= 0.8f) {
        PiggyBankDialog::typeOfEnter = 2;
        due = true;
    }
    if (fill >= 1) {
        showBankInterval = 1;
        PiggyBankDialog::typeOfEnter = 3;
        due = true;
    }
    return due;
}

void CompleteWindow::OnPiggyLayoutEnd() {
    if (layoutAnimator) layoutAnimator->SetEnabled(false);
    for (const auto& pig : piggyAnimators)
        if (pig) pig->SetEnabled(true);
    // Three nested waits share one timer name, so CancelInvoke("piggy") stops the chain at
    // whichever step is pending. The coins start first, the final text waits for the slowest
    // system's particleDelay as well, and a due dialog follows one wait later.
    Invoke([this] {
        FlyCoins();
        Invoke([this] {
            if (currentBankJewelText)
                currentBankJewelText->SetText(std::to_string(PiggyBankHelper::GetCurrentBankGems()) + "/" + std::to_string(PiggyBankHelper::GetTotalGems()));
            if (!needShowPiggyBankDialog) return;
            Invoke([this] {
                // IsUnlock is read before the unlock flag is written below; the other order could
                // turn the first dialog's 0 into 3.
                PiggyBankHelper::showBankType = PiggyBankHelper::IsUnlock() ? 3 : 0;
                PushLayer(LayerDef::LAYER_PIGGYBANKDIALOG);
                Prefs::Instance().SetBool(PrefsKeyDef::PIGGY_BANK_UNLOCK, true);
            }, kPiggyWaitSeconds, "piggy");
        }, particleDelay + kPiggyWaitSeconds, "piggy");
    }, kPiggyWaitSeconds, "piggy");
}

void CompleteWindow::FlyCoins() {
    // The pig is the coins' target: a trigger for the collect set, a wall for the spill-over set.
    eng::Transform* pig = piggyAnimator ? piggyAnimator->transform() : nullptr;
    for (const auto& system : currentCoinParticles) {
        if (!system) continue;
        if (system->parent()) system->parent()->SetActive(true);
        auto* ps = system->GetComponent<eng::ParticleSystem>();
        if (!ps || !system->activeSelf()) continue;
        if (pig) {
            const eng::Vec3 from = system->transform()->position(), to = pig->position();
            const eng::Vec2 d{to.x - from.x, to.y - from.y};
            const float distance = std::sqrt(d.SqrLength());
            const float unit = std::max(1e-4f, std::abs(system->transform()->lossyScale().x));
            // Taking off 90 degrees suits coins that leave along the system's local up axis: a
            // piggy straight above gives 90 - 90 = 0, one to the right 0 - 90 = -90.
            system->transform()->SetRotationZ(std::atan2(d.y, d.x) * 180.0f / 3.14159265f - 90.0f);
            // Speed grows with distance, so coins from each star need the same time: 3 units in a
            // flight of 0.5 s would give speed 6.
            ps->startSpeed = ps->startSpeedMax = distance / kCoinFlightSeconds;
            const bool collect = std::any_of(coinParticles1.begin(), coinParticles1.end(), [&](const auto& c) { return c.get() == system.get(); });
            // Collected coins end in the pig; spilled ones would fly on, so the wall stops them.
            ps->startLifetime = ps->startLifetimeMax = collect ? kCoinFlightSeconds : kCoinFlightSeconds * 2;
            const eng::ParticleSystem::Circle target{{to.x, to.y}, kPigRadius * unit};
            if (collect) ps->SetTriggerCircles({target});
            else ps->SetCollisionCircles({target});
        }
        // Cleared first, so particles left from an earlier flight do not mix with the bursts set
        // for this one.
        ps->Clear();
        ps->Play();
    }
}
