#pragma once
#include "engine/core/Ref.h"
#include "ui/Dialog.h"

namespace eng {
class Component;
class Text;
}  // namespace eng

// The offer of bonus coins for watching a rewarded video: from a coin bubble in a level (with the
// board) or when the store is left (without one).
class ADCoinDialog : public Dialog {
public:
    static constexpr const char* PATH = "ADCoinDialog";
    static constexpr FontSize fontSize{45, 40, 35, 0};
    static constexpr float kCloseDelay = 0.5f;

    eng::Ref<eng::Text> tipText;
    eng::Ref<eng::Text> noText;
    eng::Ref<eng::Text> watchText;

    int coins = 0;
    /// The board that opened the offer, told when the dialog hides; empty for the store's offer.
    eng::Ref<eng::Component> mGameView;
    bool closeFlag = false;
    int levelOrder = 0;
    int currentLevel = 0;

    /// Adds the offer of `randomCoins` coins; `gameView` is the level board, or null for the store.
    static ADCoinDialog* Show(int randomCoins, eng::Component* gameView);

    void OnShow() override;
    void OnTranslucentShow() override;
    void OnHide() override;
    void OnClick(eng::GameObject* clicked) override;
    void Serialize(eng::FieldVisitor& v) override;

private:
    bool InLevel() const { return static_cast<bool>(mGameView) || hadBoard_; }
    void OnVideoFinished();
    bool hadBoard_ = false;
};
