#include "app/type_registration.h"

#include "platform/audio/sound_player.h"
#include "platform/engine/type_info.h"
#include "world/item_add_hero.h"

namespace md {

void RegisterGameTypes(TypeRegistry& types) {
  types.Register<SoundPlayer>();
  types.Register<ItemAddHero>();
}

}  // namespace md
