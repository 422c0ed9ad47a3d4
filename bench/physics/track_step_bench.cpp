// BM_TrackStep/own and BM_TrackStep/bullet: the same track workload per
// physics step on our layer and on a general library, in one run.
#include <benchmark/benchmark.h>

#include "bench/physics/track_backend.h"
#include "platform/engine/log.h"

namespace md::bench {
namespace {

enum class Backend { kOwn, kBullet };

void BM_TrackStep(benchmark::State& state, Backend backend) {
  SetLogLevel(LogLevel::kWarning);
  std::unique_ptr<TrackBackend> track =
      backend == Backend::kOwn ? MakeOwnTrack() : MakeBulletTrack();
  // Settle the runner on the ground and let every array reach its size.
  for (int i = 0; i < 200; ++i) track->Step();
  for (auto _ : state) benchmark::DoNotOptimize(track->Step());
  state.counters["runnerY"] = track->RunnerHeight();
}

BENCHMARK_CAPTURE(BM_TrackStep, own, Backend::kOwn)->Unit(benchmark::kMicrosecond);
#ifdef MD_BENCH_HAVE_BULLET
BENCHMARK_CAPTURE(BM_TrackStep, bullet, Backend::kBullet)->Unit(benchmark::kMicrosecond);
#endif

}  // namespace
}  // namespace md::bench
