// Frames of a run on the full authored road, drawn at 540x960 through the
// software renderer, headless:
//   BM_RoadFrame  the road alone: the real segment pool laid by the track
//                 controller, with its barriers (trains moving and horning),
//                 pick-ups revealing and spinning, scenery and signals, fog
//                 and the curved world;
//   BM_RunFrame   the frame a player sees most: that road with the runner
//                 (characters/max), the chaser (characters/chaser) behind it
//                 and a HUD canvas of texts and pictures over it.
// Each reports the mean milliseconds of drawing (waiting for the GPU), the
// process's CPU milliseconds per frame (the software renderer's threads
// included, so it reads the work even on a busy machine), the logic's own
// microseconds, draw calls and the vertices submitted per frame (world and
// HUD), and the main thread's own CPU milliseconds (mainCpuMs: the vertex
// work and the draw submission, which more cores do not shorten). The set-up warms the shaders up behind a stand-in loading screen as
// the game does, then reports the first run frame and the worst of the next
// 300 frames (firstFrameMs, worstFrameMs); MD_BENCH_NO_WARM_UP=1 skips the
// warm-up to show what it saves (start with MESA_SHADER_CACHE_DISABLE=true so
// an earlier run's disk cache does not hide the compilation), and
// MD_BENCH_SHOT=frame.png saves the run frame to look at.
//   road_frame_bench                    all cores
//   taskset -c 0,1 road_frame_bench     two cores
// The window picks the software renderer's thread count from the processors
// the process may use (two on two, eight at most); LP_NUM_THREADS=N overrides it.
// This machine's speed wanders by a third within minutes, so comparing two
// builds by time takes many alternating runs. Instructions do not wander:
//   MD_BENCH_COUNTED_FRAMES=5 valgrind --tool=callgrind --instr-atstart=no
//     road_frame_bench --benchmark_filter=BM_RunFrame   (one command)
// counts five run frames, every thread of the renderer included, and repeats
// to the thousandth (--separate-threads=yes gives the main thread its own);
// bench/world/count_run_frame.sh runs it and prints the sums per frame.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#define CALLGRIND_DUMP_STATS_AT(name)
#endif

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <ctime>
#include <memory>

#include "platform/engine/log.h"
#include "platform/render/camera.h"
#include "platform/render/curved_world.h"
#include "platform/render/render_system.h"
#include "platform/render/scene_environment.h"
#include "platform/render/sprite_assets.h"
#include "platform/ui/ui_picture.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_text.h"
#include "platform/window/window.h"
#include "runner/character_models.h"
#include "tests/world/authored_track.h"

