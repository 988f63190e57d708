/*
 * Drives the settings, rating and update dialogs through button presses and checks what reaches
 * the outside: journal records, reported statistics, the stored profile, the coins and the layer
 * stack. The fixture replaces the profile services with lambdas over two fields, so a test sets a
 * field, opens a dialog and reads the field back after Save. Pages and store links are read from
 * the journal, which outlives a dialog, so tests that compare exact lists clear it at the point
 * where counting should start. Layers are animated, hence the EndAnimations calls before the top
 * layer is looked up.
 */
#include "ScreensFixture.h"

#include "core/LanguageKey.h"
#include "engine/core/Journal.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "screens/HeadItem.h"
#include "screens/RatingDialog.h"
#include "screens/SettingDialog.h"
#include "screens/StarChanging.h"
#include "screens/UpdateGameDialog.h"
#include "screens/UpdateSuccessDialog.h"
#include "services/ServicesSettings.h"
#include "ui/NormalTipDialog.h"

namespace {
using Strings = std::vector<std::string>;

// Returns the addresses in the order they were opened. A record without a url argument yields an
// empty string rather than being dropped, so the list length still equals the number of open
// calls.
std::vector<std::string> OpenedUrls() {
    std::vector<std::string> out;
    for (auto& e : eng::Journal::Find("UrlOpener", "Open")) out.push_back(e.args.value("url", ""));
    return out;
}

// The settings, rating and update dialogs over a map, with the player's profile stood in for.
class ServiceDialogsTest : public ScreensFixture {
protected:
    std::string savedName = "you";
    int savedIcon = 1;

