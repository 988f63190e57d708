#include "screens/CompleteWindow.h"

#include "core/SoundService.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteAnimator.h"
#include "engine/render/Text.h"

#include <algorithm>
#include <charconv>
#include <string>

BUBBLES_COMPONENT(CompleteWindow);

namespace {
constexpr const char* kPiggySoundDir = "PiggyBank/";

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
    v.Field("coinParticles1", coinParticles1);
    v.Field("coinParticles2", coinParticles2);
    v.Field("currentBankJewelText", currentBankJewelText);
    v.Field("currentCoinInEffect", currentCoinInEffect);
    v.Field("piggyAnimator", piggyAnimator);
}

void CompleteWindow::Awake() {
    Dialog::Awake();
    InitParticleEvent();
}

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
            text->SetText(std::to_string(std::min(stored, shown + step)) + text->text.substr(slash));
        }
    }
    SoundService::Play(std::string(kPiggySoundDir) + "coin collect");
    if (eng::GameObject* effect = currentCoinInEffect.get()) {
        effect->SetActive(true);
        if (auto* anim = effect->GetComponent<eng::SpriteAnimator>()) anim->Play("CoinIn");
    }
    if (piggyAnimator) piggyAnimator->Play("Pig");
}

void CompleteWindow::OnCoinSpillOver() {
    SoundService::Play(std::string(kPiggySoundDir) + "coin spillover");
    if (currentCoinInEffect) currentCoinInEffect->SetActive(false);
    if (piggyAnimator) piggyAnimator->Play("Pig");
}
