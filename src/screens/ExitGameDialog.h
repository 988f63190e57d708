#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <string>

namespace eng {
class Image;
class Text;
}  // namespace eng

// The back key's exit confirmation: an object of the scene outside the layer stack, shown and hidden
// with its own animations. Its yes button quits the app, its no button hides it again.
class ExitGameDialog : public eng::Behaviour {
public:
    /// Set when the object first becomes active.
    static inline ExitGameDialog* Instance = nullptr;

    /// From Show until the end of the exit animation.
    bool DidShow = false;
    eng::Ref<eng::Image> TitleImg;
    eng::Ref<eng::Text> InfoText;
    eng::Ref<eng::Text> YesText;
    eng::Ref<eng::Text> NoText;
    /// Key-frame animation files under "Layers/Animation/"; empty shows and hides at once.
    std::string DialogDefaultEnterAnimation;
    std::string DialogDefaultExitAnimation;

    ExitGameDialog();
    /// Whether it may show now: not showing.
    static bool CanShow();
    /// Marks it shown, switches its content on, fills the texts and plays the enter animation.
    static void Show();
    /// The yes button: the app quits.
    void ExitGame();
    /// The no button: the exit animation, then hidden.
    void Close();

    void Awake() override;
    void OnDestroy() override;
    void Serialize(eng::FieldVisitor& v) override;

private:
    void SetChildren(bool on);
    void Hide();
};
