/*
 * Edits a single line of text for whichever field holds the one shared focus reference. Typed and
 * assigned text passes through Filter and then Change, which stores it, refreshes the label and
 * only then calls the listeners. Activation moves the focus and the event system's selection
 * together. Deactivation drops the focus first, so a deselect notice that leads back into it finds
 * nothing left to end.
 */
#include "engine/ui/InputField.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/render/EnumField.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Graphic.h"
#include "engine/render/Text.h"
#include "engine/ui/EventSystem.h"

namespace eng {
namespace {
Ref<InputField> gFocused;

// Length of the UTF-8 sequence starting at s[i], or 0 when it is not a valid one.
size_t SequenceLength(const std::string& s, size_t i) {
    auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = b(i);
    // The lead byte's top bits give the length: 0xC3 >> 5 is 6, so two bytes. A stray continuation
    // byte such as 0x80 matches no case and gives 0.
    size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    // Checked before the loop reads on, so a sequence cut off at the end of the string is refused
    // and not read past.
    if (n == 0 || i + n > s.size()) return 0;
    for (size_t k = 1; k < n; k++)
        if ((b(i + k) & 0xC0) != 0x80) return 0;
    if (n == 2 && c < 0xC2) return 0;  // overlong
    return n;
}

// Counts the bytes that are not continuations, so "é" (C3 A9) counts as one.
size_t CountChars(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) n++;
    return n;
}
}  // namespace

InputField* InputField::focused() { return gFocused.get(); }

std::string InputField::Filter(const std::string& current, const std::string& add) const {
    std::string out = current;
    size_t count = CountChars(out);
    bool dropped = false;
    for (size_t i = 0; i < add.size();) {
        size_t n = SequenceLength(add, i);
        if (n == 0) {
            // Only one byte is skipped, so decoding picks up again at the next valid sequence.
            dropped = true;
            i++;
            continue;
        }
        std::string ch = add.substr(i, n);
        i += n;
        // The count includes the text already there. A full field takes nothing more, but what it
        // holds is not shortened.
        if (characterLimit > 0 && count >= size_t(characterLimit)) break;
        unsigned char c = static_cast<unsigned char>(ch[0]);
        if (n == 1 && (c < 0x20 || c == 0x7F)) continue;  // one line: no control characters
        if (contentType == ContentType::IntegerNumber) {
            bool digit = c >= '0' && c <= '9';
            // A minus is taken only as the first character: "-5" passes whole, "5-" becomes "5".
            bool sign = c == '-' && out.empty();
            if (n != 1 || !(digit || sign)) continue;
        }
        out += ch;
        count++;
    }
    if (dropped) Log::Warn("InputField {}: dropped bytes that are not UTF-8", gameObject() ? gameObject()->Path() : "?");
    return out;
}

void InputField::Change(std::string next, bool notify) {
    // Unchanged text stops here, so a listener that sets the same text again does not call itself
    // without end.
    if (next == text_) return;
    text_ = std::move(next);
    UpdateLabel();
    if (notify) onValueChanged.Invoke(text_);
}

// Filtering starts from an empty string, so the limit and the sign rule apply to the new text
// alone.
void InputField::SetText(const std::string& t) { Change(Filter({}, t), true); }
void InputField::SetTextWithoutNotify(const std::string& t) { Change(Filter({}, t), false); }

void InputField::FeedText(const std::string& utf8) {
    if (!isFocused()) return;
    Change(Filter(text_, utf8), true);
}

void InputField::FeedBackspace() {
    if (!isFocused() || text_.empty()) return;
    // Steps back to the lead byte so a whole character goes: in 61 C3 A9, i moves from 2 to 1 and
    // "a" stays.
    size_t i = text_.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(text_[i]) & 0xC0) == 0x80) i--;
    Change(text_.substr(0, i), true);
}

void InputField::FeedSubmit() {
    if (isFocused()) DeactivateInputField();
}

void InputField::ActivateInputField() {
    if (!IsInteractable() || isFocused()) return;
    // The other field gets its onEndEdit before this one takes the focus.
    if (InputField* other = focused()) other->DeactivateInputField();
    gFocused = this;
    EventSystem::Get().SetSelectedGameObject(gameObject());
}

void InputField::DeactivateInputField() {
    if (!isFocused()) return;
    gFocused.reset();
    // Cleared only while it is still this object, so a selection that has already moved elsewhere
    // is kept.
    if (EventSystem::Get().currentSelectedGameObject() == gameObject()) EventSystem::Get().SetSelectedGameObject(nullptr);
    onEndEdit.Invoke(text_);
}

void InputField::OnPointerClick(PointerEventData&) { ActivateInputField(); }
void InputField::OnDeselect() { DeactivateInputField(); }

void InputField::OnEnable() {
    Selectable::OnEnable();
    // A template's text goes through the same rules as typing.
    text_ = Filter({}, text_);
    UpdateLabel();
}

void InputField::OnDisable() {
    // A field disabled during an edit still reports onEndEdit.
    DeactivateInputField();
    Selectable::OnDisable();
}

void InputField::UpdateLabel() {
    if (Text* t = textComponent.get()) t->text = text_;
    if (Graphic* p = placeholder.get()) p->SetEnabled(text_.empty());
}

void InputField::Serialize(FieldVisitor& v) {
    Selectable::Serialize(v);
    v.Field("text", text_);
    v.Field("characterLimit", characterLimit);
    EnumField(v, "contentType", contentType, {"Standard", "IntegerNumber"});
    v.Field("textComponent", textComponent);
    v.Field("placeholder", placeholder);
    onValueChanged.Serialize(v, "onValueChanged");
    onEndEdit.Serialize(v, "onEndEdit");
}

BUBBLES_COMPONENT(InputField);

}  // namespace eng
