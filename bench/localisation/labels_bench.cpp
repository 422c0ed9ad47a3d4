// A page of 200 labels in mixed scripts (Latin, Cyrillic, Vietnamese, Arabic,
// Japanese, Korean, Chinese, with colour tags and wrapping): the first layout
// of a new page, and a frame of the page once laid out, which should do no
// shaping at all. The GL draw is not part of either: it is one buffer upload
// and a few draw calls whatever the text.
#include <benchmark/benchmark.h>

#include <memory>

#include "localisation/all_languages.h"
#include "localisation/language_fonts.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/text/text_layout.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_text.h"

namespace md {
namespace {

const LangList* const kSamples[] = {
    &AllLanguages::menuNoteMissions,   &AllLanguages::menuNoteHoverboard,
    &AllLanguages::playBonusContent,   &AllLanguages::menuTapToPlay,
    &AllLanguages::shopDetailChestbox, &AllLanguages::playBeginMove,
    &AllLanguages::topLoginFacebook,   &AllLanguages::menuNoteInvite,
};

struct Page {
  Engine engine;
  UiSystem ui;
  Page() {
    ui.SetScreenSize(540, 960);
    GameObject* canvas = engine.CreateObject("Canvas");
    canvas->AddComponent<UiCanvas>();
    for (int i = 0; i < 200; ++i) {
      GameObject* o = engine.CreateObject("Label", canvas);
      auto* rt = o->AddComponent<RectTransform>();
      rt->anchorMin = rt->anchorMax = {0, 0};
      rt->anchoredPosition = {240, 4.0f * static_cast<float>(i)};
      rt->sizeDelta = {220, 60};
      auto* t = o->AddComponent<UiText>();
      int lang = i % AllLanguages::kLanguageCount;
      t->SetFont(i % 2 ? AllLanguages::FontLangA(lang) : AllLanguages::FontLangB(lang));
      t->text = (*kSamples[i % 8])[lang];
      t->fontSize = 14;
      t->alignment = lang == 6 ? 2 : 0;
    }
  }
};

void Prepare() {
  SetLogLevel(LogLevel::kError);
  if (AllLanguages::listFontLangA.empty()) InstallLanguageFonts();
}

void BM_FirstLayout(benchmark::State& state) {
  Prepare();
  {
    Page warm;
    warm.ui.BuildFrame(warm.engine);
  }  // fonts opened, glyphs rasterised once
  for (auto _ : state) {
    state.PauseTiming();
    auto page = std::make_unique<Page>();
    state.ResumeTiming();
    page->ui.BuildFrame(page->engine);
    benchmark::DoNotOptimize(page->ui.VertexCount());
    state.PauseTiming();
    page.reset();
    state.ResumeTiming();
  }
  state.counters["labels"] = 200;
}
BENCHMARK(BM_FirstLayout)->Unit(benchmark::kMillisecond);

void BM_SteadyFrame(benchmark::State& state) {
  Prepare();
  Page page;
  page.ui.BuildFrame(page.engine);
  int64_t layouts = LayoutCount();
  for (auto _ : state) {
    page.ui.BuildFrame(page.engine);
    benchmark::DoNotOptimize(page.ui.VertexCount());
  }
  // Steady frames must not shape: a layout here is a cache fault.
  state.counters["layoutsPerFrame"] =
      static_cast<double>(LayoutCount() - layouts) / static_cast<double>(state.iterations());
  state.counters["vertices"] = static_cast<double>(page.ui.VertexCount());
}
BENCHMARK(BM_SteadyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace md
