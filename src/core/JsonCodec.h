#pragma once
#include "engine/core/FieldVisitor.h"
#include "engine/core/JsonFieldReader.h"
#include "engine/core/JsonFieldWriter.h"
#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <string>
#include <type_traits>
#include <vector>

// The JSON serialiser for plain records. A record lists its fields once in
// `void Serialize(eng::FieldVisitor&)`; a member named like a field fills it, other members are
// ignored, and a field without a member keeps its default. Plain values (numbers, text, flags) and
// lists of either go through nlohmann's own conversions. Reading never throws: a value of the wrong
// type keeps the default and logs where it came from (`source` and the path inside it).
class JsonCodec {
public:
    template <typename T>
    static constexpr bool IsRecord = requires(T& t, eng::FieldVisitor& v) { t.Serialize(v); };

    template <typename T>
    static nlohmann::json Write(const T& value) {
        if constexpr (IsVector<T>::value) {
            nlohmann::json out = nlohmann::json::array();
            for (const auto& e : value) out.push_back(Write(e));
            return out;
        } else if constexpr (IsRecord<T>) {
            nlohmann::json out = nlohmann::json::object();
            T copy = value;  // the visitor takes fields by reference
            eng::JsonFieldWriter writer(out, nullptr);
            copy.Serialize(writer);
            return out;
        } else {
            return nlohmann::json(value);
        }
    }

    /// Fills `out` from `j`; false (logged, `out` as it was) when `j` does not have T's shape at all.
    template <typename T>
    static bool Read(const nlohmann::json& j, T& out, const std::string& source, const std::string& path) {
        if constexpr (IsVector<T>::value) {
            if (!j.is_array()) return Bad(source, path, "an array");
            out.clear();
            for (std::size_t i = 0; i < j.size(); i++) {
                typename T::value_type e{};
                if (Read(j[i], e, source, path + "[" + std::to_string(i) + "]")) out.push_back(std::move(e));
            }
            return true;
        } else if constexpr (IsRecord<T>) {
            if (!j.is_object()) return Bad(source, path, "an object");
            eng::JsonFieldReader reader(j, source, path, nullptr);
            out.Serialize(reader);
            return true;
        } else {
            try {
                if constexpr (std::is_same_v<T, std::string>) {
                    if (!j.is_string()) return Bad(source, path, "a string");
                } else if constexpr (std::is_same_v<T, bool>) {
                    if (!j.is_boolean()) return Bad(source, path, "a boolean");
                } else if constexpr (std::is_integral_v<T>) {
                    if (!j.is_number_integer()) return Bad(source, path, "an integer");
                } else if constexpr (std::is_arithmetic_v<T>) {
                    if (!j.is_number()) return Bad(source, path, "a number");
                }
                out = j.get<T>();
                return true;
            } catch (const nlohmann::json::exception& e) {
                eng::Log::Warn("{}: {}: {}", source, path, e.what());
                return false;
            }
        }
    }

private:
    template <typename T>
    struct IsVector : std::false_type {};
    template <typename E, typename A>
    struct IsVector<std::vector<E, A>> : std::true_type {};

    static bool Bad(const std::string& source, const std::string& path, const char* expected) {
        eng::Log::Warn("{}: {}: expected {}", source, path, expected);
        return false;
    }
};
