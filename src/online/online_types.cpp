#include "online/online_types.h"

#include "online/board_loader.h"
#include "online/game_over_post.h"
#include "online/load_list_enemy.h"
#include "platform/engine/type_info.h"

namespace md {

void RegisterOnlineTypes(TypeRegistry& types) {
  types.Register<LoadListEnemy>();
  types.Register<GameOverPost>();
  types.Register<LoadImageCountry>();
  types.Register<LoadImageWorld>();
  types.Register<LoadImageMultiplayer>();
}

}  // namespace md
