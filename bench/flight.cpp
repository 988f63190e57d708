// Shot flight: the plan of one flight with two wall bounces (every cast of it) against a full 18 x 11
// board, as the launcher asks for it every frame while aiming.
#include <benchmark/benchmark.h>

#include "BenchBoard.h"

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Transform.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "play/BoardMovement.h"
#include "play/Bubble.h"
#include "play/BubbleMovement.h"
#include "play/Factory.h"
#include "play/GameView.h"

namespace {

constexpr int kRows = 18;
// The lowest of the 18 rows sits just above the middle of the view; the rest hang above the top line.
constexpr float kLowestRowY = 0.5f;
const eng::Vec2 kAim{1, 0.45f};  // right wall, left wall, then the board

struct Scene {
    BubbleMovement* shot = nullptr;
};

Scene Build() {
    GameView* view = BuildFullBoard(kRows, kLowestRowY);
    Bubble* head = Factory::Instance()->CreateBubble()->GetComponent<Bubble>();
    head->gameView = view;
    head->bubbleModel.colors = {BubbleModel::Color::Red};
    head->Build(Bubble::SuperPower::None);
    head->transform()->SetPosition({0, -7.4f, 0});
    head->collider()->SetEnabled(false);
    eng::Physics2D::SyncTransforms();
    return {head->gameObject()->GetComponent<BubbleMovement>()};
}

void BM_FlightPlanTwoBounces(benchmark::State& state) {
    Scene scene = Build();
    if (!scene.shot) {
        state.SkipWithError("the bubble template has no BubbleMovement");
        return;
    }
    if (scene.shot->PredictNormalPath(kAim).size() != 4) {
        state.SkipWithError("the plan is not start, two bounces and a stop");
        return;
    }
    for (auto _ : state) {
        std::vector<eng::Vec3> plan = scene.shot->PredictNormalPath(kAim);
        benchmark::DoNotOptimize(plan.data());
    }
    eng::Engine::Get().DestroyAll();
}
BENCHMARK(BM_FlightPlanTwoBounces)->Unit(benchmark::kMicrosecond);

}  // namespace
