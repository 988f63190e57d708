#pragma once
#include "play/BubbleModel.h"
#include "play/Color2Sprite.h"

#include <map>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

// A colour-to-sprite table: a list of pairs, turned into a map on the first lookup.
class ColorSprite {
public:
    std::vector<Color2Sprite> list;

    /// The colour's sprite; empty for an absent colour.
    std::string Get(BubbleModel::Color color);

    /// Reads [{"color": n, "sprite": "path"}, ...]; bad entries are logged and skipped.
    void FromJson(const nlohmann::json& doc);
    nlohmann::json ToJson() const;

private:
    std::map<BubbleModel::Color, std::string> map_;
    bool built_ = false;
};
