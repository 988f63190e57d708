/*
 * Lays out one skill card from a stored grade. InitParam first fills in missing references under
 * the buy button, then picks one of two layouts: a single level text for a locked or highest
 * grade, or a "now, arrow, next" row with a price for the grades between. UpgradeCost and
 * DiscountPercent are static and read no card state, so a cost worked out elsewhere follows the
 * same rule as the one drawn here. The particles are handled apart from the layout: Awake collects
 * their objects, while ChangeParticlesOrder and BaseParticleOrder both go through raise_.
 */
#include "screens/SkillBubbleParam.h"

#include "core/ColorHelper.h"
#include "core/LanguageHelper.h"
#include "core/LanguageKey.h"
#include "core/MathHelper.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Image.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Text.h"
#include "engine/ui/LayoutRebuilder.h"
#include "screens/ScreenServices.h"

#include <set>

BUBBLES_COMPONENT(SkillBubbleParam);

namespace {
eng::GameObject* Child(eng::GameObject* parent, const char* name) { return parent ? parent->Find(name) : nullptr; }

eng::Text* ChildText(eng::GameObject* parent, const char* name) {
    eng::GameObject* g = Child(parent, name);
    return g ? g->GetComponent<eng::Text>() : nullptr;
}

// A null `size` is passed on as an empty optional, not as a zero size. A missing text is skipped,
// so callers hand over their references unchecked.
void CardText(eng::Text* text, const std::string& key, const FontSize* size, const std::string& number = {}) {
    if (!text) return;
    std::optional<FontSize> fontSize;
    if (size) fontSize = *size;
    LanguageHelper::SetLanguageText(text, key, LanguageHelper::CurrentFont(), fontSize, "", "", number);
}

void Show(eng::GameObject* g, bool on) {
    if (g) g->SetActive(on);
}
void Show(eng::Text* t, bool on) {
    if (t) t->gameObject()->SetActive(on);
}
}  // namespace

void SkillBubbleParam::Serialize(eng::FieldVisitor& v) {
    Behaviour::Serialize(v);
    v.Field("level1", level1);
    v.Field("level2", level2);
    v.Field("arrow", arrow);
    v.Field("buyBtn", buyBtn);
    v.Field("description", description);
    v.Field("unlockDescription", unlockDescription);
    v.Field("priceObj", priceObj);
    v.Field("offPriceObj", offPriceObj);
    v.Field("unlockBtn", unlockBtn);
    v.Field("price", price);
    v.Field("offPrice", offPrice);
    v.Field("itemName", itemName);
    v.Field("levelGroup", levelGroup);
    v.Field("bubbleImage", bubbleImage);
}

void SkillBubbleParam::Awake() {
    particlesRender.clear();
    if (bubbleImage)
        for (eng::ParticleSystem* ps : bubbleImage->GetComponentsInChildren<eng::ParticleSystem>(true))
            particlesRender.emplace_back(ps->gameObject());
}

// Fills only the references that are still empty, so those set on the template win. The two price
// objects must be looked up before their texts, because both texts are named "Price" and only the
// parent tells them apart. Without a buyBtn the lookups give null, and InitParam skips what is
// null.
void SkillBubbleParam::FindReferences() {
    eng::GameObject* btn = buyBtn.get();
    if (!priceObj) priceObj = Child(btn, "Price");
    if (!offPriceObj) offPriceObj = Child(btn, "OffPrice");
    if (!unlockBtn) unlockBtn = ChildText(btn, "Unlock");
    if (!price) price = ChildText(priceObj.get(), "Price");
    if (!offPrice) offPrice = ChildText(offPriceObj.get(), "Price");
}

// A value of 0 counts as a running discount: it is returned as a value, not as none, so the card
// then shows two equal prices.
std::optional<int> SkillBubbleParam::DiscountPercent() {
    if (ScreenServices::CurrentActivityId() != kDiscountId) return std::nullopt;
    // Shared by all cards and keyed by the reason text. InitParam asks for the discount twice per
    // upgrade card, which would otherwise repeat the warning; a different bad value is a new
    // reason and is logged again.
    static std::set<std::string> warned;
    std::optional<int> value = ScreenServices::PromotionValue(kDiscountId);
    if (!value || *value < 0 || *value > 100) {
        const std::string why = value ? "value " + std::to_string(*value) + " outside 0 to 100" : "no table row";
        if (warned.insert(why).second) eng::Log::Warn("skill discount: {}; full prices", why);
        return std::nullopt;
    }
    return value;
}

int SkillBubbleParam::UpgradeCost(int type, int grade) {
    const int full = MathHelper::GetSkillPrice(type, grade);
    std::optional<int> off = DiscountPercent();
    // Multiplies before dividing, so the fraction is dropped once, at the end: 30 percent off 99
    // gives 70 * 99 / 100 = 69. Dividing first would turn every discount above 0 into a cost of 0.
    // At 100 percent the cost is 0.
    return off ? (100 - *off) * full / 100 : full;
}

