/*
 * Registers the component types of the flow's dialogs, banner and result pages, together with
 * their helpers and the showcase, in one function; a new component of this group needs its own
 * line here to be registered with them.
 */
#include "flow/dialog_showcase.h"
#include "flow/pause_dialogs.h"
#include "flow/result_pages.h"
#include "flow/run_dialogs.h"
#include "flow/text_effect_banner.h"
#include "platform/engine/type_info.h"

namespace md {

void RegisterFlowPageTypes(TypeRegistry& types) {
  types.Register<DeactiveMessageBox>();
  types.Register<MessageSaveMe>();
  types.Register<MessageBuyKeys>();
  types.Register<MessageBonusFirst>();
  types.Register<MessagePauseGame>();
  types.Register<MessageTimeCount>();
  types.Register<UpdateCountTime>();
  types.Register<TextEffectBanner>();
  types.Register<PageHighScore>();
  types.Register<PageAchievement>();
  types.Register<LoadingDots>();
  types.Register<PublishPages>();
  types.Register<DialogShowcase>();
}

}  // namespace md
