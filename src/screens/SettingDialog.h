#pragma once
#include "engine/core/Ref.h"
#include "ui/Dialog.h"

namespace eng {
class GameObject;
class Image;
}  // namespace eng

// The settings: the music and sound switches, each marked while it is on.
class SettingDialog : public Dialog {
public:
    eng::Ref<eng::Image> dialogTitle;
    /// Shown while the music, the sound effects play.
    eng::Ref<eng::GameObject> bgmHighLight;
    eng::Ref<eng::GameObject> soundHighLight;

    void OnShow() override;
    /// The base click first; the switches act whether or not the layer takes clicks now.
    void OnClick(eng::GameObject* clicked) override;
    void Serialize(eng::FieldVisitor& v) override;

    /// Flips the music's mute and stores "bgm_mute".
    void SwitchMusic();
    /// Flips the first sound source's mute onto every sound source and stores "sound_mute".
    void SwitchSound();
    /// The marks as the sources are now.
    void RefreshSwitches();
};
