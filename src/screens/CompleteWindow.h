#pragma once
#include "engine/core/Ref.h"
#include "ui/Dialog.h"
#include "screens/TamberRewardAniDialog.h"
#include "ui/ParticleOrderRaise.h"

#include <array>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace eng {
class GameObject;
class Image;
class ParticleSystem;
class SpriteAnimator;
class Text;
}  // namespace eng
class RecommendItem;

// The result window of a won level ("CompleteWindow"): the stars land one by one, the score is stored
// with its stars and the next position's unlock, the level's coins are paid once, and the follow-up
// dialogs (rating, coin popup or cash reward) open one at a time behind `dialogMask`. Also the coins
// that fly into the piggy bank, each arrival relayed by the particle handlers on the coin systems.
class CompleteWindow : public Dialog {
public:
    static constexpr const char* PATH = "CompleteWindow";
    static constexpr int kChallengeBase = 10000;
    static constexpr int kRatingPosition = 10;
    static constexpr double kStarSeconds = 1.0;
    static constexpr double kStampSeconds = 0.5;
    static constexpr double kBuffSeconds = 0.3;
    static constexpr int kParticleRaise = 100;
    /// Positions above this may offer the coin popup's double video.
    static constexpr int kVideoUnlockPosition = 50;
    /// Completions while the piggy bank is full (reset by the piggy-bank dialog).
    static inline int showBankInterval = 0;
    /// The cash-reward request's outcome: 0 none, 1 cash, 2 coins.
    static constexpr int kTamberNone = 0, kTamberCash = TamberRewardAniDialog::kTypeCash, kTamberCoins = TamberRewardAniDialog::kTypeCoin;

    // Set on the template.
    eng::Ref<eng::GameObject> stars;
    eng::Ref<eng::Text> scoreText;
    eng::Ref<eng::GameObject> scoreObj;
    eng::Ref<eng::Image> dialogTitle;
    eng::Ref<eng::Image> scoreImageNew;
    std::vector<eng::Ref<eng::GameObject>> scoreImageContainer;
    std::vector<eng::Ref<eng::GameObject>> scoreTextContainer;
    eng::Ref<eng::GameObject> newRecordEffect;
    eng::Ref<eng::GameObject> treasureEffect;
    eng::Ref<eng::SpriteAnimator> nextBtnAnimator;
    eng::Ref<eng::SpriteAnimator> levelAnimator;
    std::vector<eng::Ref<eng::GameObject>> winningBuffs;
    std::vector<eng::Ref<eng::GameObject>> parents;
    eng::Ref<RecommendItem> recommendItem;
    eng::Ref<eng::GameObject> piggyBtn;
    eng::Ref<eng::GameObject> dialogMask;

    // State of the showing.
    int levelOrder = 0;
    int currentLevel = 0;
    int maxUnlockLevel = 0;
    bool hasBoard = false;
    bool newRecord = false;
    bool needPlayNextBtnAnim = false;
    bool needShowPiggyBankDialog = false;
    int coinNum = 0;
    std::array<int, 3> rewards{};
    bool IsThisLevelTamberdRewardLevel = false;
    bool DidThisLevelGetTamberdReward = false;
    int ThisLevelTamberID = 0;
    int TamberRewardRewardType = kTamberNone;
    std::string ThisLevelTamberContent;
    float OriginCash = 0;
    const std::array<std::string, 3> starSound{"star1", "star2", "star3"};
    /// Stars the score earns and the stars new to this win (never below 0).
    int starCount = 0;
    int addStar = 0;

    /// Challenge rewards of a position: coins, bombs, beams (all 0 for the others).
    static std::array<int, 3> ChallengeRewards(int position);
    /// The coin popup's double-video offer for this showing.
    bool NeedVideo() const;
    size_t queuedFollowUps() const { return showDialogs.size(); }
    /// The sorting order a particle renderer had before the window raised it.
    int OriginalOrder(const eng::ParticleSystem* particles) const;
    /// The piggy-bank fill with the new and the earned stars: switches the bank on from position 5,
    /// shows the pig, fills the bank, sets up the coin bursts and queues the fill follow-up.
    void CheckShowPiggyBank(int newStars, int earnedStars);
    /// Whether the fill opens the bank dialog by the interval and threshold rules (sets its entry type).
    bool GetBankInterval();
    /// The fill follow-up: the coins fly, the gem text settles and the bank dialog opens when due.
    void OnPiggyLayoutEnd();
    /// Runs the head of the follow-up queue (Algorithms: "running the next follow-up").
    void ShowDialog();
    /// First animation event of the "Next" clip: the layout animator starts.
    void OnWinningBuffShow();
    /// End of the record stamp's clip.
    void OnNewRecordEffectEnd();

