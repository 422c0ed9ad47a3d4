// A steady frame of a laid-out page (rows of layout groups holding an icon,
// a label and a button) with a scene of world objects beside it, as during a
// run. The UI should cost the same however big the world is: it must not
// search the scene for its canvases, and it should allocate nothing.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_layout_group.h"
#include "platform/ui/ui_picture.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_text.h"

namespace md {
namespace {

RectTransform* AddRect(GameObject* o, Vec2 size) {
  auto* rt = o->AddComponent<RectTransform>();
  rt->sizeDelta = size;
  return rt;
}

void BM_PageFrameBesideTheWorld(benchmark::State& state) {
  SetLogLevel(LogLevel::kError);
  Engine engine;
  UiSystem ui;
  ui.SetScreenSize(540, 960);
  // The world: trees of a few levels with renderers, none of them UI.
  for (int64_t i = 0; i < state.range(0); i += 10) {
    GameObject* segment = engine.CreateObject("Segment");
    for (int k = 0; k < 9; ++k) engine.CreateObject("Part", segment)->AddComponent<MeshRenderer>();
  }
  GameObject* canvas = engine.CreateObject("Canvas");
  canvas->AddComponent<UiCanvas>();
  AddRect(canvas, {480, 800});
  GameObject* column = engine.CreateObject("Column", canvas);
  AddRect(column, {440, 760});
  auto* v = column->AddComponent<UiVerticalLayout>();
  v->spacing = 4;
  v->childControlWidth = v->childForceExpandWidth = true;
  for (int r = 0; r < 20; ++r) {
    GameObject* row = engine.CreateObject("Row", column);
    AddRect(row, {0, 34});
    row->AddComponent<UiHorizontalLayout>()->spacing = 6;
    GameObject* icon = engine.CreateObject("Icon", row);
    AddRect(icon, {30, 30});
    icon->AddComponent<UiPicture>();
    GameObject* label = engine.CreateObject("Label", row);
    AddRect(label, {300, 30});
    auto* t = label->AddComponent<UiText>();
    t->text = "Row " + std::to_string(r);
    t->fontSize = 18;
    GameObject* button = engine.CreateObject("Button", row);
    AddRect(button, {80, 30});
    button->AddComponent<UiPicture>();
    button->AddComponent<UiButton>();
  }
  ui.BuildFrame(engine);  // lays the labels out and fills the atlas once
  for (auto _ : state) {
    ui.BuildFrame(engine);
    benchmark::DoNotOptimize(ui.VertexCount());
  }
  state.counters["sceneObjects"] = static_cast<double>(engine.Objects().LiveCount());
}
BENCHMARK(BM_PageFrameBesideTheWorld)->Arg(0)->Arg(2000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace md
