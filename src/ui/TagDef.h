#pragma once

// Object tags with a meaning of their own.
struct TagDef {
    static constexpr const char* TAG_EDITOR_ONLY = "EditorOnly";
    static constexpr const char* TAG_DYNAMIC_ATTACH = "DynamicAttach";
};
