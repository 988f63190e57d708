/*
 * Exercises the skill screen: card contents per grade, buying with and without a discount, the
 * countdown, the launcher skins, and its interplay with the failed and discount windows. Each
 * service the screen asks is a lambda over a fixture field, so a test sets the fields, opens the
 * screen, presses buttons and then reads both the widgets and the fields the screen wrote back.
 * The cards are filled from those fields on opening, so the values must be in place before
 * OpenSkills runs. Table tests return to the map after each case so the next one opens the screen
 * afresh.
 */
#include "ScreensFixture.h"

#include "core/ColorHelper.h"
#include "core/LanguageKey.h"
#include "core/MathHelper.h"
#include "core/TimeHelper.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/render/Image.h"
#include "engine/render/ParticleSystem.h"
#include "screens/DiscountDialog.h"
#include "screens/FailedDialog.h"
#include "screens/LauncherParam.h"
#include "screens/SkillBubbleDialog.h"
#include "screens/SkillBubbleParam.h"

#include <array>
#include <optional>

namespace {
using Strings = std::vector<std::string>;

// The skill screen over a map, with the game-wide skill state, skins and the skill discount stood in for.
class SkillBubbleDialogTest : public ScreensFixture {
protected:
    // Indexed by skill type, the same index that Card takes; entry 1 is the lightning skill that
    // most tests look at.
    std::array<int, 3> grades{1, 1, 1};
    // Id 1 is the skill discount and -1 stands for no activity. The screen itself writes 0 when
    // the countdown runs out.
    int activity = -1;
    // Percent taken off: 30 turns 120 into 84 and 200 into 140. An empty optional plays a missing
    // discount row.
    std::optional<int> discountValue = 30;
    int64_t remain = 3600;
    int emitter = 1;
    bool hideRestart = false;
    eng::Component* board = nullptr;

