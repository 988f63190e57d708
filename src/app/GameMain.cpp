/*
 * Sets up the layers and the sound of the game scene and turns text messages into typed calls. The
 * constructor registers the text entry points, which parse their arguments before the banner and
 * ad methods run. Awake publishes Instance, builds the layers, then prepares the audio sources and
 * installs the hooks through which other code plays sounds, reads or changes the mutes and adds
 * the coin widget. Pause and resume messages work as a pair through the stored pause time, from
 * which the seconds away are worked out.
 */
#include "app/GameMain.h"

#include "core/GameConfig.h"
#include "core/Prefs.h"
#include "core/PrefsKeyDef.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/render/Canvas.h"
#include "engine/runner/Runner.h"
#include "engine/store/PlayerPrefs.h"
#include "play/CoinsController.h"
#include "screens/ScreenServices.h"
#include "services/Logger.h"
#include "ui/Message.h"
#include "ui/MsgCode.h"

#include <charconv>
#include <cmath>
#include <exception>
#include <optional>
#include <sstream>

BUBBLES_COMPONENT(GameMain);

namespace {
// The runner opens the start-up scene, which loads the game scene when the tables are in.
[[maybe_unused]] const bool kFirstScene = [] {
    eng::Runner::SetFirstScene("Start");
    return true;
}();

constexpr const char* kDeleteKeyCommand = "delete_key_";

std::string Trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    // Text made only of blanks ends here; substr would throw if given npos as its start.
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// Whole decimal integer or nothing.
template <typename T>
bool ParseWhole(const std::string& text, T& out) {
    std::string t = Trim(text);
    // from_chars does not accept a leading plus, so it is removed first: " +12 " gives 12, while
    // "+" alone becomes empty and fails.
    if (!t.empty() && t.front() == '+') t.erase(0, 1);
    if (t.empty()) return false;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), out);
    // Both checks are needed: a number too large for T sets ec, while "12px" parses as 12 but
    // stops before the end. In that second case out is already written, so callers must not use it
    // after false.
    return ec == std::errc() && end == t.data() + t.size();
}

// A pause or resume time; an empty or non-numeric text counts as 0.
int64_t ParseMillis(const std::string& extra, const char* what) {
    int64_t ms = 0;
    if (ParseWhole(extra, ms)) return ms;
    // Blank text gives 0 silently; only other unreadable text is logged, cut to 64 characters.
    if (!Trim(extra).empty()) eng::Log::Warn("{} message: time \"{}\" is not a number, read as 0", what, extra.substr(0, 64));
    return 0;
}

// "1,2,3" or "1 2 3".
bool ParseInts(const std::string& text, int* out, int count) {
    std::string t = text;
    for (char& c : t)
        if (c == ',') c = ' ';
    std::istringstream in(t);
    std::string word;
    for (int i = 0; i < count; i++)
        if (!(in >> word) || !ParseWhole(word, out[i])) return false;
    // A word left over means too many numbers, so "1 2 3 4" fails for a count of 3, just as "1,2"
    // fails in the loop.
    return !(in >> word);
}
}  // namespace

GameMain::GameMain() {
    RegisterMethod("HandleAppMessage", [this](const std::string& s) { HandleAppMessage(s); });
    RegisterMethod("OnBannerShow", [this](const std::string& s) {
        int px = 0;
        if (ParseWhole(s, px)) OnBannerShow(px);
        else eng::Log::Warn("OnBannerShow: height \"{}\" is not a number, ignored", s.substr(0, 64));
    });
    RegisterMethod("OnBannerHide", [this](const std::string&) { OnBannerHide(); });
    RegisterMethod("OnAdUpdate", [this](const std::string& s) {
        int v[3] = {0, 0, 0};
        if (ParseInts(s, v, 3)) OnAdUpdate(v[0], v[1], v[2]);
        else eng::Log::Warn("OnAdUpdate: expected three numbers, got \"{}\"", s.substr(0, 64));
    });
}

void GameMain::Serialize(eng::FieldVisitor& v) {
    LayerManager::Serialize(v);
    v.Field("m_TestBannerLayout", m_TestBannerLayout);
    v.Field("m_ShowLog", m_ShowLog);
}

