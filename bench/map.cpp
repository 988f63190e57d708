// The level map, software-rendered: every frame of a fling over the map and of the animated scroll to
// the last level, at 450 x 800 and at the 720 x 1280 reference. Counters: the median and the worst
// frame (engine step and draw) in milliseconds. The first pass makes the rasters (as the first
// look at each piece does in the game) and is left out.
#include <benchmark/benchmark.h>

#include "BenchData.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/ScrollRect.h"
#include "screens/MapLayer.h"
#include "screens/MapScrollRectController.h"
#include "screens/ScreenServices.h"
#include "ui/LayerManager.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <vector>

using namespace eng;

namespace {

constexpr int kLevels = 320;

MapScrollRectController* LoadMap() {
    ScreenServices::totalLevelsCount = [] { return kLevels; };
    PlayerPrefs::DeleteAll();
    PlayerPrefs::SetInt("max_unlocked_level_id", kLevels - 1);
    if (!SceneManager::LoadSceneNow("GameScene") || !LayerManager::sInstance) return nullptr;
    Engine::Get().RunFrames(60);
    auto* map = dynamic_cast<MapLayer*>(LayerManager::sInstance->GetLayer("Map"));
    return map ? map->m_MapScrollRectController.get() : nullptr;
}

// Times each frame of `frames` frames, `start` run first.
std::vector<double> TimeFrames(GraphicsDevice& device, int frames, const std::function<void()>& start) {
    std::vector<double> ms;
    start();
    for (int i = 0; i < frames; i++) {
        auto t0 = std::chrono::steady_clock::now();
        Engine::Get().RunFrames(1);
        device.RenderFrame();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    return ms;
}

void Report(benchmark::State& state, std::vector<double> ms) {
    if (ms.empty()) return;
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["worst_ms"] = ms.back();
    state.counters["frames"] = double(ms.size());
}

void Run(benchmark::State& state, int w, int h, bool fling) {
    UseData();
    MapScrollRectController* map = LoadMap();
    if (!map || !map->scrollRect()) {
        state.SkipWithError("no map in the game scene");
        return;
    }
    auto device = GraphicsDevice::CreateSoftware(w, h);
    auto scenario = [&] {
        return TimeFrames(*device, fling ? 240 : 120, [&] {
            map->GoToLevel(0, false);
            Engine::Get().RunFrames(2);
            device->RenderFrame(true);
            if (fling) map->scrollRect()->velocity = {0, -30000};
            else map->GoToLevel(kLevels - 1, true);
        });
    };
    scenario();  // rasters of every piece the scenario passes
    std::vector<double> all;
    for (auto _ : state) {
        std::vector<double> ms = scenario();
        all.insert(all.end(), ms.begin(), ms.end());
    }
    Report(state, all);
    device.reset();
    Engine::Get().DestroyAll();
    ScreenServices::Reset();
}

void BM_MapFling450x800(benchmark::State& s) { Run(s, 450, 800, true); }
void BM_MapFling720x1280(benchmark::State& s) { Run(s, 720, 1280, true); }
void BM_MapGoToLastLevel450x800(benchmark::State& s) { Run(s, 450, 800, false); }
void BM_MapGoToLastLevel720x1280(benchmark::State& s) { Run(s, 720, 1280, false); }
BENCHMARK(BM_MapFling450x800)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_MapFling720x1280)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_MapGoToLastLevel450x800)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_MapGoToLastLevel720x1280)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
