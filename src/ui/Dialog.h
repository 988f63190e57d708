#pragma once
#include "core/FontSize.h"
#include "engine/core/Color.h"
#include "engine/core/Vec2.h"
#include "ui/LayerMain.h"

#include <functional>
#include <string>
#include <vector>

namespace eng {
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace eng

// Base of every dialog: a translucent layer, so the layer below stays visible and may still take
// clicks. It plays the dialog sound when shown, closes itself with Dismiss, holds a button lock while
// an action it started (a video, a purchase, a spin) runs, and can darken the screen around a
// rectangle with coloured masks.
class Dialog : public LayerMain {
public:
    using OnDialogClickDelegate = std::function<void(Dialog* dialog, eng::GameObject* clicked)>;
    enum class MaskType { Top = 0, Bottom = 1, Left = 2, Right = 3 };

    /// Text sizes per language (English, Arabic, German, Portuguese), as the language helper takes them.
    using TextSize = FontSize;

    /// Folder of the dialog templates; a dialog class's template is this + its PATH.
    static constexpr const char* DIALOGS_DIR = "Layers/Prefab/Dialogs/";
    /// Black at alpha 153/255 ("#99000000", alpha first).
    static constexpr eng::Color DEFAULT_MASK_COLOR{0, 0, 0, 153.0f / 255.0f};

    /// A dialog text from the language table (LanguageHelper::SetLanguageText) in the text's own font,
    /// the font its template gives it; a null text (an optional template object) is skipped.
    static void SetLanguageText(eng::Text* text, const std::string& key, const FontSize* size = nullptr,
                                const std::string& head = {}, const std::string& tail = {}, const std::string& number = {});
    /// A reward row (the text's parent object): `head` + the count, the row shown only while the count is
    /// above 0; a null text is skipped.
    static void SetCountRow(eng::Text* text, int count, const std::string& head = {});
    /// Shows or hides a row (the text's parent object); a null text is skipped.
    static void ShowRow(eng::Text* text, bool show);
    /// The language's text picture of a key on an image; a null image is skipped.
    static void SetLanguageSpriteText(eng::Image* image, const std::string& key);

    /// Set in the scene; nothing reads it.
    bool m_BanEscape = false;
    /// Optional extra click callback; nothing in the game sets it.
    OnDialogClickDelegate listener;

    void OnShow() override;
    /// Nothing unless the dialog may take clicks; then the button sound and the listener.
    void OnClick(eng::GameObject* clicked) override;
    bool IsOpaque() override { return false; }
    bool IsDialog() override { return true; }
    void OnBackPressed() override { Dismiss(); }

    /// Closes this dialog when it may take clicks and is the top layer. A dialog that may take clicks
    /// but stands under another one (directly under a translucent top) pops nothing and logs one line.
    virtual void Dismiss();

    /// The button lock: GetControl locks, ReleaseControl unlocks; a click handler acts only while
    /// CanClickButton. Locked after construction unless the template sets canClickButton.
    void GetControl() { canClickButton = false; }
    void ReleaseControl() { canClickButton = true; }
    bool CanClickButton() const { return canClickButton; }

    /// Darkens one band around `refRt` (grown by `margin`) under the child "mask" (else the dialog) and
    /// returns the band's rectangle. `color`: "AARRGGBB" or "RRGGBB" hex; empty uses DEFAULT_MASK_COLOR.
    eng::RectTransform* AddMask(eng::RectTransform* refRt, eng::Vec2 margin, MaskType maskType, const std::string& color);
    /// The top, left, right and bottom bands: everything but `refRt` and its margin is darkened.
    void AddMaskAround(eng::RectTransform* refRt, eng::Vec2 margin, const std::string& color);

    void Serialize(eng::FieldVisitor& v) override;

    /// The template dialogs' Show: adds the template at `path` (a resource path) to the app root's
    /// layer stack with its enter animation and hands back its dialog, or null (logged) without an app
    /// root or when the template carries no T.
    template <typename T>
    static T* AddTemplate(const std::string& path) {
        LayerMain* layer = AddTemplateLayer(path);
        T* dialog = dynamic_cast<T*>(layer);
        if (layer && !dialog) LogWrongTemplate(path);
        return dialog;
    }
    /// The same for the template of T's own PATH.
    template <typename T>
    static T* AddTemplate() {
        return AddTemplate<T>(std::string(DIALOGS_DIR) + T::PATH);
    }

protected:
    /// Hides the objects now and shows those still alive `delaySeconds` later (pictures that pop in after the entry).
    void ShowLater(std::vector<eng::Ref<eng::GameObject>> objects, double delaySeconds);
    bool canClickButton = false;

    static LayerMain* AddTemplateLayer(const std::string& path);
    static void LogWrongTemplate(const std::string& path);

private:
    eng::GameObject* MaskParent() const;
};
