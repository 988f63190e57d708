#include "screens/SettingDialog.h"

#include "core/LanguageKey.h"
#include "core/Prefs.h"
#include "core/PrefsKeyDef.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/render/Image.h"
#include "screens/ScreenServices.h"

BUBBLES_COMPONENT(SettingDialog);

void SettingDialog::Serialize(eng::FieldVisitor& v) {
    Dialog::Serialize(v);
    v.Field("dialogTitle", dialogTitle);
    v.Field("bgmHighLight", bgmHighLight);
    v.Field("soundHighLight", soundHighLight);
}

void SettingDialog::OnShow() {
    Dialog::OnShow();
    SetLanguageSpriteText(dialogTitle.get(), LanguageKey::SETTING_TITLE);
    RefreshSwitches();
}

void SettingDialog::OnClick(eng::GameObject* clicked) {
    Dialog::OnClick(clicked);
    if (!clicked) return;
    if (clicked->name == "BGM") SwitchMusic();
    else if (clicked->name == "SOUND") SwitchSound();
    else if (clicked->name == "Exit") Dismiss();
}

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
