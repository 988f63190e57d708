#pragma once
#include "engine/bridge/JavaValue.h"

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

namespace eng {

// Static calls on the platform's Java classes by class name and method name, with boxed typed
// arguments and a typed result, dispatched to whatever registered that class (the stand-ins).
// A call is looked up by its full signature, as the Java side does: class, method, the argument
// types and the result type. A call that finds no such method, whose handler fails or whose
// handler answers a value of the wrong type writes one log line and gives the result type's
// default. Registered calls are recorded in the journal with their parameter names, so secrets
// are redacted there; log lines never show argument values.
// Answers of the Java side arrive later as a message with one string to a named object's method.
// Safe from any thread; handlers run on the calling thread, outside the bridge's lock.
class JavaBridge {
public:
    struct Param {
        std::string name;  ///< journal field name; names with key/secret/token/password are redacted
        JavaValue::Type type;
    };
    using Handler = std::function<JavaValue(const std::vector<JavaValue>& args)>;

    /// Registers a static method of a Java class; a second registration of the same class and method replaces it.
    static void Register(const std::string& javaClass, const std::string& method, std::vector<Param> params,
                         JavaValue::Type result, Handler fn);
    /// Removes every method of a class (tests).
    static void Unregister(const std::string& javaClass);
    /// True when the class (and the method, when given) is registered.
    static bool Has(const std::string& javaClass, const std::string& method = {});

    /// Calls a static method expecting a result of type `expected` (Any: whatever it returns).
    static JavaValue Call(const std::string& javaClass, const std::string& method, const std::vector<JavaValue>& args,
                          JavaValue::Type expected);

    /// Typed form: R is void, std::string, int, int64_t, float, bool, std::vector<int> or JavaValue
    /// (any result, a null String included). E.g. CallStatic<int>("com.x.Y", "getUserType").
    template <typename R = void, typename... A>
    static R CallStatic(const std::string& javaClass, const std::string& method, A&&... args) {
        std::vector<JavaValue> boxed{JavaValue(std::forward<A>(args))...};
        JavaValue v = Call(javaClass, method, boxed, TypeOf<R>());
        if constexpr (std::is_void_v<R>) return;
        else if constexpr (std::is_same_v<R, JavaValue>) return v;
        else if constexpr (std::is_same_v<R, std::string>) return v.str();
        else if constexpr (std::is_same_v<R, bool>) return v.b();
        else if constexpr (std::is_same_v<R, int>) return v.i32();
        else if constexpr (std::is_same_v<R, int64_t>) return v.i64();
        else if constexpr (std::is_same_v<R, float>) return v.f32();
        else return v.ints();
    }

    /// Sends `text` to `object`'s registered method `method`, at the start of a frame at least
    /// `delaySeconds` from now and never in this frame (how the Java side answers). Safe from any thread.
    static void Answer(const std::string& object, const std::string& method, const std::string& text, double delaySeconds = 0);

private:
    template <typename R>
    static constexpr JavaValue::Type TypeOf() {
        using T = JavaValue::Type;
        if constexpr (std::is_void_v<R>) return T::Void;
        else if constexpr (std::is_same_v<R, JavaValue>) return T::Any;
        else if constexpr (std::is_same_v<R, std::string>) return T::String;
        else if constexpr (std::is_same_v<R, bool>) return T::Bool;
        else if constexpr (std::is_same_v<R, int>) return T::Int;
        else if constexpr (std::is_same_v<R, int64_t>) return T::Long;
        else if constexpr (std::is_same_v<R, float>) return T::Float;
        else {
            static_assert(std::is_same_v<R, std::vector<int>>, "unsupported Java result type");
            return T::IntArray;
        }
    }
};

}  // namespace eng
