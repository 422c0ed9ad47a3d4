// One save (the cipher and a synchronous flush of the whole store) and one
// full load of a populated store. Targets: a save under 2 ms, a load under
// 5 ms (medians: run with --benchmark_repetitions=9).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "platform/engine/log.h"
#include "save_store_fixture.h"

namespace md::bench {
namespace {

// Saves the coins once per iteration; returns the worst single save in ms.
double TimeCoinSaves(benchmark::State& state) {
  double worst = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    ++Modules::totalCoin;
    Modules::SaveCoin();
    worst = std::max(
        worst, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                   .count());
  }
  return worst;
}

void BM_SaveCoin(benchmark::State& state) {
  SetLogLevel(LogLevel::kError);
  PopulatedStore store;
  // The worst single save is what decides whether a mid-run save can cost a
  // frame (16.7 ms), so it is reported beside the mean.
  double worst = TimeCoinSaves(state);
  state.counters["storeBytes"] = static_cast<double>(store.prefs->Serialize().size());
  state.counters["worstMs"] = worst;
}
BENCHMARK(BM_SaveCoin)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same save with the write-behind writer: what the frame pays.
void BM_SaveCoinWriteBehind(benchmark::State& state) {
  SetLogLevel(LogLevel::kError);
  PopulatedStore store;
  store.prefs->SetWriteBehind(true);
  double worst = TimeCoinSaves(state);
  store.prefs->WaitForWrites();
  state.counters["worstMs"] = worst;
}
BENCHMARK(BM_SaveCoinWriteBehind)->Unit(benchmark::kMillisecond)->UseRealTime();

// A run saves the hoverboard count mid-run; the cipher alone, without the disk.
void BM_CipherOnly(benchmark::State& state) {
  std::string mission(180, 'm');
  for (auto _ : state)
    benchmark::DoNotOptimize(SaveLoadData::MaHoaVigenere(mission, SaveLoadData::khoaBiMat));
}
BENCHMARK(BM_CipherOnly)->Unit(benchmark::kMicrosecond);

void BM_LoadEverything(benchmark::State& state) {
  SetLogLevel(LogLevel::kError);
  PopulatedStore store;
  for (auto _ : state) {
    store.Open();
    Modules::LoadDataSave();
  }
}
BENCHMARK(BM_LoadEverything)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace md::bench
