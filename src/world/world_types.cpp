/*
 * Fills the caller's type registry with the component classes of the track: terrain, barriers,
 * pick-ups, magnets, enemies and scenery effects. Assets name a component by a "type" text, so
 * these classes have to be known before a template that uses them is added; the shop test
 * registers them ahead of its first AddTemplate.
 */
#include "world/world_types.h"

#include "platform/engine/type_info.h"
#include "world/barrier_controller.h"
#include "runner/barrier_information.h"
#include "world/create_pool_terrains.h"
#include "world/enemy_controller.h"
#include "world/high_items_controller.h"
#include "world/item_bonus_information.h"
#include "world/magnet_controller.h"
#include "world/play_particle.h"
#include "world/scenery_effects.h"
#include "runner/item_information.h"
#include "world/terrain_controller.h"
#include "world/terrain_information.h"

namespace md {

// Takes the registry by reference and keeps nothing, so each engine needs its own call.
void RegisterWorldTypes(TypeRegistry& types) {
  types.Register<TerrainInformation>();
  types.Register<CreatePoolTerrains>();
  types.Register<TerrainController>();
  types.Register<BarrierInformation>();
  types.Register<BarrierController>();
  types.Register<ItemInformation>();
  types.Register<HighItemsController>();
  types.Register<ItemBonusInformation>();
  types.Register<MagnetController>();
  types.Register<MoveToMagnet>();
  types.Register<PlayParticle>();
  types.Register<DestroyParticle>();
  types.Register<BonusRoadDown>();
  types.Register<ChangeHeightFog>();
  types.Register<ChangeLightFence>();
  types.Register<RotateSkyBox>();
  types.Register<RotateZModels>();
  types.Register<RotateQuads>();
  types.Register<RotateParticleSpeed>();
  types.Register<EffectUpScore>();
  types.Register<DisableMe>();
  types.Register<AutoDisableMe>();
  types.Register<PlayAudioOnEnable>();
  types.Register<EnemyController>();
}

}  // namespace md
