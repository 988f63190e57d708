/*
 * Draws a number on a ball by switching between two digit groups. Awake collects the groups and
 * their images from the child order, and SetNum relies on that, so it has to run after Awake.
 */
#include "events/PhysicsBall.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Image.h"

BUBBLES_COMPONENT(PhysicsBall);

namespace {
// Keeps child order, which decides tens and units; children without an Image are skipped and a
// null group gives an empty list.
std::vector<eng::Image*> DigitsOf(eng::Transform* group) {
    std::vector<eng::Image*> out;
    if (!group) return out;
    for (int i = 0; i < group->childCount(); i++)
        if (auto* image = group->GetChild(i)->gameObject()->GetComponent<eng::Image>()) out.push_back(image);
    return out;
}
}  // namespace

void PhysicsBall::Awake() {
    // The digits are children of the ball, so they draw over it.
    eng::Transform* t = transform();
    num1Trans = t->childCount() > 0 ? t->GetChild(0) : nullptr;
    num2Trans = t->childCount() > 1 ? t->GetChild(1) : nullptr;
    num1Sprites = DigitsOf(num1Trans);
    num2Sprites = DigitsOf(num2Trans);
}

void PhysicsBall::SetNum(int num, const std::vector<std::string>& numIcons) {
    // A refused number leaves the ball as it was. Two digits are the most the groups can hold,
    // hence 99.
    if (numIcons.size() < 10 || num < 0 || num > 99) {
        eng::Log::Warn("PhysicsBall {}: number {} cannot be drawn with {} digit pictures", gameObject()->Path(), num, numIcons.size());
        return;
    }
    const bool one = num < 10;
    if (num1Trans) num1Trans->gameObject()->SetActive(one);
    if (num2Trans) num2Trans->gameObject()->SetActive(!one);
    numSprites = one ? num1Sprites : num2Sprites;
    if (one) {
        if (!numSprites.empty()) numSprites[0]->SetSprite(numIcons[std::size_t(num)]);
    } else if (numSprites.size() >= 2) {
        // For 47 the first image gets picture 4 and the second picture 7.
        numSprites[0]->SetSprite(numIcons[std::size_t(num / 10)]);
        numSprites[1]->SetSprite(numIcons[std::size_t(num % 10)]);
    }
}

void PhysicsBall::SetIcon(const std::string& icon) {
    if (auto* image = gameObject()->GetComponent<eng::Image>()) image->SetSprite(icon);
}
