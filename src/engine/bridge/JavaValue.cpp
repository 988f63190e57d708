/*
 * Implements a boxed value on a std::variant whose active alternative decides its type, its JSON
 * form and what the readers give. No value and a null String are separate alternatives, though
 * both become JSON null. The case numbers in type and ToJson follow the order of the alternatives
 * in v_, so a change to that order must be made in both.
 */
#include "engine/bridge/JavaValue.h"

namespace eng {

JavaValue JavaValue::Default(Type t) {
    switch (t) {
        case Type::String: return JavaValue(std::string());
        case Type::Int: return JavaValue(0);
        // The cast picks the 64-bit constructor; a plain 0 would box an Int.
        case Type::Long: return JavaValue(int64_t(0));
        case Type::Float: return JavaValue(0.0f);
        case Type::Bool: return JavaValue(false);
        case Type::IntArray: return JavaValue(std::vector<int>());
        case Type::Void:
        case Type::Any: break;
    }
    return JavaValue();
}

JavaValue::Type JavaValue::type() const {
    switch (v_.index()) {
        // Index 1 is the null String, which reports the same type as real text.
        case 1:
        case 2: return Type::String;
        case 3: return Type::Int;
        case 4: return Type::Long;
        case 5: return Type::Float;
        case 6: return Type::Bool;
        case 7: return Type::IntArray;
        default: return Type::Void;
    }
}

// The match is exact, so an Int does not fit Long. Any accepts everything, even no value.
bool JavaValue::Fits(Type t) const { return t == Type::Any || type() == t; }

// A null String also reads as "", so isNull is needed to tell the two apart.
std::string JavaValue::str() const {
    auto* s = std::get_if<std::string>(&v_);
    return s ? *s : std::string();
}
int JavaValue::i32() const {
    auto* p = std::get_if<int>(&v_);
    return p ? *p : 0;
}
// Does not widen: a boxed Int 5 read here gives 0, not 5.
int64_t JavaValue::i64() const {
    auto* p = std::get_if<int64_t>(&v_);
    return p ? *p : 0;
}
float JavaValue::f32() const {
    auto* p = std::get_if<float>(&v_);
    return p ? *p : 0.0f;
}
bool JavaValue::b() const {
    auto* p = std::get_if<bool>(&v_);
    return p ? *p : false;
}
std::vector<int> JavaValue::ints() const {
    auto* p = std::get_if<std::vector<int>>(&v_);
    return p ? *p : std::vector<int>();
}

nlohmann::json JavaValue::ToJson() const {
    switch (v_.index()) {
        case 2: return std::get<std::string>(v_);
        case 3: return std::get<int>(v_);
        case 4: return std::get<int64_t>(v_);
        case 5: return std::get<float>(v_);
        case 6: return std::get<bool>(v_);
        case 7: return std::get<std::vector<int>>(v_);
        default: return nullptr;
    }
}

const char* JavaValue::TypeName(Type t) {
    switch (t) {
        case Type::Void: return "void";
        case Type::String: return "String";
        case Type::Int: return "int";
        case Type::Long: return "long";
        case Type::Float: return "float";
        case Type::Bool: return "boolean";
        case Type::IntArray: return "int[]";
        case Type::Any: return "any";
    }
    // Reached only by a number outside the enumerators, since each of them returns above.
    return "?";
}

}  // namespace eng
