/*
 * Turns a list of colours into sprites on renderers. SetColors picks the target objects by the
 * number of colours, SpritePrefabPath builds a template path, and Paint has LoadSprite read the
 * sprite out of that template's data and assigns it. The template itself is only read for its
 * sprite path. A failure at any step is logged and leaves the renderer's present sprite as it was.
 */
#include "play/ColorBubble.h"

#include "core/ResourceManager.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <cctype>

BUBBLES_COMPONENT(ColorBubble);

std::string ColorBubble::ColorName(BubbleModel::Color color) {
    switch (color) {
        case BubbleModel::Color::Random: return "Random";
        case BubbleModel::Color::Blue: return "Blue";
        case BubbleModel::Color::Green: return "Green";
        case BubbleModel::Color::Red: return "Red";
        case BubbleModel::Color::Yellow: return "Yellow";
        case BubbleModel::Color::Purple: return "Purple";
        case BubbleModel::Color::Orange: return "Orange";
    }
    // A value without a case becomes its number: 42 gives "42", and so the path
    // "BubblePrefab/ball_42".
    return std::to_string(int(color));
}

std::string ColorBubble::SpritePrefabPath(BubbleModel::Color color, const std::string& side) {
    std::string name = ColorName(color);
    // std::tolower is undefined for negative values other than EOF, so the characters go through
    // unsigned char first.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return side.empty() ? "BubblePrefab/ball_" + name : "BubblePrefab/p_ball_" + side + "_" + name;
}

std::string ColorBubble::LoadSprite(const std::string& prefabPath) {
    ResourceManager::ResourcePtr prefab = ResourceManager::TryLoadPrefab(prefabPath);
    if (!prefab) {
        eng::Log::Warn("ColorBubble: no sprite template {}", prefabPath);
        return {};
    }
    const auto renderer = prefab->RootComponent("SpriteRenderer");
    // The value must be a string before get is called, because the JSON library throws on a type
    // mismatch.
    if (renderer.is_object())
        if (auto it = renderer.find("sprite"); it != renderer.end() && it->is_string()) return it->get<std::string>();
    eng::Log::Warn("ColorBubble: template {} has no sprite renderer with a sprite", prefabPath);
    return {};
}

void ColorBubble::Paint(eng::GameObject* target, const std::string& prefabPath) {
    if (!target) {
        eng::Log::Warn("ColorBubble: {} has no part to paint with {}", gameObject()->Path(), prefabPath);
        return;
    }
    auto* renderer = target->GetComponent<eng::SpriteRenderer>();
    if (!renderer) {
        eng::Log::Warn("ColorBubble: {} has no sprite renderer", target->Path());
        return;
    }
    std::string sprite = LoadSprite(prefabPath);
    // An empty result means the load failed; skipping it keeps the old picture instead of blanking
    // the renderer.
    if (!sprite.empty()) renderer->sprite = std::move(sprite);
}

void ColorBubble::SetColors(const BubbleModel::Colors& colors) {
    switch (colors.size()) {
        case 1: Paint(gameObject(), SpritePrefabPath(colors[0])); break;
        case 2:
            // The order of the colours matters: the first goes left, the second right. Each half
            // is painted by itself, so a missing child does not stop the other.
            Paint(gameObject()->Find("Left"), SpritePrefabPath(colors[0], "left"));
            Paint(gameObject()->Find("Right"), SpritePrefabPath(colors[1], "right"));
            break;
        // Six colours count as the rainbow whatever they are; their values are not looked at.
        case 6: Paint(gameObject(), kRainbowPrefab); break;
        default: break;
    }
}
