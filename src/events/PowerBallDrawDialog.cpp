/*
 * Runs one draw from the picked numbers to the settled prize. InitParam takes the winning record,
 * works out which positions match and prepares the drum; the reveal clip's event then reaches
 * OnDrawEnd, which flags the matches and passes their count to GetReward. Zero or one match
 * settles at once, while two or more wait for a coin answer or its time-out, both of which end in
 * OnMoneyGet. Three flags keep the order: drawEnded_ lets the result through once, moneyPending_
 * accepts one answer, and settled_ resets the controller once. Follow-up dialogs wait in a queue
 * and open one by one as this dialog is uncovered.
 */
#include "events/PowerBallDrawDialog.h"

#include "core/LanguageKey.h"
#include "core/MathHelper.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/AnimationClip.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteAnimator.h"
#include "engine/render/Text.h"
#include "events/BallContainerMove.h"
#include "events/BallPanel.h"
#include "events/EventServices.h"
#include "events/PhysicsBall.h"
#include "events/PowerBallController.h"
#include "events/PowerBallPanel.h"
#include "events/PowerBallTipDialog.h"
#include "screens/PackGetDialog.h"
#include "screens/PickNumTipDialog.h"
#include "screens/RewardDialog.h"
#include "services/CompanySDKHelper.h"
#include "services/CompanySDKID.h"
#include "ui/AnimationEvent.h"
#include "ui/DialogRegistry.h"
#include "ui/LayerManager.h"

#include <algorithm>

BUBBLES_COMPONENT(PowerBallDrawDialog);

namespace {
constexpr const char* kMoneyTimeoutTag = "MoneyTimeout";
constexpr int kBombs = 1, kBeams = 2;  // booster types of EventServices::AddBoosterCount

[[maybe_unused]] const bool kRegistered = [] {
    DialogRegistry::Register("PowerBallDrawDialog", [](const Message&) { return PowerBallDrawDialog::Show() != nullptr; });
    return true;
}();

void SetActive(eng::GameObject* g, bool on) {
    if (g) g->SetActive(on);
}
eng::GameObject* ObjectOf(const eng::Ref<AnimationEvent>& relay) { return relay ? relay->gameObject() : nullptr; }
bool Contains(const std::vector<int>& list, int n) { return std::find(list.begin(), list.end(), n) != list.end(); }
}  // namespace

void PowerBallDrawDialog::Serialize(eng::FieldVisitor& v) {
    Dialog::Serialize(v);
    v.Field("title", title);
    v.Field("winningNumText", winningNumText);
    v.Field("winningNumPanel", winningNumPanel);
    v.Field("userNumText", userNumText);
    v.Field("userNumPanel", userNumPanel);
    v.Field("jackPotText", jackPotText);
    v.Field("moneyText", moneyText);
    v.Field("jackPotTipText", jackPotTipText);
    v.Field("ballsParent", ballsParent);
    v.Field("numIcons", numIcons);
    v.Field("ballFlagIcon", ballFlagIcon);
    v.Field("lastBallIcon", lastBallIcon);
    v.Field("numAnimationEvent", numAnimationEvent);
    v.Field("snakeAnimationEvent", snakeAnimationEvent);
    v.Field("exitBtn", exitBtn);
    v.Field("moveController", moveController);
}

PowerBallDrawDialog* PowerBallDrawDialog::Show() { return AddTemplate<PowerBallDrawDialog>(); }

void PowerBallDrawDialog::Awake() {
    Dialog::Awake();
    // The clips report back through these relays, so the end of the reveal is set by an event in
    // the clip and not by a timer here.
    if (numAnimationEvent) numAnimationEvent->AddOnEventTriggerHandler(AnimationEvent::Handler(this, &PowerBallDrawDialog::OnDrawEnd));
    if (snakeAnimationEvent) snakeAnimationEvent->AddOnEventTriggerHandler(AnimationEvent::Handler(this, &PowerBallDrawDialog::OnLastBallStart));
}

void PowerBallDrawDialog::OnShow() {
    Dialog::OnShow();
    InitParam();
}

