/*
 * Hands the UI component types to the caller's registry, one Register call per type, and keeps no
 * state of its own. A type left out of this list is not registered by this function.
 */
#include "platform/ui/ui_types.h"

#include "platform/engine/type_info.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_canvas_group.h"
#include "platform/ui/ui_dialog.h"
#include "platform/ui/ui_effects.h"
#include "platform/ui/ui_input_field.h"
#include "platform/ui/ui_layout_group.h"
#include "platform/ui/ui_panel_body.h"
#include "platform/ui/ui_picture.h"
#include "platform/ui/ui_scroll_view.h"
#include "platform/ui/ui_slider.h"
#include "platform/ui/ui_text.h"

namespace md {

void RegisterUiTypes(TypeRegistry& types) {
  // RectTransform, UiCanvas and UiMask have no include of their own here; they arrive through the
  // headers above.
  types.Register<RectTransform>();
  types.Register<UiCanvas>();
  types.Register<UiMask>();
  types.Register<UiText>();
  types.Register<UiPicture>();
  types.Register<UiButton>();
  types.Register<ButtonStatus>();
  types.Register<UiSlider>();
  types.Register<UiScrollView>();
  types.Register<UiHorizontalLayout>();
  types.Register<UiVerticalLayout>();
  types.Register<UiInputField>();
  types.Register<UiPanelBody>();
  types.Register<Gradient>();
  types.Register<UiDialog>();
  types.Register<UiCanvasGroup>();
}

}  // namespace md
