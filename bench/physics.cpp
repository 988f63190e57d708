// 2D physics: the circle casts a shot's flight and aim line make against a full board, and the fixed step.
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"

using namespace eng;

namespace {

constexpr float kRadius = 0.32f;
constexpr int kColumns = 10;
constexpr int kRows = 20;  // 200 bubbles
constexpr int kBubbles = 8;
constexpr int kBounds = 9;
constexpr uint32_t kBoth = (1u << kBubbles) | (1u << kBounds);
const Vec2 kLauncher{0, -6};

GameObject* Wall(const char* name, Vec2 at, Vec2 size) {
    auto* g = GameObject::Create(name);
    g->layer = kBounds;
    g->transform()->SetPosition(at);
    g->AddComponent<BoxCollider2D>()->SetSize(size);
    return g;
}

// A hex-packed board of static bubbles closed by two side walls, a top and a bottom border.
void BuildBoard() {
    Log::SetConsole(false);
    Engine::Get().DestroyAll();
    auto* board = GameObject::Create("Bubbles");
    const float rowHeight = 2 * kRadius * std::sqrt(3.0f) / 2;
    for (int r = 0; r < kRows; r++)
        for (int c = 0; c < kColumns; c++) {
            auto* g = GameObject::Create("Bubble", board);
            g->layer = kBubbles;
            float x = (c - (kColumns - 1) / 2.0f) * 2 * kRadius + (r % 2 ? kRadius / 2 : -kRadius / 2);
            g->transform()->SetPosition({x, 8 - r * rowHeight, 0});
            g->AddComponent<CircleCollider2D>()->SetRadius(kRadius);
        }
    Wall("LeftWall", {-3.9f, 0}, {0.6f, 20});
    Wall("RightWall", {3.9f, 0}, {0.6f, 20});
    Wall("TopBorder", {0, 9}, {8, 0.6f});
    Wall("BottomCollectBorder", {0, -7.5f}, {8, 0.6f});
}

// Aim directions across the upper half-plane, cycled so each call casts a different line.
std::vector<Vec2> Directions() {
    std::vector<Vec2> out;
    for (int i = 0; i < 64; i++) {
        float deg = 20 + 140.0f * i / 63;
        float rad = deg * std::numbers::pi_v<float> / 180;
        out.push_back({std::cos(rad), std::sin(rad)});
    }
    return out;
}

void BM_CircleCast(benchmark::State& state) {
    BuildBoard();
    auto dirs = Directions();
    const float radius = state.range(0) / 100.0f;
    size_t i = 0, hits = 0;
    for (auto _ : state) {
        auto hit = Physics2D::CircleCast(kLauncher, radius, dirs[i++ & 63], Physics2D::kUnlimited, kBoth);
        hits += bool(hit);
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hit%"] = 100.0 * hits / state.iterations();
    Engine::Get().DestroyAll();
}
BENCHMARK(BM_CircleCast)->Arg(10)->Arg(32);

void BM_CircleCastAll(benchmark::State& state) {
    BuildBoard();
    auto dirs = Directions();
    size_t i = 0, hits = 0;
    for (auto _ : state) {
        auto all = Physics2D::CircleCastAll(kLauncher, kRadius, dirs[i++ & 63], Physics2D::kUnlimited, kBoth);
        hits += all.size();
        benchmark::DoNotOptimize(all);
    }
    state.counters["hits/call"] = double(hits) / state.iterations();
    Engine::Get().DestroyAll();
}
BENCHMARK(BM_CircleCastAll);

// One flight step as the shot plans it: thin bubble cast, wall cast, then the cast-all on both layers.
void BM_FlightStep(benchmark::State& state) {
    BuildBoard();
    auto dirs = Directions();
    size_t i = 0;
    for (auto _ : state) {
        Vec2 d = dirs[i++ & 63];
        auto thin = Physics2D::CircleCast(kLauncher, 0.1f, d, Physics2D::kUnlimited, 1u << kBubbles);
        auto wall = Physics2D::CircleCast(kLauncher, kRadius, d, Physics2D::kUnlimited, 1u << kBounds);
        auto all = Physics2D::CircleCastAll(kLauncher, kRadius, d, Physics2D::kUnlimited, kBoth);
        benchmark::DoNotOptimize(thin);
        benchmark::DoNotOptimize(wall);
        benchmark::DoNotOptimize(all);
    }
    Engine::Get().DestroyAll();
}
BENCHMARK(BM_FlightStep);

// 100 dynamic bodies falling freely, spread apart: with their colliders on, or switched off as the board
// drops bubbles; optionally beside the static board.
void BM_StepFalling(benchmark::State& state) {
    const bool withBoard = state.range(0) != 0;
    const bool colliders = state.range(1) != 0;
    if (withBoard)
        BuildBoard();
    else
        Engine::Get().DestroyAll();
    Log::SetConsole(false);
    std::vector<Rigidbody2D*> bodies;
    auto start = [](int i) { return Vec3{(i % 10) * 1.0f - 4.5f, -20.0f - (i / 10) * 1.0f, 0}; };
    for (int i = 0; i < 100; i++) {
        auto* g = GameObject::Create("Drop");
        g->layer = kBubbles;
        g->transform()->SetPosition(start(i));
        g->AddComponent<CircleCollider2D>()->SetEnabled(colliders);
        bodies.push_back(g->AddComponent<Rigidbody2D>());
    }
    int step = 0;
    for (auto _ : state) {
        if (++step % 240 == 0) {
            state.PauseTiming();
            for (int i = 0; i < 100; i++) {
                bodies[i]->transform()->SetPosition(start(i));
                bodies[i]->SetVelocity({0, 0});
            }
            state.ResumeTiming();
        }
        Physics2D::Simulate(1.0f / 60.0f);
    }
    Engine::Get().DestroyAll();
}
BENCHMARK(BM_StepFalling)->ArgNames({"board", "colliders"})->Args({0, 1})->Args({1, 1})->Args({1, 0});

}  // namespace
