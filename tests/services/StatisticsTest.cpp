/*
 * Checks the records that leave through the statistics helpers and the timing of the protocol-19
 * heartbeat. Calls go through CompanySDKHelper or CompanySDK, and the tests read back the named
 * arguments the journal holds for the SDK, and in one test the event file as well. The heartbeat
 * depends on a send time kept in the store, so those tests move the wall clock by hand and
 * relaunch without wiping anything.
 */
#include "ServicesFixture.h"
#include "services/CompanySDK.h"
#include "services/CompanySDKHelper.h"
#include "services/CompanySDKID.h"
#include "standins/StatisticsStandin.h"

#include <fstream>

namespace {
using services_test::ServicesFixture;
using Code = CompanySDKID::Protocol103OperationCode;

class StatisticsTest : public ServicesFixture {};

TEST_F(StatisticsTest, Protocol103GoesOutUnderItsOwnIdWhateverTheCallerPasses) {
    // The right id, zero, a negative number and the ids of two other uses: the sent id must come
    // out the same for each.
    const int funIds[] = {CompanySDKID::IDForProtocol103, 0, -7, CompanySDKID::IDForOpenApp, CompanySDKID::IDForProtocol19};
    for (int funId : funIds) CompanySDKHelper::StatisticsFor103(funId, Code::BUBBLE_GAME_WIN, "3", "", "12");

    const auto sent = Stats("upload103Statistics");
    ASSERT_EQ(sent.size(), std::size(funIds));
    for (const auto& a : sent) {
        EXPECT_EQ(a["funId"], 1824);
        EXPECT_EQ(a["operationCode"], "bubble_game_win");
        EXPECT_EQ(a["statisticsObject"], "3");
        EXPECT_EQ(a["tab"], "12");  // the tab reaches the Java side, the empty entrance stays empty
        EXPECT_EQ(a["entrance"], "");
    }
    // The statistics SDK writes each record to its event file as well.
    std::ifstream in(standins::StatisticsStandin::FilePath());
    // The file holds one JSON document per line, so the line count shows a lost or doubled record.
    std::string line;
    int lines = 0;
    while (std::getline(in, line)) {
        auto doc = nlohmann::json::parse(line);
        EXPECT_EQ(doc["protocol"], 103);
        EXPECT_EQ(doc["funId"], 1824);
        lines++;
    }
    EXPECT_EQ(lines, int(std::size(funIds)));
}

TEST_F(StatisticsTest, OpenAppKeepsTheCallersIdAndCodesKeepTheirExactText) {
    CompanySDKHelper::StatisticsForOpenApp(CompanySDKID::IDForOpenApp, Code::OPEN_APP, "", "435", "");
    CompanySDKHelper::StatisticsFor103(0, Code::BUBBLE_ADDMOVE_SUCCESS, "", "", "");
    CompanySDKHelper::StatisticsFor103(0, Code::BUBBLE_ENTER, "", "", "");
    const auto sent = Stats("upload103Statistics");
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0]["funId"], 1889);
    EXPECT_EQ(sent[0]["entrance"], "435");
    // The leading space here and the final "s" below are part of the sent text; tidying either
    // would change the code that goes out.
    EXPECT_EQ(sent[1]["operationCode"], " bubble_addmove_success");
    EXPECT_EQ(sent[2]["operationCode"], "bubble_enters");
}

class HeartbeatTest : public ServicesFixture {
protected:
    // Reads the whole journal since it was last cleared, so after Relaunch the list holds just the
    // new launch's heartbeats.
    std::vector<bool> NewUserFlags() {
        std::vector<bool> out;
        for (auto& a : Stats("upload19Statistics")) {
            EXPECT_EQ(a["channel"], "200");
            out.push_back(a["isNewUser"].get<bool>());
        }
        return out;
    }
    // A new launch over the same store.
    void Relaunch() {
        // The store and the clock are left alone: the new launch finds the previous send time and
        // the mark of an earlier run.
        eng::Engine::Get().DestroyAll();
        eng::Journal::Clear();
    }
};

TEST_F(HeartbeatTest, SentAtOnceThenEveryEightHours) {
    CompanySDK::Instance()->Init(false);
    EXPECT_EQ(NewUserFlags(), std::vector<bool>{true});
    // The time is kept in whole seconds, 1700000000 here, which fits an int where milliseconds
    // would not.
    EXPECT_EQ(eng::PlayerPrefs::GetInt(CompanySDK::kKeyLastUpload19Time, 0), int(kStartMs / 1000));

    Run(120, 0.25);  // the 16 s and 60 s checks find less than 8 hours
    EXPECT_EQ(NewUserFlags().size(), 1u);

    // Since the first send: 120 + (limit - 200) + 61 leaves the end of the next run 19 seconds
    // short of the limit.
    eng::TimeSource::Advance(CompanySDK::kHeartbeatSeconds - 200);  // a little under 8 hours by the next check
    Run(61, 0.25);
    EXPECT_EQ(NewUserFlags().size(), 1u);

    // The 19 missing seconds become 81 seconds past the limit, so the next check within these 61
    // seconds sends.
    eng::TimeSource::Advance(100);
    Run(61, 0.25);
    EXPECT_EQ(NewUserFlags(), (std::vector<bool>{true, true}));  // the first run stays a new user's
}

TEST_F(HeartbeatTest, OnlyTheFirstRunReportsANewUser) {
    struct Case {
        bool oldUserWithoutSdk;
        std::vector<bool> firstRun, laterRun;
    };
    const Case cases[] = {{false, {true}, {false}}, {true, {false}, {false}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.oldUserWithoutSdk);
        Fresh();
        CompanySDK::Instance()->Init(c.oldUserWithoutSdk);
        EXPECT_EQ(NewUserFlags(), c.firstRun);
        Relaunch();
        CompanySDK::Instance()->Init(c.oldUserWithoutSdk);  // a restart within 8 hours still sends at once
        EXPECT_EQ(NewUserFlags(), c.laterRun);
    }
}

}  // namespace
