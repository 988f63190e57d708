/*
 * Chooses the text, picture, font and size for the current language and puts them on engine
 * widgets. The language comes from an override in State or, without one, from the stored
 * preference. TextOf supplies both the shown text and the picture file names, falling back from
 * the language's column to English and then to the key. Callers therefore get something to show
 * even with gaps in the table, and each gap is logged through State's warnedKeys.
 */
#include "core/LanguageHelper.h"

#include "core/LanguageData.h"
#include "core/Prefs.h"
#include "core/PrefsKeyDef.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/render/Text.h"

#include <set>

namespace {
struct State {
    std::optional<Language> language;
    std::string font;
    std::set<std::string> warnedKeys;
};
State& S() {
    static State s;
    return s;
}

bool IsKnown(Language language) {
    auto v = static_cast<int32_t>(language);
    return v >= 0 && v <= 3;
}

// One line per key for the whole run, so a missing text on a screen that refreshes every second does
// not flood the log.
template <typename... A>
void WarnOnce(const std::string& key, fmt::format_string<A...> f, A&&... a) {
    // insert reports true only for a new key, so the first warning also silences later ones of
    // another kind: a key logged for its missing German text is not logged again for Portuguese.
    if (S().warnedKeys.insert(key).second) eng::Log::Warn(f, std::forward<A>(a)...);
}

// The text of a key in a language: its column, else the English column, else the key.
std::string TextOf(const std::string& name, Language language) {
    const LanguageData* row = LanguageData::Instance().FindKey(name);
    if (!row) {
        WarnOnce(name, "language table has no key \"{}\"; showing the key", name);
        return name;
    }
    const std::string& text = row->Column(language);
    if (!text.empty()) return text;
    if (!row->en.empty()) {
        std::string folder = LanguageHelper::FolderOf(language);
        // FolderOf ends in a slash, so "German/" is cut to "German" for the message.
        WarnOnce(name, "key \"{}\" has no {} text; showing the English text", name, folder.substr(0, folder.size() - 1));
        return row->en;
    }
    WarnOnce(name, "key \"{}\" has no text; showing the key", name);
    return name;
}

// Through the engine's picture cache, which the image then draws from; a miss is not remembered.
std::optional<std::string> ExistingSprite(const std::string& path) {
    if (eng::Resources::Load<eng::Sprite>(path)) return path;
    return std::nullopt;
}
}  // namespace

Language LanguageHelper::CurrentLanguage() {
    // An override is returned unchecked, while a stored value outside 0 to 3 becomes English. That
    // is why the lookups below test IsKnown again.
    if (S().language) return *S().language;
    auto stored = static_cast<Language>(Prefs::Instance().GetInt(PrefsKeyDef::GAME_LANGUAGE, 0));
    return IsKnown(stored) ? stored : Language::English;
}

// Sets the override in memory only; the stored preference is not written, and ResetCurrentLanguage
// makes it count again.
void LanguageHelper::SetCurrentLanguage(Language language) { S().language = language; }

void LanguageHelper::ResetCurrentLanguage() { S().language.reset(); }

std::string LanguageHelper::CurrentFont() {
    // A font set by SetCurrentFont outlasts a change of language; setting an empty name returns to
    // the language's own font.
    if (!S().font.empty()) return S().font;
    return FontFor(CurrentLanguage());
}

void LanguageHelper::SetCurrentFont(const std::string& font) { S().font = font; }

std::string LanguageHelper::FontFor(Language language) {
    return language == Language::Arabic ? "Fonts/NotoSansArabic-Regular" : "Fonts/NotoSans-Regular";
}

std::string LanguageHelper::FolderOf(Language language) {
    switch (language) {
        case Language::English: return "English/";
        case Language::Arabic: return "Arabic/";
        case Language::German: return "German/";
        case Language::Portuguese: return "Portuguese/";
    }
    return {};
}

std::optional<std::string> LanguageHelper::GetLanguageText(const std::string& name) {
    Language language = CurrentLanguage();
    if (!IsKnown(language)) return std::nullopt;
    return TextOf(name, language);
}

std::optional<std::string> LanguageHelper::GetLanguageSpritePath(const std::string& name) {
    Language language = CurrentLanguage();
    if (IsKnown(language)) {
        // With "start_de" in the German column this tries dirPath + "German/start_de". An empty
        // column makes TextOf give the English file name, still looked for in the German folder
        // first.
        if (auto path = ExistingSprite(dirPath + FolderOf(language) + TextOf(name, language))) return path;
    }
    auto english = ExistingSprite(dirPath + FolderOf(Language::English) + TextOf(name, Language::English));
    // The prefix keeps picture warnings apart from text warnings, so a key already logged by
    // TextOf can still be reported here.
    if (!english && S().warnedKeys.insert("picture:" + name).second)
        eng::Log::Warn("no text picture for key \"{}\"", name);
    return english;
}

std::shared_ptr<eng::Sprite> LanguageHelper::GetLanguageSpriteText(const std::string& name) {
    auto path = GetLanguageSpritePath(name);
    return path ? eng::Resources::Load<eng::Sprite>(*path) : nullptr;
}

void LanguageHelper::SetLanguageSpriteText(eng::Image* image, const std::string& name) {
    if (!image) {
        eng::Log::Warn("SetLanguageSpriteText \"{}\": no image", name);
        return;
    }
    auto path = GetLanguageSpritePath(name);
    image->SetSprite(path.value_or(""));
    // Without a picture there is no native size to take, so this step is skipped.
    if (path) image->SetNativeSize();
}

int LanguageHelper::SizeFor(Language language, const FontSize& size) {
    switch (language) {
        case Language::Arabic: return size.arSize;
        // With sizes en 30, de 26 and pt 0, Portuguese gets 26; if de is 0 too, it gets 30. Arabic
        // has no such fallback.
        case Language::Portuguese: return size.ptSize != 0 ? size.ptSize : size.deSize != 0 ? size.deSize : size.enSize;
        case Language::German: return size.deSize != 0 ? size.deSize : size.enSize;
        case Language::English: return size.enSize;
    }
    return 0;
}

void LanguageHelper::SetLanguageText(eng::Text* text, const std::string& name, const std::string& font,
                                     std::optional<FontSize> fontSize, const std::string& headStr,
                                     const std::string& tail, const std::string& numStr) {
    if (!text) {
        eng::Log::Warn("SetLanguageText \"{}\": no text", name);
        return;
    }
    Language language = CurrentLanguage();
    std::string body = GetLanguageText(name).value_or("");
    // Arabic puts the number first and the head after the body. With head "A", body "B", tail "C"
    // and number "5" the string is "5BAC", elsewhere "ABC5". The font argument is used only
    // outside Arabic.
    if (language == Language::Arabic) {
        text->SetText(numStr + body + headStr + tail);
        text->font = CurrentFont();
    } else {
        text->SetText(headStr + body + tail + numStr);
        text->font = font;
    }
    if (fontSize) {
        if (int size = SizeFor(language, *fontSize); size > 0) text->fontSize = size;
    }
}

// Lets keys that were already reported be logged once more.
void LanguageHelper::ResetWarnings() { S().warnedKeys.clear(); }
