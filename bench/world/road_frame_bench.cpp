// A frame of a run on the full authored road: the real segment pool laid by
// the track controller, with its barriers (trains moving and horning),
// pick-ups revealing and spinning, scenery and signals, fog and the curved
// world, drawn at 540x960 through the software renderer, headless. Reports
// the mean milliseconds of drawing, the logic's own microseconds and the
// vertices submitted. (The runner, chaser and HUD are the runner's and the
// pages' and are not in this frame.)
//   road_frame_bench                                   all cores
//   LP_NUM_THREADS=2 taskset -c 0,1 road_frame_bench   two cores
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>

#include "platform/engine/log.h"
#include "platform/render/camera.h"
#include "platform/render/curved_world.h"
#include "platform/render/render_system.h"
#include "platform/render/scene_environment.h"
#include "platform/window/window.h"
#include "tests/world/authored_track.h"

namespace md {
namespace {

struct Road {
  std::unique_ptr<Window> window;
  test::AuthoredTrack track;
  std::unique_ptr<RenderSystem> render;
};

Road* TheRoad() {
  static Road* road = [] {
    SetLogLevel(LogLevel::kWarning);
    auto* r = new Road();
    std::string error;
    r->window = Window::Create({540, 960, true}, &error);
    Modules::engine = &r->track.engine;
    if (!r->window || !r->track.Load(&error)) {
      std::fprintf(stderr, "road_frame_bench: %s\n", error.c_str());
      return static_cast<Road*>(nullptr);
    }
    r->render =
        std::make_unique<RenderSystem>(r->window.get(), r->track.render, RenderOptions{true});
    if (!r->render->Ok()) return static_cast<Road*>(nullptr);
    Engine& engine = r->track.engine;
    engine.AddSystem(r->render.get());
    Modules::gameGuide = "NO";
    r->track.BuildPoolAndOpenGame();
    auto* env = engine.CreateObject("Environment")->AddComponent<SceneEnvironment>();
    env->skyMaterial = r->track.render.FindMaterial("sky_day");
    auto* curve = engine.CreateObject("Curve")->AddComponent<CurvedWorld>();
    curve->bendX = 1.6f;
    curve->bendY = 2.2f;
    GameObject* cam = engine.Find("MainCamera");
    cam->GetTransform().SetLocalPosition({0, 7.2f, -11});
    cam->GetTransform().SetLocalEulerAngles({19, 0, 0});
    auto* camera = cam->AddComponent<Camera>();
    camera->fieldOfView = 62;
    camera->farClip = 320;
    Modules::statusGame = StatusGame::play;
    Modules::speedGame = Modules::maxSpeedGame;
    return r;
  }();
  return road;
}

void BM_RoadFrame(benchmark::State& state) {
  Road* road = TheRoad();
  if (!road) return state.SkipWithError("no GL context or assets");
  Engine& engine = road->track.engine;
  for (int i = 0; i < 10; ++i) {  // warm up: shaders, uploads, the driver's caches
    engine.RunFrame(100);
    engine.Render();
    road->window->SwapBuffers();
  }
  RenderStats before = road->render->Stats();
  double logicMicros = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    engine.RunFrame(100);
    logicMicros +=
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
    engine.Render();
    road->window->SwapBuffers();
  }
  const RenderStats& after = road->render->Stats();
  double frames = static_cast<double>(after.frames - before.frames);
  state.counters["meanRenderMs"] = (after.renderMillisTotal - before.renderMillisTotal) / frames;
  state.counters["logicUs"] = logicMicros / frames;
  state.counters["drawCalls"] =
      static_cast<double>(after.drawCallsTotal - before.drawCallsTotal) / frames;
  state.counters["vertices"] = static_cast<double>(after.lastVertices);
}
BENCHMARK(BM_RoadFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
}  // namespace md
