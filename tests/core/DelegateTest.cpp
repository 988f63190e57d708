/*
 * Pins how delegates compare, call and expire. A delegate is made from a free function, from an
 * object and a method, or from a token address and a lambda; the token gives the lambda an
 * identity, as lambdas themselves cannot be compared. The later part binds delegates to engine
 * components, registers them with the event dispatcher and the preferences, and destroys the
 * components: after the next frame both must have dropped them.
 */
#include "core/Delegate.h"
#include "core/EventDispatcher.h"
#include "core/Prefs.h"
#include "engine/core/GameObject.h"
#include "engine/store/PlayerPrefs.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Callback = Delegate<void(const std::string&)>;

// The log belongs to the object, so it shows which object was reached as well as which function.
struct Base {
    virtual ~Base() = default;
    std::string log;
    void First(const std::string& s) { log += "first:" + s + ";"; }
    void Second(const std::string& s) { log += "second:" + s + ";"; }
    virtual void Virtual(const std::string& s) { log += "base:" + s + ";"; }
    void Inspect(const std::string&) const {}
};
struct Derived : Base {
    void Virtual(const std::string& s) override { log += "derived:" + s + ";"; }
};
// The Base part does not sit at the start of the object.
struct Other {
    virtual ~Other() = default;
    int pad = 0;
};
// Other comes first, so converting a Mixed pointer to Base changes the address. A comparison of
// the raw addresses as passed in would call the same target different.
struct Mixed : Other, Base {};

std::string gFree;
void FreeA(const std::string& s) { gFree += "a:" + s; }
void FreeB(const std::string& s) { gFree += "b:" + s; }

TEST(DelegateTest, EqualityFollowsTargetAndFunction) {
    Base x, y;
    Derived d;
    Mixed m;
    int tokenA = 0, tokenB = 0;
    struct Case {
        const char* what;
        Callback a, b;
        bool equal;
    };
    // Pairs that name the same target in different ways must be equal. The reverse also holds:
    // sharing an address is not enough, since a token at &x differs from a method bound to x.
    const Case cases[] = {
        {"same object, same method", {&x, &Base::First}, {&x, &Base::First}, true},
        {"same object, other method", {&x, &Base::First}, {&x, &Base::Second}, false},
        {"other object, same method", {&x, &Base::First}, {&y, &Base::First}, false},
        {"virtual through base and derived pointer", {&d, &Base::Virtual}, {static_cast<Base*>(&d), &Base::Virtual}, true},
        {"base at an offset", {&m, &Base::First}, {static_cast<Base*>(&m), &Base::First}, true},
        {"const method", {&x, &Base::Inspect}, {&x, &Base::Inspect}, true},
        {"const and plain method", {&x, &Base::Inspect}, {&x, &Base::First}, false},
        {"same free function", &FreeA, &FreeA, true},
        {"other free function", &FreeA, &FreeB, false},
        {"same token, different lambdas", {&tokenA, [](const std::string&) {}}, {&tokenA, [](const std::string&) {}}, true},
        {"other token", {&tokenA, [](const std::string&) {}}, {&tokenB, [](const std::string&) {}}, false},
        {"token equal to an object's address", {&x, [](const std::string&) {}}, {&x, &Base::First}, false},
        {"empty and empty", {}, {}, true},
        {"empty and filled", {}, &FreeA, false},
        {"null function is empty", static_cast<void (*)(const std::string&)>(nullptr), {}, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.a == c.b, c.equal) << c.what;
        // Compared the other way round too, so that equality cannot depend on which side is empty
        // or holds the token.
        EXPECT_EQ(c.b == c.a, c.equal) << c.what;
    }
}