void GameMain::Awake() {
    LayerManager::Awake();
    Instance = this;
    sAppRoot = this;
    // The hook looks up Instance at each call instead of capturing this, so a sound requested
    // while no instance exists is dropped.
    SoundService::player = [](const std::string& name) {
        if (GameMain* main = Instance) main->PlaySound(name);
    };
    targetFrameRate = kTargetFrameRate;
    DebugUtils::Logger::Enable(m_ShowLog);
    try {
        InitLayers();
    } catch (const std::exception& e) {
        // A scene without its first layer still plays its music; the error names the missing layer.
        eng::Log::Error("GameMain: {}", e.what());
    }
    // Runs after the layer set-up, even one that failed, and before the audio is prepared.
    if (onGameBegin) onGameBegin();
    initAudioSource("bgm");
    ScreenServices::playSound = [](const std::string& name) { SoundService::Play(name); };
    ScreenServices::makeCoinWidget = [](eng::GameObject* screen) {
        // One coin widget is kept at a time: while coinObj is set, further screens do not get
        // another.
        if (Instance && !Instance->coinObj && screen) Instance->coinObj = CoinsController::AddCoinsComponent(screen->transform());
    };
}

void GameMain::Start() {
    Invoke([this] { HideSplashImage(); }, kSplashSeconds);
    if (m_TestBannerLayout) OnBannerShow(kTestBannerHeight);
}

void GameMain::Update() {
    LayerManager::Update();
    // Both hooks may be empty; the back key opens the exit dialog only when both are set and the
    // first one agrees.
    if (eng::Input::backPressed() && exitDialogCanShow && exitDialogCanShow() && exitDialogShow) exitDialogShow();
}

void GameMain::OnDestroy() {
    LayerManager::OnDestroy();
    // Only the current instance clears these hooks. If a newer one has already taken over Instance
    // in its Awake, its hooks stay in place.
    if (Instance == this) {
        Instance = nullptr;
        SoundService::player = nullptr;
        ScreenServices::playSound = nullptr;
        ScreenServices::makeCoinWidget = nullptr;
    }
    if (sAppRoot == this) sAppRoot = nullptr;
}

// ---- sound ----

void GameMain::initAudioSource(const std::string& res) {
    auto sources = gameObject()->GetComponents<eng::AudioSource>();
    if (sources.size() < 2) eng::Log::Warn("GameMain: needs two audio sources (music, effects), has {}; adding", sources.size());
    while (sources.size() < 2) {
        auto* s = gameObject()->AddComponent<eng::AudioSource>();
        s->SetPlayOnAwake(false);
        sources.push_back(s);
    }
    Prefs& prefs = Prefs::Instance();
    // The order of the sources on the object matters: the first plays music, the second starts the
    // effects pool.
    m_BgmAudioSource = sources[0];
    sources[0]->SetMute(prefs.GetBool(PrefsKeyDef::BGM_MUTE, false));
    m_SoundAudioSource = eng::AudioPool(gameObject());
    m_SoundAudioSource.Add(sources[1]);
    // Both stored mutes are applied before PlayBgm, so muted music does not sound for a moment at
    // start-up.
    ChangeSound(prefs.GetBool(PrefsKeyDef::SOUND_MUTE, false));
    PlayBgm(res);
    // The settings' switches act on these sources.
    ScreenServices::getMusicMute = [] { return m_BgmAudioSource && m_BgmAudioSource->mute(); };
    ScreenServices::setMusicMute = [](bool mute) {
        if (m_BgmAudioSource) m_BgmAudioSource->SetMute(mute);
    };
    ScreenServices::getFirstSoundMute = [] {
        auto effects = m_SoundAudioSource.sources();
        return !effects.empty() && effects.front()->mute();
    };
    ScreenServices::changeSound = [](bool mute) { ChangeSound(mute); };
}

void GameMain::PlayBgm(const std::string& name) {
    eng::AudioSource* src = m_BgmAudioSource.get();
    if (!src) return;
    auto clip = eng::AudioClip::Load(name);
    // A missing clip returns before the source is touched, so the music already playing goes on.
    if (!clip) return;
    // Asking for the music that is already playing does not restart it from the beginning.
    if (src->playingClip() == clip.get() && src->isPlaying()) return;
    src->SetClip(clip);
    src->SetLoop(true);
    src->Play();
}

