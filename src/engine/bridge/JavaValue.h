#pragma once
#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace eng {

// One boxed argument or result of a call over the Java bridge. The kinds are the ones the game
// passes: text (which may be null, as a Java String may), int, long, float, bool and an int array.
class JavaValue {
public:
    enum class Type { Void, String, Int, Long, Float, Bool, IntArray, Any };

    JavaValue() = default;  ///< Void: no value
    JavaValue(std::string s) : v_(std::move(s)) {}
    JavaValue(const char* s) : v_(std::string(s ? s : "")) {}
    JavaValue(int i) : v_(i) {}
    JavaValue(long i) : v_(int64_t(i)) {}
    JavaValue(long long i) : v_(int64_t(i)) {}
    JavaValue(float f) : v_(f) {}
    JavaValue(double) = delete;  // Java float: write 1.5f, so no double narrows unnoticed
    JavaValue(bool b) : v_(b) {}
    JavaValue(std::vector<int> a) : v_(std::move(a)) {}
    /// A null String.
    static JavaValue Null() {
        JavaValue v;
        v.v_ = NullString{};
        return v;
    }
    /// The default value of a type: "" for text, 0, false, an empty array; Void for Void and Any.
    static JavaValue Default(Type t);

    Type type() const;
    bool isNull() const { return std::holds_alternative<NullString>(v_); }
    /// True when this value may stand where `t` is expected (a null passes for a String).
    bool Fits(Type t) const;

    // Readers; each gives the type's default when the value is of another type.
    std::string str() const;
    int i32() const;
    int64_t i64() const;
    float f32() const;
    bool b() const;
    std::vector<int> ints() const;

    nlohmann::json ToJson() const;
    static const char* TypeName(Type t);

private:
    struct NullString {};
    std::variant<std::monostate, NullString, std::string, int, int64_t, float, bool, std::vector<int>> v_;
};

}  // namespace eng
