// Start-up, once per launch and before any component reads a saved value:
// counts the launch, starts the free-reward timers on the very first one, and
// loads the saved state into the shared record.
#pragma once

#include "platform/engine/component.h"

namespace md {

class LoadDataGame : public Component {
  MD_COMPONENT(LoadDataGame)

 public:
  static constexpr int kMaxLaunchCount = 1000;

  ObjectRef listResources;  // carries the resource holder and the rival-list loader

  static void Describe(TypeBuilder<LoadDataGame>& t) {
    t.Field("listResources", &LoadDataGame::listResources);
  }

  void OnCreate() override;
};

}  // namespace md
