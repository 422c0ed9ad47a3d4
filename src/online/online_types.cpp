/*
 * Registers the boards, the rival list, the game over post and the social controller, dialogs and
 * screens with the given TypeRegistry in one pass; race components such as NetworkMagnager and
 * MessageNetwork are not in this list.
 */
#include "online/online_types.h"

#include "online/board_loader.h"
#include "online/game_over_post.h"
#include "online/load_list_enemy.h"
#include "online/social_controller.h"
#include "online/social_dialogs.h"
#include "online/social_screens.h"
#include "platform/engine/type_info.h"

namespace md {

void RegisterOnlineTypes(TypeRegistry& types) {
  types.Register<LoadListEnemy>();
  types.Register<GameOverPost>();
  types.Register<LoadImageCountry>();
  types.Register<LoadImageWorld>();
  types.Register<LoadImageMultiplayer>();
  types.Register<FacebookController>();
  types.Register<MessageShareFB>();
  types.Register<MessageInviteFB>();
  types.Register<SocialLoginScreen>();
  types.Register<SocialShareScreen>();
  types.Register<SocialInviteScreen>();
  types.Register<SocialScreensHost>();
}

}  // namespace md
