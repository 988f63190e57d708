#pragma once
#include "core/FontSize.h"
#include "core/Language.h"

#include <memory>
#include <optional>
#include <string>

namespace eng {
class Image;
class Sprite;
class Text;
}  // namespace eng

// Puts the current language's text or text picture of a key on a UI text or image, with the font and
// size for the language. Arabic composes the numeric part first and always uses the current font.
// A key the table lacks shows the English text, else the key itself, with one log line per key.
// Main thread only.
class LanguageHelper {
public:
    /// Folder of the text pictures; one sub-folder per language.
    static constexpr const char* dirPath = "LanguageText/";
    /// Shared sizes: OK-button captions, event countdowns.
    static constexpr FontSize okBtnSize{60, 60, 60, 50};
    static constexpr FontSize eventEndsSize{36, 36, 32, 32};

    /// The language texts are shown in. Until set, the stored "game_language" (a value outside the four
    /// languages reads as English).
    static Language CurrentLanguage();
    /// Set by the start-up and the language dialog; any value is kept (one outside the four shows no text).
    static void SetCurrentLanguage(Language language);
    /// Back to the stored language (tests).
    static void ResetCurrentLanguage();

    /// The current language's font (the start-up's currentFont); until set, the packaged font of the language.
    static std::string CurrentFont();
    /// Empty: back to the packaged font of the language.
    static void SetCurrentFont(const std::string& font);
    /// The packaged font that has the language's script.
    static std::string FontFor(Language language);

    /// The language's picture folder: "English/", "Arabic/", "German/", "Portuguese/"; empty outside the four.
    static std::string FolderOf(Language language);

    /// The current language's text of a key; none for a language outside the four.
    static std::optional<std::string> GetLanguageText(const std::string& name);
    /// Resource path of the current language's picture of a key, else of the English one; none when
    /// neither exists.
    static std::optional<std::string> GetLanguageSpritePath(const std::string& name);
    /// That picture, loaded from the packaged data; null when there is none.
    static std::shared_ptr<eng::Sprite> GetLanguageSpriteText(const std::string& name);
    /// Puts the picture on the image at its own size; without a picture the image gets no sprite.
    static void SetLanguageSpriteText(eng::Image* image, const std::string& name);

    /// Sets the text to headStr + key's text + tail + numStr (Arabic: numStr + key's text + headStr + tail)
    /// and its font (Arabic: the current font). With a size record, the size for the language: German
    /// falls back to English when 0, Portuguese to German and then English; a size of 0 keeps the text's own.
    static void SetLanguageText(eng::Text* text, const std::string& name, const std::string& font,
                                std::optional<FontSize> fontSize = std::nullopt, const std::string& headStr = "",
                                const std::string& tail = "", const std::string& numStr = "");
    /// The size SetLanguageText gives a language; 0: leave the text's size.
    static int SizeFor(Language language, const FontSize& size);

    /// Forgets which missing keys were already logged (tests).
    static void ResetWarnings();
};
