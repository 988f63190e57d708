// The key-value store: calls the game makes every frame, the end-of-frame commit, and opening a big save.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/PlayerPrefs.h"

using eng::PlayerPrefs;

namespace {

constexpr int kBigStore = 10000;

// A store file in a fresh temp folder, removed at the end.
class BenchStore {
public:
    BenchStore() {
        eng::Log::SetConsole(false);
        std::string pattern = (std::filesystem::temp_directory_path() / "bubbles-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) dir_ = pattern;
        path_ = (dir_ / "save.db").string();
    }
    ~BenchStore() {
        PlayerPrefs::Close();
        PlayerPrefs::DeleteAll();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    const std::string& Path() const { return path_; }
    // Opens the store with `keys` ints and strings written to the file.
    void Fill(int keys) {
        PlayerPrefs::Open(path_);
        for (int i = 0; i < keys; ++i) {
            if (i % 2) PlayerPrefs::SetInt("LevelScore_" + std::to_string(i), i);
            else PlayerPrefs::SetString("LevelState_" + std::to_string(i), "stars=3;moves=12;boosters=2");
        }
        PlayerPrefs::Save();
    }

private:
    std::filesystem::path dir_;
    std::string path_;
};

void BM_SetInt(benchmark::State& state) {
    BenchStore store;
    store.Fill(kBigStore);
    int v = 0;
    for (auto _ : state) PlayerPrefs::SetInt("LevelScore_101", ++v);
    PlayerPrefs::CommitFrame();
}
BENCHMARK(BM_SetInt);

void BM_SetString(benchmark::State& state) {
    BenchStore store;
    store.Fill(kBigStore);
    const std::string values[] = {"stars=1;moves=3", "stars=2;moves=9"};
    int v = 0;
    for (auto _ : state) PlayerPrefs::SetString("LevelState_100", values[++v & 1]);
    PlayerPrefs::CommitFrame();
}
BENCHMARK(BM_SetString);

void BM_GetInt(benchmark::State& state) {
    BenchStore store;
    store.Fill(kBigStore);
    for (auto _ : state) benchmark::DoNotOptimize(PlayerPrefs::GetInt("LevelScore_101", -1));
}
BENCHMARK(BM_GetInt);

void BM_GetString(benchmark::State& state) {
    BenchStore store;
    store.Fill(kBigStore);
    for (auto _ : state) benchmark::DoNotOptimize(PlayerPrefs::GetString("LevelState_100"));
}
BENCHMARK(BM_GetString);

void BM_HasKeyMissing(benchmark::State& state) {
    BenchStore store;
    store.Fill(kBigStore);
    for (auto _ : state) benchmark::DoNotOptimize(PlayerPrefs::HasKey("NoSuchKey"));
}
BENCHMARK(BM_HasKeyMissing);

// The end of a frame that changed 10 keys, in a store of 10,000.
void BM_CommitFrameOf10Sets(benchmark::State& state) {
    BenchStore store;
    store.Fill(kBigStore);
    std::vector<std::string> keys;
    for (int i = 0; i < 10; ++i) keys.push_back("LevelScore_" + std::to_string(2 * i * 97 + 1));
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        for (const auto& k : keys) PlayerPrefs::SetInt(k, frame);
        PlayerPrefs::CommitFrame();
    }
}
BENCHMARK(BM_CommitFrameOf10Sets);

void BM_CommitFrameUnchanged(benchmark::State& state) {
    BenchStore store;
    store.Fill(kBigStore);
    for (auto _ : state) PlayerPrefs::CommitFrame();
}
BENCHMARK(BM_CommitFrameUnchanged);

// Pause or Save after a frame of 10 sets: commit plus checkpoint with a full sync.
void BM_SaveAfter10Sets(benchmark::State& state) {
    BenchStore store;
    store.Fill(kBigStore);
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        for (int i = 0; i < 10; ++i) PlayerPrefs::SetInt("LevelScore_" + std::to_string(2 * i + 1), frame);
        PlayerPrefs::Save();
    }
}
BENCHMARK(BM_SaveAfter10Sets)->Unit(benchmark::kMicrosecond);

// Opening a save of 10,000 keys: integrity check and loading every row into the cache.
void BM_Open10000Keys(benchmark::State& state) {
    BenchStore store;
    store.Fill(kBigStore);
    PlayerPrefs::Close();
    for (auto _ : state) {
        PlayerPrefs::Open(store.Path());
        state.PauseTiming();
        PlayerPrefs::Close();
        state.ResumeTiming();
    }
    state.counters["keys"] = PlayerPrefs::Snapshot().size();
}
BENCHMARK(BM_Open10000Keys)->Unit(benchmark::kMillisecond);

}  // namespace
