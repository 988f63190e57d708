/*
 * Passes an enum through a JSON value that serves both directions: it starts as the current value,
 * the visitor may replace it, and the result is read back.
 */
#pragma once
#include "engine/core/FieldVisitor.h"
#include "engine/core/Log.h"

#include <initializer_list>
#include <string>

namespace eng {

// A serialised enum written as its name and read from its name or its integer value.
template <typename E>
void EnumField(FieldVisitor& v, const char* field, E& value, std::initializer_list<const char*> names) {
    int i = static_cast<int>(value);
    // A value without a name goes out as its number.
    nlohmann::json j = i >= 0 && i < int(names.size()) ? nlohmann::json(names.begin()[i]) : nlohmann::json(i);
    v.Field(field, j);
    if (j.is_number_integer()) {
        int n = j.get<int>();
        if (n >= 0 && n < int(names.size())) value = static_cast<E>(n);
        else Log::Warn("{}: {} is out of range", field, n);
    } else if (j.is_string()) {
        const std::string s = j.get<std::string>();
        int k = 0;
        for (const char* n : names) {
            if (s == n) {
                value = static_cast<E>(k);
                return;
            }
            k++;
        }
        Log::Warn("{}: unknown value \"{}\"", field, s);
    }
}

}  // namespace eng
