#pragma once
#include "engine/core/Ref.h"
#include "ui/Dialog.h"

#include <cstdint>
#include <string>
#include <vector>

namespace eng {
class GameObject;
class Image;
class Text;
}  // namespace eng
class LauncherParam;
class SkillBubbleParam;

// The skill and launcher screen: a tab of three skill cards ("Buy1" to "Buy3" raise a grade for coins,
// at the skill discount's price while it runs) and a tab of three launcher skins ("Select1" to
// "Select3" choose an owned one).
class SkillBubbleDialog : public Dialog {
public:
    static constexpr int kEnterPage = 6;
    static constexpr float kSpacingWithCountdown = 10;
    static constexpr float kSpacingWithout = 30;
    static constexpr const char* kCountdownTag = "countdown";

    std::vector<eng::Ref<eng::GameObject>> skillBubbles;  ///< the SkillBubbleParam cards, by skill type
    std::vector<eng::Ref<eng::GameObject>> launcherItems;  ///< the LauncherParam cards, skins 1 to 3
    /// [0] locked or highest grade, or a skin not owned; [1] upgrade, or an owned skin; [2] the skin in use.
    std::vector<std::string> buttonSprites;
    float delayTime = 0.3f;
    eng::Ref<eng::GameObject> bubblePage;
    eng::Ref<eng::GameObject> launcherPage;
    std::vector<eng::Ref<eng::GameObject>> btnImages;  ///< the tabs: [0] skills, [1] launchers
    std::vector<eng::Ref<eng::GameObject>> btnTexts;
    std::vector<std::string> btnSprites;  ///< [0] the active tab, [1] the other
    int currentPage = 0;
    eng::Ref<eng::GameObject> spacing;
    eng::Ref<eng::Text> countDownTime;
    int64_t remainTime = 0;
    eng::Ref<eng::Image> dialogTitle;

    void OnShow() override;
    void OnTranslucentShow() override;
    void OnHide() override;
    void OnDisable() override;
    void OnClick(eng::GameObject* clicked) override;
    void Serialize(eng::FieldVisitor& v) override;

    void ShowPage(int page);
    void InitSkillBubbles();
    void InitLaunchers();
    /// "Buy" + (type + 1).
    void Upgrade(int type);
    /// "Select" + skin.
    void SelectSkin(int skin);
    /// One second of the discount countdown.
    void CountDown();

private:
    void SetSpacing(float height);
    void StopCountdown();
};
