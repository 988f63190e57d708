#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <cstdint>

namespace eng {
class GameObject;
class Text;
}  // namespace eng

// The challenge lives widget: the lives and a countdown to the next one. Lives come back one at a
// time every kRefillSeconds up to kMaxHP; a purchase may raise them above it, and then they do not
// count down. The lives and the start of the running refill interval live in the store, so the time
// between two visits is credited when the widget is next enabled. The newest widget is `Instance`
// and answers the screens' lives calls.
class HPController : public eng::Behaviour {
public:
    static constexpr int kMaxHP = 5;
    static constexpr int64_t kRefillSeconds = 1800;
    static constexpr const char* kTickTag = "UpdateText";

    static inline HPController* Instance = nullptr;

    // ---- scene values ----
    eng::Ref<eng::Text> hpText;
    eng::Ref<eng::Text> timerText;
    /// The life-lost animation object, hidden until PlayHPReduce.
    eng::Ref<eng::GameObject> hpReduceAnimator;

    /// Seconds to the next life, counted down once a second while the countdown runs.
    int64_t remainTime = 0;

    int ChallengeHP() const { return challengeHP; }
    /// Sets, shows and stores the lives; the first life lost from kMaxHP starts the refill clock.
    void SetChallengeHP(int value);

    /// Credits every whole interval since the stored start and answers the seconds to the next life;
    /// -1 when nothing is refilling (full, or never started). A start ahead of now counts as now.
    int64_t GetRemainTime();
    /// The once-a-second step of the countdown.
    void UpdateText();
    /// Shows the full text and, when lives are refilling, starts the countdown.
    void StartCountTime();
    /// The buy button: opens the lives purchase as entered from this widget.
    void OnBuyHPClick();
    /// Shows the life-lost animation.
    void PlayHPReduce();

    HPController();
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Serialize(eng::FieldVisitor& v) override;

private:
    /// The stored start of the refill interval; false when the stored text is no number.
    static bool ReadStart(int64_t& seconds);
    static void StoreStart(int64_t seconds);
    void ShowFull();
    void WriteLives();

    int challengeHP = 0;
};
