#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Behaviour.h"
#include "ui/ParticleOrderRaise.h"
#include "core/FontSize.h"

#include <optional>
#include <string>
#include <vector>

namespace eng {
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace eng

// One skill card of the skill dialog: the grade now and next, the upgrade price (with the full price
// beside it during the skill discount), the name, the description and the animated skill picture.
class SkillBubbleParam : public eng::Behaviour {
public:
    static constexpr FontSize fontSize{30, 30, 0, 0};
    static constexpr FontSize unlockBtnSize{42, 42, 30, 0};
    static constexpr FontSize textSize{28, 28, 25, 0};

    eng::Ref<eng::Text> level1;
    eng::Ref<eng::Text> level2;
    eng::Ref<eng::GameObject> arrow;
    eng::Ref<eng::GameObject> buyBtn;
    /// Its first child text holds the upgrade note.
    eng::Ref<eng::Text> description;
    eng::Ref<eng::Text> unlockDescription;
    eng::Ref<eng::GameObject> priceObj;     ///< "Price" under buyBtn
    eng::Ref<eng::GameObject> offPriceObj;  ///< "OffPrice" under buyBtn
    eng::Ref<eng::Text> unlockBtn;          ///< the text of "Unlock" under buyBtn
    eng::Ref<eng::Text> price;              ///< "Price" under priceObj
    eng::Ref<eng::Text> offPrice;           ///< "Price" under offPriceObj
    eng::Ref<eng::Image> itemName;
    eng::Ref<eng::GameObject> levelGroup;
    eng::Ref<eng::GameObject> bubbleImage;
    /// Every particle system under bubbleImage, collected when created.
    std::vector<eng::Ref<eng::GameObject>> particlesRender;

    static constexpr int kDiscountId = 1;

    /// Fills the card for a stored grade (below 1 reads as locked, above 2 as the highest); during the
    /// skill discount the price shows the discounted cost and the full one beside it.
    void InitParam(int grade, const std::vector<std::string>& sprites, int type);
    /// The skill discount's percentage while promotion 1 runs; none otherwise, and none (logged once)
    /// when its table row is missing or its value lies outside 0 to 100.
    static std::optional<int> DiscountPercent();
    /// Coins to raise `type` from `grade`: the table price, less the running discount.
    static int UpgradeCost(int type, int grade);
    /// Draws the card's particles `sortingOrder` - 100 above their own orders, however often it is called.
    void ChangeParticlesOrder(int sortingOrder);
    /// Hides the skill picture now and shows it `delayTime` seconds later.
    void ShowBubbleImageDelay(float delayTime);
    /// The order a particle system under the picture had before any raise.
    int BaseParticleOrder(const eng::GameObject* particles) const;

    void Awake() override;
    void Serialize(eng::FieldVisitor& v) override;

private:
    void FindReferences();
    ParticleOrderRaise raise_;
};
