/*
 * Times the engine's frame loop over many small objects: one benchmark steps a fixed population,
 * the other builds and tears down a tree in each iteration.
 */
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <benchmark/benchmark.h>

namespace {
struct Spinner : eng::Behaviour {
    float angle = 0;
    void Update() override { angle += 1; }
};
}  // namespace

// One frame of the empty loop with 1,000 objects, each with an Update.
static void BM_FrameWith1000Updates(benchmark::State& state) {
    eng::Log::SetConsole(false);
    auto& e = eng::Engine::Get();
    e.DestroyAll();
    for (int i = 0; i < 1000; i++) eng::GameObject::Create("o" + std::to_string(i))->AddComponent<Spinner>();
    for (auto _ : state) e.Step(1.0 / 60);
    e.DestroyAll();
}
BENCHMARK(BM_FrameWith1000Updates);

// Building and destroying a 1,000-object tree (instantiation churn).
static void BM_CreateDestroy1000(benchmark::State& state) {
    eng::Log::SetConsole(false);
    auto& e = eng::Engine::Get();
    e.DestroyAll();
    for (auto _ : state) {
        auto* root = eng::GameObject::Create("root");
        // Parenting each object to the root lets one Destroy call take the whole tree, 1,001
        // objects with the root.
        for (int i = 0; i < 1000; i++) eng::GameObject::Create("c", root)->AddComponent<Spinner>();
        eng::GameObject::Destroy(root);
        // Stepping inside the timed loop counts the frame's own work after the churn too.
        e.Step(1.0 / 60);
    }
}
BENCHMARK(BM_CreateDestroy1000);
