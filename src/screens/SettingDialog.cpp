/*
 * Fills the settings dialog from stored state and routes its button clicks. Awake gathers the
 * avatar items once; each OnShow then reloads the texts, the switch marks and the profile. The two
 * switches act and are stored at once, while a typed name or picked avatar stays in the dialog
 * until Save passes it to ScreenServices. Leaving without Save therefore loses those edits, since
 * the next OnShow reads the stored profile again.
 */
#include "screens/SettingDialog.h"

#include "core/LanguageHelper.h"
#include "core/LanguageKey.h"
#include "core/Prefs.h"
#include "core/PrefsHelper.h"
#include "core/PrefsKeyDef.h"
#include "engine/bridge/UrlOpener.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "engine/ui/InputField.h"
#include "screens/HeadItem.h"
#include "screens/MaxLevelEffect.h"
#include "screens/RestoreFinishDialog.h"
#include "screens/ScreenServices.h"
#include "services/GameIAPManager.h"
#include "services/ServicesSettings.h"
#include "services/VyxUtil.h"
#include "ui/LayerDef.h"
#include "ui/OneCenterScrollView.h"

BUBBLES_COMPONENT(SettingDialog);

void SettingDialog::Serialize(eng::FieldVisitor& v) {
    Dialog::Serialize(v);
    v.Field("dialogTitle", dialogTitle);
    v.Field("termsText", termsText);
    v.Field("restoreText", restoreText);
    v.Field("tipText", tipText);
    v.Field("ratingBtn", ratingBtn);
    v.Field("bgmHighLight", bgmHighLight);
    v.Field("soundHighLight", soundHighLight);
    v.Field("content", content);
    v.Field("OneCenterScrollViewRef", OneCenterScrollViewRef);
    v.Field("field", field);
}

// The order in which the items are found becomes their number: headItems[0] stands for avatar 1.
// The list is cleared first so a second run can't double it, and each item gets a pointer back to
// this dialog. Without content the list stays empty.
void SettingDialog::Awake() {
    Dialog::Awake();
    desURL = ServicesSettings::Current().feedbackAddress;
    headItems.clear();
    if (!content) return;
    for (HeadItem* item : content->GetComponentsInChildren<HeadItem>(true)) {
        item->SettingDialogRef = this;
        headItems.emplace_back(item);
    }
}

void SettingDialog::OnShow() {
    Dialog::OnShow();
    InitTexts();
    RefreshSwitches();
    InitProfile();
}

// Only the texts are set again here. Running InitProfile as well would overwrite a name or avatar
// the player has changed but not yet saved.
void SettingDialog::OnTranslucentShow() {
    Dialog::OnTranslucentShow();
    InitTexts();
}

void SettingDialog::InitTexts() {
    SetLanguageSpriteText(dialogTitle.get(), LanguageKey::SETTING_TITLE);
    if (termsText) LanguageHelper::SetLanguageText(termsText.get(), LanguageKey::SETTING_TERMS_OF_USE, termsText->font);
    // Switches off the label's parent, so whatever else sits under that parent disappears with the
    // label.
    if (restoreText && restoreText->gameObject()->parent()) restoreText->gameObject()->parent()->SetActive(false);
    if (tipText) LanguageHelper::SetLanguageText(tipText.get(), LanguageKey::SETTING_NAME, tipText->font);
    if (ratingBtn) ratingBtn->SetActive(true);  // the data manager's rating test always answers yes
}

void SettingDialog::InitProfile() {
    int icon = ScreenServices::UserIcon();
    // A stored 0 or 7 is shown as avatar 1. The stored value itself is left alone until Save
    // writes the picked number over it.
    if (icon < 1 || icon > kAvatarCount) {
        eng::Log::Warn("settings: stored avatar {} outside 1 to {}; avatar 1 shown", icon, kAvatarCount);
        icon = 1;
    }
    SetHeadItem(icon);
    CenterOn(icon);
    if (field) field->SetTextWithoutNotify(ScreenServices::UserName());
}

void SettingDialog::CenterOn(int icon) {
    if (!OneCenterScrollViewRef || !content) return;
    // The view sized its content when the scene was built, with the dialog hidden and so no item
    // counted: sized now, every avatar can reach the middle.
    OneCenterScrollViewRef->resetContentWidth();
    // Items are looked up by object name, "1" to "6", whereas SetHeadItem goes by position in
    // headItems. Names and order must agree, or the centred avatar and the marked one differ.
    if (eng::GameObject* item = content->Find(std::to_string(icon)))
        if (eng::RectTransform* rt = item->rectTransform()) OneCenterScrollViewRef->CenterToItem(rt);
}

