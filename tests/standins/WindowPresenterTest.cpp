/*
 * Plays the part of a player facing the ad, purchase and banner cards that the window presenters
 * put on screen. Touches are fed to the input layer and frames are run, so a tap has to find its
 * way through the event system to a button, and the tests then check the answers passed to the
 * callbacks. Most cases use a presenter directly; the rewarded video test goes through AdMediation
 * and its listener. The cards are built from templates in the data folder, which the fixture
 * therefore points at the packaged data.
 */
#include "StandinFixture.h"
#include "engine/core/Input.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Resources.h"
#include "engine/render/Canvas.h"
#include "engine/render/GraphicRaycaster.h"
#include "engine/render/Image.h"
#include "engine/render/Screen.h"
#include "engine/render/Text.h"
#include "engine/runner/Runner.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "standins/AdMediation.h"
#include "standins/WindowAdPresenter.h"
#include "standins/WindowPurchasePresenter.h"

#include <gtest/gtest.h>

#include <mutex>

namespace {
using standins::AdKind;
using standins::AdPresenter;
using standins::PurchasePresenter;
using standins::WindowAdPresenter;
using standins::WindowPurchasePresenter;

// A run in a window (over the dummy video driver), with the packaged data.
class WindowPresenterTest : public standins_test::StandinFixture {
protected:
    // Runner options and the resource root are process-wide, so both are saved here before being
    // changed and put back in TearDown.
    void SetUp() override {
        StandinFixture::SetUp();
        savedOptions_ = eng::Runner::options();
        eng::Runner::mutableOptions().headless = false;
        savedRoot_ = eng::Resources::Root();
        UseData(BUBBLES_DATA_DIR);
        eng::EventSystem::Get().Reset();
    }
    void TearDown() override {
        // The price function is static and would otherwise stay set for later tests.
        WindowPurchasePresenter::SetPriceText({});
        eng::EventSystem::Get().Reset();
        UseData(savedRoot_);
        eng::Runner::mutableOptions() = savedOptions_;
        StandinFixture::TearDown();
    }
    static void UseData(const std::string& root) {
        eng::Resources::SetRoot(root);
        // The cache goes with the root, or assets loaded from the old folder could still be
        // served.
        eng::Resources::ClearCache();
    }

