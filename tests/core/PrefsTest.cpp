/*
 * Tests the key and value layer over PlayerPrefs and its listeners. A write stores the value first
 * and then calls the key's listeners in the order they were added, even when the value is
 * unchanged. A listener is known by the token it was built with, which is what removal compares.
 * The later tests change the list or write again from inside a listener, where order matters most.
 */
#include "PrefsFixture.h"

#include <functional>
#include <optional>

namespace {

using PrefsTest = PrefsFixture;

TEST_F(PrefsTest, ReadsTheDefaultUntilWritten) {
    EXPECT_EQ(prefs.GetInt("k_int", 7), 7);
    EXPECT_EQ(prefs.GetString("k_str", "none"), "none");
    // Asked with both defaults, because one alone could pass with a fixed answer.
    EXPECT_TRUE(prefs.GetBool("k_flag", true));
    EXPECT_FALSE(prefs.GetBool("k_flag", false));

    prefs.SetInt("k_int", -3);
    prefs.SetString("k_str", "text");
    prefs.SetBool("k_flag", false);
    EXPECT_EQ(prefs.GetInt("k_int", 7), -3);
    EXPECT_EQ(prefs.GetString("k_str", "none"), "text");
    EXPECT_FALSE(prefs.GetBool("k_flag", true));
    EXPECT_TRUE(prefs.ContainsKey("k_int"));
    // Removal brings the default back, so a removed key reads like one never written.
    prefs.RemoveKey("k_int");
    EXPECT_FALSE(prefs.ContainsKey("k_int"));
    EXPECT_EQ(prefs.GetInt("k_int", 7), 7);
}

TEST_F(PrefsTest, FlagsAreStoredAsOneOrZero) {
    prefs.SetBool("on", true);
    prefs.SetBool("off", false);
    // Read past Prefs with a default of -1, so a stored 0 can be told from a missing key.
    EXPECT_EQ(eng::PlayerPrefs::GetInt("on", -1), 1);
    EXPECT_EQ(eng::PlayerPrefs::GetInt("off", -1), 0);
}

TEST_F(PrefsTest, FlagIsTrueOnlyForTheStoredOne) {
    struct Case {
        std::optional<int> stored;
        bool defaultValue;
        bool expected;
    };
    // The default counts only when nothing is stored. A stored 2 or -1 reads as false even with a
    // default of true, so not every non-zero number is a yes.
    const Case cases[] = {
        {1, false, true},  {0, true, false},  {2, true, false},       {-1, true, false},
        {std::nullopt, true, true}, {std::nullopt, false, false},
    };
    for (const auto& c : cases) {
        eng::PlayerPrefs::DeleteAll();
        if (c.stored) eng::PlayerPrefs::SetInt("flag", *c.stored);
        EXPECT_EQ(prefs.GetBool("flag", c.defaultValue), c.expected)
            << "stored " << (c.stored ? std::to_string(*c.stored) : "nothing") << ", default " << c.defaultValue;
    }
}

TEST_F(PrefsTest, EveryWriteNotifiesAfterStoring) {
    KeyRecorder rec;
    prefs.AddOnValueChangeListener("k", rec.Listener());
    const std::function<void()> writes[] = {
        [&] { prefs.SetInt("k", 5); },
        [&] { prefs.SetInt("k", 5); },  // same value
        [&] { prefs.SetBool("k", true); },
        [&] { prefs.SetBool("k", true); },
        [&] { prefs.SetString("k", "x"); },
    };
    for (const auto& write : writes) write();
    // ASSERT ends the test here if calls are missing, since the indexing below would run past the
    // end.
    ASSERT_EQ(rec.calls.size(), 5u);
    EXPECT_EQ(rec.calls[0].second, 5);  // the listener already reads the new value
    EXPECT_EQ(rec.calls[1].second, 5);
    EXPECT_EQ(rec.calls[2].second, 1);
    EXPECT_EQ(rec.calls[3].second, 1);
    // The key alone is checked, because the recorder reads an int and the last write stored a
    // string.
    EXPECT_EQ(rec.calls[4].first, "k");
}

TEST_F(PrefsTest, OnlyWritesThroughPrefsToTheKeyNotify) {
    KeyRecorder rec;
    prefs.AddOnValueChangeListener("k", rec.Listener());
    prefs.GetInt("k", 0);
    prefs.GetBool("k", false);
    prefs.GetString("k", "");
    prefs.SetInt("other", 1);
    // Differs from the watched key by one trailing character, so a match by prefix would be
    // caught.
    prefs.SetInt("k_", 1);
    // Writing to the store directly bypasses the listeners, and removing a key through Prefs
    // doesn't call them either.
    eng::PlayerPrefs::SetInt("k", 2);
    prefs.RemoveKey("k");
    EXPECT_TRUE(rec.calls.empty());
}

TEST_F(PrefsTest, ListenersRunInTheOrderAdded) {
    std::string order;
    // The values don't matter; three different addresses keep the listeners apart.
    const int tokens[3] = {};
    prefs.AddOnValueChangeListener("k", {&tokens[0], [&](const std::string&) { order += "a"; }});
    prefs.AddOnValueChangeListener("k", {&tokens[1], [&](const std::string&) { order += "b"; }});
    prefs.AddOnValueChangeListener("k", {&tokens[2], [&](const std::string&) { order += "c"; }});
    prefs.SetInt("k", 1);
    EXPECT_EQ(order, "abc");
}

TEST_F(PrefsTest, AddedTwiceIsCalledTwiceAndOneRemovalLeavesOne) {
    KeyRecorder rec;
    prefs.AddOnValueChangeListener("k", rec.Listener());
    prefs.AddOnValueChangeListener("k", rec.Listener());
    prefs.SetInt("k", 1);
    EXPECT_EQ(rec.calls.size(), 2u);

    // Listener builds a new object at each call, but with the recorder as its token, so it equals
    // the ones added before.
    prefs.RemoveOnValueChangeListener("k", rec.Listener());
    EXPECT_EQ(prefs.ListenerCount("k"), 1u);
    rec.calls.clear();
    prefs.SetInt("k", 1);
    EXPECT_EQ(rec.calls.size(), 1u);
}

TEST_F(PrefsTest, RemovalTakesTheFirstEqualOnly) {
    std::string order;
    int a = 0, b = 0;
    const Prefs::Listener la(&a, [&](const std::string&) { order += "a"; });
    const Prefs::Listener lb(&b, [&](const std::string&) { order += "b"; });
    prefs.AddOnValueChangeListener("k", la);
    prefs.AddOnValueChangeListener("k", lb);
    prefs.AddOnValueChangeListener("k", la);
    // A fresh lambda with the same token is the same listener.
    prefs.RemoveOnValueChangeListener("k", {&a, [](const std::string&) {}});
    // The list was a, b, a. Taking out the first a leaves b, a, which is the order heard.
    prefs.SetInt("k", 1);
    EXPECT_EQ(order, "ba");

    KeyRecorder stranger;
    // Removing a listener that was never added, or from a key that has no list, does nothing.
    prefs.RemoveOnValueChangeListener("k", stranger.Listener());
    prefs.RemoveOnValueChangeListener("never_listened", la);
    EXPECT_EQ(prefs.ListenerCount("k"), 2u);
    EXPECT_EQ(prefs.ListenerCount("never_listened"), 0u);
}

TEST_F(PrefsTest, EmptyListenerIsRefusedWithALogLine) {
    prefs.AddOnValueChangeListener("k", Prefs::Listener());
    EXPECT_EQ(prefs.ListenerCount("k"), 0u);
    EXPECT_EQ(eng::Log::WarningCount(), 1);
    prefs.SetInt("k", 1);  // nothing to call, nothing thrown
}

// Changes made by listeners while a write notifies.
TEST_F(PrefsTest, ListenersMayChangeTheListWhileNotified) {
    std::string order;
    int tSelf = 0, tLater = 0, tAdder = 0, tAdded = 0;
    const Prefs::Listener later(&tLater, [&](const std::string&) { order += "L"; });
    const Prefs::Listener added(&tAdded, [&](const std::string&) { order += "N"; });
    Prefs::Listener self;
    // Captures self by reference because the listener is assigned after it is declared and needs
    // its own finished value to remove itself.
    self = Prefs::Listener(&tSelf, [&](const std::string& key) {
        order += "S";
        prefs.RemoveOnValueChangeListener(key, self);
        prefs.RemoveOnValueChangeListener(key, later);
    });
    bool addedOnce = false;
    const Prefs::Listener adder(&tAdder, [&](const std::string& key) {
        order += "A";
        // Without the guard every write would add one more copy, and the counts below would grow.
        if (!addedOnce) prefs.AddOnValueChangeListener(key, added);
        addedOnce = true;
    });
    prefs.AddOnValueChangeListener("k", self);
    prefs.AddOnValueChangeListener("k", later);
    prefs.AddOnValueChangeListener("k", adder);

    // The first listener removes itself and the one behind it, so L is never heard. The third
    // still runs and adds N, which leaves two in the list; the second write then appends A and N.
    prefs.SetInt("k", 1);
    EXPECT_EQ(order, "SA");  // the removed one is skipped, the added one waits for the next write
    EXPECT_EQ(prefs.ListenerCount("k"), 2u);
    prefs.SetInt("k", 2);
    EXPECT_EQ(order, "SAAN");
}

TEST_F(PrefsTest, AListenerMayWriteOtherKeys) {
    KeyRecorder rec;
    int token = 0;
    prefs.AddOnValueChangeListener("first", {&token, [&](const std::string&) { prefs.SetInt("second", 9); }});
    prefs.AddOnValueChangeListener("first", rec.Listener());
    prefs.AddOnValueChangeListener("second", rec.Listener());
    prefs.SetInt("first", 1);
    // The inner write finishes, listeners included, before the outer one goes on to its next
    // listener, so "second" is recorded ahead of "first".
    EXPECT_EQ(rec.Keys(), (std::vector<std::string>{"second", "first"}));
    EXPECT_EQ(rec.calls[0].second, 9);
}

}  // namespace
