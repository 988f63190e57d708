#pragma once
#include "core/GameConfig.h"
#include "core/MathHelper.h"
#include "core/Prefs.h"
#include "engine/core/Journal.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/net/AppPaths.h"
#include "engine/net/TimeSource.h"
#include "engine/store/PlayerPrefs.h"
#include "events/ActivityManager.h"
#include "events/BossRankListController.h"
#include "events/EventServices.h"
#include "events/EventTime.h"
#include "events/PowerBallController.h"
#include "events/SnakePlayerDataController.h"
#include "events/StarRankListController.h"
#include "screens/ScreenServices.h"
#include "services/CompanySDKInterfaces.h"
#include "standins/Standins.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

// A fresh run for each event test: no objects, an empty store, the virtual event clock, a scratch
// data folder for tables and the rival names, build flags off, the rotation forgotten and the
// events' outside entries at their defaults (the level count installed as 20).
class EventsFixture : public testing_support::EngineFixture {
protected:
    static constexpr int64_t kDay = EventTime::kDay;
    static constexpr int kLevelCount = 20;

    void SetUp() override {
        EngineFixture::SetUp();
        savedRoot_ = eng::Resources::Root();
        eng::Resources::SetRoot(data.path().string());
        eng::AppPaths::SetPersistentDir(data.path() / "user");
        eng::PlayerPrefs::DeleteAll();
        Prefs::Instance().ClearListeners();
        standins::Standins::Reset();
        eng::Journal::Clear();
        eng::TimeSource::Reset();
        eng::TimeSource::SetVirtual(true);
        GameConfig::Halloween_Version = false;
        GameConfig::Christmas_Version = false;
        MathHelper::randomRange = nullptr;
        ActivityManager::currentActivity = -1;
        ActivityManager::activities.clear();
        EventServices::Reset();
        EventServices::totalLevelsCount = [] { return kLevelCount; };
        ScreenServices::Reset();
        Names(30);
        ForgetControllers();
    }
    void TearDown() override {
        EventServices::Reset();
        ScreenServices::Reset();
        MathHelper::randomRange = nullptr;
        EngineFixture::TearDown();
        standins::Standins::Reset();
        eng::TimeSource::Reset();
        eng::PlayerPrefs::DeleteAll();
        eng::AppPaths::SetPersistentDir({});
        eng::Resources::SetRoot(savedRoot_);
    }

    /// Writes "Excel2Json/<name>.json" with these rows.
    void Table(const std::string& name, const nlohmann::json& rows) const {
        data.Write("Excel2Json/" + name + ".json", nlohmann::json{{"excel", rows}}.dump());
        eng::Resources::SetRoot(data.path().string());  // forgets what was looked up before
    }
    /// A rival name list of `count` entries "Rival1".. with icons cycling 1..6.
    void Names(int count) const {
        nlohmann::json rows = nlohmann::json::array();
        for (int i = 1; i <= count; i++) rows.push_back({{"name", "Rival" + std::to_string(i)}, {"icon", (i - 1) % 6 + 1}});
        data.Write("Excel2Json/name_AI_game.json", nlohmann::json{{"excel", rows}}.dump());
        eng::Resources::SetRoot(data.path().string());
    }

    /// Moves the event clock to `seconds` (local epoch seconds).
    static void SetNow(int64_t seconds) {
        for (int i = 0; i < 3 && EventTime::Now() != seconds; i++) eng::TimeSource::Advance(double(seconds - EventTime::Now()));
    }
    static void Pass(int64_t seconds) { eng::TimeSource::Advance(double(seconds)); }

    /// The protocol-103 records sent so far, as "code|object|entrance|tab".
    static std::vector<std::string> Stats() {
        std::vector<std::string> out;
        for (auto& e : eng::Journal::Find(CompanySDKInterfaces::Statistics::kClass, "upload103Statistics"))
            out.push_back(e.args["operationCode"].get<std::string>() + "|" + e.args["statisticsObject"].get<std::string>() + "|" +
                          e.args["entrance"].get<std::string>() + "|" + e.args["tab"].get<std::string>());
        return out;
    }

    static Prefs& prefs() { return Prefs::Instance(); }

    /// The process-wide controllers back to what an empty store holds.
    static void ForgetControllers() {
        StarRankListController::Instance().LoadData();
        StarRankListController::Instance().rankingDatas.clear();
        StarRankListController::Instance().rankChanged = false;
        BossRankListController::Instance().LoadData();
        BossRankListController::Instance().rankingDatas.clear();
        PowerBallController::Instance().LoadData();
        auto& snake = SnakePlayerDataController::Instance();
        snake.LoadData();
        snake.SnakeLevelMode = false;
        snake.oriLevelOrder = 0;
        snake.currentSnakeLevelRewards.clear();
    }

    testing_support::TempDir data;

private:
    std::string savedRoot_;
};
