/*
 * Finds a handler by class and method, checks the call against the declared signature, journals
 * the arguments, runs the handler and checks its answer. The registry is a two-level map behind
 * one mutex, locked for the lookup but not while the handler runs. A call that does not match
 * gives the default of the type the caller expected; after a match, the declared result type
 * decides the default. Later answers take a separate path, from Answer through the delay queue to
 * a message.
 */
#include "engine/bridge/JavaBridge.h"

#include "engine/bridge/DelayQueue.h"
#include "engine/core/Journal.h"
#include "engine/core/Log.h"
#include "engine/core/Messages.h"

#include <exception>
#include <map>
#include <mutex>

namespace eng {
namespace {

struct Method {
    std::vector<JavaBridge::Param> params;
    JavaValue::Type result;
    JavaBridge::Handler fn;
};

struct Registry {
    std::mutex mutex;
    std::map<std::string, std::map<std::string, Method>> classes;
};
Registry& R() {
    static Registry r;
    return r;
}

// Builds the text used in log lines: String and Int with a Bool result give "(String, int) ->
// boolean".
std::string Signature(const std::vector<JavaValue::Type>& types, JavaValue::Type result) {
    std::string s = "(";
    for (size_t i = 0; i < types.size(); i++) s += (i ? ", " : "") + std::string(JavaValue::TypeName(types[i]));
    return s + ") -> " + JavaValue::TypeName(result);
}

std::string Signature(const std::vector<JavaBridge::Param>& params, JavaValue::Type result) {
    std::vector<JavaValue::Type> types;
    for (auto& p : params) types.push_back(p.type);
    return Signature(types, result);
}

}  // namespace

void JavaBridge::Register(const std::string& javaClass, const std::string& method, std::vector<Param> params,
                          JavaValue::Type result, Handler fn) {
    auto& r = R();
    std::lock_guard lock(r.mutex);
    // The key holds no parameter types, so two overloads of one Java method cannot be registered
    // side by side.
    r.classes[javaClass][method] = {std::move(params), result, std::move(fn)};
}

void JavaBridge::Unregister(const std::string& javaClass) {
    auto& r = R();
    std::lock_guard lock(r.mutex);
    r.classes.erase(javaClass);
}

bool JavaBridge::Has(const std::string& javaClass, const std::string& method) {
    auto& r = R();
    std::lock_guard lock(r.mutex);
    auto c = r.classes.find(javaClass);
    if (c == r.classes.end()) return false;
    // An empty method name asks about the class alone.
    return method.empty() || c->second.count(method) > 0;
}

JavaValue JavaBridge::Call(const std::string& javaClass, const std::string& method, const std::vector<JavaValue>& args,
                           JavaValue::Type expected) {
    const JavaValue fallback = JavaValue::Default(expected);
    std::vector<JavaValue::Type> given;
    for (auto& a : args) given.push_back(a.type());
    Method m;
    {
        auto& r = R();
        std::lock_guard lock(r.mutex);
        auto c = r.classes.find(javaClass);
        if (c == r.classes.end()) {
            Log::Warn("JavaBridge: no Java class {} (call {} {})", javaClass, method, Signature(given, expected));
            return fallback;
        }
        auto it = c->second.find(method);
        if (it == c->second.end()) {
            Log::Warn("JavaBridge: {} has no method {} {}", javaClass, method, Signature(given, expected));
            return fallback;
        }
        // The entry is copied so the handler can run unlocked. It may then call the bridge again,
        // or even unregister its own class, without a deadlock or losing the function being run.
        m = it->second;
    }
    // Types must agree exactly, with no widening: expecting Long from a method declared Int is a
    // mismatch. Only a caller that expects Any accepts whatever is declared.
    bool match = args.size() == m.params.size() && (expected == JavaValue::Type::Any || expected == m.result);
    // When the counts differ, match is already false and the loop does not start, so params is not
    // indexed past its end.
    for (size_t i = 0; match && i < args.size(); i++) match = args[i].Fits(m.params[i].type);
    if (!match) {
        Log::Warn("JavaBridge: {}.{} is {}, called as {}", javaClass, method, Signature(m.params, m.result),
                  Signature(given, expected));
        return fallback;
    }
    // Only matched calls get this far, and recording comes before the handler, so a call whose
    // handler throws is still in the journal.
    nlohmann::json named = nlohmann::json::object();
    for (size_t i = 0; i < args.size(); i++) named[m.params[i].name] = args[i].ToJson();
    Journal::Record(javaClass, method, named);

    // Differs from fallback when the caller expects Any: a failing method declared Int gives 0
    // here, where fallback holds no value.
    const JavaValue resultDefault = JavaValue::Default(m.result);
    JavaValue out;
    try {
        out = m.fn(args);
    } catch (const std::exception& e) {
        Log::Error("JavaBridge: {}.{} failed: {}", javaClass, method, e.what());
        return resultDefault;
    }
    // Whatever a void handler returns is dropped without a type check.
    if (m.result == JavaValue::Type::Void) return JavaValue();
    if (!out.Fits(m.result)) {
        Log::Error("JavaBridge: {}.{} answered a {} where a {} was due", javaClass, method, JavaValue::TypeName(out.type()),
                   JavaValue::TypeName(m.result));
        return resultDefault;
    }
    return out;
}

void JavaBridge::Answer(const std::string& object, const std::string& method, const std::string& text, double delaySeconds) {
    // The lambda holds its own copies of the strings, because it runs after this call has
    // returned.
    DelayQueue::After(delaySeconds, [object, method, text] { Messages::Deliver(object, method, text); });
}

}  // namespace eng
