/*
 * Checks that ordered maps and lists survive being written to JSON text and read back, and that
 * malformed documents give whatever can be kept plus a logged reason. Maps travel as two parallel
 * arrays, keys and values, and lists as one array under "excel". The log is shared by the whole
 * process, so its counts are cleared before each test and again before each malformed map.
 */
#include "core/DailyRewardType.h"
#include "core/JsonSerialization.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class TableJsonSerializationTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Log::SetConsole(false);
        eng::Log::ResetCounts();
    }
};

TEST_F(TableJsonSerializationTest, MapReadBackFromItsOwnTextKeepsEntriesAndOrder) {
    // The keys go in as 30, 2, 17, out of numeric order, so a reader that sorted them would fail
    // the check on Keys.
    OrderedMap<int, DailyRewardType> map;
    map.Add(30, {1, 5, 0, 0});
    map.Add(2, {2, 1, 3, 1});
    map.Add(17, {0, 0, 0, 9});
    const std::string text = JsonSerialization<int, DailyRewardType>(map).ToJsonText();
    EXPECT_EQ(text.find("excel"), std::string::npos) << "the map itself is not written";

    auto back = JsonSerialization<int, DailyRewardType>::FromJsonText(text, "test");
    EXPECT_EQ(back.ToDictionary(), map);
    EXPECT_EQ(back.ToDictionary().Keys(), (std::vector<int>{30, 2, 17}));

    OrderedMap<std::string, int> named;
    named.Add("zeta", 1);
    named.Add("alpha", 2);
    auto namedBack = JsonSerialization<std::string, int>::FromJsonText(JsonSerialization<std::string, int>(named).ToJsonText(), "t");
    EXPECT_EQ(namedBack.ToDictionary(), named);
    EXPECT_EQ(eng::Log::WarningCount(), 0);
}

TEST_F(TableJsonSerializationTest, MapDocumentsThatDoNotPairUp) {
    struct Case {
        const char* what;
        const char* text;
        std::vector<std::pair<int, int>> entries;
        const char* logged;
    };
    // Keys and values pair up by index, and a bad half drops the whole pair: keys 1, "x", 3 with
    // values 10, 20, 30 leave 1 with 10 and 3 with 30. Of the repeated key 4 the first value, 40,
    // stays.
    const Case cases[] = {
        {"fewer values than keys", R"({"keys": [1, 2, 3], "values": [10, 20]})", {{1, 10}, {2, 20}}, "3 keys but 2 values"},
        {"more values than keys", R"({"keys": [1], "values": [10, 20]})", {{1, 10}}, "1 keys but 2 values"},
        {"a repeated key", R"({"keys": [4, 5, 4], "values": [40, 50, 41]})", {{4, 40}, {5, 50}}, "keys[2] repeats a key"},
        {"a key of the wrong type", R"({"keys": [1, "x", 3], "values": [10, 20, 30]})", {{1, 10}, {3, 30}}, "keys[1]: expected an integer"},
        {"a value of the wrong type", R"({"keys": [1, 2], "values": [null, 20]})", {{2, 20}}, "values[0]: expected an integer"},
        {"not the wrapper's shape", R"({"keys": [1]})", {}, "expected an object with the arrays"},
        {"not JSON", R"({"keys": [1)", {}, "not JSON"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        eng::Log::ResetCounts();
        auto map = JsonSerialization<int, int>::FromJsonText(c.text, "saved map");
        std::vector<std::pair<int, int>> got(map.ToDictionary().begin(), map.ToDictionary().end());
        EXPECT_EQ(got, c.entries);
        // The label given to FromJsonText leads the message, which tells a reader of the log which
        // document was bad.
        EXPECT_TRUE(eng::Log::Contains(std::string("saved map: ") + c.logged)) << eng::Log::Recent().back();
    }
}

TEST_F(TableJsonSerializationTest, ListRoundTripAndBadElements) {
    std::vector<DailyRewardType> list = {{1, 5, 0, 0}, {2, 2, 3, 2}};
    JsonSerialization<DailyRewardType> wrapper(list);
    const auto doc = wrapper.ToJson();
    ASSERT_TRUE(doc.contains("excel"));
    EXPECT_EQ(doc["excel"][1]["num2"], 2);
    EXPECT_EQ(JsonSerialization<DailyRewardType>::FromJson(doc, "t").ToList(), list);

    auto ints = JsonSerialization<int>::FromJsonText(R"({"excel": [3, "four", 5]})", "counts");
    // The bad element is left out and the rest close up, so 5 moves from index 2 to 1, while the
    // message counts in the document.
    EXPECT_EQ(ints.ToList(), (std::vector<int>{3, 5}));
    EXPECT_TRUE(eng::Log::Contains("counts: excel[1]: expected an integer"));

    EXPECT_TRUE(JsonSerialization<int>::FromJsonText("{}", "empty").ToList().empty());
    EXPECT_TRUE(eng::Log::Contains("empty: expected an object with the member \"excel\""));
}

}  // namespace
