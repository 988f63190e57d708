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
#include <ctime>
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

double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

struct Frames {
    std::vector<double> wall, cpu;  // milliseconds a frame: steady clock, and this thread's CPU time
};

// Times each frame of `frames` frames, `start` run first.
Frames TimeFrames(GraphicsDevice& device, int frames, const std::function<void()>& start) {
    Frames out;
    start();
    for (int i = 0; i < frames; i++) {
        auto t0 = std::chrono::steady_clock::now();
        const double c0 = ThreadCpuMs();
        Engine::Get().RunFrames(1);
        device.RenderFrame();
        out.cpu.push_back(ThreadCpuMs() - c0);
        out.wall.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    return out;
}

// The wall clock counts the waits of a loaded machine too; the thread's CPU time is the frame's own cost.
void Report(benchmark::State& state, Frames f) {
    if (f.wall.empty()) return;
    std::sort(f.wall.begin(), f.wall.end());
    std::sort(f.cpu.begin(), f.cpu.end());
    state.counters["median_ms"] = f.wall[f.wall.size() / 2];
    state.counters["worst_ms"] = f.wall.back();
    state.counters["median_cpu_ms"] = f.cpu[f.cpu.size() / 2];
    state.counters["worst_cpu_ms"] = f.cpu.back();
    state.counters["frames"] = double(f.wall.size());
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
    Frames all;
    for (auto _ : state) {
        Frames f = scenario();
        all.wall.insert(all.wall.end(), f.wall.begin(), f.wall.end());
        all.cpu.insert(all.cpu.end(), f.cpu.begin(), f.cpu.end());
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
