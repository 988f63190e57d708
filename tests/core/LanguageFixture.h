/*
 * Gives each language test the same starting state and clears it away again. The helper, the
 * table, the preferences and the resource root are shared by the whole process, so whatever a test
 * changes in them would otherwise reach the next one. Tests can write another table or picture
 * into the scratch folder and load again.
 */
#pragma once
#include "core/LanguageData.h"
#include "core/LanguageHelper.h"
#include "core/Prefs.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/store/PlayerPrefs.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <string>

// A scratch data folder with a small language table (loaded) and two text pictures; the helper back
// at the stored language with no font set and no missing key logged yet.
class LanguageFixture : public testing_support::EngineFixture {
protected:
    // The order matters: the root must point at the scratch folder before the table loads, and the
    // log counts are reset last so that tests count only their own lines.
    void SetUp() override {
        EngineFixture::SetUp();
        savedRoot_ = eng::Resources::Root();
        eng::Resources::SetRoot(dir.path().string());
        eng::PlayerPrefs::DeleteAll();
        Prefs::Instance().ClearListeners();
        ResetHelper();
        // OnlyEnglish and Empty lack texts on purpose, to show the fall-backs.
        Table(R"({"excel": [
            {"id": 1, "name": "Title", "type": 1, "en": "Title", "ar": "Title", "de": "Title", "pt": "Title"},
            {"id": 2, "name": "Coins", "en": " coins", "ar": "عملة", "de": " Münzen", "pt": " moedas"},
            {"id": 3, "name": "OnlyEnglish", "en": "Hello", "ar": "", "de": "", "pt": ""},
            {"id": 4, "name": "Empty", "en": "", "ar": "", "de": "", "pt": ""},
            {"id": 5, "name": "Ok", "en": "OK", "ar": "حسنًا", "de": "Okay", "pt": "Certo"}
        ]})");
        // Pictures exist for two languages only and differ in size, so the size alone tells which
        // one was used.
        Picture("English/Title", 120, 40);
        Picture("Arabic/Title", 90, 30);
        table.LoadData();
        eng::Log::ResetCounts();
    }
    void TearDown() override {
        table.Clear();
        ResetHelper();
        eng::PlayerPrefs::DeleteAll();
        eng::Resources::SetRoot(savedRoot_);
        EngineFixture::TearDown();
    }

    // Missing keys are logged once each; without this reset a key logged by one test would stay
    // silent in the next.
    static void ResetHelper() {
        LanguageHelper::ResetCurrentLanguage();
        LanguageHelper::SetCurrentFont("");
        LanguageHelper::ResetWarnings();
    }
    // Only writes the file; the loaded rows change when LoadData runs again.
    void Table(const std::string& json) const { dir.Write("Excel2Json/Data_Language.json", json); }
    // A plain SVG of the given size under LanguageText/.
    void Picture(const std::string& rel, int w, int h) const {
        dir.Write("LanguageText/" + rel + ".svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) +
                                                      "\" height=\"" + std::to_string(h) + "\"><rect width=\"" + std::to_string(w) +
                                                      "\" height=\"" + std::to_string(h) + "\" fill=\"#fff\"/></svg>");
    }

    testing_support::TempDir dir;
    LanguageData& table = LanguageData::Instance();

private:
    std::string savedRoot_;
};
