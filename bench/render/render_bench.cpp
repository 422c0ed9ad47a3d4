// A typical frame of a run: three laid segments with their barriers and
// scenery, 100 coins, particles, fog and the curved world, drawn at 540x960
// through the software renderer, headless. Reports the mean milliseconds of a
// frame's drawing (waiting for the GPU to finish) and the draw calls.
//   render_bench                                   all cores
//   LP_NUM_THREADS=2 taskset -c 0,1 render_bench   two cores
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/render/blob_shadow.h"
#include "platform/render/camera.h"
#include "platform/render/curved_world.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/model.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_system.h"
#include "platform/render/scene_environment.h"
#include "platform/window/window.h"

namespace md {
namespace {

// Build opens the window, loads the assets, creates the renderer and then places the objects
// through Mesh and Particles. The order matters: the renderer is given the window and the assets,
// and Mesh looks its models up in those assets.
struct Scene {
  std::unique_ptr<Window> window;
  RenderAssets assets;
  Engine engine;
  std::unique_ptr<RenderSystem> render;

  GameObject* Mesh(const char* model, Vec3 p, Vec3 euler = {}) {
    GameObject* o = engine.CreateObject(model);
    o->GetTransform().SetLocalPosition(p);
    o->GetTransform().SetLocalEulerAngles(euler);
    auto* mr = o->AddComponent<MeshRenderer>();
    mr->model = assets.FindModel(model);
    // A missing model is reported but does not stop the build: the object stays with a null model,
    // so look at stderr before comparing figures.
    if (!mr->model) std::fprintf(stderr, "no model %s\n", model);
    return o;
  }

  ParticleSystem* Particles(Vec3 p, bool loop, int burst, float rate) {
    GameObject* o = engine.CreateObject("fx");
    o->GetTransform().SetLocalPosition(p);
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->material = assets.FindMaterial("spark");
    ps->loop = loop;
    ps->burst = burst;
    ps->rate = rate;
    ps->spread = 180;
    ps->Play();
    return ps;
  }