    static eng::Vec2 Centre(eng::GameObject* g) {
        eng::Vec3 c[4];
        g->rectTransform()->GetWorldCorners(c);
        // Corners 0 and 2 lie diagonally opposite, so their mean is the centre.
        return {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
    }
    // A finger down and up over a few frames, as the event system reads it.
    void Tap(eng::Vec2 p) {
        eng::Input::FeedDown(0, p);
        // The press gets a frame of its own, so that the event system sees it before the release.
        // A tap therefore costs two frames, which counts in tests that measure time.
        Frames(1);
        eng::Input::FeedUp(0, p);
        Frames(1);
    }
    void Tap(eng::GameObject* g) {
        // A fatal assertion leaves only this function; the test itself goes on after the failed
        // tap.
        ASSERT_NE(g, nullptr);
        Tap(Centre(g));
    }
    template <typename T>
    static T* Part(eng::GameObject* card, const char* path) {
        // A missing card, path or component all give null, so callers must check the result.
        eng::GameObject* g = card ? card->Find(path) : nullptr;
        return g ? g->GetComponent<T>() : nullptr;
    }
    static std::string TextOf(eng::GameObject* card, const char* path) {
        auto* t = Part<eng::Text>(card, path);
        // Returns a marker instead of failing, so a mismatch names the part that was not found.
        return t ? t->text : "<missing " + std::string(path) + ">";
    }

    // A button of the game at `at`, on an ordinary canvas.
    eng::Button* GameButton(eng::Vec2 at, int* clicks) {
        auto* canvas = eng::GameObject::Create("GameCanvas", nullptr, true);
        canvas->AddComponent<eng::Canvas>();
        canvas->AddComponent<eng::GraphicRaycaster>();
        auto* g = eng::GameObject::Create("Play", canvas, true);
        auto* rt = g->rectTransform();
        // Both anchors sit in the bottom left corner, so the position is measured from there.
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->anchoredPosition = at;
        rt->sizeDelta = {200, 100};
        g->AddComponent<eng::Image>();
        auto* b = g->AddComponent<eng::Button>();
        // The listener keeps the pointer, so the counter must outlive the button.
        b->onClick.AddListener([clicks] { ++*clicks; });
        return b;
    }

    eng::RunnerOptions savedOptions_;
    std::string savedRoot_;
};

struct Closes {
    std::vector<AdPresenter::Result> got;
    // The returned function points back to this object, which must stay in place for as long as a
    // presenter may still call it.
    std::function<void(AdPresenter::Result)> Fn() {
        return [this](AdPresenter::Result r) { got.push_back(r); };
    }
};

TEST_F(WindowPresenterTest, AnAdCountsDownOnTheFrameClockAndClosesOnceWhenItHasEnded) {
    struct Case {
        const char* name;
        AdKind kind;
        double seconds;
        float timeScale;
        const char* title;
        const char* atStart;
        const char* afterOneSecond;
        bool skippable;
    };
    // The countdown rounds up: 2.5 seconds reads 3 at the start, and after one second the
    // remaining 1.5 reads 2. That row also sets the time scale to 0, which shows that the ad keeps
    // running while game time stands still.
    const Case cases[] = {
        {"interstitial", AdKind::Interstitial, 5, 1, "Advertisement", "Closes in 5", "Closes in 4", false},
        {"rewarded, fractional, game paused", AdKind::Rewarded, 2.5, 0, "Rewarded video", "Closes in 3", "Closes in 2", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        eng::Time::timeScale = c.timeScale;
        WindowAdPresenter presenter;
        Closes closes;
        presenter.Show({c.kind, "unit-7", c.seconds, true}, closes.Fn());
        eng::GameObject* card = presenter.card();
        ASSERT_NE(card, nullptr);
        auto* close = Part<eng::Button>(card, "Panel/Close");
        ASSERT_NE(close, nullptr);
        EXPECT_EQ(TextOf(card, "Panel/Title"), c.title);
        EXPECT_EQ(TextOf(card, "Panel/Countdown"), c.atStart);
        EXPECT_EQ(card->Find("Panel/Skip")->activeInHierarchy(), c.skippable);
        EXPECT_FALSE(close->IsInteractable());

        Seconds(1);
        EXPECT_EQ(TextOf(card, "Panel/Countdown"), c.afterOneSecond);
        // Close is on the card from the start but not interactable, so this early tap must have no
        // effect.
        Tap(close->gameObject());
        EXPECT_TRUE(closes.got.empty()) << "closed before the end";
        EXPECT_FALSE(close->IsInteractable());

        // With the tap's two frames, the 5-second ad has now run 60 + 2 + 240 = 302 frames, just
        // past the 300 it needs.
        Seconds(c.seconds - 1);
        EXPECT_TRUE(close->IsInteractable());
        EXPECT_FALSE(card->Find("Panel/Skip")->activeInHierarchy());
        EXPECT_TRUE(closes.got.empty()) << "an ended ad waits for the player";
        Tap(close->gameObject());
        ASSERT_EQ(closes.got.size(), 1u);
        EXPECT_TRUE(closes.got[0].completed);
        EXPECT_FALSE(closes.got[0].clicked);
        EXPECT_EQ(presenter.card(), nullptr) << "the card goes";
        // Leaves time for a second, unwanted answer to show up.
        Seconds(3);
        EXPECT_EQ(closes.got.size(), 1u);
        eng::Time::timeScale = 1;
    }
}

// Records the SDK's events, which arrive on its own thread.
struct Events {
    std::mutex mutex;
    std::vector<std::string> seen;
    void Add(const std::string& e) {
        std::lock_guard lock(mutex);
        seen.push_back(e);
    }
    // Empties the list under the same lock, so each check sees only the events since the last one
    // and none is lost between reading and clearing.
    std::vector<std::string> Take() {
        std::lock_guard lock(mutex);
        return std::exchange(seen, {});
    }
};

TEST_F(WindowPresenterTest, ARewardedVideoPaysOnlyWhenWatchedToTheEnd) {
    struct Case {
        const char* name;
        bool tapBody;
        bool skip;
        std::vector<std::string> events;
    };
    // The event lists leave out the reward, which is added further down for the rows that watch to
    // the end.
    const Case cases[] = {
        {"watched", false, false, {"closed R1"}},
        {"skipped", false, true, {"closed R1"}},
        {"clicked, then watched", true, false, {"clicked R1", "closed R1"}},
        {"clicked, then skipped", true, true, {"clicked R1", "closed R1"}},
    };
    // The configured outcome is to skip, the opposite of what the watching rows do, so a reward
    // there can only come from the player's own actions.
    Settings(R"({"ads": {"rewardedSeconds": 3, "show": "skip"}})");
    Events events;
    standins::AdMediation::Listener l;
    l.onDisplayed = [&](AdKind, const std::string& u) { events.Add("displayed " + u); };
    l.onClicked = [&](AdKind, const std::string& u) { events.Add("clicked " + u); };
    l.onRewarded = [&](const std::string& u, const std::string&, int) { events.Add("rewarded " + u); };
    l.onClosed = [&](AdKind, const std::string& u) { events.Add("closed " + u); };
    auto& ads = standins::AdMediation::Get();
    ads.SetListener(l);
    auto owned = std::make_unique<WindowAdPresenter>();
    // Ownership moves to the mediation object, so a plain pointer is kept to reach the card later.
    WindowAdPresenter* presenter = owned.get();
    ads.SetPresenter(std::move(owned));
    ads.Initialize("SDK-KEY-0123456789");
    Seconds(1);

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ads.Load(AdKind::Rewarded, "R1");
        // Loading takes 1 second by default, so two are enough for the ad to be ready before it is
        // shown.
        Seconds(2);
        ads.Show(AdKind::Rewarded, "R1");
        Frames(1);
        EXPECT_EQ(events.Take(), std::vector<std::string>{"displayed R1"});
        eng::GameObject* card = presenter->card();
        ASSERT_NE(card, nullptr);
        if (c.tapBody) {
            Tap(card->Find("Panel/Body"));
            Tap(card->Find("Panel/Body"));  // one click however often it is tapped
        }
        if (c.skip) {
            // Skipping before the 3 seconds are over closes the ad at once, with no reward.
            Tap(card->Find("Panel/Skip"));
        } else {
            Seconds(3);
            Tap(card->Find("Panel/Close"));
        }
        std::vector<std::string> expected = c.events;
        // The reward comes just before the close: a clicked and watched video gives clicked,
        // rewarded, closed.
        if (!c.skip) expected.insert(expected.end() - 1, "rewarded R1");
        EXPECT_EQ(events.Take(), expected) << "the headless \"skip\" setting does not decide in a window";
        EXPECT_FALSE(ads.IsShowing());
    }
}

TEST_F(WindowPresenterTest, ACardTakesEveryTouchAboveTheGame) {
    struct Case {
        const char* name;
        std::function<eng::GameObject*()> raise;  // shows a card, returns its button that dismisses it
    };
    WindowAdPresenter ads;
    WindowPurchasePresenter purchases;
    int answers = 0;
    const Case cases[] = {
        {"ad card",
         [&]() -> eng::GameObject* {
             // An ad of zero seconds has already ended, so its Close button can be pressed without
             // waiting.
             ads.Show({AdKind::Interstitial, "I1", 0, true}, [&](AdPresenter::Result) { answers++; });
             return ads.card()->Find("Panel/Close");
         }},
        {"purchase card",
         [&]() -> eng::GameObject* {
             purchases.Confirm({"coins1", true}, [&](bool) { answers++; });
             return purchases.card()->Find("Panel/Cancel");
         }},
        {"banner strip",
         [&]() -> eng::GameObject* {
             // A strip 300 high from the bottom edge covers the game button at height 120. It has
             // no button of its own, so null tells the loop to hide it by a call instead.
             ads.SetBanner(true, 300);
             return nullptr;
         }},
    };
    int clicks = 0;
    eng::Button* play = GameButton({360, 120}, &clicks);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clicks = answers = 0;
        eng::GameObject* dismiss = c.raise();
        Frames(1);
        // The tap lands on the game button's own position, where the card or strip must catch it.
        Tap(play->gameObject());
        EXPECT_EQ(clicks, 0) << "the game's button under the card was pressed";
        if (dismiss) {
            Tap(dismiss);
            EXPECT_EQ(answers, 1);
        } else {
            ads.SetBanner(false, 0);
        }
        Frames(1);
        // The same tap must now get through, which proves that the card was what blocked it before
        // and that nothing invisible stays behind.
        Tap(play->gameObject());
        EXPECT_EQ(clicks, 1) << "the game's button once the card is gone";
    }
}

TEST_F(WindowPresenterTest, APurchaseCardAnswersOnceWithTheButtonPressed) {
    struct Case {
        const char* button;
        bool priced;
        bool approved;
    };
    const Case cases[] = {{"Panel/Buy", true, true}, {"Panel/Cancel", true, false}, {"Panel/Buy", false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.button) + (c.priced ? ", priced" : ", no price"));
        // An empty function means no price is known, and the card then hides its price label.
        WindowPurchasePresenter::SetPriceText(c.priced ? [](const std::string& id) { return id == "coins1" ? "$0.99" : ""; }
                                                       : WindowPurchasePresenter::PriceText{});
        WindowPurchasePresenter presenter;
        std::vector<bool> answers;
        // The configured outcome is set to the opposite of the button to be pressed, so a matching
        // answer proves that the button decided.
        presenter.Confirm({"coins1", !c.approved}, [&](bool ok) { answers.push_back(ok); });
        eng::GameObject* card = presenter.card();
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(TextOf(card, "Panel/Product"), "coins1");
        EXPECT_EQ(card->Find("Panel/Price")->activeInHierarchy(), c.priced);
        if (c.priced) {
            EXPECT_EQ(TextOf(card, "Panel/Price"), "$0.99");
        }
        Seconds(5);
        EXPECT_TRUE(answers.empty()) << "waits for the player, whatever the configured outcome";

        // Two fingers lift in the same frame, the chosen button's first: only the first answer counts.
        const eng::Vec2 chosen = Centre(card->Find(c.button));
        // Both centres are taken while the card exists, because it is gone after the first
        // release.
        const eng::Vec2 other = Centre(card->Find(c.approved ? "Panel/Cancel" : "Panel/Buy"));
        eng::Input::FeedDown(0, chosen);
        eng::Input::FeedDown(1, other);
        Frames(1);
        eng::Input::FeedUp(0, chosen);
        eng::Input::FeedUp(1, other);
        Frames(1);
        // A late tap where the button used to be must not produce another answer.
        Tap(chosen);
        Seconds(2);
        EXPECT_EQ(answers, std::vector<bool>{c.approved});
        EXPECT_EQ(presenter.card(), nullptr);
    }
}

