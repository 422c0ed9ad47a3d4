/*
 * Registers the ClipPlayer and Animator component types with the type registry passed in by the
 * caller.
 */
#include "platform/animation/animation_types.h"

#include "platform/animation/animator.h"
#include "platform/animation/clip_player.h"
#include "platform/engine/type_info.h"

namespace md {

void RegisterAnimationTypes(TypeRegistry& types) {
  types.Register<ClipPlayer>();
  types.Register<Animator>();
}

}  // namespace md
