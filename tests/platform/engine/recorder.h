// A component that writes every hook it receives into a shared log, so tests
// can state the exact order the engine promises.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/engine.h"

namespace md::test {

class HookRecorder : public Component {
  MD_COMPONENT(HookRecorder)

 public:
  std::vector<std::string>* log = nullptr;
  std::string label = "r";

  void Record(const char* hook) {
    if (log) log->push_back(label + "." + hook);
  }
  void OnCreate() override { Record("create"); }
  void OnEnable() override { Record("enable"); }
  void OnDisable() override { Record("disable"); }
  void Start() override { Record("start"); }
  void Update() override { Record("update"); }
  void LateUpdate() override { Record("late"); }
  void PhysicsStep() override { Record("physics"); }
  void OnDestroy() override { Record("destroy"); }
};

inline HookRecorder* AddRecorder(GameObject* o, std::vector<std::string>& log, std::string label) {
  // Added disabled so that the label is set before any hook can fire.
  auto owned = std::make_unique<HookRecorder>();
  owned->log = &log;
  owned->label = std::move(label);
  return static_cast<HookRecorder*>(o->Attach(std::move(owned)));
}

constexpr int64_t kFrame = 100;  // 1/60 s in ticks

}  // namespace md::test
