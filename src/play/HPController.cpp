/*
 * Keeps the challenge lives, shows them with a countdown, and refills them from a start time held
 * in Prefs. Awake loads the lives and installs the hooks other screens use; OnEnable then credits
 * the time that has passed and starts a repeating one-second step. GetRemainTime catches up on
 * whole intervals at once, while UpdateText grants single lives as the countdown runs out, and
 * both move the stored start forward by the intervals they credit. Lives are changed through
 * SetChallengeHP, which keeps the label and the store in step with the field.
 */
#include "play/HPController.h"

#include "app/GameDataManager.h"
#include "core/LanguageHelper.h"
#include "core/LanguageKey.h"
#include "core/Prefs.h"
#include "core/PrefsKeyDef.h"
#include "core/TimeHelper.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteAnimator.h"
#include "engine/render/Text.h"
#include "screens/HPBuyDialog.h"
#include "screens/ScreenServices.h"
#include "ui/LayerDef.h"
#include "ui/LayerManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <string>

BUBBLES_COMPONENT(HPController);

namespace {
// Set only while a widget is alive; the screens' lives hooks point at it.
HPController* gHookOwner = nullptr;
}  // namespace

HPController::HPController() {
    // The widget's buttons and the scene call these by name.
    RegisterMethod("OnBuyHPClick", [this](const std::string&) { OnBuyHPClick(); });
    RegisterMethod("PlayHPReduce", [this](const std::string&) { PlayHPReduce(); });
}

void HPController::Serialize(eng::FieldVisitor& v) {
    v.Field("hpText", hpText);
    v.Field("timerText", timerText);
    v.Field("hpReduceAnimator", hpReduceAnimator);
}

void HPController::Awake() {
    Instance = this;
    // challengeHP is still 0 on a fresh widget, so loading a stored 3 does not look like a loss
    // from full lives and leaves the running refill start alone.
    SetChallengeHP(Prefs::Instance().GetInt(PrefsKeyDef::CHALLENGE_CURRENT_HP, kMaxHP));

    if (hpReduceAnimator) {
        eng::Ref<eng::GameObject> shown = hpReduceAnimator;
        if (auto* anim = hpReduceAnimator->GetComponent<eng::SpriteAnimator>())
            anim->onFinished = [shown](const std::string&) {
                if (shown) shown->SetActive(false);
            };
    }

    // The hooks are stored outside the widget, so they hold a Ref they can test instead of a bare
    // `this`. Once the widget is gone, reads fall back to the store and writes are only logged.
    eng::Ref<HPController> self(this);
    gHookOwner = this;
    ScreenServices::getChallengeHP = [self] {
        return self ? self->ChallengeHP() : Prefs::Instance().GetInt(PrefsKeyDef::CHALLENGE_CURRENT_HP, kMaxHP);
    };
    ScreenServices::setChallengeHP = [self](int lives) {
        if (HPController* hp = self.get())
            hp->SetChallengeHP(lives);
        else
            eng::Log::Warn("lives: the lives widget is gone; {} lives are not set", lives);
    };
}

// Awake must have loaded the lives by now, because GetRemainTime adds to challengeHP and stores
// the result.
void HPController::OnEnable() { StartCountTime(); }

void HPController::OnDisable() {
    // Only the tick stops here. The stored start stays, so the next OnEnable credits the time
    // spent disabled.
    CancelInvoke(kTickTag);
    if (hpReduceAnimator) hpReduceAnimator->SetActive(false);
}

void HPController::OnDestroy() {
    if (Instance == this) Instance = nullptr;
    // Only when the hooks are still ours: a newer widget may have taken them over.
    if (gHookOwner != this) return;
    gHookOwner = nullptr;
    ScreenServices::getChallengeHP = nullptr;
    ScreenServices::setChallengeHP = nullptr;
}

void HPController::SetChallengeHP(int value) {
    // Only the step from exactly kMaxHP to below it starts the clock. Going from 4 to 3 keeps the
    // interval already running, and going from 7 to 6 starts nothing. The test needs the old
    // value, so it comes before the assignment.
    if (value <= kMaxHP - 1 && challengeHP == kMaxHP) StoreStart(TimeHelper::GetTimeNow());
    challengeHP = value;
    WriteLives();
    Prefs::Instance().SetInt(PrefsKeyDef::CHALLENGE_CURRENT_HP, challengeHP);
}

bool HPController::ReadStart(int64_t& seconds) {
    const std::string text = Prefs::Instance().GetString(PrefsKeyDef::CHALLENGEHP_START_TIME, "0");
    const char* end = text.data() + text.size();
    // The whole text must be a number: "12x" parses as 12 but stops before the end and is refused,
    // as is empty text. `seconds` may have been written even then, so use it only when the answer
    // is true.
    auto [at, ec] = std::from_chars(text.data(), end, seconds);
    return ec == std::errc() && at == end;
}

