/*
 * Checks calls from C++ to named Java methods and the answers that come back later. SetUp
 * registers C++ handlers with typed signatures under kClass; CallStatic compares a call with the
 * signature, runs the handler and returns its result, or a default and a log line when something
 * does not fit. JavaBridge::Answer goes the other way, by object and method name, and a Receiver
 * records the text and the frame in which it arrived. The last tests put work on DelayQueue
 * directly, to check order, threads and failures. Handlers, queue and journal are static state
 * that outlives a test, so the fixture resets them.
 */
#include "engine/bridge/DelayQueue.h"
#include "engine/bridge/JavaBridge.h"
#include "engine/core/GameObject.h"
#include "engine/core/Journal.h"
#include "support/EngineFixture.h"

#include <gmock/gmock.h>

#include <thread>

using namespace eng;
using T = JavaValue::Type;
using Args = std::vector<JavaValue>;

namespace {

const char* kClass = "test.bridge.Sample";

// Answers arrive here: each registered method records what it got and in which frame.
struct Receiver : Behaviour {
    struct Got {
        std::string method, text;
        int64_t frame;
    };
    std::vector<Got> got;
    void Listen(const std::string& method) {
        // The name is captured by copy because the argument may be gone by the time a message
        // arrives, which is frames later.
        RegisterMethod(method, [this, method](const std::string& text) { got.push_back({method, text, Time::frameCount}); });
    }
};

// Registers a handler for each result type used below, and a few that misbehave: one answers null,
// one answers the wrong type and one throws.
class JavaBridgeTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Work left waiting by an earlier test would otherwise run in this test's frames, possibly
        // with references to locals that no longer exist.
        DelayQueue::Clear();
        Journal::Clear();
        calls = 0;
        JavaBridge::Register(kClass, "describe",
                             {{"text", T::String}, {"count", T::Int}, {"big", T::Long}, {"ratio", T::Float}, {"flag", T::Bool},
                              {"ids", T::IntArray}},
                             T::String, [this](const Args& a) {
                                 calls++;
                                 std::string ids;
                                 // A semicolon follows each id, so {1, 2} becomes "1;2;" and an
                                 // empty array adds nothing after the last bar.
                                 for (int i : a[5].ints()) ids += std::to_string(i) + ";";
                                 return JavaValue(fmt::format("{}|{}|{}|{}|{}|{}", a[0].str(), a[1].i32(), a[2].i64(), a[3].f32(),
                                                              a[4].b(), ids));
                             });
        JavaBridge::Register(kClass, "count", {}, T::Int, [](const Args&) { return JavaValue(7); });
        // The value does not fit in 32 bits, so a result cut down to an int would show. The cast
        // has to come before the shift, since shifting a 32-bit int by 40 is undefined.
        JavaBridge::Register(kClass, "big", {}, T::Long, [](const Args&) { return JavaValue(int64_t(1) << 40); });
        JavaBridge::Register(kClass, "ratio", {}, T::Float, [](const Args&) { return JavaValue(0.25f); });
        JavaBridge::Register(kClass, "ready", {}, T::Bool, [](const Args&) { return JavaValue(true); });
        JavaBridge::Register(kClass, "ids", {}, T::IntArray, [](const Args&) { return JavaValue(std::vector<int>{747, 724}); });
        JavaBridge::Register(kClass, "nothing", {}, T::String, [](const Args&) { return JavaValue::Null(); });
        // The declared signature fits a call for an int, so the mismatch can be noticed only after
        // the handler has answered.
        JavaBridge::Register(kClass, "liar", {}, T::Int, [](const Args&) { return JavaValue("seven"); });
        // The return type is spelled out because a lambda that only throws would be deduced as
        // void and could not be stored as a handler that returns a JavaValue.
        JavaBridge::Register(kClass, "broken", {}, T::Bool, [](const Args&) -> JavaValue { throw std::runtime_error("boom"); });
        // The parameter names matter here: the journal uses them as its keys and masks the value
        // of productKey.
        JavaBridge::Register(kClass, "init", {{"productKey", T::String}, {"cid", T::String}}, T::Void, [this](const Args&) {
            calls++;
            return JavaValue();
        });
    }
    void TearDown() override {
        // Two of the handlers capture this fixture, so they have to go before it is destroyed.
        JavaBridge::Unregister(kClass);
        DelayQueue::Clear();
        EngineFixture::TearDown();
    }
    Receiver* MakeReceiver(const std::string& name, const std::vector<std::string>& methods) {
        auto* r = GameObject::Create(name)->AddComponent<Receiver>();
        for (auto& m : methods) r->Listen(m);
        return r;
    }
    // Raised by "describe" and "init" only; the other handlers leave it alone.
    int calls = 0;
};

