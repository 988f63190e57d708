/*
 * Tests the rules PrefsHelper lays over the plain store: coins that can't be overspent, positions
 * that open in order, stars and best scores that a worse replay doesn't lower, and listeners tied
 * to a key. Starting values often go straight into PlayerPrefs, which notifies nobody, and the
 * helper is then called and its result read back. KeyRecorder and store snapshots prove that
 * nothing was written, not just that a value looks the same. Normal positions start at 0 and
 * challenge positions at 10000, with a separate highest position for each.
 */
#include "PrefsFixture.h"

#include "core/PrefsKeyDef.h"

#include <nlohmann/json.hpp>

#include <climits>

namespace {

using PrefsHelperTest = PrefsFixture;

std::string Key(const char* prefix, int id) { return PrefsKeyDef::WithId(prefix, id); }

// Coins

TEST_F(PrefsHelperTest, SpendingNeedsACoveringBalance) {
    struct Case {
        int balance, price;
        bool spent;
        int left;
    };
    // A price equal to the balance is covered, so 5 - 5 succeeds and leaves 0. A price of 0
    // succeeds on an empty balance too and still counts as a write.
    const Case cases[] = {
        {5, 5, true, 0}, {4, 5, false, 4}, {10, 3, true, 7}, {0, 0, true, 0}, {0, 1, false, 0},
    };
    for (const auto& c : cases) {
        // Set before the recorder is attached and past Prefs, so the recorder counts nothing but
        // the spend.
        eng::PlayerPrefs::SetInt(PrefsKeyDef::COINS_NUM, c.balance);
        KeyRecorder rec;
        helper.AddCoinsNumListener(rec.Listener());
        EXPECT_EQ(helper.MinusCoins(c.price), c.spent) << c.balance << " - " << c.price;
        EXPECT_EQ(helper.GetCoins(), c.left) << c.balance << " - " << c.price;
        EXPECT_EQ(rec.calls.size(), c.spent ? 1u : 0u) << "a refused spend writes nothing";
        // The recorder dies at the end of the round while the listener list lives on with a
        // pointer to it, so it must be removed here.
        helper.RemoveCoinsNumListener(rec.Listener());
    }
}

TEST_F(PrefsHelperTest, AddingCoinsOpensThePopupOnlyWhenAsked) {
    std::vector<std::pair<int, bool>> popups;
    helper.showRewardDialog = [&](int num, bool needVideo) { popups.emplace_back(num, needVideo); };
    // The second argument asks for the popup and the third is handed on to it. The balance runs
    // 100, 150, 120; the popup gets the change, even a negative one, and not the new balance.
    helper.AddCoins(100, false, false);
    helper.AddCoins(50, true, true);
    helper.AddCoins(-30, true, false);
    EXPECT_EQ(helper.GetCoins(), 120);
    EXPECT_EQ(popups, (std::vector<std::pair<int, bool>>{{50, true}, {-30, false}}));
}

TEST_F(PrefsHelperTest, CoinsAreAddedAlsoWithoutAPopup) {
    // The popup is asked for but no hook is installed. That costs a warning and must not cost the
    // coins.
    helper.AddCoins(20, true, false);
    EXPECT_EQ(helper.GetCoins(), 20);
    EXPECT_EQ(eng::Log::WarningCount(), 1);
}

TEST_F(PrefsHelperTest, BalanceStopsAtTheEdgeOfItsRange) {
    // The first add lands exactly on the limit and logs nothing. Adding 10, and then spending -5,
    // would each overflow, so both are held at INT_MAX with one warning apiece.
    helper.AddCoins(INT_MAX, false, false);
    helper.AddCoins(10, false, false);
    EXPECT_EQ(helper.GetCoins(), INT_MAX);
    // The spend still reports success although the gain was cut off.
    EXPECT_TRUE(helper.MinusCoins(-5));  // a negative price is a gain
    EXPECT_EQ(helper.GetCoins(), INT_MAX);
    EXPECT_EQ(eng::Log::WarningCount(), 2);
}

TEST_F(PrefsHelperTest, WritingTheSameBalanceStillCallsEveryCoinListener) {
    KeyRecorder a, b;
    helper.AddCoinsNumListener(a.Listener());
    helper.AddCoinsNumListener(b.Listener());
    // Adding 0 writes the unchanged balance through Prefs, and so does the direct write below.
    // Listeners are told of writes rather than of changes, hence two calls each.
    helper.AddCoins(0, false, false);
    prefs.SetInt(PrefsKeyDef::COINS_NUM, 0);
    EXPECT_EQ(a.Keys(), (std::vector<std::string>{"coins_num", "coins_num"}));
    EXPECT_EQ(b.calls.size(), 2u);
}

// Map progress

TEST_F(PrefsHelperTest, FreshInstallOpensOnlyTheFirstPositionOfEachMap) {
    // 0 and 10000 are open with nothing stored for them. Their neighbours 9999 and 10001 show that
    // the rule is about these two exact positions.
    const std::pair<int, bool> cases[] = {{0, true}, {1, false}, {9999, false}, {10000, true}, {10001, false}, {-1, false}};
    for (auto [position, open] : cases) EXPECT_EQ(helper.isLevelUnlocked(position), open) << position;
    EXPECT_EQ(helper.GetMaxUnlockedLevelId(), 0);
    // The default highest position depends on the mode, so it moves to the first challenge
    // position without a write.
    helper.isChallengeMode = [] { return true; };
    EXPECT_EQ(helper.GetMaxUnlockedLevelId(), 10000);
}

TEST_F(PrefsHelperTest, UnlockAtOrBelowTheHighestWritesNothing) {
    helper.SetMaxUnlockedLevelId(5);
    KeyRecorder rec;
    helper.AddUnlockLevelListener(3, rec.Listener());
    helper.AddUnlockLevelListener(5, rec.Listener());
    // Comparing the whole store catches a write to any key, and the recorder catches a write that
    // repeats the old value.
    const auto before = eng::PlayerPrefs::Snapshot();
    helper.UnlockLevel(3);
    helper.UnlockLevel(5);
    EXPECT_EQ(eng::PlayerPrefs::Snapshot(), before);
    EXPECT_TRUE(rec.calls.empty());
    EXPECT_FALSE(helper.isLevelUnlocked(3)) << "its flag is left alone";
}

TEST_F(PrefsHelperTest, UnlockRaisesTheHighestBeforeSettingTheFlag) {
    helper.SetMaxUnlockedLevelId(5);
    std::vector<int> maxSeen;
    int token = 0;
    // The listener reads the highest position while the flag's write is being notified. Seeing 6
    // proves that it was stored first; in the other order a listener would still read 5. The
    // token's address gives the listener its identity.
    helper.AddUnlockLevelListener(6, {&token, [&](const std::string&) { maxSeen.push_back(helper.GetMaxUnlockedLevelId()); }});
    helper.UnlockLevel(6);
    EXPECT_EQ(maxSeen, std::vector<int>{6});
    EXPECT_TRUE(helper.isLevelUnlocked(6));
}

TEST_F(PrefsHelperTest, ChallengeModeKeepsItsOwnHighest) {
    bool challenge = true;
    // The flag is captured by reference, so changing it later switches the mode without installing
    // the hook again.
    helper.isChallengeMode = [&] { return challenge; };
    helper.UnlockLevel(10003);
    EXPECT_EQ(helper.GetMaxUnlockedLevelId(), 10003);
    EXPECT_TRUE(helper.isLevelUnlocked(10003));
    EXPECT_EQ(prefs.GetInt(PrefsKeyDef::MAX_CHALLENGE_UNLOCKED_LEVEL_ID, -1), 10003);
    EXPECT_FALSE(prefs.ContainsKey(PrefsKeyDef::MAX_UNLOCKED_LEVEL_ID));

    challenge = false;
    EXPECT_EQ(helper.GetMaxUnlockedLevelId(), 0);
    // Written in normal mode, this must leave the challenge value of 10003 alone, as the last
    // check confirms.
    helper.SetMaxUnlockedLevelId(2);
    EXPECT_EQ(prefs.GetInt(PrefsKeyDef::MAX_UNLOCKED_LEVEL_ID, -1), 2);
    EXPECT_EQ(prefs.GetInt(PrefsKeyDef::MAX_CHALLENGE_UNLOCKED_LEVEL_ID, -1), 10003);
}

TEST_F(PrefsHelperTest, CurrentPositionRoundTrips) {
    EXPECT_EQ(helper.GetCurrentLevelId(), 0);
    helper.SetCurrentLevelId(42);
    EXPECT_EQ(helper.GetCurrentLevelId(), 42);
}

// Stars

TEST_F(PrefsHelperTest, StarsRiseAlwaysAndFallOnlyWhenCoverable) {
    struct Case {
        int stored, stars;
        bool coverable;
        int expected;
        bool written;
    };
    // More stars are stored in either mode, and fewer only when coverable is true. Equal stars are
    // not written even then, so their listener stays silent, unlike a coin listener.
    const Case cases[] = {
        {0, 2, false, 2, true}, {2, 1, false, 2, false}, {2, 2, false, 2, false},
        {2, 1, true, 1, true},  {2, 2, true, 2, false},  {1, 3, true, 3, true},
    };
    for (const auto& c : cases) {
        eng::PlayerPrefs::SetInt(Key(PrefsKeyDef::LEVEL_STARS_PREFIX, 7), c.stored);
        KeyRecorder rec;
        helper.AddStarsNumListener(7, rec.Listener());
        helper.SetLevelStarsNum(7, c.stars, c.coverable);
        EXPECT_EQ(helper.GetLevelStarsNum(7, 0), c.expected) << c.stored << " -> " << c.stars << " coverable " << c.coverable;
        EXPECT_EQ(rec.calls.size(), c.written ? 1u : 0u) << c.stored << " -> " << c.stars << " coverable " << c.coverable;
        helper.RemoveStarsNumListener(7, rec.Listener());
    }
    // Nothing is stored for position 8, yet the 3 passed in doesn't come back.
    EXPECT_EQ(helper.GetLevelStarsNum(8, 3), 0) << "the second argument is no default";
}

// Scores

TEST_F(PrefsHelperTest, AWinBeatingTheBestEarnsStarsAgainstTheFirstThreeThresholds) {
    struct Case {
        const char* what;
        std::vector<int> thresholds;
        int score;
        int storedStars;
        int expectedStars;
    };
    // Stars are counted by thresholds reached and then offered as a result that can't lower the
    // old one. In the last case 150 reaches just the 100, which is one star, so the stored three
    // stay.
    const Case cases[] = {
        {"two of three", {100, 200, 300}, 250, 0, 2},
        {"on a threshold counts", {100, 200, 300}, 300, 0, 3},
        {"only the first three", {100, 200, 300, 400}, 1000, 0, 3},
        {"short list", {100}, 500, 0, 1},
        {"none reached leaves the stars", {500, 600, 700}, 100, 1, 1},
        {"no thresholds leave the stars", {}, 900, 2, 2},
        {"never lowered", {100, 2000, 3000}, 150, 3, 3},
    };
    for (const auto& c : cases) {
        // A best score left from the round before would stop a lower score from counting as a new
        // best, so the store is emptied for each case.
        eng::PlayerPrefs::DeleteAll();
        eng::PlayerPrefs::SetInt(PrefsKeyDef::MAX_UNLOCKED_LEVEL_ID, 4);
        eng::PlayerPrefs::SetInt(Key(PrefsKeyDef::LEVEL_STARS_PREFIX, 4), c.storedStars);
        std::vector<int> asked;
        // Records the position asked for, which shows that the thresholds are fetched once per
        // win, for the position that was played.
        helper.levelStarThresholds = [&](int order) {
            asked.push_back(order);
            return c.thresholds;
        };
        helper.SetLevelScore(4, c.score);
        EXPECT_EQ(helper.GetLevelScore(4), c.score) << c.what;
        EXPECT_EQ(helper.GetLevelStarsNum(4), c.expectedStars) << c.what;
        EXPECT_EQ(asked, std::vector<int>{4}) << c.what;
        // The win at 4 opens 4 + 1 and raises the highest position with it, whatever the stars
        // came to.
        EXPECT_TRUE(helper.isLevelUnlocked(5)) << c.what;
        EXPECT_EQ(helper.GetMaxUnlockedLevelId(), 5) << c.what;
    }
}

TEST_F(PrefsHelperTest, AMissingLevelAssetStillStoresTheBestAndUnlocks) {
    eng::PlayerPrefs::SetInt(PrefsKeyDef::MAX_UNLOCKED_LEVEL_ID, 4);
    helper.SetLevelScore(4, 800);  // no thresholds hook installed
    // Without thresholds the stars can't be worked out. The score and the next position don't
    // depend on them and are saved all the same.
    EXPECT_EQ(helper.GetLevelScore(4), 800);
    EXPECT_EQ(helper.GetLevelStarsNum(4), 0);
    EXPECT_TRUE(helper.isLevelUnlocked(5));
    EXPECT_EQ(eng::Log::WarningCount(), 1);
}

TEST_F(PrefsHelperTest, ReplayNotBeatingTheBestChangesNothing) {
    // Position 5 is already open and the highest, so the unlocking step has nothing to write
    // either and the store can be compared as a whole.
    eng::PlayerPrefs::SetInt(PrefsKeyDef::MAX_UNLOCKED_LEVEL_ID, 5);
    eng::PlayerPrefs::SetInt(Key(PrefsKeyDef::IS_LEVEL_UNLOCKED_PREFIX, 5), 1);
    eng::PlayerPrefs::SetInt(Key(PrefsKeyDef::LEVEL_SCORE_PREFIX, 4), 500);
    eng::PlayerPrefs::SetInt(Key(PrefsKeyDef::LEVEL_STARS_PREFIX, 4), 1);
    bool asked = false;
    helper.levelStarThresholds = [&](int) {
        asked = true;
        return std::vector<int>{1, 2, 3};
    };
    KeyRecorder rec;
    helper.AddStarsNumListener(4, rec.Listener());
    helper.AddUnlockLevelListener(5, rec.Listener());
    prefs.AddOnValueChangeListener(Key(PrefsKeyDef::LEVEL_SCORE_PREFIX, 4), rec.Listener());
    const auto before = eng::PlayerPrefs::Snapshot();

    // Covers a tie, a near miss and zero; a tie is not a new best.
    for (int score : {500, 499, 0}) helper.SetLevelScore(4, score);
    EXPECT_EQ(eng::PlayerPrefs::Snapshot(), before);
    EXPECT_TRUE(rec.calls.empty());
    // The thresholds aren't even fetched, because stars are judged only on a new best.
    EXPECT_FALSE(asked);
}

// A first win that does not beat the stored best (a score of 0 against the default 0) must still
// open the next position; the best and the stars stay as they are.
TEST_F(PrefsHelperTest, FirstWinWithoutANewBestStillUnlocksTheNextPosition) {
    // Against these thresholds a score of 0 would earn three stars. The missing stars key below
    // therefore proves that the step was skipped, not that it came to nothing.
    helper.levelStarThresholds = [](int) { return std::vector<int>{0, 0, 0}; };
    KeyRecorder rec;
    helper.AddUnlockLevelListener(1, rec.Listener());
    helper.SetLevelScore(0, 0);
    EXPECT_TRUE(helper.isLevelUnlocked(1));
    EXPECT_EQ(helper.GetMaxUnlockedLevelId(), 1);
    EXPECT_EQ(rec.Keys(), std::vector<std::string>{"is_level_unlocked_1"});
    // Checks for the key itself, since reading the score would give 0 whether or not it had been
    // stored.
    EXPECT_FALSE(prefs.ContainsKey(Key(PrefsKeyDef::LEVEL_SCORE_PREFIX, 0)));
    EXPECT_FALSE(prefs.ContainsKey(Key(PrefsKeyDef::LEVEL_STARS_PREFIX, 0)));

    // Same when a best is stored but the way on was never opened.
    eng::PlayerPrefs::SetInt(Key(PrefsKeyDef::LEVEL_SCORE_PREFIX, 1), 700);
    // The win above made 1 the highest position. Tying the stored 700 is no new best, yet 2 has to
    // open.
    helper.SetLevelScore(1, 700);
    EXPECT_TRUE(helper.isLevelUnlocked(2));
    EXPECT_EQ(helper.GetLevelScore(1), 700);
    EXPECT_FALSE(prefs.ContainsKey(Key(PrefsKeyDef::LEVEL_STARS_PREFIX, 1)));
}

TEST_F(PrefsHelperTest, ChallengeWinUnlocksOnTheChallengeMap) {
    helper.isChallengeMode = [] { return true; };
    helper.SetLevelScore(10000, 50);
    // The next position is the plain successor, 10000 + 1, and it is recorded under the challenge
    // key, so normal progress stays untouched.
    EXPECT_EQ(helper.GetMaxUnlockedLevelId(), 10001);
    EXPECT_TRUE(helper.isLevelUnlocked(10001));
    EXPECT_FALSE(prefs.ContainsKey(PrefsKeyDef::MAX_UNLOCKED_LEVEL_ID));
}

// Listener keys

TEST_F(PrefsHelperTest, CashRewardListenerMovesBetweenPositions) {
    KeyRecorder rec;
    helper.AddTamberLevelRewardListener(3, rec.Listener());
    helper.RemoveTamberLevelRewardListener(3, rec.Listener());
    helper.AddTamberLevelRewardListener(8, rec.Listener());
    // The old key must be left without listeners; otherwise the write for position 3 below would
    // be recorded as well.
    EXPECT_EQ(prefs.ListenerCount(Key(PrefsKeyDef::TAMBER_REWARD_GET_STATUS_PRE, 3)), 0u);
    prefs.SetInt(Key(PrefsKeyDef::TAMBER_REWARD_GET_STATUS_PRE, 3), 1);
    prefs.SetInt(Key(PrefsKeyDef::TAMBER_REWARD_GET_STATUS_PRE, 8), 1);
    EXPECT_EQ(rec.Keys(), std::vector<std::string>{"tamber_reward_get_status_8"});
}

TEST_F(PrefsHelperTest, PositionListenersHearOnlyTheirPosition) {
    KeyRecorder stars, unlock;
    helper.AddStarsNumListener(2, stars.Listener());
    helper.AddUnlockLevelListener(2, unlock.Listener());
    // The key for 12 ends in the same digit as the one for 2, so this shows that whole keys are
    // compared.
    helper.SetLevelStarsNum(12, 3, false);
    helper.UnlockLevel(1);
    EXPECT_TRUE(stars.calls.empty());
    EXPECT_TRUE(unlock.calls.empty());
    helper.SetLevelStarsNum(2, 3, false);
    helper.UnlockLevel(2);
    // The recorder read 3 during the call, so the value was already in the store when the listener
    // ran.
    EXPECT_EQ(stars.calls, (std::vector<std::pair<std::string, int>>{{"level_stars_2", 3}}));
    EXPECT_EQ(unlock.calls, (std::vector<std::pair<std::string, int>>{{"is_level_unlocked_2", 1}}));
}

}  // namespace
