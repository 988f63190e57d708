#pragma once
#include "core/FontSize.h"
#include "engine/core/Ref.h"
#include "ui/Dialog.h"

namespace eng {
class CanvasScaler;
class GameObject;
class Text;
}  // namespace eng

// The help page of the cash features that the map's "Help" button opens: two steps and four tips.
// A tall screen lays the page out by its width, a wide one by its height, and the canvas goes back
// to width when the page closes.
class GameHelpDialog : public Dialog {
public:
    static constexpr const char* PATH = "GameHelpDialog";
    static constexpr FontSize tipSize{35, 35, 25, 35};

    eng::Ref<eng::Text> title, stepText1, tipText1, stepText2, tipText2, tipText3, tipText4, okBtnText;
    /// The canvas scaler above the page; found when empty.
    eng::Ref<eng::CanvasScaler> cavnas;

    /// Adds the page; null (logged) when it cannot be shown.
    static GameHelpDialog* Show();
    /// The canvas match for a screen of `width` x `height` pixels: width (0) when height x 1080 / width
    /// (whole numbers) is above 1919, else height (1).
    static float MatchFor(int width, int height);

    void OnShow() override;
    void OnHide() override;
    /// "OK" closes it, under the click lock.
    void OnClick(eng::GameObject* clicked) override;
    void Serialize(eng::FieldVisitor& v) override;

private:
    eng::CanvasScaler* Scaler();
};
