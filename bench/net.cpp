/*
 * Measures hashing, Base64 in both directions and a clock read, with inputs built before the timed
 * loop and sizes of 64 bytes and 64 KiB.
 */
#include "engine/net/Base64.h"
#include "engine/net/Md5.h"
#include "engine/net/TimeSource.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

std::string Bytes(size_t n) {
    std::string s(n, '\0');
    // 131 is odd, so any 256 consecutive bytes hold each value once; index 2 gives 262 % 256 = 6.
    // The input is the same on every run.
    for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>(i * 131 % 256);
    return s;
}

void BM_Md5(benchmark::State& state) {
    const std::string data = Bytes(static_cast<size_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(eng::Md5::Of(data));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_Md5)->Arg(64)->Arg(64 << 10);

void BM_Base64Encode(benchmark::State& state) {
    const std::string data = Bytes(static_cast<size_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(eng::Base64::Encode(data));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_Base64Encode)->Arg(64)->Arg(64 << 10);

void BM_Base64Decode(benchmark::State& state) {
    const std::string text = eng::Base64::Encode(Bytes(static_cast<size_t>(state.range(0))));
    for (auto _ : state) benchmark::DoNotOptimize(eng::Base64::Decode(text));
    // Throughput counts the encoded characters read, not the bytes produced: with standard
    // padding, 64 bytes become 88 characters, so this rate is not directly comparable with the
    // encoder's.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_Base64Decode)->Arg(64)->Arg(64 << 10);

// Called by anything that stamps or compares wall time, often several times a frame.
void BM_TimeSourceNow(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(eng::TimeSource::NowMs());
}
BENCHMARK(BM_TimeSourceNow);

}  // namespace
