#pragma once
#include "engine/core/FieldVisitor.h"

namespace eng {

// Writes a component's fields into a JSON object. Object references become paths relative to `root`
// (or absolute "/Root/..." paths when outside it), so a copy's internal references point into the copy.
class JsonFieldWriter : public FieldVisitor {
public:
    JsonFieldWriter(nlohmann::json& out, const GameObject* root) : out_(out), root_(root) {}

    void Field(const char* name, bool& v) override { out_[name] = v; }
    void Field(const char* name, int& v) override { out_[name] = v; }
    void Field(const char* name, float& v) override { out_[name] = v; }
    void Field(const char* name, double& v) override { out_[name] = v; }
    void Field(const char* name, std::string& v) override { out_[name] = v; }
    void Field(const char* name, Vec2& v) override { out_[name] = {v.x, v.y}; }
    void Field(const char* name, Vec3& v) override { out_[name] = {v.x, v.y, v.z}; }
    void Field(const char* name, Color& v) override { out_[name] = {v.r, v.g, v.b, v.a}; }
    void Field(const char* name, std::vector<int>& v) override { out_[name] = v; }
    void Field(const char* name, std::vector<float>& v) override { out_[name] = v; }
    void Field(const char* name, std::vector<std::string>& v) override { out_[name] = v; }
    void Field(const char* name, std::vector<Vec2>& v) override;
    void Field(const char* name, std::vector<Vec3>& v) override;
    void Field(const char* name, nlohmann::json& v) override { out_[name] = v; }
    void Field(const char* name, Ref<GameObject>& v) override;
    void Field(const char* name, std::vector<Ref<GameObject>>& v) override;
    using FieldVisitor::Field;

    /// Path of `target` as seen from `root`: relative inside its subtree, else "/Root/...".
    static std::string PathFrom(const GameObject* root, const GameObject* target);

protected:
    void ComponentRef(const char* name, std::function<void(GameObject*)>, GameObject* current) override;

private:
    nlohmann::json& out_;
    const GameObject* root_;
};

}  // namespace eng
