/*
 * Enters the runner's components in the registry the caller passes in, one Register call per type,
 * and keeps no state of its own. EnemyModel has no header named after it in the list; its
 * declaration arrives through one of the others. A new component of this group needs both its
 * include and a Register line here.
 */
#include "runner/runner_dressing_types.h"

#include "platform/engine/type_info.h"
#include "runner/add_change_mesh.h"
#include "runner/call_ani_random.h"
#include "runner/camera_controller.h"
#include "runner/change_mesh_hoverboard.h"
#include "runner/check_use_skis.h"
#include "runner/create_hero_use.h"
#include "runner/curved_controller.h"
#include "runner/gallery_clip.h"
#include "runner/hero_controller.h"
#include "runner/hero_model.h"
#include "runner/panel_show_use_item.h"
#include "runner/play_sparks_skis.h"
#include "runner/power_up_resources.h"
#include "runner/shadow_fixed.h"
#include "runner/skis_controller.h"

namespace md {

void RegisterRunnerDressingTypes(TypeRegistry& types) {
  types.Register<HeroModel>();
  types.Register<HeroController>();
  types.Register<CreateHeroUse>();
  types.Register<EnemyModel>();
  types.Register<SkisController>();
  types.Register<CheckUseSkis>();
  types.Register<CallAniRandom>();
  types.Register<AddChangeMesh>();
  types.Register<PlaySparksSkis>();
  types.Register<ChangeMeshHoverboard>();
  types.Register<GalleryClip>();
  types.Register<ShadowFixed>();
  types.Register<CameraController>();
  types.Register<CurvedController>();
  types.Register<PanelShowUseItem>();
  types.Register<PowerUpResources>();
}

}  // namespace md