TEST_F(JavaBridgeTest, TypedArgumentsAndResultsPassThrough) {
    // The C++ type of an argument has to match the declared one, hence the int64_t cast for the
    // Long. 5000000000 is above the 32-bit limit of 2147483647, so it would arrive changed if it
    // passed through an int.
    EXPECT_EQ(JavaBridge::CallStatic<std::string>(kClass, "describe", "abc", 3, int64_t(5000000000), 1.5f, true, std::vector<int>{1, 2}),
              "abc|3|5000000000|1.5|true|1;2;");
    EXPECT_EQ(JavaBridge::CallStatic<int>(kClass, "count"), 7);
    EXPECT_EQ(JavaBridge::CallStatic<int64_t>(kClass, "big"), int64_t(1) << 40);
    EXPECT_FLOAT_EQ(JavaBridge::CallStatic<float>(kClass, "ratio"), 0.25f);
    EXPECT_TRUE(JavaBridge::CallStatic<bool>(kClass, "ready"));
    EXPECT_EQ(JavaBridge::CallStatic<std::vector<int>>(kClass, "ids"), (std::vector<int>{747, 724}));
    // A null String reads as "" through the typed form and stays null through the raw one.
    EXPECT_EQ(JavaBridge::CallStatic<std::string>(kClass, "nothing"), "");
    EXPECT_TRUE(JavaBridge::CallStatic<JavaValue>(kClass, "nothing").isNull());
    EXPECT_EQ(JavaBridge::CallStatic<JavaValue>(kClass, "count").i32(), 7);
    // Reading a null String is a normal result and must not log anything, unlike the failures in
    // the next test.
    EXPECT_EQ(Log::WarningCount() + Log::ErrorCount(), 0);
}

