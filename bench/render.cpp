// Rendering: a software-drawn frame of the demo scene, a busy board frame (300 sprites and 50 UI
// elements at the default window size) drawn in full and left unchanged, and text cache hits and misses.
#include <benchmark/benchmark.h>

#include "BenchData.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneLoader.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/render/DrawList.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Image.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Text.h"
#include "engine/render/TextCache.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

using namespace eng;

namespace {
namespace fs = std::filesystem;

// Reads the scene from the source tree, whatever data root UseData picked. If the file cannot be
// opened the text stays empty and the JSON parser throws, which ends the run instead of timing an
// empty scene.
void LoadDemo() {
    std::ifstream in(std::string(BUBBLES_SOURCE_DIR) + "/tests/engine/render/fixtures/Demo.json");
    std::stringstream ss;
    ss << in.rdbuf();
    SceneLoader::LoadScene(nlohmann::json::parse(ss.str()), "Demo.json");
}

void BuildBusyBoard() {
    auto* camObj = GameObject::Create("Main Camera");
    camObj->tag = "MainCamera";
    camObj->transform()->SetLocalPosition({0, 0, -10});
    camObj->AddComponent<Camera>();
    auto* board = GameObject::Create("Board");
    const char* colours[] = {"blue", "green", "red", "yellow", "purple", "orange"};
    for (int i = 0; i < 300; i++) {
        auto* b = GameObject::Create("Bubble", board);
        // Twelve columns by 25 rows: x runs from -4.8 to 4.55 and y from 8 down to -8.8. Bubble 13
        // is column 1, row 1, at (-3.95, 7.3). Twelve is a multiple of the six colours, so each
        // column keeps a single colour.
        b->transform()->SetLocalPosition({-4.8f + float(i % 12) * 0.85f, 8.0f - float(i / 12) * 0.7f, 0});
        b->transform()->SetLocalScale({0.6f, 0.6f, 1});
        auto* sr = b->AddComponent<SpriteRenderer>();
        sr->sprite = std::string("UIRes/bubble_") + colours[i % 6];
        sr->sortingOrder = -90;
    }
    auto* ui = GameObject::Create("Canvas", nullptr, true);
    ui->AddComponent<Canvas>();
    for (int i = 0; i < 50; i++) {
        auto* g = GameObject::Create("Item", ui, true);
        g->rectTransform()->sizeDelta = {120, 48};
        // Five columns by ten rows; item 7 lands at (0, -560). Rows are 40 apart but items are 48
        // high, so neighbouring rows overlap by 8 units.
        g->rectTransform()->anchoredPosition = {-300.0f + float(i % 5) * 150, -600.0f + float(i / 5) * 40};
        // Odd items are images and even ones texts, 25 of each. With five to a row the two kinds
        // alternate both across and down, and each text is a different string.
        if (i % 2) {
            g->AddComponent<Image>()->sprite = "UIRes/button_blue";
        } else {
            auto* t = g->AddComponent<Text>();
            t->text = "Item " + std::to_string(i);
            t->fontSize = 24;
        }
    }
}

// Emptying the text cache with the scene keeps one benchmark's texts from turning into hits in the
// next.
void Reset() {
    Engine::Get().DestroyAll();
    TextCache::Clear();
}

void BM_DemoFrameSoftware720x1280(benchmark::State& state) {
    UseData();
    LoadDemo();
    auto device = GraphicsDevice::CreateSoftware(720, 1280);
    device->RenderFrame(true);  // rasters and texts made once
    // Passing true forces the redraw. The scene never changes here, so a plain call could skip the
    // frame and the loop would time only the comparison.
    for (auto _ : state) benchmark::DoNotOptimize(device->RenderFrame(true));
    device.reset();
    Reset();
}
BENCHMARK(BM_DemoFrameSoftware720x1280)->Unit(benchmark::kMillisecond);

void BM_Board300Sprites50Ui_FullRedraw450x800(benchmark::State& state) {
    UseData();
    BuildBusyBoard();
    auto device = GraphicsDevice::CreateSoftware(450, 800);
    device->RenderFrame(true);
    for (auto _ : state) benchmark::DoNotOptimize(device->RenderFrame(true));
    device.reset();
    Reset();
}
BENCHMARK(BM_Board300Sprites50Ui_FullRedraw450x800)->Unit(benchmark::kMillisecond);

// What a frame costs when nothing visible changed: the queue is built and compared, nothing drawn.
void BM_Board300Sprites50Ui_Unchanged450x800(benchmark::State& state) {
    UseData();
    BuildBusyBoard();
    auto device = GraphicsDevice::CreateSoftware(450, 800);
    // Gives the loop a drawn frame to compare against, and keeps the cost of first-time rasters
    // out of the timing.
    device->RenderFrame(true);
    for (auto _ : state) benchmark::DoNotOptimize(device->RenderFrame());
    // The device is new for this run, so the count belongs to it alone. A figure well below the
    // iteration count means frames were drawn and the time no longer describes an unchanged frame.
    state.counters["skipped"] = double(device->stats().framesSkipped);
    device.reset();
    Reset();
}
BENCHMARK(BM_Board300Sprites50Ui_Unchanged450x800)->Unit(benchmark::kMicrosecond);

// The geometry of the frame alone (what a GPU renderer's frame costs the CPU before the driver).
void BM_Board300Sprites50Ui_QueueBuild(benchmark::State& state) {
    UseData();
    BuildBusyBoard();
    DrawList list;
    // An untimed build first, so that one-off costs of the first look at the scene stay out of the
    // loop.
    RenderQueue::Build(list, {450, 800});
    for (auto _ : state) {
        list.Clear();
        RenderQueue::Build(list, {450, 800});
        // The digest is part of the measured time, and using its result keeps the build from being
        // optimised away.
        benchmark::DoNotOptimize(list.Digest());
    }
    Reset();
}
BENCHMARK(BM_Board300Sprites50Ui_QueueBuild)->Unit(benchmark::kMicrosecond);

TextCache::Request ScoreText(int n) {
    TextCache::Request r;
    r.font = "Fonts/NotoSans-Bold";
    r.pixelSize = 40;
    r.text = "Score " + std::to_string(n);
    return r;
}

void BM_TextCacheHit(benchmark::State& state) {
    UseData();
    auto r = ScoreText(12345);
    // Fills the entry before timing, so that the loop repeats an identical request.
    TextCache::Get(r);
    for (auto _ : state) benchmark::DoNotOptimize(TextCache::Get(r));
    TextCache::Clear();
}
BENCHMARK(BM_TextCacheHit)->Unit(benchmark::kMicrosecond);

// The counter makes a new string for each iteration, so no request repeats within a run. It
// restarts at 0 when the library calls the function again with more iterations, so the closing
// Clear is needed to make those strings miss again. Building the request is timed too.
void BM_TextCacheMiss(benchmark::State& state) {
    UseData();
    int n = 0;
    for (auto _ : state) benchmark::DoNotOptimize(TextCache::Get(ScoreText(n++)));
    TextCache::Clear();
}
BENCHMARK(BM_TextCacheMiss)->Unit(benchmark::kMicrosecond);

void BM_TextCacheMissArabic(benchmark::State& state) {
    UseData();
    int n = 0;
    for (auto _ : state) {
        auto r = ScoreText(0);
        // Only the text is replaced; font and size stay as in the Latin case, so the two results
        // compare. The letters join and run right to left while the number runs left to right.
        r.text = "المستوى " + std::to_string(n++);
        benchmark::DoNotOptimize(TextCache::Get(r));
    }
    TextCache::Clear();
}
BENCHMARK(BM_TextCacheMissArabic)->Unit(benchmark::kMicrosecond);
}  // namespace
