#pragma once
#include "engine/audio/AudioPool.h"
#include "engine/core/GameObject.h"
#include "core/SoundService.h"
#include "engine/core/Ref.h"
#include "ui/LayerManager.h"

#include <cstdint>
#include <functional>
#include <string>

class CoinsController;
namespace eng {
class AudioSource;
}

// The app root of "GameScene" and its layer manager: shows the first layer, plays the music and every
// sound by name, converts the ad banner's height into layer units, takes the platform's messages
// (pause, resume, a debug command) and turns the back key into the exit dialog. The object is named
// "GameMain" so the platform side reaches HandleAppMessage, OnBannerShow, OnBannerHide and OnAdUpdate.
class GameMain : public LayerManager {
public:
    static constexpr int kTargetFrameRate = 60;
    /// The debug banner height laid out at start when m_TestBannerLayout is set (screen pixels).
    static constexpr int kTestBannerHeight = 156;
    static constexpr double kSplashSeconds = 0.25;

    /// The app root, recorded when it is created.
    static inline GameMain* Instance = nullptr;
    /// Plays the music: the first audio source on the root's object.
    static inline eng::Ref<eng::AudioSource> m_BgmAudioSource;
    /// The effect pool: the root's second audio source, grown by one whenever every source is busy.
    static inline eng::AudioPool m_SoundAudioSource{nullptr};

    /// Debug: lay the layers out for a banner of kTestBannerHeight screen pixels at start.
    bool m_TestBannerLayout = false;
    /// Switches the debug log (the console) on or off.
    bool m_ShowLog = false;
    /// Milliseconds from the last pause and resume messages (0 when not a number).
    int64_t mPauseTime = 0;
    int64_t mResumeTime = 0;
    int StartActionIndex = 0;
    /// The shared coin counter that the map creates and the screens use.
    eng::Ref<CoinsController> coinObj;
    /// Frames per second the game asks for (the engine steps at 60).
    int targetFrameRate = 0;

    GameMain();

    /// Plays a one-shot effect "Audios/" + name; nothing while "sound_mute" is set.
    void PlaySound(const std::string& name);
    void PlayObstacleSound(const std::string& name) { PlaySound(SoundService::obstacleSoundDir + name); }
    /// Plays looping music; the same clip already playing goes on.
    static void PlayBgm(const std::string& name);
    /// Mutes (true) or unmutes every pooled effect source.
    static void ChangeSound(bool state);
    /// A free pooled source; a new one joins the pool when all are busy.
    eng::AudioSource* GetUsableAudio();
    /// Takes the root's two audio sources (music, effects), applies the stored mutes and starts `res`.
    void initAudioSource(const std::string& res);

    /// The banner came up, `heightInScreenPixel` tall (reference pixels, seen through the container).
    void OnBannerShow(int heightInScreenPixel);
    void OnBannerHide();
    void OnAdUpdate(int videoState, int bannerState, int bannerSize);

    /// A JSON Message from the platform: 12 pause (extra = ms), 13 resume (extra = ms), 4104 debug command.
    void HandleAppMessage(const std::string& msgString);
    /// "delete_key_" + key deletes that stored key, in a debug build only.
    void HandleGoldenFinger(int arg1, int arg2, const std::string& extra);

    void HideSplashImage();
    void ObtainStartAction();
    void ShowStartGameFullScreen() {}
    void PreloadResources() { InitLayers(); }

    bool IsAppRoot() const override { return true; }
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void Serialize(eng::FieldVisitor& v) override;
};
