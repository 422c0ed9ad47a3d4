#include "flow/load_controller.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/render/shader_warm_up.h"
#include "state/modules.h"
#include "state/segment_pool_build.h"

namespace md {

namespace {

void KeepAcrossScenes(Engine& engine, GameObject* object) {
  if (!object) return;
  // Only roots survive a scene load; a pool authored under another object
  // moves to the top first.
  if (object->Parent()) object->SetParent(nullptr);
  engine.KeepOnLoad(object);
}

// The effect is reached through its operation's name, as the scene binds
// it, so the loading screen need not know the panel's component type.
void CallOperation(GameObject* object, std::string_view name) {
  if (!object) return;
  for (size_t s = 0; s < object->ComponentSlots(); ++s) {
    Component* c = object->ComponentAt(s);
    if (!c) continue;
    int op = c->GetType().FindOperation(name);
    if (op >= 0) {
      c->GetType().operations[static_cast<size_t>(op)].call(*c);
      return;
    }
  }
}

}  // namespace

SegmentPoolBuild* LoadController::Pool() const {
  GameObject* pool = poolTerrains.Get();
  return pool ? pool->GetComponent<SegmentPoolBuild>() : nullptr;
}

void LoadController::Start() {
  if (startOnStart) CallStart();
}

void LoadController::CallStart() {
  Modules::poolTerrains = poolTerrains;
  Modules::poolOthers = poolOthers;
  KeepAcrossScenes(GetEngine(), poolTerrains.Get());
  KeepAcrossScenes(GetEngine(), poolOthers.Get());
  // The renderer compiles its shaders while the screen waits, so the run's
  // first frames do not stall on them.
  if (ShaderWarmUp* warmUp = GetEngine().GetService<ShaderWarmUp>()) warmUp->RequestWarmUp();
  CallLater("CallRun", kRunDelay);
}

void LoadController::CallRun() {
  if (SegmentPoolBuild* pool = Pool())
    pool->CallStart();
  else
    LogInfo("loading: no segment pool to build");
  CallLater("CheckProgress", kCheckEvery);
}

void LoadController::CheckProgress() {
  // Without a builder there is nothing to wait for. The bar shows the slower
  // of the pool and the renderer's warm-up (which is nearly always done first).
  SegmentPoolBuild* pool = Pool();
  float fill = pool ? std::clamp(pool->GetPercent(), 0.0f, 1.0f) : 1.0f;
  if (const ShaderWarmUp* warmUp = GetEngine().GetService<ShaderWarmUp>())
    fill = std::min(fill, std::clamp(warmUp->WarmUpProgress(), 0.0f, 1.0f));
  if (UiPicture* bar = imgProgress.Get()) {
    bar->fillAmount = fill;
    bar->color = Lerp(colorStart, colorEnd, fill);
  }
  if (fill < 1) {
    CallLater("CheckProgress", kCheckEvery);
    return;
  }
  if (GameObject* effect = effectPanel.Get()) {
    effect->SetActive(true);
    CallOperation(effect, "CallClose");
  }
  CallLater("NextScene", kNextSceneDelay);
}

void LoadController::NextScene() {
  CancelAllCalls();
  if (!GetEngine().LoadScene(nameSceneLoad))
    LogError("loading: no scene called \"" + nameSceneLoad + "\" to open");
}

}  // namespace md
