// The run rules' two calls into the online layer, forwarded to the
// components on the resource holder that implement them.
#include "platform/engine/game_object.h"
#include "state/modules.h"
#include "state/online_run_control.h"

namespace md {

namespace {

template <class Interface>
Interface* OnResources() {
  GameObject* holder = Modules::listResources.Get();
  return holder ? holder->GetComponent<Interface>() : nullptr;
}

}  // namespace

void Modules::CallStartListEnemy() {
  if (auto* loader = OnResources<RivalListLoader>()) loader->CallStart();
}

void Modules::PostScoreGameOver() {
  if (auto* post = OnResources<GameOverScorePost>()) post->PostGameOver();
}

}  // namespace md
