#pragma once
#include "engine/core/Ref.h"
#include "ui/Dialog.h"

#include <string>
#include <vector>

namespace eng {
class GameObject;
class Image;
class InputField;
class Text;
}  // namespace eng
class HeadItem;
class OneCenterScrollView;

// The settings: the music and sound switches, each marked while it is on; the player's name and
// avatar (picked by scrolling it to the middle, kept by "Save"); language, rating, the feedback mail,
// the privacy and terms pages and the purchase restore.
class SettingDialog : public Dialog {
public:
    static constexpr int kAvatarCount = 6;
    static constexpr const char* kMailSubject = "Orbalin 2019 Feedback (Android)";
    static constexpr const char* kPrivacyPath = "/Orbalin/Orbalin_statement.html";
    static constexpr const char* kTermsPath = "/2019/08/terms-of-use.html";

    int CurrentSelectUserIcon = 1;
    /// The feedback mail address (a setting, read when created).
    std::string desURL;
    eng::Ref<eng::Image> dialogTitle;
    eng::Ref<eng::Text> termsText;
    eng::Ref<eng::Text> restoreText;
    eng::Ref<eng::Text> tipText;
    eng::Ref<eng::GameObject> ratingBtn;
    /// Shown while the music, the sound effects play.
    eng::Ref<eng::GameObject> bgmHighLight;
    eng::Ref<eng::GameObject> soundHighLight;
    eng::Ref<eng::GameObject> content;
    eng::Ref<OneCenterScrollView> OneCenterScrollViewRef;
    eng::Ref<eng::InputField> field;
    std::vector<eng::Ref<HeadItem>> headItems;

    void Awake() override;
    void OnShow() override;
    /// Back from the language or rating dialog: the texts in the language now chosen.
    void OnTranslucentShow() override;
    /// The base click first; the buttons act whether or not the layer takes clicks now.
    void OnClick(eng::GameObject* clicked) override;
    void Serialize(eng::FieldVisitor& v) override;

    /// Flips the music's mute and stores "bgm_mute".
    void SwitchMusic();
    /// Flips the first sound source's mute onto every sound source and stores "sound_mute".
    void SwitchSound();
    /// The marks as the sources are now.
    void RefreshSwitches();
    /// Picks avatar n: only its item shows the "Chosen" mark.
    void SetHeadItem(int n);
    /// "Save": the name field and the picked avatar into the player's profile; the map marker follows.
    void Save();
    void SendEmail();
    /// Opens host + path in the browser unless the configured host is not an https origin (logged).
    static bool OpenPage(const std::string& host, const std::string& path);
    void Restore();
    /// The restore's answer: the result tip.
    static void OnRestoreFinish(bool ok);

private:
    void InitTexts();
    void InitProfile();
    void CenterOn(int icon);
};
