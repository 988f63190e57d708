/*
 * Fills a component's fields from one JSON object, with one overload for each field type. Each
 * overload looks its key up through Get, checks the JSON type and then either assigns the value or
 * reports through Bad, so one wrong field does not stop the others from loading. Object references
 * cannot be assigned here. They are appended to the caller's list as a path plus a setter, to be
 * run once the objects exist. The reader holds the JSON object by reference, so that object must
 * outlive it.
 */
#include "engine/core/JsonFieldReader.h"

#include <cmath>
#include <limits>

#include "engine/core/Log.h"

namespace eng {

// Notes the name even when the key is absent, because seen() must list what the component declares
// and not what the data holds. A null pointer means "absent", and callers then leave quietly. A
// JSON null is present and comes back as a valid pointer.
const nlohmann::json* JsonFieldReader::Get(const char* name) {
    seen_.emplace_back(name);
    if (!obj_.is_object()) return nullptr;
    auto it = obj_.find(name);
    return it == obj_.end() ? nullptr : &*it;
}

void JsonFieldReader::Bad(const char* name, const char* expected) {
    Log::Warn("{}: {}.{}: expected {}, keeping the default", file_, jsonPath_, name, expected);
}

namespace {
// True for 3.0, false for 3.5 and for 3e9. NaN fails the range comparisons, so it is false too.
bool WholeInt(double d) {
    return d >= double(std::numeric_limits<int>::min()) && d <= double(std::numeric_limits<int>::max()) && d == std::trunc(d);
}
}  // namespace

// Accepts integers as well as booleans: 0 is false, other integers are true.
void JsonFieldReader::Field(const char* name, bool& v) {
    if (auto* j = Get(name)) {
        if (j->is_boolean()) v = j->get<bool>();
        else if (j->is_number_integer()) v = j->get<long long>() != 0;
        else Bad(name, "a boolean");
    }
}

// The order of the tests matters: is_number_integer() is also true for unsigned numbers, so these
// must be caught first. 3000000000 is stored as unsigned and is rejected with a warning. 3.0 is
// accepted as 3, and true becomes 1.
void JsonFieldReader::Field(const char* name, int& v) {
    if (auto* j = Get(name)) {
        if (j->is_number_unsigned()) {
            // A cast would wrap a number past int's range into some other value.
            if (j->get<unsigned long long>() <= unsigned(std::numeric_limits<int>::max())) v = int(j->get<unsigned long long>());
            else Bad(name, "an integer in range");
        } else if (j->is_number_integer()) {
            // Compared in 64 bits before narrowing, so -3000000000 is rejected and not wrapped.
            const long long n = j->get<long long>();
            if (n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max()) v = int(n);
            else Bad(name, "an integer in range");
        }
        // Range first: converting a double outside int's range is undefined.
        else if (j->is_number_float() && WholeInt(j->get<double>())) v = int(j->get<double>());
        else if (j->is_boolean()) v = j->get<bool>() ? 1 : 0;
        else Bad(name, "an integer");
    }
}

void JsonFieldReader::Field(const char* name, float& v) {
    if (auto* j = Get(name)) {
        if (j->is_number()) v = j->get<float>();
        else Bad(name, "a number");
    }
}

void JsonFieldReader::Field(const char* name, double& v) {
    if (auto* j = Get(name)) {
        if (j->is_number()) v = j->get<double>();
        else Bad(name, "a number");
    }
}

// Null is a valid value here and empties the string, while the numeric overloads warn about it.
void JsonFieldReader::Field(const char* name, std::string& v) {
    if (auto* j = Get(name)) {
        if (j->is_string()) v = j->get<std::string>();
        else if (j->is_null()) v.clear();
        else Bad(name, "a string");
    }
}

// Writes `out` only on success. The Field overloads pass their field straight in and rely on this
// to keep the default. Array elements after the second are ignored.
bool JsonFieldReader::ParseVec2(const nlohmann::json& j, Vec2& out) {
    if (j.is_array() && j.size() >= 2 && j[0].is_number() && j[1].is_number()) {
        out = {j[0].get<float>(), j[1].get<float>()};
        return true;
    }
    if (j.is_object() && j.contains("x") && j.contains("y") && j.at("x").is_number() && j.at("y").is_number()) {
        out = {j.at("x").get<float>(), j.at("y").get<float>()};
        return true;
    }
    return false;
}

// Two numbers are enough, and z is then 0: [1, 2] gives (1, 2, 0).
bool JsonFieldReader::ParseVec3(const nlohmann::json& j, Vec3& out) {
    if (j.is_array() && j.size() >= 2) {
        // Checks elements past the third too, so [1, 2, 3, "a"] is refused although only three are
        // read.
        for (auto& e : j)
            if (!e.is_number()) return false;
        out = {j[0].get<float>(), j[1].get<float>(), j.size() > 2 ? j[2].get<float>() : 0.0f};
        return true;
    }
    Vec2 v2;
    // The object form takes x and y from ParseVec2. A z that is missing or not a number counts as
    // 0.
    if (j.is_object() && ParseVec2(j, v2)) {
        float z = j.contains("z") && j.at("z").is_number() ? j.at("z").get<float>() : 0.0f;
        out = {v2.x, v2.y, z};
        return true;
    }
    return false;
}

bool JsonFieldReader::ParseColor(const nlohmann::json& j, Color& out) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if (s.size() != 7 && s.size() != 9) return false;
        if (s[0] != '#') return false;
        // std::stoul would accept a sign, leading spaces or a "0x" prefix and stop at the first
        // bad character, so each digit is checked beforehand.
        for (size_t i = 1; i < s.size(); i++)
            if (!std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
        uint32_t v = uint32_t(std::stoul(s.substr(1), nullptr, 16));
        // Six digits carry no alpha, so an opaque one is appended: "#FF8000" is read as 0xFF8000
        // and becomes 0xFF8000FF.
        if (s.size() == 7) v = (v << 8) | 0xff;
        out = Color::FromHex(v);
        return true;
    }
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        for (auto& e : j)
            if (!e.is_number()) return false;
        out = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() == 4 ? j[3].get<float>() : 1.0f};
        return true;
    }
    return false;
}

