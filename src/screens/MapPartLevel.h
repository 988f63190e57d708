#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <string>
#include <vector>

class AnimationEvent;
namespace eng {
class Image;
class SpriteAnimator;
class Text;
}  // namespace eng

// One level node of a map: the level number, a locked or unlocked background, up to three stars and
// one reward icon (coin chest, cash reward or golden egg). It follows the stored keys of the position
// it is bound to and hands the newest-level marker its node. A click opens the pre-level window.
class MapPartLevel : public eng::Behaviour {
public:
    static constexpr const char* kClickableSprite = "Textures/Map/level_clickable";
    static constexpr const char* kUnclickableSprite = "Textures/Map/level_unclickable";
    static constexpr const char* kStarsName = "stars";
    static constexpr const char* kTreasureName = "Treasure";
    static constexpr const char* kMoneyIconName = "MoneyIcon";
    static constexpr const char* kGoldenEggName = "GlodenEgg";
    static constexpr const char* kTreasureState = "Treasure1";
    static constexpr const char* kMoneyState = "MoneyMove1";
    static constexpr int kGoldenEggLevel = 6;

    eng::Ref<eng::Text> m_LevelIdText;
    eng::Ref<eng::Image> m_Bg;
    eng::Ref<eng::GameObject> locationEffect;

    int levelId() const { return mLevelId; }
    int starsNum() const { return mStarsNum; }
    /// Rebinds the node to a map position: its key listeners follow, and it redraws.
    void SetLevelId(int id);
    /// Label, background, reward icons and the marker.
    void refreshLevel(int id);
    void SetStars(int n);
    void OnClick(eng::GameObject* go);
    /// Plays the reward icon's arrival once per position; true when an icon started.
    bool PlayUpAnim(int levelId, bool playNext);
    /// The icon animation's end event.
    void OnIconUpEnd();

    eng::GameObject* treasureIcon() const { return treasure; }
    eng::GameObject* moneyIconObject() const { return moneyIcon; }
    eng::GameObject* goldenEggObject() const { return goldenEggIcon; }
    bool goldenEggState() const { return goldenEgg_; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Serialize(eng::FieldVisitor& v) override;

private:
    struct Icon {
        eng::GameObject* object = nullptr;
        eng::SpriteAnimator* animator = nullptr;
        AnimationEvent* relay = nullptr;
    };
    void InitEffect();
    Icon FindIcon(const char* name);
    void Listen(int id, bool on);
    void OnStarsChange(const std::string& key);
    void OnUnlock(const std::string& key);
    void OnTamberLevelRewardChange(const std::string& key);
    void OnMapShow();
    static bool CanShowIcon(int id);

    std::vector<eng::GameObject*> m_Stars;
    eng::GameObject* treasure = nullptr;
    eng::GameObject* moneyIcon = nullptr;
    eng::GameObject* goldenEggIcon = nullptr;
    Icon treasure_, money_, egg_;
    int mLevelId = -1;
    int mStarsNum = 0;
    bool needPlayNextLevel = false;
    bool goldenEgg_ = false;
    bool listening_ = false;
};
