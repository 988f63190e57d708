/*
 * Covers Ref handles that read empty once their target is destroyed, messages that find an object
 * by name on a later frame, and the masking of secrets in the journal. The first two step the
 * engine through frames; the journal test uses static calls only and needs no fixture.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Journal.h"
#include "engine/core/MainThread.h"
#include "engine/core/Messages.h"
#include "support/EngineFixture.h"

#include <thread>

using namespace eng;

namespace {
struct Answerer : Behaviour {
    std::vector<std::string> got;
    void Awake() override { RegisterMethod("OnAnswer", [this](const std::string& s) { got.push_back(s); }); }
};
class HandleTest : public testing_support::EngineFixture {};
}  // namespace

TEST_F(HandleTest, RefsReadEmptyAfterDestructionAndUpcast) {
    auto* g = GameObject::Create("g");
    auto* a = g->AddComponent<Answerer>();
    Ref<Answerer> ra(a);
    Ref<Behaviour> rb = ra;
    Ref<Component> rc(a);
    // The handle was made as a Ref<Component>, and As casts it back down to the concrete type.
    EXPECT_EQ(rc.As<Answerer>().get(), a);
    EXPECT_EQ(rb.get(), a);
    Ref<GameObject> copy;
    copy = Ref<GameObject>(g);
    GameObject::Destroy(g);
    Frames(1);
    EXPECT_FALSE(ra);
    EXPECT_FALSE(rb);
    EXPECT_FALSE(copy);
    EXPECT_EQ(copy.get(), nullptr);
    EXPECT_FALSE(rc.As<Answerer>());
}

TEST_F(HandleTest, MessagesArriveOnALaterFrameFromAnyThread) {
    auto* a = GameObject::Create("Receiver")->AddComponent<Answerer>();
    std::thread t([] { Messages::Send("Receiver", "OnAnswer", "from worker"); });
    // Joining before the main thread sends puts the worker's message first, so the exact order
    // below can be expected.
    t.join();
    Messages::Send("Receiver", "OnAnswer", "from main");
    EXPECT_TRUE(a->got.empty());
    Frames(1);
    EXPECT_EQ(a->got, (std::vector<std::string>{"from worker", "from main"}));
    Messages::Send("Nobody", "OnAnswer", "x");
    Frames(1);
    EXPECT_TRUE(Log::Contains("no active object named Nobody"));
}

TEST(JournalTest, SecretsAreRedacted) {
    Journal::Clear();
    // Masking goes by the name of the key and reaches into nested objects, while "unit" keeps its
    // value.
    Journal::Record("Ads", "Init", {{"appKey", "abc123"}, {"unit", "video"}, {"nested", {{"AccessKey", "zz"}}}});
    auto e = Journal::Find("Ads", "Init");
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].args.at("appKey"), "***");
    EXPECT_EQ(e[0].args.at("unit"), "video");
    EXPECT_EQ(e[0].args.at("nested").at("AccessKey"), "***");
    EXPECT_EQ(Journal::ToJson().dump().find("abc123"), std::string::npos);
}
