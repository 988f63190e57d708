#pragma once
#include "engine/core/Ref.h"
#include "engine/ui/EventList.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/Selectable.h"

#include <string>

namespace eng {

class Graphic;
class Text;

// A one-line text entry. A click focuses it; while focused the platform's text input goes to it through
// FeedText and FeedBackspace (the window back end starts text input while focused() is set). Typed text
// is filtered by the content type and cut at characterLimit characters; each change calls onValueChanged,
// and losing focus (a press elsewhere, submit, deactivation) calls onEndEdit.
class InputField : public Selectable, public IPointerClickHandler {
public:
    enum class ContentType { Standard, IntegerNumber };

    Ref<Text> textComponent;   ///< shows the text
    Ref<Graphic> placeholder;  ///< shown while the text is empty
    int characterLimit = 0;    ///< UTF-8 characters; 0: no limit
    ContentType contentType = ContentType::Standard;
    EventList<std::string> onValueChanged;
    EventList<std::string> onEndEdit;

    const std::string& text() const { return text_; }
    /// Replaces the text (filtered and cut like typing) and calls onValueChanged when it changed.
    void SetText(const std::string& t);
    void SetTextWithoutNotify(const std::string& t);

    /// The field that has the keyboard, or null.
    static InputField* focused();
    bool isFocused() const { return focused() == this; }
    void ActivateInputField();
    /// Ends the edit: onEndEdit with the text.
    void DeactivateInputField();

    /// Typed text (UTF-8) for the focused field; invalid bytes and characters the content type refuses are dropped.
    void FeedText(const std::string& utf8);
    /// Deletes the last character.
    void FeedBackspace();
    /// The Enter key: ends the edit.
    void FeedSubmit();

    void OnPointerClick(PointerEventData& eventData) override;
    void OnDeselect() override;
    void OnEnable() override;
    void OnDisable() override;
    void Serialize(FieldVisitor& v) override;

private:
    std::string Filter(const std::string& current, const std::string& add) const;
    void Change(std::string next, bool notify);
    void UpdateLabel();
    std::string text_;
};

}  // namespace eng
