// Match and drop on a full board: the ring search from a landed shot and the attachment walk that
// decides what falls, on a level-sized board (18 x 11) and a tall one (200 x 11).
#include <benchmark/benchmark.h>

#include <random>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "play/Bubble.h"
#include "play/Factory.h"
#include "play/GameView.h"

namespace {

using Color = BubbleModel::Color;

// A full board of `rows` rows, every cell taken; `colours` colours drawn from a fixed seed, or one
// colour everywhere. The shot lands below the last row, in the middle.
struct Board {
    GameView* view = nullptr;
    Bubble* shot = nullptr;
    int shotRow = 0, shotCol = 0;
};

Bubble* NewBubble(GameView* view, Color c) {
    Bubble* b = Factory::Instance()->CreateBubble()->GetComponent<Bubble>();
    b->gameView = view;
    b->bubbleModel.colors = {c};
    b->Build(Bubble::SuperPower::None);
    return b;
}

Board Build(int rows, int colours) {
    eng::Log::SetConsole(false);
    eng::Engine::Get().DestroyAll();
    eng::Resources::SetRoot(BUBBLES_SOURCE_DIR "/data");
    eng::GameObject* cam = eng::GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<eng::Camera>()->orthographicSize = 9.6f;
    eng::GameObject::Create("Factory")->AddComponent<Factory>();
    Board board;
    board.view = eng::SceneLoader::Instantiate("Layers/Prefab/GameView")->GetComponent<GameView>();
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> pick(1, colours);
    for (int r = 0; r < rows; r++)
        for (int c = 0; c < board.view->colCount(); c++)
            board.view->SetBubbleAtCell(r, c, NewBubble(board.view, Color(pick(rng))), true, true, false);
    board.shotRow = rows;
    board.shotCol = board.view->colCount() / 2;
    // The shot takes the colour of the bubble it touches, so a typical board makes a typical match.
    Bubble* touched = board.view->GetBubbleAtCell(rows - 1, board.shotCol);
    board.shot = NewBubble(board.view, touched->bubbleModel.colors[0]);
    board.view->SetBubbleAtCell(board.shotRow, board.shotCol, board.shot, true, true, false);
    return board;
}

void Match(benchmark::State& state, int colours) {
    Board b = Build(int(state.range(0)), colours);
    size_t matched = 0;
    for (auto _ : state) {
        auto rings = b.view->FindNewColorMatchedBubbles(b.shot, b.shotRow, b.shotCol);
        matched = 0;
        for (auto& ring : rings) matched += ring.size();
        benchmark::DoNotOptimize(rings);
    }
    state.counters["matched"] = double(matched);
}

void BM_MatchFourColours(benchmark::State& state) { Match(state, 4); }
void BM_MatchOneColour(benchmark::State& state) { Match(state, 1); }

void BM_Drop(benchmark::State& state) {
    Board b = Build(int(state.range(0)), 4);
    for (auto _ : state) benchmark::DoNotOptimize(b.view->FindDropBubbles());
}

// What one landing asks of the board: the ring search, then the attachment walk of the drop.
void MatchAndDrop(benchmark::State& state, int colours) {
    Board b = Build(int(state.range(0)), colours);
    for (auto _ : state) {
        benchmark::DoNotOptimize(b.view->FindNewColorMatchedBubbles(b.shot, b.shotRow, b.shotCol));
        benchmark::DoNotOptimize(b.view->FindDropBubbles());
    }
    state.SetComplexityN(state.range(0));
}

void BM_MatchAndDropFourColours(benchmark::State& state) { MatchAndDrop(state, 4); }
void BM_MatchAndDropOneColour(benchmark::State& state) { MatchAndDrop(state, 1); }

}  // namespace

BENCHMARK(BM_MatchFourColours)->Arg(18)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MatchOneColour)->Arg(18)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Drop)->Arg(18)->Arg(200)->Unit(benchmark::kMicrosecond);
// The tall board: how match plus drop grows with the rows (the drop floods every attached cell).
BENCHMARK(BM_Drop)->Arg(10)->Arg(50)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MatchAndDropFourColours)->Arg(10)->Arg(18)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond)->Complexity(benchmark::oN);
BENCHMARK(BM_MatchAndDropOneColour)->Arg(10)->Arg(18)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond)->Complexity(benchmark::oN);
