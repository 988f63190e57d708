#pragma once
#include "app/GameMain.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioRecorder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "play/Bubble.h"
#include "play/BoardMovement.h"
#include "play/BubbleModel.h"
#include "play/Emitter.h"
#include "play/Factory.h"
#include "play/GameView.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

// The board from its template with the packaged data, a main camera (half-height 9.6) and a bubble
// factory; bubbles come from the real bubble template.
class BoardFixture : public testing_support::EngineFixture {
protected:
    using Color = BubbleModel::Color;
    using Colors = BubbleModel::Colors;

    GameView* view = nullptr;

    void SetUp() override {
        EngineFixture::SetUp();
        oldRoot_ = eng::Resources::Root();
        eng::Resources::SetRoot(BUBBLES_DATA_DIR);
        eng::Resources::ClearCache();

        eng::GameObject* cam = eng::GameObject::Create("Main Camera");
        cam->tag = "MainCamera";
        cam->transform()->SetPosition({0, 0, -10});
        cam->AddComponent<eng::Camera>()->orthographicSize = 9.6f;

        eng::GameObject::Create("Factory")->AddComponent<Factory>();

        eng::GameObject* board = eng::SceneLoader::Instantiate("Layers/Prefab/GameView");
        ASSERT_NE(board, nullptr);
        view = board->GetComponent<GameView>();
        ASSERT_NE(view, nullptr);
    }

    void TearDown() override {
        EngineFixture::TearDown();
        eng::Resources::SetRoot(oldRoot_);
        eng::Resources::ClearCache();
    }

    /// A built bubble of the board with the given colours, not yet in a cell.
    Bubble* MakeBubble(const Colors& colors) {
        eng::GameObject* obj = Factory::Instance()->CreateBubble();
        EXPECT_NE(obj, nullptr);
        if (!obj) return nullptr;
        Bubble* b = obj->GetComponent<Bubble>();
        b->gameView = view;
        b->bubbleModel.colors = colors;
        b->Build(Bubble::SuperPower::None);
        return b;
    }

    /// A new bubble set into a cell (placed and counted).
    Bubble* Place(int row, int col, const Colors& colors = {Color::Blue}) {
        Bubble* b = MakeBubble(colors);
        view->SetBubbleAtCell(row, col, b, true, true, false);
        return b;
    }

    /// Fills rows 0 .. rows-1 completely, colours cycling through the six.
    void Fill(int rows) {
        for (int r = 0; r < rows; r++)
            for (int c = 0; c < view->colCount(); c++) Place(r, c, {Color(1 + (r * view->colCount() + c) % 6)});
    }

    /// Moves the scrolling board (the frame of every cell) to a world position.
    void MoveBoard(eng::Vec3 pos) { view->board()->transform()->SetPosition(pos); }

    /// A silent app root (its two audio sources record what would play), so the game's sounds can be heard in tests.
    static void AddSilentGameMain(const char* what) {
        eng::Audio::SetDeviceEnabled(false);
        eng::AudioRecorder::Reset();
        const nlohmann::json source = {{"type", "AudioSource"}, {"playOnAwake", false}};
        const nlohmann::json node = {{"name", "GameMain"}, {"components", {{{"type", "GameMain"}}, source, source}}};
        ASSERT_NE(eng::SceneLoader::Build(node, nullptr, what), nullptr);
        ASSERT_NE(GameMain::Instance, nullptr);
    }

    /// Steps frames until no bubble of the launcher's queue is moving to its place.
    void SettleQueue(const Emitter& emitter, int maxFrames = 120) {
        for (int i = 0; i < maxFrames; i++) {
            bool moving = false;
            for (auto& b : emitter.bubbleList())
                if (b && eng::Tween::IsTweening(b->gameObject())) moving = true;
            if (!moving) return;
            Frames(1);
        }
        ADD_FAILURE() << "the queue never settled";
    }

    int Count(Color c) const { return view->stagingColorCounts()[size_t(c)]; }
    std::vector<int> Counts() const { return view->stagingColorCounts(); }

private:
    std::string oldRoot_;
};
