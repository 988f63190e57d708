#pragma once
#include "engine/core/Behaviour.h"

#include <string>
#include <vector>

// The packed sprite list, on the packaged template "SpritePackerContainer": m_Paths[i] is the lookup
// path of the sprite resource m_Sprites[i].
class SpritePackerContainer : public eng::Behaviour {
public:
    std::vector<std::string> m_Sprites;
    std::vector<std::string> m_Paths;

    void Serialize(eng::FieldVisitor& v) override;
};