namespace md {
namespace {

using Ms = std::chrono::duration<double, std::milli>;

double CpuMillis(clockid_t clock = CLOCK_PROCESS_CPUTIME_ID) {
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The template's object tree with only what draws: the runner's and the
// chaser's rules are other benchmarks' business, their meshes are this one's.
nlohmann::json DisplayOnly(nlohmann::json o) {
  nlohmann::json kept = nlohmann::json::array();
  for (auto& c : o["components"])
    if (c.value("type", "") == "MeshRenderer") kept.push_back(c);
  o["components"] = kept;
  if (o.contains("children"))
    for (auto& child : o["children"]) child = DisplayOnly(child);
  return o;
}

struct Run {
  std::unique_ptr<Window> window;
  test::AuthoredTrack track;
  std::unique_ptr<RenderSystem> render;
  std::unique_ptr<UiSystem> ui;
  std::vector<GameObject*> extras;  // the runner, the chaser and the HUD: on for BM_RunFrame
  double firstFrameMs = 0, worstFrameMs = 0;
  int warmUpFrames = 0;

  double Frame() {
    auto t0 = std::chrono::steady_clock::now();
    track.engine.RunFrame(100);
    track.engine.Render();
    glFinish();
    window->SwapBuffers();
    return Ms(std::chrono::steady_clock::now() - t0).count();
  }

  // The characters' templates (bodies, poses, the characters themselves),
  // display-only, each once the templates it names are in.
  bool AddCharacterTemplates(std::string* error) {
    namespace fs = std::filesystem;
    fs::path templates = fs::path(MD_ASSET_DIR) / "templates";
    std::vector<fs::path> left;
    for (auto& entry : fs::recursive_directory_iterator(templates / "characters"))
      if (entry.path().extension() == ".json") left.push_back(entry.path());
    while (!left.empty()) {
      std::vector<fs::path> later;
      for (const fs::path& p : left) {
        std::string name = fs::relative(p, templates).replace_extension().generic_string();
        nlohmann::json t = DisplayOnly(nlohmann::json::parse(test::AuthoredTrack::Read(p)));
        if (!track.engine.Assets().AddTemplate(name, t.dump(), error)) later.push_back(p);
      }
      if (later.size() == left.size()) return false;
      left = std::move(later);
    }
    return true;
  }

  GameObject* Hud(Engine& engine) {
    GameObject* canvas = engine.CreateObject("Hud");
    canvas->AddComponent<UiCanvas>();
    canvas->AddComponent<RectTransform>()->sizeDelta = {480, 800};
    auto place = [&](const char* name, Vec2 at, Vec2 size) {
      GameObject* o = engine.CreateObject(name, canvas);
      auto* rt = o->AddComponent<RectTransform>();
      rt->anchoredPosition = at;
      rt->sizeDelta = size;
      return o;
    };
    SpriteAssets& sprites = SpriteAssets::ForDirectory(MD_ASSET_DIR);
    const char* pictures[] = {"generated:stripes", "solid:#F2C230", "solid:#2B5FB8",
                              "solid:#D83A3A"};
    for (int i = 0; i < 4; ++i) {
      auto* p = place("Icon", {-200.0f + 40 * static_cast<float>(i), 360}, {34, 34})
                    ->AddComponent<UiPicture>();
      if (const SpriteRef* s = sprites.Find(pictures[i])) p->SetSprite(*s);
    }
    place("Pause", {205, 360}, {48, 48})->AddComponent<UiPicture>()->color = {1, 1, 1, 0.8f};
    const char* texts[] = {"001234", "x2", "57", "Best 20480"};
    for (int i = 0; i < 4; ++i) {
      auto* t = place("Text", {120, 360 - 34.0f * static_cast<float>(i)}, {200, 32})
                    ->AddComponent<UiText>();
      t->text = texts[i];
      t->fontSize = 26;
    }
    return canvas;
  }

  bool Build(std::string* error) {
    SetLogLevel(LogLevel::kWarning);
    window = Window::Create({540, 960, true}, error);
    Modules::engine = &track.engine;
    if (!window || !LoadCharacterModels(track.render, MD_ASSET_DIR, error) || !track.Load(error) ||
        !AddCharacterTemplates(error))
      return false;
    std::string env = test::AuthoredTrack::Read(std::string(MD_ASSET_DIR) +
                                                "/templates/world/env_city.json");
    if (!track.engine.Assets().AddTemplate("world/env_city", env, error)) return false;
    render = std::make_unique<RenderSystem>(window.get(), track.render, RenderOptions{true});
    if (!render->Ok()) return *error = render->Error(), false;
    ui = std::make_unique<UiSystem>();
    ui->SetScreenSize(window->Width(), window->Height());
    Engine& engine = track.engine;
    engine.AddSystem(render.get());
    engine.AddSystem(ui.get());
    Modules::gameGuide = "NO";
    // The loading screen's wait: the pool builds while the shaders warm up
    // (and the screen's texts load the fonts, here the HUD's).
    if (!std::getenv("MD_BENCH_NO_WARM_UP")) render->RequestWarmUp();
    track.BuildPoolAndOpenGame();
    GameObject* hud = Hud(engine);
    do {
      engine.Render();
      ++warmUpFrames;
    } while (render->WarmUpProgress() < 1);
    engine.Instantiate(*engine.Assets().FindTemplate("world/env_city"));
    auto* curve = engine.CreateObject("Curve")->AddComponent<CurvedWorld>();
    curve->bendX = 1.6f;
    curve->bendY = 2.2f;
    GameObject* cam = engine.Find("MainCamera");
    cam->GetTransform().SetLocalPosition({0, 7.2f, -11});
    cam->GetTransform().SetLocalEulerAngles({19, 0, 0});
    auto* camera = cam->AddComponent<Camera>();
    camera->fieldOfView = 62;
    camera->farClip = 320;
    GameObject* runner = engine.Instantiate(*engine.Assets().FindTemplate("characters/max"));
    GameObject* chaser = engine.Instantiate(*engine.Assets().FindTemplate("characters/chaser"));
    chaser->GetTransform().SetLocalPosition({0, 0, -4.5f});
    extras = {runner, chaser, hud};
    Modules::statusGame = StatusGame::play;
    Modules::speedGame = Modules::maxSpeedGame;
    firstFrameMs = Frame();
    // Under callgrind the worst frame means nothing and 300 frames take minutes.
    if (!std::getenv("MD_BENCH_COUNTED_FRAMES"))
      for (int i = 0; i < 300; ++i) worstFrameMs = std::max(worstFrameMs, Frame());
    if (const char* shot = std::getenv("MD_BENCH_SHOT"))
      if (!render->SaveScreenshotPng(shot, error)) return false;
    return true;
  }
};

Run* TheRun() {
  static Run* run = [] {
    auto* r = new Run();
    std::string error;
    if (!r->Build(&error)) {
      std::fprintf(stderr, "road_frame_bench: %s\n", error.c_str());
      return static_cast<Run*>(nullptr);
    }
    return r;
  }();
  return run;
}

void Frames(benchmark::State& state, bool withRunner) {
  Run* run = TheRun();
  if (!run) return state.SkipWithError("no GL context or assets");
  for (GameObject* o : run->extras) o->SetActive(withRunner);
  for (int i = 0; i < 10; ++i) run->Frame();  // the driver's caches after the switch
  if (const char* counted = std::getenv("MD_BENCH_COUNTED_FRAMES")) {
    // Instructions are the one measure this machine's wandering speed does
    // not move: run under callgrind (--instr-atstart=no), only these frames,
    // the renderer's threads included, are counted.
    CALLGRIND_START_INSTRUMENTATION;
    for (int i = std::atoi(counted); i > 0; --i) run->Frame();
    CALLGRIND_DUMP_STATS_AT(withRunner ? "run frames" : "road frames");
    CALLGRIND_STOP_INSTRUMENTATION;
    return state.SkipWithError("counted frames only (MD_BENCH_COUNTED_FRAMES)");
  }
  Engine& engine = run->track.engine;
  RenderStats before = run->render->Stats();
  double logicMicros = 0, drawMillis = 0, cpu0 = CpuMillis();
  double mainCpu0 = CpuMillis(CLOCK_THREAD_CPUTIME_ID);
  int64_t vertices = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    engine.RunFrame(100);
    auto t1 = std::chrono::steady_clock::now();
    engine.Render();
    glFinish();
    drawMillis += Ms(std::chrono::steady_clock::now() - t1).count();
    logicMicros += std::chrono::duration<double, std::micro>(t1 - t0).count();
    vertices += run->render->Stats().lastVertices + static_cast<int64_t>(run->ui->VertexCount());
    run->window->SwapBuffers();
  }
  const RenderStats& after = run->render->Stats();
  double frames = static_cast<double>(after.frames - before.frames);
  state.counters["meanRenderMs"] = drawMillis / frames;
  state.counters["cpuMs"] = (CpuMillis() - cpu0) / frames;
  state.counters["mainCpuMs"] = (CpuMillis(CLOCK_THREAD_CPUTIME_ID) - mainCpu0) / frames;
  state.counters["logicUs"] = logicMicros / frames;
  state.counters["drawCalls"] =
      static_cast<double>(after.drawCallsTotal - before.drawCallsTotal) / frames +
      (withRunner ? run->ui->LastDrawCalls() : 0);
  state.counters["vertices"] = static_cast<double>(vertices) / frames;
  state.counters["firstFrameMs"] = run->firstFrameMs;
  state.counters["worstFrameMs"] = run->worstFrameMs;
}

void BM_RoadFrame(benchmark::State& state) { Frames(state, false); }
void BM_RunFrame(benchmark::State& state) { Frames(state, true); }
BENCHMARK(BM_RoadFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_RunFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
}  // namespace md
