/*
 * Tests the packaged data more than the code that reads it. The language table is loaded from the
 * build's data folder and held against the compiled list of keys, the keys used by the obstacle
 * tips and the picture files on disk. The table and the resource root are shared by the whole
 * process, so each test loads the table afresh and puts the old root back afterwards. Most checks
 * name the key and language that failed.
 */
#include "core/LanguageData.h"
#include "core/LanguageHelper.h"
#include "core/LanguageKey.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/BidiText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

// The packaged language table and text pictures of the build.
namespace {

// A language that is not in this list is not checked by the loops below.
constexpr Language kLanguages[] = {Language::English, Language::Arabic, Language::German, Language::Portuguese};

class LanguageDataTest : public ::testing::Test {
protected:
    // The root has to be set before the load, which reads from it, and the counts are reset before
    // the load so that its warnings can be counted. If the load fails, the assertion keeps the
    // test body from running.
    void SetUp() override {
        savedRoot_ = eng::Resources::Root();
        eng::Resources::SetRoot(BUBBLES_DATA_DIR);
        eng::Log::SetConsole(false);
        eng::Log::ResetCounts();
        table.Clear();
        ASSERT_TRUE(table.LoadData());
    }
    void TearDown() override {
        table.Clear();
        eng::Resources::SetRoot(savedRoot_);
    }

    // The format items "{0}", "{1:d2}" of a text.
    static std::multiset<std::string> Placeholders(const std::string& text) {
        // A multiset ignores order but counts repeats: "{0} {1}" equals "{1} {0}", while "{0} {0}"
        // differs from "{0}". A translation may therefore move its items but not drop or double
        // one.
        std::multiset<std::string> out;
        // The search goes on just after the opening brace, so in "{a{0}" the inner item is still
        // found.
        for (size_t open = text.find('{'); open != std::string::npos; open = text.find('{', open + 1)) {
            size_t close = text.find('}', open);
            // Without a closing brace from here on, no later item can be complete either.
            if (close == std::string::npos) break;
            size_t digits = open + 1;
            while (digits < close && std::isdigit(static_cast<unsigned char>(text[digits]))) digits++;
            // At least one digit is needed, followed by the closing brace or a colon. "{1:d2}" is
            // kept whole, format included, while "{}" and "{name}" are skipped.
            if (digits > open + 1 && (digits == close || text[digits] == ':')) out.insert(text.substr(open, close - open + 1));
        }
        return out;
    }
    static bool HasArabicLetter(const std::string& text) {
        // Arabic letters take several bytes in UTF-8, so the test is made on code points, not on
        // single bytes.
        auto cps = eng::BidiText::Decode(text);
        return std::any_of(cps.begin(), cps.end(), [](char32_t c) { return eng::BidiText::IsArabicScript(c); });
    }

    LanguageData& table = LanguageData::Instance();

private:
    std::string savedRoot_;
};

TEST_F(LanguageDataTest, LoadsCleanWithOneRowPerKey) {
    EXPECT_EQ(eng::Log::WarningCount() + eng::Log::ErrorCount(), 0);
    // One map is keyed by text key and the other by row id, so two rows with the same key would
    // make the first map smaller.
    EXPECT_EQ(table.LanguageMap().size(), table.dataMap.size());  // no key twice
    for (std::string_view key : LanguageKey::All) EXPECT_NE(table.FindKey(std::string(key)), nullptr) << key;
}

TEST_F(LanguageDataTest, EveryKeyHasTextInAllFourLanguagesWithTheSamePlaceholders) {
    for (std::string_view k : LanguageKey::All) {
        const std::string key(k);
        const LanguageData* row = table.FindKey(key);
        ASSERT_NE(row, nullptr) << key;
        for (Language l : kLanguages) {
            EXPECT_FALSE(row->Column(l).empty()) << key << " " << int(l);
            EXPECT_EQ(Placeholders(row->Column(l)), Placeholders(row->en)) << key << " " << int(l);
        }
        // Rows of type 1 hold the name of a picture in their columns, so only type 0 must contain
        // Arabic script.
        if (row->type == 0) {
            EXPECT_TRUE(HasArabicLetter(row->ar)) << key << ": the Arabic column has no Arabic";
        }
    }
}

TEST_F(LanguageDataTest, EveryTextKeyOfTheObstacleTipsHasTextInAllFourLanguages) {
    // These keys come from another data table, not from the compiled list, so a missing one would
    // show only when a tip is displayed.
    auto tips = eng::Resources::LoadJson("Excel2Json/Data_ObstacleTip");
    ASSERT_TRUE(tips && tips->contains("excel"));
    int keys = 0;
    for (const auto& row : (*tips)["excel"]) {
        for (const char* field : {"TipKey", "TitleKey"}) {
            const std::string key = row.value(field, std::string());
            const LanguageData* text = table.FindKey(key);
            ASSERT_NE(text, nullptr) << field << " " << key;
            for (Language l : kLanguages) EXPECT_FALSE(text->Column(l).empty()) << key << " " << int(l);
            keys++;
        }
    }
    // Without this an empty tips table would pass, as the loop would check nothing.
    EXPECT_GT(keys, 0);
}

TEST_F(LanguageDataTest, EveryTextPictureIsRenderedForEveryLanguage) {
    namespace fs = std::filesystem;
    const fs::path root(BUBBLES_DATA_DIR);
    int pictures = 0;
    for (const auto& [rowId, row] : table.dataMap) {
        if (row.type != 1) continue;
        pictures++;
        for (Language l : kLanguages) {
            // The column gives the file name without its extension, and the folder depends on the
            // language.
            fs::path file = root / LanguageHelper::dirPath / LanguageHelper::FolderOf(l) / (row.Column(l) + ".png");
            EXPECT_TRUE(fs::is_regular_file(file)) << file;
        }
    }
    // Fails if the table has no picture rows at all and the loop had nothing to look for.
    EXPECT_GT(pictures, 0);
    // The start-up's loading pictures: one per language and one per build variant.
    for (Language l : kLanguages)
        EXPECT_TRUE(fs::is_regular_file(root / LanguageHelper::dirPath / LanguageHelper::FolderOf(l) / "Loading.png")) << int(l);
    for (const char* variant : {"LoadingNormal", "LoadingHalloween", "LoadingChristmas"})
        EXPECT_TRUE(fs::is_regular_file(root / "UIRes/Loading" / (std::string(variant) + ".png"))) << variant;
}

}  // namespace
