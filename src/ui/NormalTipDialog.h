#pragma once
#include "engine/core/Ref.h"
#include "ui/Dialog.h"

#include <string>

namespace eng {
class Text;
}

// The simplest dialog: one localized text and an OK button, loaded from a template. The one-text
// tips of the game derive from it with their own template and text size.
class NormalTipDialog : public Dialog {
public:
    static constexpr const char* PATH = "NormalTipDialog";

    eng::Ref<eng::Text> okText;
    eng::Ref<eng::Text> descriptionText;

    /// Adds the template and shows the text of `key`; null (logged) when it cannot be shown.
    static NormalTipDialog* Show(const std::string& key);

    /// The OK caption and the text of `key` as the description.
    virtual void InitText(const std::string& key);
    /// Closes on "btn_close" and "btn_ok".
    void OnClick(eng::GameObject* clicked) override;
    void Serialize(eng::FieldVisitor& v) override;

protected:
    /// The shared set-up, then the description again at the tip's own size.
    void InitTextAt(const std::string& key, const FontSize& descriptionSize);
    /// Adds a one-text tip's template and fills it.
    template <typename T>
    static T* ShowTip(const std::string& path, const std::string& key) {
        T* tip = AddTemplate<T>(path);
        if (tip) tip->InitText(key);
        return tip;
    }
};
