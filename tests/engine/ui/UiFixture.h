#pragma once
#include "support/EngineFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/RectTransform.h"
#include "engine/render/Canvas.h"
#include "engine/render/GraphicRaycaster.h"
#include "engine/render/Image.h"
#include "engine/ui/EventSystem.h"

namespace ui_test {

// An overlay canvas with a hit test; boxes are placed by their centre in screen pixels.
class UiFixture : public testing_support::EngineFixture {
public:
    eng::GameObject* canvas = nullptr;

    void SetUp() override {
        EngineFixture::SetUp();
        eng::EventSystem::Get().Reset();
        canvas = eng::GameObject::Create("Canvas", nullptr, true);
        canvas->AddComponent<eng::Canvas>();
        canvas->AddComponent<eng::GraphicRaycaster>();
    }
    void TearDown() override {
        eng::EventSystem::Get().Reset();
        EngineFixture::TearDown();
    }

    /// A rect anchored at the parent's bottom-left corner, its centre at `center`.
    static eng::GameObject* Rect(const std::string& name, eng::GameObject* parent, eng::Vec2 center, eng::Vec2 size) {
        auto* g = eng::GameObject::Create(name, parent, true);
        auto* rt = g->rectTransform();
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->anchoredPosition = center;
        rt->sizeDelta = size;
        return g;
    }
    /// The same with an Image, so it takes touches.
    static eng::GameObject* Box(const std::string& name, eng::GameObject* parent, eng::Vec2 center, eng::Vec2 size) {
        auto* g = Rect(name, parent, center, size);
        g->AddComponent<eng::Image>();
        return g;
    }

    using EngineFixture::Frames;

    // One finger, one input change per frame.
    void Down(eng::Vec2 p) { eng::Input::FeedDown(0, p), Frames(1); }
    void Move(eng::Vec2 p) { eng::Input::FeedMove(0, p), Frames(1); }
    void Up(eng::Vec2 p) { eng::Input::FeedUp(0, p), Frames(1); }
    void Tap(eng::Vec2 p) { Down(p), Up(p); }
};

}  // namespace ui_test