void HPController::StoreStart(int64_t seconds) {
    Prefs::Instance().SetString(PrefsKeyDef::CHALLENGEHP_START_TIME, std::to_string(seconds));
}

int64_t HPController::GetRemainTime() {
    if (challengeHP > kMaxHP - 1) return -1;
    const int64_t now = TimeHelper::GetTimeNow();
    int64_t start = 0;
    if (!ReadStart(start)) {
        eng::Log::Warn("lives: the stored refill start is no number; the refill starts now");
        start = now;
    } else if (start <= 0) {
        return -1;  // never started, or reset with full lives
    }
    int64_t elapsed = now - start;
    if (elapsed < 0) {
        // The clock went back, or the start was written by a clock ahead of this one. Waiting for the
        // stored time to come round could leave a player without lives for good: refill from now.
        eng::Log::Info("lives: refill start {} is {} s ahead of now; the refill starts now", start, -elapsed);
        start = now;
        elapsed = 0;
    }
    // With 2 lives and a start 4000 s ago, two intervals have passed: the start moves on by 3600
    // s, the lives become 4 and 1400 s remain. Moving the start by whole intervals keeps the 400 s
    // already waited and stops the same time from being credited twice.
    const int64_t intervals = elapsed / kRefillSeconds;
    StoreStart(start + intervals * kRefillSeconds);
    // The clamp runs in 64 bits before the cast, so a very long absence cannot overflow the int.
    SetChallengeHP(int(std::clamp<int64_t>(challengeHP + intervals, 0, kMaxHP)));
    return kRefillSeconds - elapsed % kRefillSeconds;
}

void HPController::StartCountTime() {
    ShowFull();
    remainTime = GetRemainTime();
    if (remainTime <= 0) return;
    CancelInvoke(kTickTag);
    // Repeat first, so that a first step that fills the lives can cancel it.
    Invoke([this] { UpdateText(); }, 1, kTickTag, 1);
    UpdateText();
}

void HPController::UpdateText() {
    int64_t minutes = 0, seconds = 0;
    if (remainTime < 1) {
        // The extra second is taken off again at the end of this step, leaving 1800. The step that
        // grants a life therefore shows 00:00 and the next one 30:00.
        remainTime = kRefillSeconds + 1;
        SetChallengeHP(challengeHP + 1);
        int64_t start = 0;
        // Advancing the stored start by one interval, not to now, keeps late ticks from adding up
        // as drift. Now is used only when no usable start is stored.
        StoreStart(ReadStart(start) && start > 0 ? start + kRefillSeconds : TimeHelper::GetTimeNow());
    } else {
        minutes = remainTime / 60;
        seconds = remainTime % 60;
    }
    // This also ends the countdown when the lives were filled from elsewhere, such as through the
    // setChallengeHP hook, since the last tick.
    if (challengeHP > kMaxHP - 1) {
        ShowFull();
        CancelInvoke(kTickTag);
    } else if (timerText) {
        timerText->SetText(fmt::format("{:02}:{:02}", minutes, seconds));
    }
    WriteLives();
    remainTime -= 1;
}

void HPController::ShowFull() {
    if (!timerText) return;
    // Without a game data manager, or with no font name in it, the label keeps the font it has.
    const std::string font = GameDataManager::instance ? GameDataManager::instance->font856 : std::string();
    LanguageHelper::SetLanguageText(timerText.get(), LanguageKey::CHALLENGE_FULL, font.empty() ? timerText->font : font);
}

void HPController::WriteLives() {
    if (hpText) hpText->SetText(std::to_string(challengeHP));
}

void HPController::OnBuyHPClick() {
    eng::Log::Info("OnBuyHPClick");
    HPBuyDialog::enterType = 0;
    LayerManager* layers = LayerManager::sInstance;
    if (!layers || !layers->IsLayerAttached(LayerDef::LAYER_HPBUYDIALOG)) {
        eng::Log::Warn("lives: no layer stack with a {} to open", LayerDef::LAYER_HPBUYDIALOG);
        return;
    }
    layers->PushLayer(LayerDef::LAYER_HPBUYDIALOG, true);
}

void HPController::PlayHPReduce() {
    if (!hpReduceAnimator) {
        eng::Log::Warn("lives: no life-lost animation to show");
        return;
    }
    // The object has to be shown again for each play, because the onFinished handler set in Awake
    // hides it when the animation ends.
    hpReduceAnimator->SetActive(true);
    // Each showing plays the animation from its start.
    if (auto* anim = hpReduceAnimator->GetComponent<eng::SpriteAnimator>(); anim && !anim->defaultState.empty())
        anim->Play(anim->defaultState);
}