void GameMain::PlaySound(const std::string& name) {
    // The mute setting is read again for each sound, and a muted request ends before its clip is
    // loaded.
    if (m_SoundAudioSource.size() == 0 || Prefs::Instance().GetBool(PrefsKeyDef::SOUND_MUTE, false)) return;
    auto clip = eng::AudioClip::Load(name);
    if (!clip) return;
    eng::AudioSource* src = GetUsableAudio();
    // Without a usable source the sound is dropped, not queued.
    if (!src) return;
    src->SetClip(clip);
    src->SetLoop(false);
    src->Play();
}

eng::AudioSource* GameMain::GetUsableAudio() { return m_SoundAudioSource.Usable(); }

void GameMain::ChangeSound(bool state) { m_SoundAudioSource.SetMute(state); }

// ---- banner ----

void GameMain::OnBannerShow(int heightInScreenPixel) {
    eng::RectTransform* rt = m_Container ? m_Container->rectTransform() : nullptr;
    eng::Vec2 top, bottom;
    int height = heightInScreenPixel;
    // Converting the screen points at the banner's height and at 0 and taking the distance between
    // them gives the height in the container's own units. With a container scaled by 2, 100 pixels
    // become 50 units; fractions are cut off.
    if (rt && eng::Canvas::ScreenPointToLocalPointInRectangle(rt, {0, float(heightInScreenPixel)}, top) &&
        eng::Canvas::ScreenPointToLocalPointInRectangle(rt, {0, 0}, bottom)) {
        height = int(std::fabs(top.y - bottom.y));
    } else {
        eng::Log::Warn("OnBannerShow: no container rectangle on a canvas; height {} taken as is", heightInScreenPixel);
    }
    SetBannerHeightInLocal(height);
}

void GameMain::OnBannerHide() { SetBannerHeightInLocal(0); }

void GameMain::OnAdUpdate(int, int, int) {}

// ---- platform messages ----

void GameMain::HandleAppMessage(const std::string& msgString) {
    std::optional<Message> msg = Message::Obtain(msgString);
    if (!msg) return;
    switch (msg->what) {
        case MsgCode::MSG_ON_PAUSE:
            mPauseTime = ParseMillis(msg->extra, "pause");
            OnAppPause();
            break;
        case MsgCode::MSG_ON_RESUME: {
            mResumeTime = ParseMillis(msg->extra, "resume");
            // Integer division gives whole seconds: a pause at 10000 and a resume at 12999 give 2.
            // Without a pause time, or with a resume that is not later than the pause, the result
            // is 0.
            int64_t seconds = mPauseTime > 0 && mPauseTime < mResumeTime ? (mResumeTime - mPauseTime) / 1000 : 0;
            OnAppResume(float(seconds));
            break;
        }
        case MsgCode::MSG_HANDLE_GOLDEN_FINGER_TO_SCENA:
            HandleGoldenFinger(0, 0, msg->extra);
            break;
        default:
            break;
    }
}

void GameMain::HandleGoldenFinger(int, int, const std::string& extra) {
    // rfind with position 0 tests only the start of the text, so this is a prefix check.
    // "delete_key_coins" passes and leaves the key "coins"; other texts are ignored.
    if (extra.rfind(kDeleteKeyCommand, 0) != 0) return;
    std::string key = extra.substr(std::string(kDeleteKeyCommand).size());
    // Only a debug build may wipe stored progress from outside.
    if (!GameConfig::debug_version) {
        eng::Log::Warn("debug command ignored outside a debug build: delete key \"{}\"", key);
        return;
    }
    eng::PlayerPrefs::DeleteKey(key);
    eng::Log::Info("debug command: deleted key \"{}\"", key);
}

// ---- start-up ----

void GameMain::HideSplashImage() { ObtainStartAction(); }

void GameMain::ObtainStartAction() {
    // The splash timer set in Start arrives here through HideSplashImage, so the index counts the
    // start steps reached.
    StartActionIndex++;
    eng::Log::Info("ObtainStartAction index = {}", StartActionIndex);
}
