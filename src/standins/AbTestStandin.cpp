/*
 * Plays the A/B-test SDK behind the Java bridge. Static initialisation registers the methods; a
 * fetch then takes its answer from the settings and queues it, and the delayed answer fills the
 * map that the two lookups read. One mutex guards the shared state, and a generation number ties
 * each queued answer to the run that asked for it.
 */
#include "standins/AbTestStandin.h"

#include "engine/bridge/DelayQueue.h"
#include "engine/bridge/JavaBridge.h"
#include "engine/core/Journal.h"
#include "engine/core/Messages.h"
#include "standins/StandinSettings.h"

#include <map>
#include <mutex>

namespace standins {
namespace {
using eng::JavaBridge;
using eng::JavaValue;
using T = JavaValue::Type;
using Args = std::vector<JavaValue>;

struct State {
    std::mutex mutex;
    uint64_t generation = 0;
    bool initialised = false;
    std::map<std::string, std::string> fetched;  // the values of the last successful answer
};
State& S() {
    static State s;
    return s;
}

JavaValue Fetch(const Args& a) {
    const std::string object = a[0].str(), method = a[1].str();
    const auto cfg = StandinSettings::Current().abtest;
    uint64_t gen;
    bool initialised;
    {
        std::lock_guard lock(S().mutex);
        gen = S().generation;
        initialised = S().initialised;
    }
    // Decided at the time of the call: an init that comes while the answer is waiting does not
    // turn "0" into "1".
    const std::string answer = initialised ? cfg.answer : "0";
    eng::DelayQueue::After(cfg.answerSeconds, [gen, object, method, answer, values = cfg.values] {
        {
            std::lock_guard lock(S().mutex);
            // After a Reset the old answer is dropped whole: no values, no journal entry, no
            // message.
            if (S().generation != gen) return;
            // Replaces the whole map; a failed answer leaves the earlier values in place.
            if (answer == "1") S().fetched = values;
        }
        eng::Journal::Record(AbTestStandin::kClass, "answer", {{"object", object}, {"method", method}, {"text", answer}});
        // Sent after the lock is released, so a receiver may call containsKey at once without
        // deadlock.
        eng::Messages::Deliver(object, method, answer);
    });
    return JavaValue();
}

const bool gRegistered = [] {
    const char* cls = AbTestStandin::kClass;
    JavaBridge::Register(cls, "init", {{"cid", T::Int}, {"cid2", T::Int}}, T::Void, [](const Args&) {
        std::lock_guard lock(S().mutex);
        S().initialised = true;
        return JavaValue();
    });
    JavaBridge::Register(cls, "fectch",
                         {{"object", T::String}, {"method", T::String}, {"sids", T::IntArray}, {"userType", T::Int}, {"channel", T::String}},
                         T::Void, Fetch);
    JavaBridge::Register(cls, "containsKey", {{"name", T::String}}, T::Bool, [](const Args& a) {
        std::lock_guard lock(S().mutex);
        return JavaValue(S().fetched.count(a[0].str()) > 0);
    });
    JavaBridge::Register(cls, "getStringCfgValue", {{"name", T::String}}, T::String, [](const Args& a) {
        std::lock_guard lock(S().mutex);
        auto it = S().fetched.find(a[0].str());
        return it == S().fetched.end() ? JavaValue::Null() : JavaValue(it->second);
    });
    JavaBridge::Register(cls, "enableLog", {{"enable", T::Bool}}, T::Void, [](const Args&) { return JavaValue(); });
    return true;
}();

}  // namespace

void AbTestStandin::Reset() {
    std::lock_guard lock(S().mutex);
    // Counts up and is not cleared, so a waiting answer can't match the new run.
    S().generation++;
    S().initialised = false;
    S().fetched.clear();
}

}  // namespace standins