    void SetUp() override {
        ScreensFixture::SetUp();
        realSkillScreen = true;
        ScreenServices::skillGrade = [this](int t) { return grades[t]; };
        ScreenServices::setSkillGrade = [this](int t, int g) { grades[t] = g; };
        ScreenServices::currentActivityId = [this] { return activity; };
        ScreenServices::setCurrentActivityId = [this](int id) { activity = id; };
        // Answers for id 1 alone, so with any other activity the screen finds no discount value.
        ScreenServices::promotionValue = [this](int id) { return id == 1 ? discountValue : std::nullopt; };
        ScreenServices::promotionRemainTime = [this](int) { return remain; };
        ScreenServices::currentEmitter = [this] { return emitter; };
        // Choosing a skin also records it as owned under the same preference key that the tests
        // set by hand to hand out a skin.
        ScreenServices::setNewEmitter = [this](int s) {
            emitter = s;
            Prefs::Instance().SetBool("user_get_emitter_" + std::to_string(s), true);
        };
        ScreenServices::getHideRestartBtn = [this] { return hideRestart; };
        ScreenServices::setHideRestartBtn = [this](bool h) { hideRestart = h; };
        ScreenServices::findBoard = [this] { return board; };
        Prefs::Instance().SetBool("user_get_emitter_1", true);
    }
    // Counts 60 frames to the second. Adding 0.5 before the cast rounds to the nearest frame, so a
    // product that lands just under a whole number does not lose one: 0.9 gives 54 frames and 3.1
    // gives 186.
    void Seconds(double s) { Frames(int(s * 60 + 0.5)); }
    SkillBubbleDialog* OpenSkills() {
        gm->PushLayer("SkillBubbleDialog");
        EndAnimations();
        return dynamic_cast<SkillBubbleDialog*>(gm->GetLayer("SkillBubbleDialog"));
    }
    static SkillBubbleParam* Card(SkillBubbleDialog* d, int type) { return d->skillBubbles[type]->GetComponent<SkillBubbleParam>(); }
    // Null counts as hidden, so a widget that was never bound fails an expectation that it shows
    // instead of crashing. Only the object's own flag is read, not those of its parents.
    static bool Shown(eng::GameObject* g) { return g && g->activeSelf(); }
    static bool Shown(eng::Text* t) { return t && t->gameObject()->activeSelf(); }
};

TEST_F(SkillBubbleDialogTest, CardsShowTheirGradeAndPriceWithAndWithoutTheDiscount) {
    struct Case {
        int grade;
        bool discount;
        bool arrow, price, offPrice, unlock;
        std::string priceText, offPriceText;
    };
    // Grades 1 and 2 can be bought, so they show the arrow and a price; with the discount the
    // reduced price takes the main label and the full one moves to offPrice. Grades 0 and 3 bound
    // that range, and -4 and 7 show that values outside it behave like the nearer end.
    const Case cases[] = {
        {0, false, false, false, false, true, "", ""},      {0, true, false, false, false, true, "", ""},
        {1, false, true, true, false, false, "120", ""},    {1, true, true, true, true, false, "84", "120"},
        {2, false, true, true, false, false, "200", ""},    {2, true, true, true, true, false, "140", "200"},
        {3, false, false, false, false, true, "", ""},      {3, true, false, false, false, true, "", ""},
        {-4, false, false, false, false, true, "", ""},     {7, true, false, false, false, true, "", ""},
    };
    Build();
    for (const Case& c : cases) {
        SCOPED_TRACE("grade " + std::to_string(c.grade) + (c.discount ? " discount" : ""));
        grades = {c.grade, c.grade, c.grade};
        activity = c.discount ? 1 : -1;
        SkillBubbleDialog* d = OpenSkills();
        ASSERT_NE(d, nullptr);
        SkillBubbleParam* card = Card(d, 1);  // lightning
        EXPECT_EQ(Shown(card->arrow.get()), c.arrow);
        EXPECT_EQ(Shown(card->level2.get()), c.arrow);
        EXPECT_EQ(Shown(card->priceObj.get()), c.price);
        EXPECT_EQ(Shown(card->offPriceObj.get()), c.offPrice);
        EXPECT_EQ(Shown(card->unlockBtn.get()), c.unlock);
        if (c.price) {
            EXPECT_EQ(card->price->text, c.priceText);
        }
        if (c.offPrice) {
            EXPECT_EQ(card->offPrice->text, c.offPriceText);
        }
        // Covers 0 and -4 alike: such a card swaps its description for the unlock hint.
        const bool locked = c.grade <= 0;
        EXPECT_EQ(Shown(card->unlockDescription.get()), locked);
        EXPECT_EQ(Shown(card->description.get()), !locked);
        if (locked) {
            EXPECT_EQ(card->unlockDescription->text, L(LanguageKey::SKILLBUBBLE_LEVELUNLOCK2));
        }
        if (c.grade >= 3) {
            EXPECT_EQ(card->unlockBtn->text, L(LanguageKey::SKILLBUBBLE_BTN_MAX));
        }
        if (c.grade >= 3) {
            EXPECT_EQ(card->level1->color, ColorHelper::levelMaxColor);
        }
        EXPECT_EQ(Shown(d->countDownTime.get()), c.discount);
        // The spacer shrinks from 30 to 10 while the countdown line is visible, so both must
        // switch together.
        EXPECT_FLOAT_EQ(d->spacing->rectTransform()->sizeDelta.y, c.discount ? 10 : 30);
        BackToMap();
    }
}

TEST_F(SkillBubbleDialogTest, BuyingRaisesTheGradeForItsPriceAndReports) {
    struct Case {
        const char* name;
        int grade;
        bool discount;
        int coins;
        int spent;
        int newGrade;
        Strings reports;
        std::string top;
    };
    // In the reports the lightning skill, index 1, appears as 2, followed by the new grade. The
    // discounted purchase adds a third record. 119 coins is one short of the price of 120, so that
    // row ends in the store with coins and grade untouched.
    const Case cases[] = {
        {"30 % off from grade 1", 1, true, 200, 84, 2,
         {"bubble_skill_upgrade|2|2|", "bubble_coin_expend|84|5|", "bubble_discount_buy|2|2|"}, "SkillBubbleDialog"},
        {"full price from grade 2", 2, false, 200, 200, 3, {"bubble_skill_upgrade|2|3|", "bubble_coin_expend|200|5|"}, "SkillBubbleDialog"},
        {"locked", 0, false, 500, 0, 0, {}, "SkillBubbleDialog"},
        {"highest", 3, true, 500, 0, 3, {}, "SkillBubbleDialog"},
        {"stored above the highest", 9, false, 500, 0, 9, {}, "SkillBubbleDialog"},
        {"short of coins", 1, false, 119, 0, 1, {"bubble_shop_enter||6|"}, "StoreDialog"},
    };
    Build();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the lightning grade varies; the other two stay at 1 so that a purchase reaching the
        // wrong card would show up.
        grades = {1, c.grade, 1};
        activity = c.discount ? 1 : -1;
        SetCoins(c.coins);
        SkillBubbleDialog* d = OpenSkills();
        // Removes what opening the screen reported, since the list is compared in full, order
        // included.
        stats.clear();
        Press(d, "Panel/Column/BubblePage/Skill2/Buy2");
        EndAnimations();
        EXPECT_EQ(Coins(), c.coins - c.spent);
        EXPECT_EQ(grades[1], c.newGrade);
        EXPECT_EQ(stats, c.reports);
        EXPECT_EQ(Top(), c.top);
        // After buying grade 2 the card must offer grade 3, so level2 reads "3". At grade 3 there
        // is no next one and the check is skipped.
        if (c.spent > 0 && c.newGrade < 3) {
            EXPECT_EQ(Card(d, 1)->level2->text, std::to_string(c.newGrade + 1)) << "the card is refilled";
        }
        BackToMap();
    }
}

