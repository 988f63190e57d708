#pragma once
#include "core/FontSize.h"
#include "engine/core/Ref.h"
#include "ui/Dialog.h"
#include "ui/ParticleOrderRaise.h"

#include <map>
#include <string>
#include <vector>

class GetInGameLevelLayout;
namespace eng {
class Image;
class ParticleSystem;
class Text;
}  // namespace eng

// The pre-level window ("GetInGameDialog"), pushed by a map node after the position was stored as
// current: level number, stars, best score, the hard badge with its pass rate, the one-time bonus the
// level still holds, the streak buff and the sock marker. "Start" opens the level, "Exit" closes.
class GetInGameDialog : public Dialog {
public:
    static constexpr const char* PATH = "GetInGameDialog";
    static constexpr FontSize fontSize{40, 30, 35, 0};
    static constexpr FontSize cashFontSize{55, 55, 55, 45};
    static constexpr FontSize bonusFontSize{52, 40, 52, 45};
    static constexpr double kBuffSeconds = 0.3;
    /// Particles under `parents` draw this far above their own order.
    static constexpr int kParticleRaise = 100;

    eng::Ref<eng::Text> passRateText, hardText;
    eng::Ref<eng::Image> recordTag;
    eng::Ref<eng::GameObject> stars;
    /// Two level-number blocks: 0 in Arabic, 1 in the other languages.
    std::vector<eng::Ref<eng::GameObject>> normalLevel;
    eng::Ref<GetInGameLevelLayout> challengeLevel;
    eng::Ref<eng::GameObject> catImage;
    eng::Ref<eng::Image> description;
    /// 0: the plain page; 1: the bonus page.
    std::vector<eng::Ref<eng::GameObject>> descriptionItems;
    eng::Ref<eng::Text> specialDescriptionText;
    eng::Ref<eng::Image> specialDescriptionImg;
    /// 0: cash reward, 1: level coins.
    std::vector<std::string> specialSprites;
    eng::Ref<eng::Image> bubbleImg;
    eng::Ref<eng::GameObject> sockIcon;
    std::vector<eng::Ref<eng::GameObject>> winningBuffs;
    eng::Ref<eng::GameObject> startBtn;
    std::vector<eng::Ref<eng::GameObject>> startBtnPos;
    std::vector<eng::Ref<eng::GameObject>> parents;

    /// The page shown by the last showing (0 plain, 1 bonus), and the bonus sprite on page 1.
    int shownPage() const { return page_; }
    /// The sorting order a particle renderer had before the window raised it.
    int OriginalOrder(const eng::ParticleSystem* particles) const;

    void Awake() override;
    void OnShow() override;
    void OnClick(eng::GameObject* clicked) override;
    void Serialize(eng::FieldVisitor& v) override;

private:
    void ShowDescription(int position);
    void ShowPage(int page);
    void ShowBuffAndRaiseParticles();
    void Play();

    std::vector<eng::Text*> levelText;
    std::vector<eng::Image*> levelImg;
    std::vector<eng::GameObject*> tipIcons;
    ParticleOrderRaise particleRaise_;
    int page_ = 0;
};