    void SetUp() override {
        ScreensFixture::SetUp();
        // Comes after the base set-up so that nothing journalled there counts towards the lists
        // compared in the tests.
        eng::Journal::Clear();
        ScreenServices::userName = [this] { return savedName; };
        ScreenServices::userIcon = [this] { return savedIcon; };
        // The rule that an empty name keeps the old one is applied here, while the icon is stored
        // on each call, even when the name is empty.
        ScreenServices::saveUserData = [this](const std::string& name, int icon) {
            if (!name.empty()) savedName = name;
            savedIcon = icon;
        };
        Build({FromTemplate("SettingDialog"), FromTemplate("RatingDialog"), FromTemplate("LanguageDialog")});
    }
    // Returns null when the layer is missing or of another type, so callers that depend on the
    // dialog assert on it first.
    SettingDialog* OpenSettings() {
        gm->PushLayer("SettingDialog");
        EndAnimations();
        return dynamic_cast<SettingDialog*>(gm->GetLayer("SettingDialog"));
    }
    // Position i of the result belongs to avatar i + 1, since avatars are numbered from 1 and the
    // list from 0.
    std::vector<bool> Chosen(SettingDialog* d) const {
        std::vector<bool> out;
        for (auto& item : d->headItems) out.push_back(item->chosenFlag->activeSelf());
        return out;
    }
};

TEST_F(ServiceDialogsTest, TheStoredAvatarIsMarkedAndSaveKeepsNameAndIcon) {
    struct Case {
        int stored;
        int marked;
    };
    // With six avatars, 4 is in range and marks itself; 0 lies below the range and 9 above it, and
    // both fall back to avatar 1.
    for (Case c : {Case{4, 4}, Case{0, 1}, Case{9, 1}}) {
        SCOPED_TRACE(c.stored);
        savedIcon = c.stored;
        SettingDialog* d = OpenSettings();
        ASSERT_NE(d, nullptr);
        ASSERT_EQ(d->headItems.size(), 6u);
        EXPECT_EQ(d->CurrentSelectUserIcon, c.marked);
        // Comparing the whole vector also proves that no second avatar is marked: for 4 the
        // expected list is true at index 3 and false at the other five.
        std::vector<bool> want(6, false);
        want[c.marked - 1] = true;
        EXPECT_EQ(Chosen(d), want);
        EXPECT_EQ(d->field->text(), "you");
        BackToMap();
    }

    SettingDialog* d = OpenSettings();
    Frames(30);  // the carousel has glided to the stored avatar
    d->headItems[2]->OnScrollToCenter();  // avatar 3 scrolled to the middle
    EXPECT_EQ(d->CurrentSelectUserIcon, 3);
    d->field->SetText("Zed");
    // Drops the reports made while opening, so the exact comparison below sees just the one from
    // Save.
    stats.clear();
    Press(d, "Panel/Save");
    EXPECT_EQ(stats, Strings{"bubble_name_click|||"});
    EXPECT_EQ(savedName, "Zed");
    EXPECT_EQ(savedIcon, 3);
    EXPECT_EQ(Top(), "SettingDialog") << "the dialog stays open";

    d->field->SetText("");
    Press(d, "Panel/Save");
    EXPECT_EQ(savedName, "Zed") << "an empty name keeps the stored one";
}

TEST_F(ServiceDialogsTest, AnItemNotNamedByANumberIsIgnored) {
    SettingDialog* d = OpenSettings();
    // The avatar number is taken from the object's name. "two" does not parse, so centring this
    // item must leave the selection at the stored avatar 1 instead of moving it to 2.
    d->headItems[1]->gameObject()->name = "two";
    d->headItems[1]->OnScrollToCenter();
    EXPECT_EQ(d->CurrentSelectUserIcon, 1);
}

TEST_F(ServiceDialogsTest, ButtonsOpenTheirDialogsMailAndPages) {
    // The mail names the level after the highest unlocked id: 7 here becomes "Level 8" below.
    Prefs::Instance().SetInt("max_unlocked_level_id", 7);
    SettingDialog* d = OpenSettings();
    Press(d, "Panel/Email");
    auto mails = eng::Journal::Find("com.vyx.util.Util", "sendEmailWithCustomCommonInfo");
    ASSERT_EQ(mails.size(), 1u);
    const std::string mail = mails[0].args.dump();
    EXPECT_NE(mail.find("Level 8"), std::string::npos) << mail;
    EXPECT_NE(mail.find(ServicesSettings::Current().feedbackAddress), std::string::npos) << mail;
    EXPECT_NE(mail.find(SettingDialog::kMailSubject), std::string::npos) << mail;
    eng::Journal::Clear();  // the mail composer opens through a mailto: link

    Press(d, "Panel/Privacy");
    Press(d, "Panel/Terms");
    const auto& s = ServicesSettings::Current();
    EXPECT_EQ(OpenedUrls(), (Strings{s.privacyHost + "/Orbalin/Orbalin_statement.html", s.termsHost + "/2019/08/terms-of-use.html"}));
    EXPECT_EQ(d->termsText->text, L(LanguageKey::SETTING_TERMS_OF_USE));

    Press(d, "Panel/Language");
    EndAnimations();
    EXPECT_EQ(Top(), "LanguageDialog");
    BackToMap();
    // BackToMap took the earlier settings layer away, so the pointer is fetched again before the
    // next press.
    d = OpenSettings();
    Press(d, "Panel/Evaluate");
    EndAnimations();
    EXPECT_EQ(Top(), "RatingDialog");
}

TEST_F(ServiceDialogsTest, APageHostThatIsNotHttpsIsNotOpened) {
    // One case for each way to be refused: the wrong scheme, no address, a script address, and the
    // right scheme with no host behind it.
    for (const char* host : {"http://content.example", "", "javascript:alert(1)", "https://"}) {
        EXPECT_FALSE(SettingDialog::OpenPage(host, SettingDialog::kPrivacyPath)) << host;
    }
    EXPECT_TRUE(OpenedUrls().empty());
}

TEST_F(ServiceDialogsTest, BothRestoreAnswersOpenTheirTips) {
    for (bool ok : {true, false}) {
        SCOPED_TRACE(ok);
        OpenSettings();
        // Calls the static handler directly, in place of a restore answer from the store; the
        // settings dialog is merely the layer beneath the tip.
        SettingDialog::OnRestoreFinish(ok);
        EndAnimations();
        auto* tip = dynamic_cast<NormalTipDialog*>(gm->GetCurrentLayer());
        ASSERT_NE(tip, nullptr);
        EXPECT_EQ(tip->descriptionText->text, L(ok ? LanguageKey::SETTING_RESTORE_FINISH : LanguageKey::SETTING_RESTORE_FAIL));
        BackToMap();
    }
}

TEST_F(ServiceDialogsTest, OnlyFiveStarsOpenTheStorePage) {
    // The two grades sit on either side of the threshold: both close the dialog, but 4 leaves the
    // address list empty and 5 adds one store link.
    for (int grade : {4, 5}) {
        SCOPED_TRACE(grade);
        // Cleared per round, so a link from one grade cannot be counted for the next.
        eng::Journal::Clear();
        gm->PushLayer("RatingDialog");
        EndAnimations();
        auto* d = dynamic_cast<RatingDialog*>(gm->GetLayer("RatingDialog"));
        ASSERT_NE(d, nullptr);
        eng::GameObject* ok = d->gameObject()->Find("Panel/OK");
        EXPECT_FALSE(ok->GetComponent<eng::Button>()->interactable) << "no grade chosen yet";
        d->starChanging->ChangeStar(grade);
        // Adds one for each star whose "On" child is active, so grade 4 must give exactly 4.
        int lit = 0;
        for (auto& star : d->starChanging->Stars) lit += star->Find("On")->activeSelf();
        EXPECT_EQ(lit, grade);
        Press(d, "Panel/OK");
        EndAnimations();
        EXPECT_EQ(Stack(), Strings{"Map"});
        EXPECT_EQ(OpenedUrls(), grade == 5 ? Strings{"market://details?id=" + ServicesSettings::Current().appId} : Strings{});
    }
}

TEST_F(ServiceDialogsTest, TheUpdatePromptAndItsReward) {
    UpdateGameDialog* prompt = UpdateGameDialog::Show();
    EndAnimations();
    ASSERT_NE(prompt, nullptr);
    stats.clear();
    Press(prompt, "Panel/Update");
    EndAnimations();
    EXPECT_EQ(stats, Strings{"bubble_update_click|||"});
    EXPECT_EQ(OpenedUrls(), Strings{"market://details?id=" + ServicesSettings::Current().appId});
    EXPECT_EQ(Top(), "Map");

    // Starting from 5 rather than 0 shows that the reward of 10 is added to the balance, giving
    // 15, and does not replace it.
    SetCoins(5);
    UpdateSuccessDialog* reward = UpdateSuccessDialog::Show();
    EndAnimations();
    ASSERT_NE(reward, nullptr);
    stats.clear();
    Press(reward, "Panel/Ok");
    EndAnimations();
    EXPECT_EQ(Coins(), 15);
    ASSERT_FALSE(stats.empty());
    // rfind with position 0 tests for a prefix; what follows the amount in the record is left
    // unchecked.
    EXPECT_EQ(stats[0].rfind("bubble_update_reward|10|", 0), 0u) << stats[0];
}

}  // namespace
