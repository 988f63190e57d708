/*
 * Builds a simple level picker out of generated buttons. OnShow brings the grid up to the unlocked
 * count, reusing existing children and adding the missing ones through MakeButton. A click travels
 * back to OnClick, which reads the position from the button's name, stores it and opens the game.
 * The coin widget belongs to GameMain and is moved to this layer on showing.
 */
#include "screens/placeholders/PlaceholderMap.h"

#include "app/GameMain.h"
#include "core/PrefsHelper.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "engine/ui/Button.h"
#include "play/CoinsController.h"
#include "ui/LayerDef.h"
#include "ui/SceneUtil.h"

#include <algorithm>
#include <charconv>
#include <string>

BUBBLES_COMPONENT(PlaceholderMap);

void PlaceholderMap::OnShow() {
    ShowCoinWidget();
    eng::GameObject* grid = gameObject()->Find(kGridPath);
    if (!grid) {
        eng::Log::Warn("{}: no level grid at {}", name(), kGridPath);
        return;
    }
    // Positions count from 0, so a highest position of 4 gives 5 buttons; -1 still gives 1, and 40
    // is held to kMaxButtons.
    int count = std::clamp(PrefsHelper::Instance().GetMaxUnlockedLevelId() + 1, 1, kMaxButtons);
    // With 3 children and a count of 5, buttons 3 and 4 are made; with 8 children, the last 3 are
    // switched off and kept.
    for (int i = 0; i < std::max(count, grid->childCount()); i++) {
        eng::GameObject* button = i < grid->childCount() ? grid->GetChild(i) : MakeButton(grid, i);
        button->SetActive(i < count);
    }
    shown_ = count;
}

void PlaceholderMap::OnTranslucentShow() {
    PlaceholderLayer::OnTranslucentShow();
    ShowCoinWidget();
}

void PlaceholderMap::ShowCoinWidget() {
    auto* main = dynamic_cast<GameMain*>(m_GameMain.get());
    if (!main) return;
    if (!main->coinObj) main->coinObj = CoinsController::AddCoinsComponent(transform());
    CoinsController* coins = main->coinObj.get();
    if (!coins) return;
    // The shared widget may still hang on another layer, so it is parented here even when it
    // already existed.
    coins->SetParent(transform());
    coins->SetStatisticsParam(kCoinEnterPage, -1);
}

eng::GameObject* PlaceholderMap::MakeButton(eng::GameObject* grid, int position) {
    // The name carries the position from 0 and the label shows it from 1: "Level_4" reads "5".
    // OnClick depends on this name.
    eng::GameObject* button = eng::GameObject::Create(kButtonPrefix + std::to_string(position), grid, true);
    button->tag = "Button";
    button->AddComponent<eng::Image>()->color = eng::Color{0.93f, 0.72f, 0.25f, 1};
    button->AddComponent<eng::Button>();
    eng::GameObject* label = eng::GameObject::Create("Label", button, true);
    label->rectTransform()->Stretch();
    auto* text = label->AddComponent<eng::Text>();
    text->SetText(std::to_string(position + 1));
    text->fontSize = 36;
    text->alignment = eng::TextAnchor::MiddleCenter;
    text->color = eng::Color{0.2f, 0.12f, 0.05f, 1};
    // The label covers the whole button, so it must not catch the press meant for the button below
    // it.
    text->raycastTarget = false;
    eng::Ref<PlaceholderMap> self(this);
    SceneUtil::AttachNguiButtonsInViewTree(button->transform(), [self](eng::GameObject* g) {
        if (self) self->OnClick(g);
    });
    return button;
}

void PlaceholderMap::OnClick(eng::GameObject* clicked) {
    PlaceholderLayer::OnClick(clicked);
    if (!clicked || clicked->name.rfind(kButtonPrefix, 0) != 0 || !CanClick()) return;
    std::string digits = clicked->name.substr(std::string(kButtonPrefix).size());
    int position = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), position);
    // The rest of the name must be one whole number; "Level_" and "Level_3x" are ignored.
    if (ec != std::errc() || end != digits.data() + digits.size()) return;
    PrefsHelper::Instance().SetCurrentLevelId(position);
    PushLayer(LayerDef::LAYER_GAME);
}
