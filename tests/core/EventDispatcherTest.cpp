/*
 * Pins in which order the dispatcher calls its listeners and when a change to the list takes
 * effect. Listeners append their names to a log owned by the fixture, and after one or more
 * triggers a test compares the log with the expected sequence. The dispatcher is static, so the
 * fixture empties it on both sides of every test; its delegates point at objects that end with the
 * test.
 */
#include "core/EventDef.h"
#include "core/EventDispatcher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Listeners that write their name into a shared call log.
struct Listener {
    std::string name;
    std::vector<std::string>* log;
    void OnEvent() { log->push_back(name); }
    // Each call builds a new delegate, but one equal to the last, as object and method are the
    // same. That is how a test can remove a listener without having kept the delegate.
    EventDispatcher::Func Func() { return {this, &Listener::OnEvent}; }
};

class EventDispatcherTest : public ::testing::Test {
protected:
    void SetUp() override { EventDispatcher::Clear(); }
    void TearDown() override { EventDispatcher::Clear(); }

public:  // the listeners below edit these from inside a trigger
    std::vector<std::string> calls;
    Listener a{"a", &calls}, b{"b", &calls}, c{"c", &calls};
    const std::string event = EventDef::EVENT_ROUND_END;
};

TEST_F(EventDispatcherTest, CallsInOrderOfAdditionAndTwiceWhenAddedTwice) {
    EventDispatcher::AddEventListener(event, b.Func());
    EventDispatcher::AddEventListener(event, a.Func());
    EventDispatcher::AddEventListener(event, b.Func());
    // Registered for another event, so c must not appear in the log.
    EventDispatcher::AddEventListener(EventDef::EVENT_GAME_START, c.Func());
    EventDispatcher::TriggerEvent(event);
    EXPECT_EQ(calls, (std::vector<std::string>{"b", "a", "b"}));
}

TEST_F(EventDispatcherTest, RemoveTakesOutTheLastAddedEqualCallback) {
    EventDispatcher::AddEventListener(event, a.Func());
    EventDispatcher::AddEventListener(event, b.Func());
    EventDispatcher::AddEventListener(event, a.Func());
    EventDispatcher::AddEventListener(event, c.Func());
    // The list is a, b, a, c. Removing the last equal entry leaves a, b, c; removing the first
    // would leave b, a, c.
    EventDispatcher::RemoveEventListener(event, a.Func());
    EventDispatcher::TriggerEvent(event);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "c"})) << "the second a went, the first stays in front of b";

    calls.clear();
    Listener other{"a", &calls};  // same name, another object: not equal
    EventDispatcher::RemoveEventListener(event, other.Func());
    EventDispatcher::RemoveEventListener("unknown_event", a.Func());
    EventDispatcher::TriggerEvent(event);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(EventDispatcher::ListenerCount("unknown_event"), 0u);
}

TEST_F(EventDispatcherTest, AListenerThatRemovesItselfIsNotCalledByTheNextTrigger) {
    struct Once {
        std::vector<std::string>* log;
        std::string event;
        void OnEvent() {
            log->push_back("once");
            // Removes the entry while the trigger is still running; a, which comes after it, must
            // be called all the same.
            EventDispatcher::RemoveEventListener(event, {this, &Once::OnEvent});
        }
    } once{&calls, event};
    EventDispatcher::AddEventListener(event, {&once, &Once::OnEvent});
    EventDispatcher::AddEventListener(event, a.Func());
    EventDispatcher::TriggerEvent(event);
    EventDispatcher::TriggerEvent(event);
    EXPECT_EQ(calls, (std::vector<std::string>{"once", "a", "a"}));
    EXPECT_EQ(EventDispatcher::ListenerCount(event), 1u) << "the entry stays, with what is left";
}

TEST_F(EventDispatcherTest, ChangesDuringATriggerApplyFromTheNextOne) {
    // a adds c and removes b while the event runs: b (whose owner may be gone) is skipped, c waits.
    struct Editor {
        // A local struct has no access to protected members, which is why the fixture makes its
        // log and listeners public.
        EventDispatcherTest* t;
        void OnEvent() {
            t->calls.push_back("editor");
            EventDispatcher::RemoveEventListener(t->event, t->b.Func());
            EventDispatcher::AddEventListener(t->event, t->c.Func());
        }
    } editor{this};
    EventDispatcher::AddEventListener(event, {&editor, &Editor::OnEvent});
    EventDispatcher::AddEventListener(event, b.Func());
    EventDispatcher::TriggerEvent(event);
    // b was registered when the trigger began, yet it is not called after its removal, and c,
    // added meanwhile, is not called either.
    EXPECT_EQ(calls, std::vector<std::string>{"editor"});
    calls.clear();
    // Without this the second trigger would run the editor again and add c once more.
    EventDispatcher::RemoveEventListener(event, {&editor, &Editor::OnEvent});
    EventDispatcher::TriggerEvent(event);
    EXPECT_EQ(calls, std::vector<std::string>{"c"});
}

TEST_F(EventDispatcherTest, TriggeringAnEventNobodyListensToDoesNothing) {
    EXPECT_NO_THROW(EventDispatcher::TriggerEvent(EventDef::EVENT_ON_MAP_SHOW));
    EventDispatcher::AddEventListener(event, a.Func());
    // The event is now known but its list is empty, a different case from the event above that
    // never had a listener.
    EventDispatcher::RemoveEventListener(event, a.Func());
    EXPECT_NO_THROW(EventDispatcher::TriggerEvent(event));
    EXPECT_TRUE(calls.empty());
}

}  // namespace
