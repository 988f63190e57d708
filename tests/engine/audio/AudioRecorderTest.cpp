/*
 * Checks the record of what could be heard: sounds that do not loop go into a bounded list with
 * their frame, while playing loops count as music. Sources report to one global recorder as they
 * play, so the tests start them directly or through a pool and then read the recorder or its JSON
 * form. The fixture resets it before and after each test.
 */
#include "AudioFixture.h"

#include "engine/audio/AudioPool.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/runner/Runner.h"

using namespace eng;

namespace {
class AudioRecorderTest : public AudioFixture {};

std::vector<std::string> Names() {
    std::vector<std::string> out;
    for (auto& s : AudioRecorder::sounds()) out.push_back(s.name);
    return out;
}
}  // namespace

TEST_F(AudioRecorderTest, SeesTheMusicAndEverySoundInOrderWithItsFrame) {
    auto* music = NewSource("bgm", true);
    music->Play();
    Frames(3);
    AudioPool pool(GameObject::Create("Effects"));
    pool.Play("pop");
    // Read before another frame runs, so it is the frame in which the sound was recorded.
    const int64_t popFrame = Time::frameCount;
    Frames(2);
    pool.Play("button");
    NewSource("shoot")->Play();
    NewSource()->PlayOneShot(Clip("Obstacle/ice"));

    EXPECT_EQ(AudioRecorder::ToJson(), (nlohmann::json{{"music", "bgm"},
                                                        {"musicMuted", false},
                                                        {"sounds", {"pop", "button", "shoot", "Obstacle/ice"}}}));
    ASSERT_EQ(AudioRecorder::sounds().size(), 4u);
    EXPECT_EQ(AudioRecorder::sounds()[0].frame, popFrame);
    EXPECT_EQ(AudioRecorder::sounds()[1].frame, popFrame + 2);
    EXPECT_EQ(Runner::Dump()["audio"], AudioRecorder::ToJson()) << "the runner dumps it under \"audio\"";
}

TEST_F(AudioRecorderTest, MusicIsTheLatestLoopStillPlaying) {
    EXPECT_EQ(AudioRecorder::ToJson()["music"], nullptr);
    auto* bgm = NewSource("bgm", true);
    auto* other = NewSource("rebound", true);
    bgm->Play();
    other->Play();
    EXPECT_EQ(AudioRecorder::music(), "rebound");
    other->Stop();
    EXPECT_EQ(AudioRecorder::music(), "bgm");
    bgm->Play();  // the same music again stays one entry
    other->Play();
    // Starting bgm again makes it the latest loop. Each source still counts once, so destroying
    // bgm below leaves rebound and not an older bgm entry.
    bgm->Play();
    EXPECT_EQ(AudioRecorder::music(), "bgm");
    GameObject::Destroy(bgm->gameObject());
    Frames(1);
    EXPECT_EQ(AudioRecorder::music(), "rebound");
    // A source on an inactive object no longer counts as playing, which leaves no music at all.
    other->gameObject()->SetActive(false);
    EXPECT_EQ(AudioRecorder::music(), std::nullopt);
    EXPECT_TRUE(AudioRecorder::sounds().empty()) << "loops are music, not sounds";
}

TEST_F(AudioRecorderTest, MutedMusicIsReportedAndMutedSoundsAreNotHeard) {
    auto* bgm = NewSource("bgm", true);
    bgm->SetMute(true);
    bgm->Play();
    EXPECT_EQ(AudioRecorder::music(), "bgm");
    EXPECT_TRUE(AudioRecorder::musicMuted());
    bgm->SetMute(false);
    // The flag follows the source while it plays, without a new call to Play.
    EXPECT_FALSE(AudioRecorder::musicMuted());

    auto* effect = NewSource("pop");
    effect->SetMute(true);
    effect->Play();
    effect->PlayOneShot(Clip("button"));
    EXPECT_TRUE(AudioRecorder::sounds().empty());
    effect->SetMute(false);
    // Only this play is recorded; unmuting does not add the two earlier ones afterwards.
    effect->Play();
    EXPECT_EQ(Names(), std::vector<std::string>{"pop"});
}

TEST_F(AudioRecorderTest, KeepsTheLastSounds) {
    auto* source = NewSource();
    auto pop = Clip("pop"), button = Clip("button");
    // With 51 more than fit, the sounds at indexes 0 to 50 fall out. Index 51 is odd and so a
    // button, which makes the oldest kept entry recognisable.
    const size_t total = AudioRecorder::Capacity + 51;
    for (size_t i = 0; i < total; i++) {
        source->PlayOneShot(i % 2 ? button : pop);
        Frames(1);
    }
    const auto& sounds = AudioRecorder::sounds();
    ASSERT_EQ(sounds.size(), AudioRecorder::Capacity);
    EXPECT_EQ(sounds.front().name, "button") << "the oldest kept is the 52nd sound";
    // One sound is played per frame, so the kept entries span one frame less than their number; a
    // lost entry in between would widen the span.
    EXPECT_EQ(sounds.back().frame - sounds.front().frame, int64_t(AudioRecorder::Capacity - 1));
    EXPECT_EQ(AudioRecorder::ToJson()["sounds"].size(), AudioRecorder::Capacity);
}