void SkillBubbleParam::InitParam(int grade, const std::vector<std::string>& sprites, int type) {
    FindReferences();
    if (levelGroup)
        if (eng::RectTransform* rt = levelGroup->rectTransform()) eng::LayoutRebuilder::ForceRebuildLayoutImmediate(rt);
    LanguageHelper::SetLanguageSpriteText(itemName.get(), MathHelper::SkillTypeToString(type));
    // The button picture is sprites[0] for a locked or highest card and sprites[1] for an upgrade.
    // A list that is too short leaves the present picture in place.
    auto sprite = [&](size_t i) {
        eng::Image* img = buyBtn ? buyBtn->GetComponent<eng::Image>() : nullptr;
        if (img && i < sprites.size()) img->SetSprite(sprites[i]);
    };
    // Grades 1 and 2 are the upgradable ones: 0 and negative values are locked, 3 and higher are
    // the top.
    const bool locked = grade <= 0, top = grade >= 3;
    if (locked || top) {
        // A locked card reads level 1, the grade that unlocking leads to, not its stored 0. The
        // highest grade puts the translated maximum word in the number's place, or nothing if
        // there is no translation.
        CardText(level1.get(), LanguageKey::SKILLBUBBLE_LEVEL, &fontSize,
                 locked ? "1" : LanguageHelper::GetLanguageText(LanguageKey::SKILLBUBBLE_MAX).value_or(""));
        if (level1) {
            level1->color = locked ? ColorHelper::levelColor : ColorHelper::levelMaxColor;
            // An earlier call for an upgrade in Arabic may have moved this text to index 2, so the
            // place is set again here.
            level1->gameObject()->SetSiblingIndex(0);
        }
        Show(arrow.get(), false);
        Show(level2.get(), false);
        sprite(0);
        Show(priceObj.get(), false);
        Show(offPriceObj.get(), false);
        Show(unlockBtn.get(), true);
        CardText(unlockBtn.get(), locked ? LanguageKey::SKILLBUBBLE_BTN_UNLOCK : LanguageKey::SKILLBUBBLE_BTN_MAX, &unlockBtnSize);
        Show(description.get(), !locked);
        Show(unlockDescription.get(), locked);
        if (locked) CardText(unlockDescription.get(), MathHelper::SkillTypeToUnlockKey(type), &fontSize);
    } else {
        // Arabic reads right to left: the next grade stands first.
        const bool arabic = LanguageHelper::CurrentLanguage() == Language::Arabic;
        // With level1, arrow and level2 as the siblings, moving the outer two leaves the arrow in
        // the middle. In Arabic, level1 goes to the end and then level2 to the front, giving
        // level2, arrow, level1.
        if (level1) level1->gameObject()->SetSiblingIndex(arabic ? 2 : 0);
        if (level2) level2->gameObject()->SetSiblingIndex(arabic ? 0 : 2);
        CardText(level1.get(), LanguageKey::SKILLBUBBLE_LEVEL, &fontSize, std::to_string(grade));
        if (level1) level1->color = ColorHelper::levelColor;
        Show(arrow.get(), true);
        Show(level2.get(), true);
        // The next grade is a bare number without a language key, so it bypasses CardText and
        // needs its font set here. From grade 2 it reads 3.
        if (level2) {
            level2->font = LanguageHelper::CurrentFont();
            level2->SetText(std::to_string(grade + 1));
        }
        sprite(1);
        Show(unlockBtn.get(), false);
        Show(priceObj.get(), true);
        // With a table price of 200 and 25 percent off, `price` shows 150 and `offPrice` shows
        // 200. Without a discount, cost equals full and the second price is hidden.
        const int full = MathHelper::GetSkillPrice(type, grade), cost = UpgradeCost(type, grade);
        const bool discount = DiscountPercent().has_value();
        if (price) price->SetText(std::to_string(cost));
        Show(offPriceObj.get(), discount);
        if (discount && offPrice) offPrice->SetText(std::to_string(full));
        Show(description.get(), true);
        Show(unlockDescription.get(), false);
    }
    // Both layouts above have already switched the description on or off, so this fills it for an
    // unlocked card and skips it for a locked one.
    if (description && description->gameObject()->activeSelf()) {
        CardText(description.get(), MathHelper::SkillTypeToDescriptionString(type), &textSize);
        eng::GameObject* d = description->gameObject();
        if (d->childCount() > 0)
            if (auto* note = d->GetChild(0)->GetComponent<eng::Text>()) CardText(note, MathHelper::SkillTypeToUpgradeString(type), &textSize);
    }
}

void SkillBubbleParam::ChangeParticlesOrder(int sortingOrder) { raise_.Raise({bubbleImage}, sortingOrder - 100); }

// Asks raise_ instead of reading the particle system, whose current sortingOrder may already be
// raised. Null, or an object without a particle system, gives 0.
int SkillBubbleParam::BaseParticleOrder(const eng::GameObject* particles) const {
    const auto* ps = particles ? particles->GetComponent<eng::ParticleSystem>() : nullptr;
    return ps ? raise_.OriginalOrder(ps) : 0;
}

void SkillBubbleParam::ShowBubbleImageDelay(float delayTime) {
    eng::GameObject* picture = bubbleImage.get();
    if (!picture) return;
    picture->SetActive(false);
    // The delayed call holds a checked reference to the very picture hidden above: if it is
    // destroyed during the delay, nothing happens, and if bubbleImage is changed meanwhile, the
    // hidden picture is still the one shown again.
    eng::Ref<eng::GameObject> ref(picture);
    Invoke([ref] {
        if (ref) ref->SetActive(true);
    }, delayTime, "bubbleImage");
}