TEST_F(WindowPresenterTest, ACardRemovedBySomeoneElseStillAnswers) {
    WindowAdPresenter ads;
    Closes closes;
    // The ad would run for 10 seconds and only 2 pass below, so the close can only come from the
    // card's removal.
    ads.Show({AdKind::Rewarded, "R1", 10, true}, closes.Fn());
    WindowPurchasePresenter purchases;
    std::vector<bool> answers;
    purchases.Confirm({"coins1", true}, [&](bool ok) { answers.push_back(ok); });
    eng::GameObject::Destroy(ads.card());
    eng::GameObject::Destroy(purchases.card());
    Seconds(2);
    ASSERT_EQ(closes.got.size(), 1u);
    EXPECT_FALSE(closes.got[0].completed) << "no reward for a video nobody saw to its end";
    // The purchase was configured to succeed, yet a card that vanishes counts as a refusal.
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_TRUE(eng::Log::Contains("removed before"));
}

TEST_F(WindowPresenterTest, WithoutItsTemplateACardFallsBackToTheHeadlessOutcome) {
    UseData(dir.path().string());  // a data folder without the templates
    WindowAdPresenter ads;
    Closes closes;
    ads.Show({AdKind::Rewarded, "R1", 2, false}, closes.Fn());
    WindowPurchasePresenter purchases;
    std::vector<bool> answers;
    purchases.Confirm({"coins1", false}, [&](bool ok) { answers.push_back(ok); });
    EXPECT_EQ(ads.card(), nullptr);
    EXPECT_EQ(purchases.card(), nullptr);
    // The purchase is answered within the call, before any frame has run, whereas the ad's close
    // is looked for only after its 2 seconds.
    EXPECT_EQ(answers, std::vector<bool>{false}) << "the configured answer";
    Seconds(2);
    ASSERT_EQ(closes.got.size(), 1u);
    EXPECT_FALSE(closes.got[0].completed) << "the configured viewing";
    EXPECT_TRUE(eng::Log::Contains("no ad card to show"));
    EXPECT_TRUE(eng::Log::Contains("no confirmation card to show"));
}

TEST_F(WindowPresenterTest, TheBannerIsAStripOfItsHeightAtTheBottom) {
    WindowAdPresenter ads;
    ads.SetBanner(true, 100);
    // A second call while the banner is up changes its height, so the strip must measure 150 and
    // not 100.
    ads.SetBanner(true, 150);
    ASSERT_NE(ads.banner(), nullptr);
    eng::GameObject* strip = ads.banner()->Find("Strip");
    ASSERT_NE(strip, nullptr);
    eng::Vec3 c[4];
    strip->rectTransform()->GetWorldCorners(c);
    EXPECT_FLOAT_EQ(c[0].y, 0);
    EXPECT_FLOAT_EQ(c[2].y, 150);
    EXPECT_FLOAT_EQ(c[2].x - c[0].x, eng::Screen::kReferenceWidth);
    ads.SetBanner(false, 150);
    Frames(1);
    EXPECT_EQ(ads.banner(), nullptr);
    // The presenter forgetting its banner is not enough; this lookup by name would find an object
    // left in the scene.
    EXPECT_TRUE(eng::GameObject::FindGlobal("AdBanner(Clone)") == nullptr);
}

}  // namespace
