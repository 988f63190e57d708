#pragma once
// A board for the level-play benchmarks: the real board template over the source data folder, a main
// camera, a bubble factory, and `rows` full rows of colours cycling through the six, scrolled so that
// the lowest row sits at world y `lowestRowY`.
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "play/BoardMovement.h"
#include "play/Bubble.h"
#include "play/Factory.h"
#include "play/GameView.h"

inline GameView* BuildFullBoard(int rows, float lowestRowY) {
    eng::Log::SetConsole(false);
    eng::Engine::Get().DestroyAll();
    eng::Input::Reset();
    eng::Resources::SetRoot(std::string(BUBBLES_SOURCE_DIR) + "/data");
    eng::Resources::ClearCache();
    eng::GameObject* cam = eng::GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform()->SetPosition({0, 0, -10});
    cam->AddComponent<eng::Camera>()->orthographicSize = 9.6f;
    eng::GameObject::Create("Factory")->AddComponent<Factory>();
    auto* view = eng::SceneLoader::Instantiate("Layers/Prefab/GameView")->GetComponent<GameView>();
    const float rowPitch = 2 * 0.8660254f * view->bubbleRadius();
    view->board()->transform()->SetPosition(
        {-5.382f, lowestRowY + view->bubbleRadius() + rowPitch * float(rows - 1), 0});
    for (int r = 0; r < rows; r++)
        for (int c = 0; c < view->colCount(); c++) {
            Bubble* b = Factory::Instance()->CreateBubble()->GetComponent<Bubble>();
            b->gameView = view;
            b->bubbleModel.colors = {BubbleModel::Color(1 + (r + c) % 6)};
            b->Build(Bubble::SuperPower::None);
            view->SetBubbleAtCell(r, c, b, true, true, false);
        }
    return view;
}
