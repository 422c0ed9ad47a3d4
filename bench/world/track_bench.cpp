// The track's two costs: building the whole segment pool (on the loading
// screen, spread over physics steps; here all at once) and one frame of the
// track at top speed (scrolling, recycling, the deferred segment resets and
// the score step). Targets on the development machine: under 300 ms and
// under 50 us.
#include <benchmark/benchmark.h>

#include "platform/engine/log.h"
#include "tests/world/authored_track.h"

namespace md {
namespace {

test::AuthoredTrack& Track() {
  static test::AuthoredTrack* track = [] {
    SetLogLevel(LogLevel::kError);
    auto* t = new test::AuthoredTrack();
    Modules::engine = &t->engine;
    std::string error;
    if (!t->Load(&error)) {
      LogError("track bench: " + error);
      std::abort();
    }
    Modules::gameGuide = "NO";
    t->BuildPoolAndOpenGame();
    return t;
  }();
  return *track;
}

void BM_BuildWholePool(benchmark::State& state) {
  test::AuthoredTrack& t = Track();
  const GameObject* source = (*t.engine.Assets().FindScene("Loading"))[0];
  int copies = 0;
  for (auto _ : state) {
    state.PauseTiming();
    GameObject* poolObject = t.engine.Instantiate(*source);
    auto* pool = poolObject->GetComponent<CreatePoolTerrains>();
    state.ResumeTiming();
    pool->CallStart();
    while (pool->BuildNext()) {
    }
    state.PauseTiming();
    copies = pool->runTime;
    t.engine.Destroy(poolObject);
    t.engine.RunFrame(0);
    state.ResumeTiming();
  }
  state.counters["copies"] = copies;
}
BENCHMARK(BM_BuildWholePool)->Unit(benchmark::kMillisecond);

void BM_TrackFrameAtTopSpeed(benchmark::State& state) {
  test::AuthoredTrack& t = Track();
  Modules::statusGame = StatusGame::play;
  Modules::speedGame = Modules::maxSpeedGame;
  int laid = t.track->segmentsLaid;
  for (auto _ : state) t.engine.RunFrame(Clock::kTicksPerSecond / 60);
  state.counters["segmentsLaid"] = t.track->segmentsLaid - laid;
}
BENCHMARK(BM_TrackFrameAtTopSpeed)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace md
