#pragma once
#include "engine/core/FieldVisitor.h"

#include <string>
#include <vector>

namespace eng {

// Reads fields from one JSON object. A missing field keeps its value; a field of the wrong type keeps
// its value and logs the file and JSON path. Object references are collected and resolved later.
class JsonFieldReader : public FieldVisitor {
public:
    struct PendingRef {
        std::string path;
        std::function<void(GameObject*)> assign;
        std::string where;
    };

    JsonFieldReader(const nlohmann::json& obj, std::string file, std::string jsonPath, std::vector<PendingRef>* refs)
        : obj_(obj), file_(std::move(file)), jsonPath_(std::move(jsonPath)), refs_(refs) {}

    void Field(const char* name, bool& v) override;
    void Field(const char* name, int& v) override;
    void Field(const char* name, float& v) override;
    void Field(const char* name, double& v) override;
    void Field(const char* name, std::string& v) override;
    void Field(const char* name, Vec2& v) override;
    void Field(const char* name, Vec3& v) override;
    void Field(const char* name, Color& v) override;
    void Field(const char* name, std::vector<int>& v) override;
    void Field(const char* name, std::vector<float>& v) override;
    void Field(const char* name, std::vector<std::string>& v) override;
    void Field(const char* name, std::vector<Vec2>& v) override;
    void Field(const char* name, std::vector<Vec3>& v) override;
    void Field(const char* name, nlohmann::json& v) override;
    void Field(const char* name, Ref<GameObject>& v) override;
    void Field(const char* name, std::vector<Ref<GameObject>>& v) override;
    using FieldVisitor::Field;

    /// Names of the fields the component declared (to report unknown keys).
    const std::vector<std::string>& seen() const { return seen_; }

    /// Parses a vector value: [x, y] or {"x":..,"y":..}. False when it is not one.
    static bool ParseVec2(const nlohmann::json& j, Vec2& out);
    static bool ParseVec3(const nlohmann::json& j, Vec3& out);
    /// A colour: "#RRGGBB", "#RRGGBBAA" or [r, g, b(, a)] in 0..1.
    static bool ParseColor(const nlohmann::json& j, Color& out);

protected:
    void ComponentRef(const char* name, std::function<void(GameObject*)> assign, GameObject* current) override;

private:
    const nlohmann::json* Get(const char* name);
    void Bad(const char* name, const char* expected);
    template <typename T, typename P>
    void List(const char* name, std::vector<T>& v, P parse, const char* expected);

    const nlohmann::json& obj_;
    std::string file_, jsonPath_;
    std::vector<PendingRef>* refs_;
    std::vector<std::string> seen_;
};

}  // namespace eng
