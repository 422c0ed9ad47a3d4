// The cost of posing the models on screen each frame: a run has the runner
// and the chaser, the menu and the gallery up to nine rigs of nineteen bones.
// The bones are chained one under the other, the worst case for the
// transforms' invalidation (a real rig branches at the chest and hips).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/animation/animation_library.h"
#include "platform/animation/clip_player.h"
#include "platform/engine/engine.h"

namespace md {
namespace {

const char* kBones[] = {"Hips",  "Spine", "Chest",    "Neck",  "Head", "ArmL", "ForearmL",
                        "HandL", "ArmR",  "ForearmR", "HandR", "Back", "LegL", "ShinL",
                        "FootL", "LegR",  "ShinR",    "FootR", "Board"};

// A looping clip that turns every bone, keyed twelve times, like a run cycle.
std::string RunLikeClip() {
  std::string curves;
  for (const char* bone : kBones) {
    if (!curves.empty()) curves += ",";
    curves += "\"" + std::string(bone) + ".rotation\": [";
    for (int k = 0; k <= 12; ++k)
      curves += (k ? "," : "") + std::string("[") + std::to_string(1.2 * k / 12) + ", " +
                std::to_string(k * 7 % 40) + ", 0, 0]";
    curves += "]";
  }
  return R"({"clips": {"run": {"length": 1.2, "wrap": "loop", "ease": "linear", "curves": {)" +
         curves + R"(, "Hips.position": [[0, 0, 1, 0], [0.6, 0, 1.1, 0], [1.2, 0, 1, 0]]}}}})";
}

void BM_PoseRigs(benchmark::State& state) {
  Engine engine;
  AnimationLibrary lib;
  std::string error;
  if (!lib.AddSet("b", RunLikeClip(), &error) || !lib.FinishControllers(&error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  std::vector<ClipPlayer*> players;
  for (int r = 0; r < state.range(0); ++r) {
    GameObject* root = engine.CreateObject("Rig");
    GameObject* parent = root;
    for (const char* bone : kBones) parent = engine.CreateObject(bone, parent);
    auto* p = root->AddComponent<ClipPlayer>();
    p->Play(lib.FindClip("b/run"), 0);
    players.push_back(p);
  }
  for (auto _ : state)
    for (ClipPlayer* p : players) p->Advance(1.0f / 60);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PoseRigs)->Arg(2)->Arg(9);

}  // namespace
}  // namespace md
