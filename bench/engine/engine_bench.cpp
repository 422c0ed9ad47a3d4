// The engine's per-frame cost: dispatching the hooks of many live components,
// and copying a segment-sized template.
#include <benchmark/benchmark.h>

#include "platform/engine/engine.h"

namespace md {
namespace {

class Spin : public Component {
  MD_COMPONENT(Spin)
 public:
  float angle = 0;
  void Update() override { angle += 1.5f; }
};

class Holder : public Component {
  MD_COMPONENT(Holder)
 public:
  ObjectRef target;
  float value = 1;
  static void Describe(TypeBuilder<Holder>& t) {
    t.Field("target", &Holder::target).Field("value", &Holder::value);
  }
};

// 5,000 active components, one frame each iteration (no physics step due).
void BM_FrameDispatch5000(benchmark::State& state) {
  Engine engine;
  for (int i = 0; i < 1000; ++i) {
    GameObject* o = engine.CreateObject("o");
    for (int c = 0; c < 5; ++c) o->AddComponent<Spin>();
  }
  // Pooled, inactive objects cost nothing per frame.
  GameObject* pool = engine.CreateObject("pool");
  for (int i = 0; i < 2000; ++i) engine.CreateObject("pooled", pool)->AddComponent<Spin>();
  pool->SetActive(false);
  engine.GetClock().SetFixedStep(1e6f);
  engine.RunFrame(100);
  for (auto _ : state) engine.RunFrame(100);
  state.SetItemsProcessed(state.iterations() * 5000);
}
BENCHMARK(BM_FrameDispatch5000)->Unit(benchmark::kMicrosecond);

// A template of 200 objects (a laid segment's size), each with a component
// that references another object of the tree.
void BM_CopyTemplate200(benchmark::State& state) {
  Engine engine;
  GameObject* root = engine.CreateObject("segment");
  std::vector<GameObject*> all{root};
  for (int i = 1; i < 200; ++i) {
    GameObject* parent = all[static_cast<size_t>(i - 1) / 4];
    GameObject* o = engine.CreateObject("piece", parent);
    o->GetTransform().SetLocalPosition({static_cast<float>(i % 3), 0, static_cast<float>(i)});
    all.push_back(o);
  }
  for (size_t i = 0; i < all.size(); ++i) all[i]->AddComponent<Holder>()->target = all[(i * 7) % all.size()];
  root->SetActive(false);  // a template at rest
  for (auto _ : state) {
    GameObject* copy = engine.Instantiate(*root);
    benchmark::DoNotOptimize(copy);
    state.PauseTiming();
    engine.Destroy(copy);
    engine.RunFrame(0);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_CopyTemplate200)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace md