  bool Build(std::string* error) {
    SetLogLevel(LogLevel::kWarning);
    window = Window::Create({540, 960, true}, error);
    if (!window || !assets.LoadDirectory(MD_ASSET_DIR, error)) return false;
    render = std::make_unique<RenderSystem>(window.get(), assets, RenderOptions{true});
    if (!render->Ok()) return *error = render->Error(), false;
    engine.AddSystem(render.get());

    GameObject* env = engine.CreateObject("Environment");
    auto* e = env->AddComponent<SceneEnvironment>();
    e->skyMaterial = assets.FindMaterial("sky_day");
    e->fogStart = 60;
    e->fogEnd = 150;
    e->fogColor = {0.81f, 0.92f, 0.99f, 1};
    auto* curve = engine.CreateObject("Curve")->AddComponent<CurvedWorld>();
    curve->bendX = 1.6f;
    curve->bendY = 2.2f;
    GameObject* cam = engine.CreateObject("MainCamera");
    cam->GetTransform().SetLocalPosition({0, 5.6f, -9.5f});
    cam->GetTransform().SetLocalEulerAngles({17, 0, 0});
    cam->AddComponent<Camera>()->fieldOfView = 62;

    const char* buildings[] = {"scenery/city_building_a", "scenery/city_building_b",
                               "scenery/city_building_c", "scenery/city_building_d"};
    // Three segments of 60 units, each with its own barriers and a train.
    for (int s = 0; s < 3; ++s) {
      float z0 = static_cast<float>(s) * 60;
      for (int r = 0; r < 3; ++r) Mesh("track/road_20", {0, 0, z0 + static_cast<float>(r) * 20});
      for (int b = 0; b < 5; ++b) {
        float z = z0 + static_cast<float>(b) * 12;
        // The index moves on with b and s, and the right side is one ahead of the left, so facing
        // buildings differ: b = 3, s = 1 gives entry 0 on the left and 1 on the right.
        Mesh(buildings[(b + s) % 4], {-20, 0, z});
        Mesh(buildings[(b + s + 1) % 4], {20, 0, z + 4});
        Mesh(b % 2 ? "scenery/tree_round" : "scenery/tree_pine", {-13.5f, 0, z + 5});
        Mesh("scenery/lamp_post", {10, 0, z + 5});
      }
      // The train's lane goes -5, 0, 5 over the three segments. The jump barrier takes the
      // mirrored lane, and the block barrier takes the middle unless the train is there, when it
      // moves to 5.
      float lane = static_cast<float>(s % 3) * 5 - 5;
      Mesh("trains/train_red", {lane, 0, z0 + 30});
      Mesh("barriers/barrier_jump", {-lane, 0, z0 + 12});
      Mesh("barriers/barrier_roll", {0, 0, z0 + 45});
      Mesh("barriers/barrier_block", {lane == 0 ? 5.0f : 0.0f, 0, z0 + 20});
      Mesh("ramps/ramp_train", {lane, 0, z0 + 16});
      Mesh("signals/signal_post", {-9.3f, 0.3f, z0 + 40});
    }
    // Rows of three coins, one per lane, 4.5 apart: coin 99 stands alone in row 33 at z = 152.5.
    // Each is turned 12 degrees further than the one before, so neighbours show different angles.
    for (int i = 0; i < 100; ++i)
      Mesh("pickups/coin",
           {static_cast<float>(i % 3) * 5 - 5, 1, 4 + static_cast<float>(i / 3) * 4.5f},
           {0, static_cast<float>(i) * 12, 0});
    Mesh("pickups/powerup_magnet", {5, 1.2f, 34});
    Mesh("pickups/key", {-5, 1.2f, 44});
    // Two steady streams with no burst, then a looping burst of 14 with no rate, so the frame
    // holds both ways of emitting.
    Particles({0, 1.2f, 8}, true, 0, 14);
    Particles({0, 0.2f, 2}, true, 0, 18);
    Particles({5, 3, 18}, true, 14, 0);
    engine.CreateObject("Shadow")->AddComponent<BlobShadow>();
    return true;
  }
};

// Built on the first call and kept for later ones, since the benchmark library may run the
// function several times while it settles on an iteration count. A failure is kept as well: later
// calls return null without another try.
Scene* TheScene() {
  static Scene* scene = [] {
    auto* s = new Scene();  // one GL context for the process, never torn down
    std::string error;
    if (!s->Build(&error)) {
      std::fprintf(stderr, "render_bench: %s\n", error.c_str());
      return static_cast<Scene*>(nullptr);
    }
    return s;
  }();
  return scene;
}

void BM_TypicalFrame(benchmark::State& state) {
  Scene* scene = TheScene();
  if (!scene) return state.SkipWithError("no GL context or assets");
  for (int i = 0; i < 10; ++i) {  // warm up: shaders, uploads, the driver's caches
    scene->engine.RunFrame(100);
    scene->engine.Render();
    scene->window->SwapBuffers();
  }
  // Has to be a copy: the totals already include the warm-up and earlier runs, and only their
  // growth from here on belongs to the loop below.
  RenderStats before = scene->render->Stats();
  for (auto _ : state) {
    scene->engine.RunFrame(100);
    scene->engine.Render();
    scene->window->SwapBuffers();
  }
  const RenderStats& after = scene->render->Stats();
  double frames = static_cast<double>(after.frames - before.frames);
  // Comes from the renderer's own total, so it can differ from the benchmark's time, which also
  // covers RunFrame and SwapBuffers.
  state.counters["meanRenderMs"] = (after.renderMillisTotal - before.renderMillisTotal) / frames;
  state.counters["drawCalls"] =
      static_cast<double>(after.drawCallsTotal - before.drawCallsTotal) / frames;
  // Taken from the last frame alone, not a mean like the two counters above.
  state.counters["vertices"] = static_cast<double>(after.lastVertices);
}
BENCHMARK(BM_TypicalFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
}  // namespace md
