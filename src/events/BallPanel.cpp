/*
 * Collects the balls below the panel once and passes numbers and sprites to them by position, so a
 * caller's index refers to the order found in Awake.
 */
#include "events/BallPanel.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "events/BallItem.h"

BUBBLES_COMPONENT(BallPanel);

void BallPanel::Awake() {
    ballItems.clear();
    for (BallItem* item : gameObject()->GetComponentsInChildren<BallItem>(true))
        if (item->gameObject() != gameObject()) ballItems.push_back(item);
    // The items find their parts when they wake, which may come after this.
    for (BallItem* item : ballItems) item->Awake();
}

void BallPanel::ShowBallNum(const std::vector<int>& ballList) {
    // With 6 items and 4 numbers, items 4 and 5 get an empty text, which hides their balls.
    for (std::size_t i = 0; i < ballItems.size(); i++) ballItems[i]->Show(i < ballList.size() ? std::to_string(ballList[i]) : std::string());
}

void BallPanel::ShowBallNum(int index, int num) {
    if (index >= 0 && std::size_t(index) < ballItems.size()) ballItems[std::size_t(index)]->Show(std::to_string(num));
}

void BallPanel::ShowBallFlag(const std::vector<int>& sameBallIndex, const std::string& ballFlagIcon) {
    for (int i : sameBallIndex)
        if (i >= 0 && std::size_t(i) < ballItems.size()) ballItems[std::size_t(i)]->ShowFlag(ballFlagIcon);
}