void PowerBallDrawDialog::InitParam() {
    auto& ctrl = PowerBallController::Instance();
    const std::vector<int> picks = ctrl.userChooseBall;
    // An incomplete pick cannot match the sixth ball and gets the shortened reveal. This must be
    // set before InitBalls, which chooses the reveal by it.
    skipAnim = int(picks.size()) < PowerBallController::kPickCount;
    SetActive(exitBtn.get(), false);
    SetLanguageSpriteText(title.get(), LanguageKey::LUCKYBALL_TITLE);

    // Fetch the record before the loops below read ctrl.sameBalls, so that the matches are read
    // after the winning numbers have been asked for.
    const PowerBallData record = ctrl.GetWinningNum();
    const std::vector<int> winning = PowerBallController::BallStrToList(record.balls);
    InitBalls(winning);

    // The sixth ball is compared by position, the first five by membership in sameBalls. skipAnim
    // is tested first so that picks[5] is read only for a full pick.
    const bool redMatch = !skipAnim && winning.size() == 6 && picks[5] == winning[5];
    // These lists hold positions, not ball numbers. With picks 3, 8, 14, 20, 11, 5, winning balls
    // 8, 10, 11, 12, 13, 5 and sameBalls 8 and 11, the player's list is 1, 4, 5 and the winning
    // list 0, 2, 5. The size of the player's list is the match count that GetReward pays for.
    userSameBallIndex.clear();
    for (std::size_t i = 0; i < picks.size() && i < 5; i++)
        if (Contains(ctrl.sameBalls, picks[i])) userSameBallIndex.push_back(int(i));
    if (redMatch) userSameBallIndex.push_back(5);
    if (userNumPanel) userNumPanel->ShowBallNum(picks);
    SetLanguageText(userNumText.get(), LanguageKey::LUCKYBALL_YOURNUM);

    winningSameBallIndex.clear();
    for (std::size_t i = 0; i < winning.size() && i < 5; i++)
        if (Contains(ctrl.sameBalls, winning[i])) winningSameBallIndex.push_back(int(i));
    if (redMatch) winningSameBallIndex.push_back(5);
    if (winningNumPanel) winningNumPanel->ShowBallNum(winning);
    SetLanguageText(winningNumText.get(), LanguageKey::LUCKYBALL_WINNINGNUM, &dateSize);
    if (winningNumText) winningNumText->SetText(PowerBallPanel::FillFirst(winningNumText->text, record.drawDate));

    SetLanguageText(jackPotText.get(), LanguageKey::LUCKYBALL_JACKPOT);
    if (moneyText) moneyText->SetText(PowerBallTipDialog::CashText(6, false));
    // This line is picked by a random draw and does not depend on the player's matches. It stays
    // hidden until OnDrawEnd so that it does not come before the reveal.
    SetLanguageText(jackPotTipText.get(), MathHelper::GetProbability(16) ? LanguageKey::LUCKYBALL_WINNER : LanguageKey::LUCKYBALL_NOWINNER);
    if (jackPotTipText) jackPotTipText->gameObject()->SetActive(false);
    // The issue ends for the player only once its prize is settled (Settle).
}

void PowerBallDrawDialog::InitBalls(const std::vector<int>& winning) {
    balls.clear();
    if (ballsParent) {
        balls = ballsParent->GetComponentsInChildren<PhysicsBall>(true);
        ballsParent->SetActive(false);
        // The delayed call holds its own reference to the parent and does not use the dialog.
        eng::Ref<eng::GameObject> parent = ballsParent;
        Invoke([parent] { SetActive(parent.get(), true); }, 0.5, "ShowBallsDelay");
    }
    SetActive(ObjectOf(numAnimationEvent), false);
    SetActive(ObjectOf(snakeAnimationEvent), false);
    if (skipAnim) {
        // The skipped reveal starts late in the clip and plays its end, so the clip's event still
        // leads to OnDrawEnd. The full reveal waits for kShowNumDelay and starts the second clip
        // together with the numbers.
        PlayNums(float(kSkipAnimStart));
    } else {
        Invoke([this] {
            PlayNums(0);
            SetActive(ObjectOf(snakeAnimationEvent), true);
        }, kShowNumDelay, "ShowNumDelay");
    }
    ChangeBalls(winning);
}

void PowerBallDrawDialog::PlayNums(float fromSeconds) {
    eng::GameObject* anim = ObjectOf(numAnimationEvent);
    if (!anim) return;
    anim->SetActive(true);
    auto* animator = anim->GetComponent<eng::SpriteAnimator>();
    const std::string state = "Nums" + std::to_string(MathHelper::RandomRange(1, 4));
    if (!animator || !animator->HasState(state)) {
        eng::Log::Warn("PowerBallDrawDialog: no reveal state {}; the result shows at once", state);
        // Posted, not called directly: on the skip path this runs inside InitBalls, before
        // InitParam has filled the two match lists, and a direct call would flag and pay zero
        // matches.
        Invoke([this] { OnDrawEnd(); }, 0, "DrawEnd");
        return;
    }
    const auto clip = eng::AnimationClip::Load(animator->states[state]);
    const float length = clip ? clip->length() : 0.0f;
    // Play takes the start as a fraction of the clip: 9 seconds into a 12-second clip is 0.75. A
    // missing or empty clip has length 0 and starts at the beginning, which also avoids the
    // division by zero.
    animator->Play(state, length > 0 ? fromSeconds / length : 0.0f);
}

void PowerBallDrawDialog::ChangeBalls(const std::vector<int>& winning) {
    // The pool is every ball number less the winning ones, so the drum shows no winning number.
    // Once the pool is empty, the remaining balls are hidden.
    std::vector<int> pool;
    for (int n = 0; n < PowerBallController::kBallCount; n++)
        if (!Contains(winning, n)) pool.push_back(n);
    for (PhysicsBall* ball : balls) {
        if (pool.empty()) {
            ball->gameObject()->SetActive(false);
            continue;
        }
        // Called by hand because InitBalls has just switched the parent off, and the ball should
        // be set up before it receives its number.
        ball->Awake();
        ball->SetNum(MathHelper::GetRandomData(pool), numIcons);
    }
}

