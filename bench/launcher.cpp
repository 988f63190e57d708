// Launcher: one aiming step while a finger is held (the touch read, the path predicted against a full
// 18 x 11 board, the dots placed), and the dot placement alone along a long bouncing path.
#include <benchmark/benchmark.h>

#include "BenchBoard.h"

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "play/BoardMovement.h"
#include "play/Bubble.h"
#include "play/Emitter.h"
#include "play/Factory.h"
#include "play/GameView.h"

namespace {

constexpr int kRows = 18;
constexpr float kLowestRowY = 0.5f;
constexpr float kAimDegrees = -62;  // the right wall, then the board

Emitter* Build() {
    GameView* view = BuildFullBoard(kRows, kLowestRowY);
    Emitter* emitter = view->emitter();
    emitter->colorRange = {BubbleModel::Color::Red};
    emitter->SetBubbleCount(10);
    emitter->PushUpBubble(emitter->colorRange, true, false);
    emitter->PushUpBubble(emitter->colorRange, true, false);
    eng::Engine::Get().RunFrames(60);
    eng::Physics2D::SyncTransforms();
    emitter->GainControl();

    const eng::Vec3 from = emitter->firstContainer()->position();
    const eng::Vec2 p = from.xy() + Emitter::AimDirection(kAimDegrees) * 4.0f;
    const eng::Vec3 s = eng::Camera::main()->WorldToScreenPoint({p.x, p.y, from.z});
    eng::Input::FeedDown(0, {s.x, s.y});
    eng::Engine::Get().RunFrames(1);
    return emitter;
}

void BM_AimStepWithAFingerDown(benchmark::State& state) {
    Emitter* emitter = Build();
    if (emitter->linePoints().size() < 3) {
        state.SkipWithError("the aim does not bounce off the wall into the board");
        return;
    }
    for (auto _ : state) {
        emitter->Update();
        benchmark::DoNotOptimize(emitter->linePoints().data());
    }
    state.counters["points"] = double(emitter->linePoints().size());
    eng::Input::Reset();
    eng::Engine::Get().DestroyAll();
}
BENCHMARK(BM_AimStepWithAFingerDown)->Unit(benchmark::kMicrosecond);

void BM_DotPlacementAlongALongPath(benchmark::State& state) {
    Emitter* emitter = Build();
    // Three legs across the field: about as many dots as the pool holds.
    const std::vector<eng::Vec3> path{{0, -7.4f, -1}, {4.9f, 2, -1}, {-4.9f, 5, -1}, {-1, 8, -1}};
    for (auto _ : state) emitter->ShowPointInTipLine(emitter->tipLinePoints(), path, true);
    state.counters["dots"] = double(emitter->tipLinePoints().size());
    eng::Input::Reset();
    eng::Engine::Get().DestroyAll();
}
BENCHMARK(BM_DotPlacementAlongALongPath)->Unit(benchmark::kMicrosecond);

}  // namespace