    void OnShow() override;
    void OnTranslucentShow() override;
    void OnHide() override;
    void OnClick(eng::GameObject* clicked) override;

    /// Puts `action` on the particle handler of a system: the trigger relay (a particle entered the
    /// pig) or the collision relay (a particle hit the full pig). Installed at start-up with the
    /// particle handler components; default: nothing relayed (logged once).
    static inline std::function<void(eng::GameObject* system, std::function<void()> action)> setParticleTriggerEvent;
    static inline std::function<void(eng::GameObject* system, std::function<void()> action)> setParticleCollisionEvent;
    /// The piggy bank's stored gems and the gems one flying coin is worth. Installed at start-up from
    /// the piggy-bank helper; default: 0 (logged once).
    static inline std::function<int()> currentBankGems;
    static inline std::function<int()> currentOneCoinGems;

    /// Coins that enter the pig (collect set) and coins that hit a full pig (spill-over set), one
    /// system per star.
    std::vector<eng::Ref<eng::GameObject>> coinParticles1;
    std::vector<eng::Ref<eng::GameObject>> coinParticles2;
    /// The set of this win's coins.
    std::vector<eng::Ref<eng::GameObject>> currentCoinParticles;
    /// The result layout's animator ("Layout5" to "Layout7"), and the anchors of the layout and of
    /// the score block: 0 without pig, 1 with pig.
    eng::Ref<eng::SpriteAnimator> layoutAnimator;
    std::vector<eng::Ref<eng::GameObject>> layoutContainer;
    std::vector<eng::Ref<eng::GameObject>> scoreContainer;
    /// Per pig level (clay, silver, gold): the pig ("Pig"), its coin-arrival effect ("CoinIn") and
    /// its gem text.
    std::vector<eng::Ref<eng::SpriteAnimator>> piggyAnimators;
    std::vector<eng::Ref<eng::GameObject>> coinInEffects;
    std::vector<eng::Ref<eng::Text>> bankJewelTexts;
    /// The template's objects of the two lists above, their components taken when created.
    std::vector<eng::Ref<eng::GameObject>> piggyObjects, bankJewelObjects;
    /// Seconds until the last coin of the longest burst list leaves.
    float particleDelay = 0;
    /// The fill ratio before this win's gems.
    float lastBankRate = 0;
    /// Positions from which a win with a new star switches the piggy bank on.
    static constexpr int kPiggyPosition = 5;
    static constexpr double kPiggyWaitSeconds = 0.5;
    /// Seconds a coin flies from its star to the pig.
    static constexpr float kCoinFlightSeconds = 0.6f;
    /// Radius of the pig's target circle, in the window's own units.
    static constexpr float kPigRadius = 50.0f;
    /// The gem text "gems/capacity", the coin-arrival effect and the pig of the bank level in use.
    eng::Ref<eng::Text> currentBankJewelText;
    eng::Ref<eng::GameObject> currentCoinInEffect;
    eng::Ref<eng::SpriteAnimator> piggyAnimator;

    /// Created: the base set-up, then the particle relays.
    void Awake() override;
    /// Sets the collect relay on each system of the collect set and the spill-over relay on the
    /// spill-over system of the same star.
    void InitParticleEvent();
    /// A coin entered the pig: the gem text counts up (never past the stored gems), sound and effects.
    void OnCoinCollect();
    /// A coin hit the full pig.
    void OnCoinSpillOver();
    void Serialize(eng::FieldVisitor& v) override;

private:
    void ResetForShow();
    void ShowTexts();
    void LevelReward();
    void CoinFollowUp(bool needVideo);
    void RequestCash();
    void CashFollowUp();
    void ShowBuffAndRaiseParticles();
    void StartStars();
    void StarStep(int slot);
    void StarsDone();
    void StoreScore();
    void Replay();

    void FlyCoins();

    std::deque<std::function<void()>> showDialogs;
    ParticleOrderRaise particleRaise_;
    ParticleOrderRaise coinRaise_;
};