TEST(DelegateTest, CallsReachTheirTarget) {
    Derived d;
    Callback(&d, &Base::First)("1");
    // Bound through the base, but the override runs, hence "derived:2;" in the log.
    Callback(static_cast<Base*>(&d), &Base::Virtual)("2");
    EXPECT_EQ(d.log, "first:1;derived:2;");

    gFree.clear();
    Callback{&FreeB}("3");
    EXPECT_EQ(gFree, "b:3");

    int hits = 0;
    // hits is both the token and the counter. The copy captures the same reference, so the calls
    // add up: 2 for "ab" and 3 for "abc" make 5.
    Callback counting(&hits, [&hits](const std::string& s) { hits += static_cast<int>(s.size()); });
    const Callback copy = counting;
    counting("ab");
    copy("abc");
    EXPECT_EQ(hits, 5);
    EXPECT_TRUE(copy == counting);
}

TEST(DelegateTest, ReturnsTheResult) {
    struct Adder {
        int base;
        int Add(int v) const { return base + v; }
    } adder{40};
    // The method is const and returns a value: 40 + 2 comes back as 42.
    Delegate<int(int)> add(&adder, &Adder::Add);
    EXPECT_EQ(add(2), 42);
    EXPECT_TRUE(static_cast<bool>(add));
    EXPECT_FALSE(static_cast<bool>(Delegate<int(int)>()));
}

}  // namespace

namespace {

struct Listener : eng::Behaviour {
    int calls = 0;
    void OnEvent() { calls++; }
};

class DelegateLifeTest : public testing_support::EngineFixture {
protected:
    // The listener lists and stored preferences outlive a test, so they are emptied here, before
    // the engine fixture goes down.
    void TearDown() override {
        EventDispatcher::Clear();
        Prefs::Instance().ClearListeners();
        eng::PlayerPrefs::DeleteAll();
        EngineFixture::TearDown();
    }
};

TEST_F(DelegateLifeTest, ADelegateOfAnEngineObjectExpiresWithItAndTheBusesDropIt) {
    auto* a = eng::GameObject::Create("a")->AddComponent<Listener>();
    auto* b = eng::GameObject::Create("b")->AddComponent<Listener>();
    // The lambdas count through this pointer into b, so they may run only while b lives.
    int* bCalls = &b->calls;
    const EventDispatcher::Func method(a, &Listener::OnEvent);
    // The component is the token here, and the delegate expires with it although the lambda never
    // mentions b.
    const EventDispatcher::Func token(b, [bCalls] { (*bCalls)++; });
    EventDispatcher::AddEventListener("life_test", method);
    EventDispatcher::AddEventListener("life_test", token);
    EventDispatcher::TriggerEvent("life_test");
    EXPECT_EQ(a->calls, 1);
    EXPECT_EQ(b->calls, 1);
    EXPECT_EQ(token, EventDispatcher::Func(b, [] {})) << "the token keeps its identity";

    eng::GameObject::Destroy(a->gameObject());
    // Destruction takes effect with the frame, so expiry is checked only after one has run.
    Frames(1);
    EXPECT_TRUE(method.expired());
    EXPECT_FALSE(token.expired());
    EXPECT_NO_FATAL_FAILURE(method()) << "an expired delegate does nothing";
    // Only b is left; the expired entry was dropped without a call to remove it.
    EXPECT_EQ(EventDispatcher::ListenerCount("life_test"), 1u);
    EventDispatcher::TriggerEvent("life_test");
    EXPECT_EQ(b->calls, 2);

    Prefs::Instance().AddOnValueChangeListener("life_key", Prefs::Listener(b, [bCalls](const std::string&) { (*bCalls)++; }));
    Prefs::Instance().SetInt("life_key", 1);
    // The third call on the same counter: two came from the events, this one from the changed
    // preference.
    EXPECT_EQ(b->calls, 3);
    eng::GameObject::Destroy(b->gameObject());
    Frames(1);
    EXPECT_EQ(Prefs::Instance().ListenerCount("life_key"), 0u);
    Prefs::Instance().SetInt("life_key", 2);  // reaches no freed listener (ASan would tell)
    // The dispatcher lost its last listener as well when b was destroyed.
    EXPECT_EQ(EventDispatcher::ListenerCount("life_test"), 0u);
}

}  // namespace
