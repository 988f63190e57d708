#pragma once
#include "support/EngineFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneLoader.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/render/DrawList.h"
#include "engine/render/Image.h"
#include "engine/render/Screen.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/SpriteRenderer.h"

#include <fstream>
#include <sstream>
#include <string>

// Engine state plus the packaged data, default sorting layers and a 720 x 1280 screen.
class RenderFixture : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        eng::Resources::SetRoot(BUBBLES_DATA_DIR);
        eng::SortingLayers::Reset();
        eng::Screen::SetWindowSize(eng::Screen::referenceSize());
    }

    static eng::Camera* MakeCamera() {
        auto* g = eng::GameObject::Create("Main Camera");
        g->tag = "MainCamera";
        g->transform()->SetLocalPosition({0, 0, -10});
        return g->AddComponent<eng::Camera>();
    }

    // A root canvas in the given mode.
    static eng::Canvas* MakeCanvas(const std::string& name, eng::RenderMode mode, int order, eng::GameObject* parent = nullptr) {
        auto* g = eng::GameObject::Create(name, parent, true);
        auto* c = g->AddComponent<eng::Canvas>();
        c->renderMode = mode;
        c->sortingOrder = order;
        c->UpdateRootLayout();
        return c;
    }

    // A UI image centred at `pos` (relative to the parent's centre) of `size` reference pixels.
    static eng::Image* MakeImage(const std::string& name, eng::GameObject* parent, eng::Vec2 pos, eng::Vec2 size, eng::Color c = eng::Color::White()) {
        auto* g = eng::GameObject::Create(name, parent, true);
        auto* rt = g->rectTransform();
        rt->sizeDelta = size;
        rt->anchoredPosition = pos;
        auto* img = g->AddComponent<eng::Image>();
        img->color = c;
        return img;
    }

    static eng::SpriteRenderer* MakeSprite(const std::string& name, eng::GameObject* parent, int order, eng::Color c, eng::Vec3 pos = {}) {
        auto* g = eng::GameObject::Create(name, parent);
        g->transform()->SetLocalPosition(pos);
        auto* sr = g->AddComponent<eng::SpriteRenderer>();
        sr->sprite = "UIRes/white";
        sr->sortingOrder = order;
        sr->color = c;
        return sr;
    }

    // Loads the demo scene kept with these tests.
    static bool LoadDemo() {
        std::ifstream in(std::string(BUBBLES_SOURCE_DIR) + "/tests/engine/render/fixtures/Demo.json");
        std::stringstream ss;
        ss << in.rdbuf();
        return eng::SceneLoader::LoadScene(nlohmann::json::parse(ss.str()), "fixtures/Demo.json");
    }

    // A colour whose red byte carries `id`, to read the draw order back from a DrawList.
    static eng::Color Id(int id) { return {float(id) / 255.0f, 0, 0, 1}; }
    // The ids of the quads in a draw list, in draw order.
    static std::vector<int> QuadIds(const eng::DrawList& list) {
        std::vector<int> ids;
        auto& v = list.vertices();
        for (size_t i = 0; i + 3 < v.size(); i += 4) ids.push_back(v[i].r);
        return ids;
    }
};
