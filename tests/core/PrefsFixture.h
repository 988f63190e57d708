#pragma once
#include "core/Prefs.h"
#include "core/PrefsHelper.h"
#include "engine/core/Log.h"
#include "engine/store/PlayerPrefs.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

// The in-memory store emptied, no listeners and the helper's default hooks for every test.
class PrefsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Log::SetConsole(false);
        eng::Log::ResetCounts();
        eng::PlayerPrefs::DeleteAll();
        Prefs::Instance().ClearListeners();
        auto& helper = PrefsHelper::Instance();
        helper.isChallengeMode = nullptr;
        helper.levelStarThresholds = nullptr;
        helper.showRewardDialog = nullptr;
    }
    void TearDown() override { SetUp(); }

    Prefs& prefs = Prefs::Instance();
    PrefsHelper& helper = PrefsHelper::Instance();
};

// Writes down each call with the int stored under the key at that moment.
struct KeyRecorder {
    std::vector<std::pair<std::string, int>> calls;
    void OnKey(const std::string& key) { calls.emplace_back(key, Prefs::Instance().GetInt(key, -1)); }
    Prefs::Listener Listener() { return {this, &KeyRecorder::OnKey}; }
    std::vector<std::string> Keys() const {
        std::vector<std::string> keys;
        for (const auto& [k, v] : calls) keys.push_back(k);
        return keys;
    }
};