// Object names in the scene are the contract: a renamed button falls through every branch and does
// nothing beyond the base click.
void SettingDialog::OnClick(eng::GameObject* clicked) {
    Dialog::OnClick(clicked);
    if (!clicked) return;
    const std::string& name = clicked->name;
    if (name == "BGM") SwitchMusic();
    else if (name == "SOUND") SwitchSound();
    else if (name == "Evaluate") PushLayer(LayerDef::LAYER_RATINGDIALOG);
    else if (name == "Language") PushLayer(LayerDef::LAYER_LANGUAGEDIALOG);
    else if (name == "Email") SendEmail();
    else if (name == "Privacy") OpenPage(ServicesSettings::Current().privacyHost, kPrivacyPath);
    else if (name == "Terms") OpenPage(ServicesSettings::Current().termsHost, kTermsPath);
    else if (name == "Restore") Restore();
    else if (name == "Save") Save();
    else if (name == "Exit") Dismiss();
}

// The current state is read from ScreenServices, not from a copy kept here. With the music
// playing, one click sets mute to true, stores true and hides the mark. The refresh comes last
// because it reads the new state back.
void SettingDialog::SwitchMusic() {
    const bool mute = !ScreenServices::GetMusicMute();
    ScreenServices::SetMusicMute(mute);
    Prefs::Instance().SetBool(PrefsKeyDef::BGM_MUTE, mute);
    RefreshSwitches();
}

void SettingDialog::SwitchSound() {
    const bool mute = !ScreenServices::GetFirstSoundMute();
    ScreenServices::ChangeSound(mute);
    Prefs::Instance().SetBool(PrefsKeyDef::SOUND_MUTE, mute);
    RefreshSwitches();
}

void SettingDialog::RefreshSwitches() {
    if (bgmHighLight) bgmHighLight->SetActive(!ScreenServices::GetMusicMute());
    if (soundHighLight) soundHighLight->SetActive(!ScreenServices::GetFirstSoundMute());
}

// n counts from 1 and the list from 0, so n = 3 marks headItems[2]. Each item present is told yes
// or no, which also clears the previous mark. A number without an item is still remembered for
// Save.
void SettingDialog::SetHeadItem(int n) {
    CurrentSelectUserIcon = n;
    for (size_t i = 0; i < headItems.size(); i++)
        if (headItems[i]) headItems[i]->ChooseIcon(n == int(i) + 1);
}

void SettingDialog::Save() {
    ScreenServices::StatisticsFor103("bubble_name_click", "", "", "");
    // The name goes on exactly as typed, and as an empty string when there is no field. The marker
    // is updated after the save because SetUserIcon is given no number and has to find the new
    // avatar itself.
    ScreenServices::SaveUserData(field ? field->text() : std::string(), CurrentSelectUserIcon);
    if (MaxLevelEffect* marker = MaxLevelEffect::Instance.get()) marker->SetUserIcon();
}

void SettingDialog::SendEmail() {
    // The unlocked level id is raised by one for the mail, so an id of 41 is reported as "Level
    // 42". A missing translation becomes an empty string and doesn't hold up the mail.
    const std::string info = "Level " + std::to_string(PrefsHelper::Instance().GetMaxUnlockedLevelId() + 1);
    VyxUtil::sendEmailWithCustomCommonInfo(desURL, kMailSubject, info,
                                           LanguageHelper::GetLanguageText(LanguageKey::EMAIL_SUGGESTION).value_or(""),
                                           LanguageHelper::GetLanguageText(LanguageKey::EMAIL_INFO).value_or(""));
}

bool SettingDialog::OpenPage(const std::string& host, const std::string& path) {
    if (host.rfind("https://", 0) != 0 || host.size() <= 8) {
        eng::Log::Warn("settings: page host \"{}\" is not an https address; {} not opened", host, path);
        return false;
    }
    return eng::UrlOpener::Open(host + path);
}

void SettingDialog::Restore() {
    // The callback captures nothing and calls a static method, so an answer that arrives after the
    // dialog is gone touches no dead object. Without a manager nothing happens and no result is
    // shown.
    if (GameIAPManager* iap = GameIAPManager::Instance()) iap->Restore([](bool ok) { OnRestoreFinish(ok); });
}

void SettingDialog::OnRestoreFinish(bool ok) {
    const std::string key = ok ? LanguageKey::SETTING_RESTORE_FINISH : LanguageKey::SETTING_RESTORE_FAIL;
    eng::Log::Info("key {}", key);
    RestoreFinishDialog::Show(key);
}
