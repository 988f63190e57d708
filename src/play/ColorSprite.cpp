/*
 * Stores colour and sprite pairs as a list, the form that is read and written, and answers lookups
 * from a map built out of it on demand. FromJson drops both, so the next Get builds the map from
 * the new entries.
 */
#include "play/ColorSprite.h"

#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

std::string ColorSprite::Get(BubbleModel::Color color) {
    if (!built_) {
        built_ = true;
        // emplace keeps an existing key, so the first of two entries for one colour wins. Changes
        // made to the list after this point stay unseen until FromJson resets built_.
        for (const auto& entry : list) map_.emplace(entry.color, entry.sprite);
    }
    auto it = map_.find(color);
    return it == map_.end() ? std::string() : it->second;
}

void ColorSprite::FromJson(const nlohmann::json& doc) {
    list.clear();
    map_.clear();
    built_ = false;
    // A null document is an empty table and logs nothing, unlike other values that are not arrays.
    if (doc.is_null()) return;
    if (!doc.is_array()) {
        eng::Log::Warn("ColorSprite: the table is not a list");
        return;
    }
    for (const auto& e : doc) {
        auto c = e.is_object() ? e.find("color") : e.end();
        auto s = e.is_object() ? e.find("sprite") : e.end();
        if (!e.is_object() || c == e.end() || !c->is_number_integer() || s == e.end() || !s->is_string()) {
            eng::Log::Warn("ColorSprite: entry {} is not {{\"color\": n, \"sprite\": \"path\"}}", e.dump());
            continue;
        }
        list.push_back({BubbleModel::Color(c->get<int>()), s->get<std::string>()});
    }
}

nlohmann::json ColorSprite::ToJson() const {
    nlohmann::json out = nlohmann::json::array();
    for (const auto& e : list) out.push_back({{"color", int(e.color)}, {"sprite", e.sprite}});
    return out;
}