// A missing field short-circuits before the parse and gives no warning.
void JsonFieldReader::Field(const char* name, Vec2& v) {
    if (auto* j = Get(name); j && !ParseVec2(*j, v)) Bad(name, "a vector [x, y]");
}

void JsonFieldReader::Field(const char* name, Vec3& v) {
    if (auto* j = Get(name); j && !ParseVec3(*j, v)) Bad(name, "a vector [x, y, z]");
}

void JsonFieldReader::Field(const char* name, Color& v) {
    if (auto* j = Get(name); j && !ParseColor(*j, v)) Bad(name, "a colour \"#RRGGBB(AA)\" or [r, g, b, a]");
}

// Shared body of the list overloads. `parse` converts one element and returns false to refuse it.
template <typename T, typename P>
void JsonFieldReader::List(const char* name, std::vector<T>& v, P parse, const char* expected) {
    auto* j = Get(name);
    if (!j) return;
    if (!j->is_array()) {
        Bad(name, expected);
        return;
    }
    // Built aside and moved in at the end, so a list is taken whole or not at all: [1, "x"] leaves
    // the old list as it was. An empty array does replace it with an empty list.
    std::vector<T> out;
    for (auto& e : *j) {
        T item{};
        if (!parse(e, item)) {
            Bad(name, expected);
            return;
        }
        out.push_back(std::move(item));
    }
    v = std::move(out);
}

void JsonFieldReader::Field(const char* name, std::vector<int>& v) {
    List(name, v, [](const nlohmann::json& e, int& o) { if (!e.is_number_integer()) return false; o = e.get<int>(); return true; }, "a list of integers");
}
void JsonFieldReader::Field(const char* name, std::vector<float>& v) {
    List(name, v, [](const nlohmann::json& e, float& o) { if (!e.is_number()) return false; o = e.get<float>(); return true; }, "a list of numbers");
}
void JsonFieldReader::Field(const char* name, std::vector<std::string>& v) {
    List(name, v, [](const nlohmann::json& e, std::string& o) { if (!e.is_string()) return false; o = e.get<std::string>(); return true; }, "a list of strings");
}
void JsonFieldReader::Field(const char* name, std::vector<Vec2>& v) {
    List(name, v, [](const nlohmann::json& e, Vec2& o) { return ParseVec2(e, o); }, "a list of vectors");
}
void JsonFieldReader::Field(const char* name, std::vector<Vec3>& v) {
    List(name, v, [](const nlohmann::json& e, Vec3& o) { return ParseVec3(e, o); }, "a list of vectors");
}

void JsonFieldReader::Field(const char* name, nlohmann::json& v) {
    if (auto* j = Get(name)) v = *j;
}

// Null clears the reference at once. A path only queues an assignment, so the old value stays
// until that runs.
void JsonFieldReader::Field(const char* name, Ref<GameObject>& v) {
    auto* j = Get(name);
    if (!j) return;
    if (j->is_null()) {
        v.reset();
        return;
    }
    if (!j->is_string()) {
        Bad(name, "an object path");
        return;
    }
    // The setter captures the field by reference, so the component must stay at the same address
    // until the list has been processed. Without a list, the path is dropped.
    if (refs_) refs_->push_back({j->get<std::string>(), [&v](GameObject* g) { v = g; }, file_ + ": " + jsonPath_ + "." + name});
}

// Unlike the plain lists, one bad element is skipped with a warning and leaves its slot empty, so
// the others keep their positions.
void JsonFieldReader::Field(const char* name, std::vector<Ref<GameObject>>& v) {
    auto* j = Get(name);
    if (!j) return;
    if (!j->is_array()) {
        Bad(name, "a list of object paths");
        return;
    }
    // Sized before anything is queued, because the setters write by index later. ["A", null, "B"]
    // makes three empty slots and queues setters for 0 and 2. The vector must not shrink before
    // they run.
    v.assign(j->size(), {});
    for (size_t i = 0; i < j->size(); i++) {
        auto& e = (*j)[i];
        if (e.is_null()) continue;  // an empty slot, as the writer writes one
        if (!e.is_string()) {
            Bad(name, "a list of object paths");
            continue;
        }
        if (refs_)
            refs_->push_back({e.get<std::string>(), [&v, i](GameObject* g) { v[i] = g; },
                              file_ + ": " + jsonPath_ + "." + name + "[" + std::to_string(i) + "]"});
    }
}

// Queues the caller's setter as it is, since it alone knows which component to take from the
// object found.
void JsonFieldReader::ComponentRef(const char* name, std::function<void(GameObject*)> assign, GameObject*) {
    auto* j = Get(name);
    if (!j || j->is_null()) return;
    if (!j->is_string()) {
        Bad(name, "an object path");
        return;
    }
    if (refs_) refs_->push_back({j->get<std::string>(), std::move(assign), file_ + ": " + jsonPath_ + "." + name});
}

}  // namespace eng
