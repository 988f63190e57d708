#pragma once
#include "screens/placeholders/PlaceholderLayer.h"

// Stands in for the level map: a grid of buttons for the unlocked positions (the highest unlocked one
// + 1, at most kMaxButtons). A click stores the position as the current one and pushes "Game".
// It makes the shared coin widget on its first show and takes it back whenever it is shown.
class PlaceholderMap : public PlaceholderLayer {
public:
    static constexpr int kMaxButtons = 30;
    static constexpr const char* kGridPath = "Box/Levels";
    static constexpr const char* kButtonPrefix = "Level_";
    /// The coin widget's store entry code on the map.
    static constexpr int kCoinEnterPage = 1;

    void OnShow() override;
    void OnTranslucentShow() override;
    void OnClick(eng::GameObject* clicked) override;

    /// Number of level buttons shown now.
    int buttonCount() const { return shown_; }

private:
    eng::GameObject* MakeButton(eng::GameObject* grid, int position);
    void ShowCoinWidget();
    int shown_ = 0;
};