void PowerBallDrawDialog::OnLastBallStart() {
    for (PhysicsBall* ball : balls) ball->SetIcon(lastBallIcon);
}

void PowerBallDrawDialog::OnDrawEnd() {
    // The result can be reached from the clip's event or from the fallback in PlayNums; a second
    // arrival must not pay again.
    if (drawEnded_) return;
    drawEnded_ = true;
    if (winningNumPanel) winningNumPanel->ShowBallFlag(winningSameBallIndex, ballFlagIcon);
    if (userNumPanel) userNumPanel->ShowBallFlag(userSameBallIndex, ballFlagIcon);
    if (jackPotTipText) jackPotTipText->gameObject()->SetActive(true);
    GetReward(int(userSameBallIndex.size()));
}

void PowerBallDrawDialog::GetReward(int count) {
    // From here the player may leave, except in the coin branch, which hides the button again
    // until OnMoneyGet.
    SetActive(exitBtn.get(), true);
    CompanySDKHelper::StatisticsFor103(CompanySDKID::IDForProtocol103, CompanySDKID::Protocol103OperationCode::BUBBLE_LUCKYBALL_REWARD,
                                       std::to_string(count), "", "");
    if (count == 1) {
        EventServices::AddBoosterCount(1, kBombs);
        Settle();
        // Positions in this list line up with the booster types: index 1 is the bomb, index 2 the
        // beam. The consolation in OnMoneyGet therefore passes 0, 1, 1.
        PackGetDialog::Show(std::vector<int>{0, 1, 0});
    } else if (count == 0) {
        Settle();
        PickNumTipDialog::Show(LanguageKey::LUCKYBALL_NOMATCH);
    } else {
        SetActive(exitBtn.get(), false);
        // The flag and the time-out are set before the request goes out, so an answer that arrives
        // during the call itself is accepted and finds a timer to cancel.
        moneyPending_ = true;
        // Both callbacks can outlive the dialog, so each checks this reference before using it.
        eng::Ref<PowerBallDrawDialog> self(this);
        Invoke([self] {
            if (!self || !self->moneyPending_) return;
            eng::Log::Warn("PowerBallDrawDialog: no coin answer in {} s; counted as no reward", kMoneyTimeout);
            PowerBallController::Instance().OnMoneyGet = nullptr;  // its answer, should it come, is ignored
            RewardDialog::Show(0, RewardDialog::kCashLoading, false);
            // Goes through the same path as a real answer of 0, so a time-out gives the
            // consolation boosters and settles the issue.
            self->OnMoneyGet(0);
        }, kMoneyTimeout, kMoneyTimeoutTag);
        PowerBallController::Instance().GetMoneyReward(0, [self](float value) {
            if (self) self->OnMoneyGet(value);
        });
    }
    if (moveController) moveController->StopMove();
}

void PowerBallDrawDialog::OnMoneyGet(float value) {
    if (!moneyPending_) {
        eng::Log::Info("PowerBallDrawDialog: a late coin answer {} ignored", value);
        return;
    }
    // Cleared first, so whichever of the answer and the time-out comes second is ignored. It also
    // lets OnBackPressed work again.
    moneyPending_ = false;
    CancelInvoke(kMoneyTimeoutTag);
    SetActive(exitBtn.get(), true);
    // Only an answer of exactly 0 gives boosters here; for another value this method just frees
    // the exit and settles.
    if (value == 0) {
        // The consolation: a bomb and a beam, shown after the loading notice.
        EventServices::AddBoosterCount(1, kBombs);
        EventServices::AddBoosterCount(1, kBeams);
        dialogs.push_back([] { RewardDialog::Show(0, RewardDialog::kCashLoading, false); });
        dialogs.push_back([] { PackGetDialog::Show(std::vector<int>{0, 1, 1}); });
    }
    Settle();
}

void PowerBallDrawDialog::Settle() {
    // ResetData ends the issue for the player, so it must run once per dialog and only after the
    // outcome is known.
    if (settled_) return;
    settled_ = true;
    PowerBallController::Instance().ResetData();
}

void PowerBallDrawDialog::OnTranslucentShow() {
    Dialog::OnTranslucentShow();
    // After the closing dialog's pop has settled, so the next one stacks above this dialog.
    Invoke([this] { RunNextDialog(); }, 0, "NextDialog");
}

void PowerBallDrawDialog::RunNextDialog() {
    if (dialogs.empty()) return;
    // The entry is taken out of the queue before it runs, so a dialog that leads back here finds
    // the next entry and not itself.
    auto next = std::move(dialogs.front());
    dialogs.pop_front();
    next();
}

void PowerBallDrawDialog::OnBackPressed() {
    // Leaving while the coin event runs would drop its answer; before the result nothing is lost.
    if (moneyPending_) return;
    Dialog::OnBackPressed();
}

void PowerBallDrawDialog::OnClick(eng::GameObject* clicked) {
    if (!clicked || !CanClick()) return;
    Dialog::OnClick(clicked);
    if (clicked->name == "Exit" || clicked->name == "OK") Dismiss();
}