TEST_F(JavaBridgeTest, AFailedCallGivesTheDefaultAndOneLogLine) {
    struct Case {
        const char* name;
        std::function<bool()> call;  // true when the result is the type's default
        const char* logged;
    };
    // Types are not converted to make a call fit: a plain 2 is an int and is refused where a Long
    // is declared, and a Bool cannot be read as an int. The void call has no result to compare, so
    // its lambda simply returns true.
    const Case cases[] = {
        {"unknown class", [] { return JavaBridge::CallStatic<std::string>("test.bridge.Missing", "x") == ""; }, "no Java class test.bridge.Missing"},
        {"unknown method", [] { return JavaBridge::CallStatic<int>(kClass, "missing", 1) == 0; }, "has no method missing"},
        {"too few arguments", [] { return JavaBridge::CallStatic<std::string>(kClass, "describe", "abc") == ""; }, "called as (String)"},
        {"wrong argument type", [] { return JavaBridge::CallStatic<std::string>(kClass, "describe", "a", 1, 2, 1.5f, true, std::vector<int>{}) == ""; },
         "called as (String, int, int, float"},
        {"wrong result type", [] { return JavaBridge::CallStatic<int>(kClass, "ready") == 0; }, "called as () -> int"},
        {"void call of a getter", [] { JavaBridge::CallStatic(kClass, "count"); return true; }, "called as () -> void"},
        {"handler answers another type", [] { return JavaBridge::CallStatic<int>(kClass, "liar") == 0; }, "answered a String where a int"},
        {"handler throws", [] { return JavaBridge::CallStatic<bool>(kClass, "broken") == false; }, "failed: boom"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both counters start afresh for each case, so the one expected line, warning or error,
        // belongs to this call alone.
        Log::ResetCounts();
        calls = 0;
        EXPECT_TRUE(c.call());
        EXPECT_EQ(Log::WarningCount() + Log::ErrorCount(), 1);
        EXPECT_TRUE(Log::Contains(c.logged));
        // The handlers of "liar" and "broken" do run, but they do not touch the counter, so 0
        // holds for those cases as well.
        EXPECT_EQ(calls, 0) << "a call that does not match the signature never reaches the handler";
    }
}

TEST_F(JavaBridgeTest, CallsAreJournalledByParameterNameWithSecretsRedacted) {
    JavaBridge::CallStatic(kClass, "init", "PK-SECRET-VALUE-1234", "348");
    JavaBridge::CallStatic(kClass, "init", "only one");  // refused: not journalled
    auto entries = Journal::Find(kClass, "init");
    ASSERT_EQ(entries.size(), 1u);
    // Comparing the whole object shows that the keys come from the registered parameter names, and
    // that cid, which is not secret, keeps its value.
    EXPECT_EQ(entries[0].args, (nlohmann::json{{"productKey", "***"}, {"cid", "348"}}));
    EXPECT_EQ(calls, 1);
    // The value must be missing from the log as well as from the journal's JSON form.
    for (auto& line : Log::Recent()) EXPECT_EQ(line.find("PK-SECRET"), std::string::npos) << line;
    EXPECT_EQ(Journal::ToJson().dump().find("PK-SECRET"), std::string::npos);
}

TEST_F(JavaBridgeTest, AnswersArriveOnALaterFrameAtTheNamedObjectsMethod) {
    auto* r = MakeReceiver("Answers", {"OnDone", "OnLater"});
    Frames(1);
    // Read between frames, so this is the number of the last finished frame and the next one is
    // asked + 1.
    const int64_t asked = Time::frameCount;
    JavaBridge::Answer("Answers", "OnDone", "1");
    JavaBridge::Answer("Answers", "OnLater", "late", 0.5);
    EXPECT_TRUE(r->got.empty()) << "nothing is delivered inside the call";
    Frames(1);
    ASSERT_EQ(r->got.size(), 1u);
    EXPECT_EQ(r->got[0].method, "OnDone");
    EXPECT_EQ(r->got[0].text, "1");
    EXPECT_EQ(r->got[0].frame, asked + 1);
    // Together with the frame above this makes 41 frames, well past the 30 that the delay needs;
    // two entries at the end also show that nothing was delivered twice.
    Frames(40);
    ASSERT_EQ(r->got.size(), 2u);
    EXPECT_EQ(r->got[1].text, "late");
    EXPECT_EQ(r->got[1].frame, asked + 30) << "0.5 s at 60 frames a second";
}

TEST_F(JavaBridgeTest, AnAnswerSentDuringAFrameWaitsForTheNext) {
    struct Asker : Behaviour {
        void Update() override {
            // Frame 2 is the last one that Frames(2) runs, so the answer is sent from inside it.
            // The list must still be empty afterwards, and the answer arrives in frame 3.
            if (Time::frameCount == 2) JavaBridge::Answer("Answers", "OnDone", "now");
        }
    };
    auto* r = MakeReceiver("Answers", {"OnDone"});
    GameObject::Create("Asker")->AddComponent<Asker>();
    Frames(2);
    EXPECT_TRUE(r->got.empty());
    Frames(1);
    ASSERT_EQ(r->got.size(), 1u);
    EXPECT_EQ(r->got[0].frame, 3);
}

TEST_F(JavaBridgeTest, AnAnswerToAMissingObjectOrMethodIsLoggedOnce) {
    MakeReceiver("Answers", {"OnDone"});
    JavaBridge::Answer("Nobody", "OnDone", "1");
    JavaBridge::Answer("Answers", "OnOther", "1");
    // Each answer costs one warning, for an unknown object and for an unknown method. The answers
    // fall due in the first frame; running two more shows that neither is tried or logged again.
    Frames(3);
    EXPECT_EQ(Log::WarningCount(), 2);
    EXPECT_TRUE(Log::Contains("no active object named Nobody"));
    EXPECT_TRUE(Log::Contains("Answers.OnOther: the object has no such method"));
}

TEST_F(JavaBridgeTest, DelayedWorkRunsByDueTimeThenRequestOrder) {
    std::vector<std::string> order;
    // All three fall due within the second frame (1/30 s).
    DelayQueue::After(0.03, [&] { order.push_back("b 0.03"); });
    // Asked for after b but due sooner, so it runs before b. Entries b and c share a due time and
    // keep the order in which they were asked for.
    DelayQueue::After(0.025, [&] { order.push_back("a 0.025"); });
    DelayQueue::After(0.03, [&] { order.push_back("c 0.03"); });
    DelayQueue::After(-3, [&] { order.push_back("d now"); });  // a negative delay counts as none
    Frames(1);
    EXPECT_EQ(order, std::vector<std::string>{"d now"});
    Frames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"d now", "a 0.025", "b 0.03", "c 0.03"}));
    EXPECT_EQ(DelayQueue::Pending(), 0u);
}

TEST_F(JavaBridgeTest, DelayedWorkFromAnotherThreadRunsOnTheMainThread) {
    std::thread::id ranOn;
    bool main = false;
    // Joining at once means the request is already in the queue when Pending is read. The queued
    // lambda refers to the locals above, so it has to run before this test ends.
    std::thread([&] { DelayQueue::After(0, [&] { ranOn = std::this_thread::get_id(); main = DelayQueue::OnMainThread(); }); }).join();
    EXPECT_EQ(DelayQueue::Pending(), 1u);
    Frames(1);  // timed at this frame's start, so it runs in the next one
    EXPECT_FALSE(main);
    Frames(1);
    EXPECT_TRUE(main);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST_F(JavaBridgeTest, FailingDelayedWorkIsLoggedAndTheRestStillRuns) {
    int ran = 0;
    DelayQueue::After(0, [] { throw std::runtime_error("late failure"); });
    // Due in the same frame as the throwing entry and queued behind it, so ran reaches 1 only if
    // the exception is caught for that entry alone.
    DelayQueue::After(0, [&] { ran++; });
    Frames(1);
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(Log::Contains("late failure"));
}

}  // namespace
