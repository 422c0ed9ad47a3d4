// Keeps the track pool active exactly while the main game view is: other pages
// (shop, characters, boards) hide the track and stop its work.
#pragma once

#include "platform/engine/component.h"

namespace md {

class CheckActiveMain : public Component {
  MD_COMPONENT(CheckActiveMain)

 public:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace md
