/*
 * Checks how the language helper picks a text, font, font size and picture for the current
 * language. A lookup goes from the current language to English and, for texts, on to the key
 * itself, while a language outside the known four gets no text at all. The current language is the
 * one set by a call or else the stored one. Most tests set the language first and then apply a key
 * to a new text or image, using the small table and the two pictures of the fixture.
 */
#include "LanguageFixture.h"

#include "core/PrefsKeyDef.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/render/Image.h"
#include "engine/render/Text.h"

#include <optional>

namespace {

using LanguageHelperTest = LanguageFixture;

// Each call makes a new object, so no string, font or size carries over from an earlier case.
eng::Text* MakeText() { return eng::GameObject::Create("Text", nullptr, true)->AddComponent<eng::Text>(); }

// Arabic joins number, text, head and tail; the other languages join head, text, tail and number.
// With "[", "]" and 5, English gives "[ coins]5", while in Arabic the 5 comes first and both
// brackets follow the text. In " coins x212" the tail " x2" is directly followed by the number 12.
// The space before "coins" belongs to the table's text.
TEST_F(LanguageHelperTest, ComposesTheNumberFirstOnlyInArabic) {
    struct Case {
        Language language;
        std::string head, tail, num, expected;
    } cases[] = {
        {Language::Arabic, "", " x2", "12", "12عملة x2"},
        {Language::English, "", " x2", "12", " coins x212"},
        {Language::Arabic, "[", "]", "5", "5عملة[]"},
        {Language::English, "[", "]", "5", "[ coins]5"},
        {Language::German, "3", "!", "", "3 Münzen!"},
        {Language::Portuguese, "3", "", " ", "3 moedas "},
    };
    for (const auto& c : cases) {
        LanguageHelper::SetCurrentLanguage(c.language);
        auto* text = MakeText();
        LanguageHelper::SetLanguageText(text, "Coins", "Fonts/Caller", std::nullopt, c.head, c.tail, c.num);
        EXPECT_EQ(text->text, c.expected) << "language " << int(c.language);
    }
}

// In Arabic the caller's font is ignored.
TEST_F(LanguageHelperTest, ArabicTakesTheCurrentFontAndOthersTheCallersFont) {
    auto* text = MakeText();
    LanguageHelper::SetCurrentLanguage(Language::Arabic);
    LanguageHelper::SetLanguageText(text, "Ok", "Fonts/Caller");
    EXPECT_EQ(text->font, "Fonts/NotoSansArabic-Regular");  // the language's packaged font until one is set
    LanguageHelper::SetCurrentFont("Fonts/SceneArabic");
    LanguageHelper::SetLanguageText(text, "Ok", "Fonts/Caller");
    EXPECT_EQ(text->font, "Fonts/SceneArabic");
    EXPECT_EQ(text->text, "حسنًا");

    // The scene's Arabic font is still set here, but it has no effect on German.
    LanguageHelper::SetCurrentLanguage(Language::German);
    LanguageHelper::SetLanguageText(text, "Ok", "Fonts/Caller");
    EXPECT_EQ(text->font, "Fonts/Caller");
    EXPECT_EQ(text->text, "Okay");
}

// Sizes are listed in the order English, Arabic, German, Portuguese, and 0 means none given.
// Portuguese falls back to German and then to English, and German falls back to English: {40, 44,
// 0, 25} gives German 40, not the Portuguese 25. English and Arabic have no fall-back, and an
// unknown language takes no size at all.
TEST_F(LanguageHelperTest, FontSizeFallsBackPerLanguage) {
    struct Case {
        Language language;
        FontSize size;
        int expected;  // the text starts at 17
    } cases[] = {
        {Language::English, LanguageHelper::okBtnSize, 60},
        {Language::Arabic, LanguageHelper::okBtnSize, 60},
        {Language::German, LanguageHelper::okBtnSize, 60},
        {Language::Portuguese, LanguageHelper::okBtnSize, 50},
        {Language::Portuguese, LanguageHelper::eventEndsSize, 32},
        {Language::Portuguese, FontSize{40, 44, 0, 0}, 40},  // to German, then English
        {Language::Portuguese, FontSize{40, 44, 30, 0}, 30},
        {Language::German, FontSize{40, 44, 0, 25}, 40},
        {Language::Arabic, FontSize{40, 0, 30, 25}, 17},  // no fall-back for Arabic; 0 keeps the size
        {Language::English, FontSize{0, 44, 30, 25}, 17},
        {static_cast<Language>(7), FontSize{40, 44, 30, 25}, 17},
    };
    for (const auto& c : cases) {
        LanguageHelper::SetCurrentLanguage(c.language);
        auto* text = MakeText();
        // 17 is not among the sizes in the table, so finding it afterwards proves that the size
        // was left alone.
        text->fontSize = 17;
        LanguageHelper::SetLanguageText(text, "Ok", "Fonts/Caller", c.size);
        EXPECT_EQ(text->fontSize, c.expected) << "language " << int(c.language) << " sizes " << c.size.enSize << "/"
                                              << c.size.arSize << "/" << c.size.deSize << "/" << c.size.ptSize;
    }
}

// Leaving out the size differs from passing one with zeros only in form: in both cases the text
// keeps the size it had.
TEST_F(LanguageHelperTest, WithoutASizeOnlyTheStringAndFontChange) {
    for (Language l : {Language::English, Language::Arabic}) {
        LanguageHelper::SetCurrentLanguage(l);
        auto* text = MakeText();
        text->fontSize = 23;
        text->text = "old";
        LanguageHelper::SetLanguageText(text, "Ok", "Fonts/Caller");
        EXPECT_EQ(text->fontSize, 23);
        EXPECT_NE(text->text, "old");
    }
}

TEST_F(LanguageHelperTest, ALanguageOutsideTheFourHasNoText) {
    // The known languages have the values 0 to 3, so 4 is the first one outside.
    LanguageHelper::SetCurrentLanguage(static_cast<Language>(4));
    // No value comes back here, whereas a known language with an unknown key gets the key as its
    // text.
    EXPECT_EQ(LanguageHelper::GetLanguageText("Ok"), std::nullopt);
    auto* text = MakeText();
    LanguageHelper::SetLanguageText(text, "Ok", "Fonts/Caller", std::nullopt, "a", "b", "1");
    // Only head, tail and number are left, joined in the order used outside Arabic.
    EXPECT_EQ(text->text, "ab1");
    EXPECT_EQ(text->font, "Fonts/Caller");
}

TEST_F(LanguageHelperTest, AMissingTextFallsBackToEnglishThenToTheKeyWithOneLinePerKey) {
    LanguageHelper::SetCurrentLanguage(Language::German);
    // The German column is empty, so the English text is used and the fall-back is logged.
    EXPECT_EQ(LanguageHelper::GetLanguageText("OnlyEnglish"), "Hello");
    EXPECT_EQ(eng::Log::WarningCount(), 1);
    EXPECT_TRUE(eng::Log::Contains("OnlyEnglish"));
    // The second lookup gives the same text but adds no line.
    EXPECT_EQ(LanguageHelper::GetLanguageText("OnlyEnglish"), "Hello");
    EXPECT_EQ(eng::Log::WarningCount(), 1);

    EXPECT_EQ(LanguageHelper::GetLanguageText("Empty"), "Empty");
    EXPECT_EQ(LanguageHelper::GetLanguageText("NoSuchKey"), "NoSuchKey");
    EXPECT_EQ(LanguageHelper::GetLanguageText("NoSuchKey"), "NoSuchKey");
    // Five lookups of three keys have left three warnings, one each for OnlyEnglish, Empty and
    // NoSuchKey.
    EXPECT_EQ(eng::Log::WarningCount(), 3);
    EXPECT_EQ(eng::Log::ErrorCount(), 0);

    // A screen setting a missing key goes on with the key as its text.
    auto* text = MakeText();
    // NoSuchKey has been logged before, so setting it on a text adds no further warning.
    LanguageHelper::SetLanguageText(text, "NoSuchKey", "Fonts/Caller", LanguageHelper::okBtnSize, "", "", " 3");
    EXPECT_EQ(text->text, "NoSuchKey 3");
    EXPECT_EQ(eng::Log::WarningCount(), 3);
}

TEST_F(LanguageHelperTest, ALookupBeforeTheTableLoadsDoesNotStick) {
    // Looks up a key while the table is empty. The answer is the key itself, and the map by key
    // must stay empty: one built and kept at this point would hide the rows that are loaded next.
    table.Clear();
    EXPECT_EQ(LanguageHelper::GetLanguageText("Ok"), "Ok");
    EXPECT_TRUE(table.LanguageMap().empty());
    table.LoadData();
    EXPECT_EQ(LanguageHelper::GetLanguageText("Ok"), "OK");
    EXPECT_EQ(table.LanguageMap().size(), 5u);
}

// Both rows are in the file, but the second neither replaces the first nor goes unnoticed, as the
// clash is logged as one error.
TEST_F(LanguageHelperTest, OfTwoRowsWithOneKeyTheFirstIsKept) {
    table.Clear();
    Table(R"({"excel": [{"id": 1, "name": "Dup", "en": "first"}, {"id": 2, "name": "Dup", "en": "second"}]})");
    table.LoadData();
    EXPECT_EQ(LanguageHelper::GetLanguageText("Dup"), "first");
    EXPECT_EQ(eng::Log::ErrorCount(), 1);
}

// The language is not reset between the cases, so each stored value must take effect by itself at
// the next call. Values outside 0 to 3, here 4 and -1, count as English.
TEST_F(LanguageHelperTest, CurrentLanguageComesFromTheStoreUntilSet) {
    struct Case {
        int stored;
        Language expected;
    } cases[] = {{0, Language::English}, {1, Language::Arabic}, {2, Language::German}, {3, Language::Portuguese},
                 {4, Language::English}, {-1, Language::English}};
    for (const auto& c : cases) {
        Prefs::Instance().SetInt(PrefsKeyDef::GAME_LANGUAGE, c.stored);
        EXPECT_EQ(LanguageHelper::CurrentLanguage(), c.expected) << "stored " << c.stored;
    }
    // With nothing stored the language is English.
    eng::PlayerPrefs::DeleteAll();
    EXPECT_EQ(LanguageHelper::CurrentLanguage(), Language::English);

    Prefs::Instance().SetInt(PrefsKeyDef::GAME_LANGUAGE, 2);
    // A language set by a call wins over the stored one, here Arabic over the stored 2, and texts
    // follow it at once.
    LanguageHelper::SetCurrentLanguage(Language::Arabic);
    EXPECT_EQ(LanguageHelper::CurrentLanguage(), Language::Arabic);
    EXPECT_EQ(LanguageHelper::GetLanguageText("Ok"), "حسنًا");
    // After the reset the stored 2 counts again, which shows that setting a language did not
    // overwrite the store.
    LanguageHelper::ResetCurrentLanguage();
    EXPECT_EQ(LanguageHelper::CurrentLanguage(), Language::German);
}

// Portuguese has no picture of its own and gets the English one. So does the unknown language 9,
// although it would get no text. Coins has no picture in German or English, so nothing is found.
TEST_F(LanguageHelperTest, TextPicturesFallBackToEnglish) {
    struct Case {
        Language language;
        std::string key;
        std::optional<std::string> expected;
    } cases[] = {
        {Language::English, "Title", "LanguageText/English/Title"},
        {Language::Arabic, "Title", "LanguageText/Arabic/Title"},
        {Language::Portuguese, "Title", "LanguageText/English/Title"},
        {static_cast<Language>(9), "Title", "LanguageText/English/Title"},
        {Language::German, "Coins", std::nullopt},
    };
    for (const auto& c : cases) {
        LanguageHelper::SetCurrentLanguage(c.language);
        EXPECT_EQ(LanguageHelper::GetLanguageSpritePath(c.key), c.expected) << "language " << int(c.language);
        // Both lookups must agree: a picture is returned exactly when there is a path.
        EXPECT_EQ(LanguageHelper::GetLanguageSpriteText(c.key) != nullptr, c.expected.has_value());
    }
}

TEST_F(LanguageHelperTest, SetLanguageSpriteTextTakesThePicturesSize) {
    auto* go = eng::GameObject::Create("Image", nullptr, true);
    auto* image = go->AddComponent<eng::Image>();
    // Starts with a size that neither picture has, so that a change can be seen.
    go->rectTransform()->sizeDelta = {10, 10};

    LanguageHelper::SetCurrentLanguage(Language::Arabic);
    LanguageHelper::SetLanguageSpriteText(image, "Title");
    EXPECT_EQ(image->sprite, "LanguageText/Arabic/Title");
    EXPECT_FLOAT_EQ(go->rectTransform()->sizeDelta.x, 90);
    EXPECT_FLOAT_EQ(go->rectTransform()->sizeDelta.y, 30);

    // German has no picture, so the English one is shown, and the size follows from 90 by 30 to
    // the English width of 120.
    LanguageHelper::SetCurrentLanguage(Language::German);
    LanguageHelper::SetLanguageSpriteText(image, "Title");
    EXPECT_EQ(image->sprite, "LanguageText/English/Title");
    EXPECT_FLOAT_EQ(go->rectTransform()->sizeDelta.x, 120);

    // The old picture is removed so that it cannot stand for the wrong key, but the size stays at
    // that of the last picture.
    LanguageHelper::SetLanguageSpriteText(image, "Ok");  // no picture in any language
    EXPECT_EQ(image->sprite, "");
    EXPECT_FLOAT_EQ(go->rectTransform()->sizeDelta.x, 120);
    LanguageHelper::SetLanguageSpriteText(nullptr, "Title");  // logged, nothing else
}

}  // namespace
