#pragma once
#include "engine/core/Ref.h"
#include "ui/LayerMain.h"

#include <string>

class GameView;
namespace eng {
class CanvasScaler;
class GameObject;
}  // namespace eng

// The level layer "Game": each show makes the board from its template and starts the current level;
// each hide destroys the board, so a level ends whenever an opaque layer covers "Game" or it is popped.
// The board is a world-space object at the scene root and draws under every UI layer.
class GameLayer : public LayerMain {
public:
    static constexpr const char* kTestLevelKey = "test_level";
    static constexpr const char* kPauseButton = "PauseButton";
    /// Debug button: counts the level as passed and goes back to the map.
    static constexpr const char* kPassButton = "pass";

    /// The board's template (resource path).
    std::string m_GameViewPrefab = "Layers/Prefab/GameView";
    /// The board while the layer shows, or none.
    eng::Ref<GameView> mGameView;
    /// The canvas scaler above the layer, found at each show.
    eng::Ref<eng::CanvasScaler> mCanvasScaler;
    /// Blocks touches on the board from a won level's final count until its result window opens.
    eng::Ref<eng::GameObject> mask;

    void Start() override;
    void OnShow() override;
    void OnHide() override;
    void OnClick(eng::GameObject* clicked) override;

    void ShowMask(bool state);
    GameView* gameView() const { return mGameView.get(); }
    /// Plays the level stored under "test_level" as a test level and deletes the key; false without one.
    bool PlayStoredTestLevel();

    void Serialize(eng::FieldVisitor& v) override;

private:
    // The board, made from the template when there is none; null (logged) when the template is unusable.
    GameView* MakeGameView();

    bool started_ = false;
};
