// The board's hot paths: locating a point, the neighbour walk, the colour recounts of a turn, and
// building a tall board from its level asset.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "play/BoardMovement.h"
#include "play/Bubble.h"
#include "play/BubbleModel.h"
#include "play/Factory.h"
#include "play/GameView.h"
#include "play/LevelModel.h"

namespace {

constexpr int kCols = 11;

// A level asset whose every cell holds one colour, cycling through the six.
LevelModel FullLevel(int rows) {
    LevelModel m;
    m.colCount = kCols;
    m.moves = 30;
    m.stagedBubbles.resize(size_t(rows * kCols));
    for (int i = 0; i < rows * kCols; i++) {
        BubbleModel b;
        b.colors = {BubbleModel::Color(1 + i % 6)};
        b.specialEffectTypes = {BubbleModel::SpecialEffectType::None};
        m.stagedBubbles[size_t(i)] = b;
    }
    return m;
}

// A fresh scene with a camera, a factory and the board from its template.
GameView* NewBoard() {
    eng::Engine::Get().DestroyAll();
    eng::Time::Reset();
    eng::Log::SetConsole(false);
    eng::Resources::SetRoot(std::string(BUBBLES_SOURCE_DIR) + "/data");
    eng::GameObject* cam = eng::GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform()->SetPosition({0, 0, -10});
    cam->AddComponent<eng::Camera>();
    eng::GameObject::Create("Factory")->AddComponent<Factory>();
    eng::GameObject* obj = eng::SceneLoader::Instantiate("Layers/Prefab/GameView");
    return obj ? obj->GetComponent<GameView>() : nullptr;
}

// The board filled with `rows` full rows and scrolled as after a turn: the lowest row near the launcher.
GameView* FullBoard(benchmark::State& state, int rows) {
    GameView* view = NewBoard();
    if (!view) {
        state.SkipWithError("no board template");
        return nullptr;
    }
    view->LoadLevel(FullLevel(rows));
    if (view->lastBusyRow() != rows - 1) {
        state.SkipWithError("board not built");
        return nullptr;
    }
    eng::Transform* board = view->board()->transform();
    float lowest = view->GetCellCenterWorldPosition(rows - 1, 0).y;
    eng::Vec3 p = board->position();
    board->SetPosition({p.x, p.y + (-5.0f - lowest), p.z});
    return view;
}

std::vector<eng::Vec2> CellCentres(const GameView& view, int rows) {
    std::vector<eng::Vec2> out;
    for (int r = 0; r < rows; r++)
        for (int c = 0; c < kCols; c++) out.push_back(view.GetCellCenterWorldPosition(r, c));
    return out;
}

void BM_LocateBubble(benchmark::State& state) {
    const int rows = int(state.range(0));
    GameView* view = FullBoard(state, rows);
    if (!view) return;
    const std::vector<eng::Vec2> points = CellCentres(*view, rows);
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(view->LocateBubble(points[i]));
        if (++i == points.size()) i = 0;
    }
    state.SetItemsProcessed(state.iterations());
    eng::Engine::Get().DestroyAll();
}
BENCHMARK(BM_LocateBubble)->Arg(18)->Arg(200);

void BM_FindNeighbors(benchmark::State& state) {
    const int rows = int(state.range(0));
    GameView* view = FullBoard(state, rows);
    if (!view) return;
    int r = 0, c = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(view->FindNeighbors(r, c));
        if (++c == kCols) {
            c = 0;
            if (++r == rows) r = 0;
        }
    }
    state.SetItemsProcessed(state.iterations());
    eng::Engine::Get().DestroyAll();
}
BENCHMARK(BM_FindNeighbors)->Arg(18)->Arg(200);

void BM_FixStagingColors(benchmark::State& state) {
    const int rows = int(state.range(0));
    const bool first = state.range(1) != 0;
    GameView* view = FullBoard(state, rows);
    if (!view) return;
    for (auto _ : state) benchmark::DoNotOptimize(view->FixStagingColors(first));
    state.SetLabel(first ? "first" : "after turn");
    eng::Engine::Get().DestroyAll();
}
BENCHMARK(BM_FixStagingColors)->Args({18, 0})->Args({200, 0})->Args({18, 1})->Args({200, 1});

// Whole build from the asset: playing copy, a bubble object per cell, cells set, first recount.
void BM_LoadLevel(benchmark::State& state) {
    const int rows = int(state.range(0));
    GameView* view = NewBoard();
    if (!view) {
        state.SkipWithError("no board template");
        return;
    }
    const LevelModel asset = FullLevel(rows);
    for (auto _ : state) {
        view->LoadLevel(asset);
        state.PauseTiming();
        view->ClearBubbles();
        eng::Engine::Get().RunFrames(1);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * rows * kCols);
    eng::Engine::Get().DestroyAll();
}
BENCHMARK(BM_LoadLevel)->Arg(18)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace
