/*
 * Adds the game's component types to one TypeRegistry, so that a type an asset names can be
 * resolved by the engine. RegisterGameTypes does this in two ways: it calls the group functions of
 * the modules, such as RegisterCollectionTypes, and it registers single types directly. Control
 * runs straight through once, with nothing returned and no state kept here; the registry passed in
 * receives everything.
 */
#include "app/type_registration.h"

#include "collection/collection_types.h"
#include "localisation/languages_page.h"
#include "localisation/localisation_types.h"
#include "online/get_country_player.h"
#include "online/online_types.h"
#include "online/run_effect_panel.h"
#include "online/message_find_opponent.h"
#include "online/network_magnager.h"
#include "online/race_lobby.h"
#include "online/race_result.h"
#include "online/send_view_enemy_new.h"
#include "platform/animation/animation_types.h"
#include "platform/audio/sound_player.h"
#include "platform/engine/type_info.h"
#include "platform/physics/physics_world.h"
#include "platform/render/render_system.h"
#include "runner/runner_dressing_types.h"
#include "platform/ui/ui_types.h"
#include "state/check_active_main.h"
#include "state/debug_controller.h"
#include "flow/call_notifications.h"
#include "flow/list_resources_game.h"
#include "flow/load_controller.h"
#include "flow/record_screens.h"
#include "flow/recorder.h"
#include "flow/run_dialogs.h"
#include "flow/record_hud_panel.h"
#include "flow/main_menu_buttons.h"
#include "flow/page_main_game.h"
#include "store/button_item_buy.h"
#include "state/load_data_game.h"
#include "state/item_add_hero.h"
#include "store/store_types.h"
#include "world/world_types.h"

namespace md {

// A new component type has to be added either here or in its module's group function. The
// collection's four types, for instance, come in through RegisterCollectionTypes and so have no
// line of their own here. The registry is borrowed for the call and is not stored.
void RegisterGameTypes(TypeRegistry& types) {
  types.Register<SoundPlayer>();
  RegisterPhysicsTypes(types);
  RegisterRenderTypes(types);
  RegisterAnimationTypes(types);
  RegisterUiTypes(types);
  RegisterLocalisationTypes(types);
  types.Register<ItemAddHero>();
  RegisterRunnerDressingTypes(types);
  RegisterCollectionTypes(types);
  RegisterStoreTypes(types);
  types.Register<LoadDataGame>();
  types.Register<DebugController>();
  types.Register<CheckActiveMain>();
  types.Register<ListResourcesGame>();
  types.Register<LoadController>();
  types.Register<CallNotifications>();
  types.Register<Recorder>();
  types.Register<MessageRate>();
  types.Register<RecordPlayer>();
  types.Register<RecordShare>();
  types.Register<RecordMenu>();
  types.Register<PageMainGame>();
  types.Register<MainMenuButtons>();
  types.Register<ButtonItemBuy>();
  types.Register<RunEffectPanel>();
  types.Register<GetCountryPlayer>();
  RegisterOnlineTypes(types);
  RegisterMissionsTypes(types);
  // The registered name is tied to the C++ class name through the template argument, so the
  // spelling here has to match the class exactly.
  types.Register<NetworkMagnager>();
  types.Register<MessageFindOpponent>();
  types.Register<MessageNetwork>();
  types.Register<ButtonRoom>();
  types.Register<MessageRoom>();
  types.Register<RaceCaption>();
  types.Register<SendViewEnemyNew>();
  types.Register<RunEffectViewEnemy>();
  types.Register<MessageResultOnline>();
  types.Register<ColorBGWinLose>();
  RegisterWorldTypes(types);
  RegisterFlowPageTypes(types);
}

}  // namespace md