TEST_F(SkillBubbleDialogTest, AMissingOrBadDiscountRowMeansFullPrices) {
    Build();
    activity = 1;
    // No row at all, a negative percentage and one above 100 must each be ignored, or the price
    // would rise or fall below zero.
    for (std::optional<int> value : {std::optional<int>(), std::optional<int>(-5), std::optional<int>(130)}) {
        discountValue = value;
        SkillBubbleDialog* d = OpenSkills();
        EXPECT_EQ(Card(d, 1)->price->text, "120");
        EXPECT_FALSE(Card(d, 1)->offPriceObj->activeSelf());
        BackToMap();
    }
}

TEST_F(SkillBubbleDialogTest, TheCountdownEndingWhileOpenRestoresFullPrices) {
    Build();
    activity = 1;
    // Long enough to see the discounted price first, short enough to run out within the 3.1
    // seconds played below.
    remain = 2;
    SkillBubbleDialog* d = OpenSkills();
    EXPECT_EQ(Card(d, 1)->price->text, "84");
    Frames(1);
    EXPECT_NE(d->countDownTime->text.find(" 00H 00M 02S "), std::string::npos) << d->countDownTime->text;
    Seconds(3.1);
    // No test code writes the field after the opening, so 0 arrives through setCurrentActivityId,
    // and the same open screen then refills its cards.
    EXPECT_EQ(activity, 0) << "the discount ends for the whole game";
    EXPECT_EQ(Card(d, 1)->price->text, "120");
    EXPECT_FALSE(Card(d, 1)->offPriceObj->activeSelf());
    EXPECT_FALSE(d->countDownTime->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(d->spacing->rectTransform()->sizeDelta.y, 30);
}

TEST_F(SkillBubbleDialogTest, InArabicTheGradesSwapSides) {
    Build();
    for (Language lang : {Language::English, Language::Arabic}) {
        // Set before opening, because the order of the grades is checked on a freshly opened
        // screen.
        LanguageHelper::SetCurrentLanguage(lang);
        SkillBubbleDialog* d = OpenSkills();
        SkillBubbleParam* card = Card(d, 0);
        eng::GameObject* group = card->levelGroup.get();
        const bool ar = lang == Language::Arabic;
        // The group's first and third children trade places while the one between them keeps index
        // 1.
        EXPECT_EQ(group->GetChild(ar ? 2 : 0), card->level1->gameObject());
        EXPECT_EQ(group->GetChild(ar ? 0 : 2), card->level2->gameObject());
        BackToMap();
    }
}

TEST_F(SkillBubbleDialogTest, TabsSwitchPages) {
    Build();
    SkillBubbleDialog* d = OpenSkills();
    EXPECT_TRUE(d->bubblePage->activeSelf());
    EXPECT_FALSE(d->launcherPage->activeSelf());
    Press(d, "Panel/Tabs/Launcher");
    EXPECT_EQ(d->currentPage, 1);
    EXPECT_TRUE(d->launcherPage->activeSelf());
    // Sprite 0 is the look of the selected tab and sprite 1 that of the other, so both buttons
    // have to change on a switch.
    EXPECT_EQ(d->btnImages[1]->GetComponent<eng::Image>()->sprite, d->btnSprites[0]);
    EXPECT_EQ(d->btnImages[0]->GetComponent<eng::Image>()->sprite, d->btnSprites[1]);
    Press(d, "Panel/Tabs/Bubble");
    EXPECT_EQ(d->currentPage, 0);
}

TEST_F(SkillBubbleDialogTest, ASkinChosenFromTheFailedWindowHidesItsRestart) {
    Build();
    Prefs::Instance().SetBool("user_get_emitter_2", true);
    // Any non-null component will do here; the map's manager is simply at hand.
    board = gm;  // a board stands: the dialog was opened over the failed window
    auto* failed = Open<FailedDialog>("FailedDialog", 0, 0);
    ASSERT_NE(failed, nullptr);
    ASSERT_TRUE(failed->restartBtn->activeSelf());
    SkillBubbleDialog* d = OpenSkills();
    Press(d, "Panel/Tabs/Launcher");
    // Skin 3 has no ownership flag, so pressing Select must leave the emitter at 1. The flag for
    // skin 2 was set above, which lets the next press go through.
    Press(d, "Panel/Column/LauncherPage/Launcher3/Select3");  // not owned
    EXPECT_EQ(emitter, 1);
    Press(d, "Panel/Column/LauncherPage/Launcher2/Select2");
    EXPECT_EQ(emitter, 2);
    EXPECT_TRUE(hideRestart);
    auto* card = d->launcherItems[1]->GetComponent<LauncherParam>();
    EXPECT_EQ(card->selectText->text, L(LanguageKey::SKILLBUBBLE_BTN_USED));
    EXPECT_EQ(card->selectText->color, ColorHelper::usedColor);
    // Leaving uncovers the failed window, which reads the flag, hides its restart button and
    // resets the flag, so a later failed window does not inherit it.
    Press(d, "Panel/Exit");
    EndAnimations();
    EXPECT_EQ(Top(), "FailedDialog");
    EXPECT_FALSE(failed->restartBtn->activeSelf());
    EXPECT_FALSE(hideRestart) << "the failed window takes the flag";
}

TEST_F(SkillBubbleDialogTest, ParticleOrdersDoNotAddUpOverOpenings) {
    Build();
    auto* failed = Open<FailedDialog>("FailedDialog", 0, 0);
    ASSERT_NE(failed, nullptr);
    SkillBubbleDialog* d = nullptr;
    // The first two openings are closed again and the third stays up for the checks.
    for (int i = 0; i < 3; i++) {
        d = OpenSkills();
        ASSERT_NE(d, nullptr);
        if (i < 2) {
            gm->PopLayer(false);
            EndAnimations();
        }
    }
    for (int type = 0; type < 3; type++) {
        SkillBubbleParam* card = Card(d, type);
        // Without this guard an empty list would let the loop below pass without checking
        // anything.
        ASSERT_FALSE(card->particlesRender.empty());
        for (auto& g : card->particlesRender) {
            auto* ps = g->GetComponent<eng::ParticleSystem>();
            // The order is worked out from the remembered base, not from the current value. With a
            // base of 3 and a dialog order of 200 it is 103 after any number of openings, where
            // repeated adding would reach 303 by the third.
            EXPECT_EQ(ps->sortingOrder, card->BaseParticleOrder(g.get()) + d->sortingOrder - 100);
        }
    }
}

TEST_F(SkillBubbleDialogTest, TheDiscountOpensSkillsWhileItRunsAndFollowsTheirClose) {
    Build({FromTemplate("DiscountDialog")});
    // -1 runs first as the case without a discount: Go is reported, but no screen opens.
    for (int id : {-1, 1}) {
        SCOPED_TRACE(id);
        activity = id;
        stats.clear();
        gm->PushLayer("DiscountDialog");
        EndAnimations();
        auto* discount = dynamic_cast<DiscountDialog*>(gm->GetLayer("DiscountDialog"));
        ASSERT_NE(discount, nullptr);
        ASSERT_EQ(stats.size(), 1u);
        EXPECT_EQ(stats[0], "bubble_discount_show|||" + TimeHelper::GetDateNowStatistics());
        stats.clear();
        Press(discount, "Panel/Go");
        EndAnimations();
        EXPECT_EQ(stats.front(), "bubble_discount_enter|||");
        if (id != 1) {
            EXPECT_EQ(Top(), "DiscountDialog") << "no discount runs: nothing opens";
            BackToMap();
            continue;
        }
        EXPECT_EQ(Top(), "SkillBubbleDialog");
        // Closes the skill screen from outside; the discount window has to notice this and start
        // its own delay.
        gm->PopLayer(true);
        EndAnimations();
        EXPECT_EQ(Top(), "DiscountDialog");
        // 54 frames stay short of the one-second delay and the 12 that follow carry it past, so
        // the close is pinned from both sides.
        Seconds(0.9);
        EndAnimations();
        EXPECT_EQ(Top(), "DiscountDialog");
        Seconds(0.2);
        EndAnimations();
        EXPECT_EQ(Stack(), Strings{"Map"}) << "closed a second after the skill screen";
    }
}

}  // namespace
