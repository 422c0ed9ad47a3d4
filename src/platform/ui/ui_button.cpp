/*
 * Turns presses into clicks and clicks into calls. A press is remembered on the way down and
 * becomes a click on release; the click plays the shared sound, then runs the authored calls, then
 * the listeners added by code. In LateUpdate the button's state goes to its graphic as a tint,
 * while the status component sets the graphics' own colours.
 */
#include "platform/ui/ui_button.h"

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"

namespace md {

namespace {
std::function<void()>& ClickSound() {
  static std::function<void()> sound;
  return sound;
}

void SetGraphicColor(const ObjectRef& ref, Color c) {
  if (GameObject* o = ref.Get())
    if (auto* g = o->GetComponent<UiGraphic>()) g->color = c;
}
}  // namespace

bool InvokeUiCall(const UiCall& call) {
  GameObject* target = call.target.Get();
  if (!target) return false;
  for (size_t slot = 0; slot < target->ComponentSlots(); ++slot) {
    Component* c = target->ComponentAt(slot);
    if (!c) continue;
    int op = c->GetType().FindOperation(call.operation);
    if (op >= 0) {
      c->GetType().operations[static_cast<size_t>(op)].call(*c);
      return true;
    }
  }
  // The key is object name plus operation, so two objects with the same name share one warning.
  LogOnce(LogLevel::kWarning, "uicall:" + target->Name() + "." + call.operation,
          "no component of \"" + target->Name() + "\" has an operation \"" + call.operation + "\"");
  return false;
}

void UiButton::SetClickSound(std::function<void()> sound) {
  ClickSound() = std::move(sound);
}

UiGraphic* UiButton::Target() const {
  GameObject* o = targetGraphic.Get();
  if (!o) o = &Object();
  return o->GetComponent<UiGraphic>();
}

void UiButton::Click() {
  ++clicks_;
  if (ClickSound()) ClickSound()();
  // Copies: a handler may change this button's listeners or destroy it.
  std::vector<UiCall> calls = onClick;
  std::vector<std::function<void()>> listeners = listeners_;
  for (const UiCall& call : calls) InvokeUiCall(call);
  for (auto& l : listeners) l();
}

bool UiButton::OnPointerDown(Vec2) {
  if (!interactable || !IsActiveAndEnabled())
    return true;  // a switched-off button still stops the press
  pressed_ = true;
  return true;
}

void UiButton::OnPointerUp(Vec2, bool inside) {
  bool was = pressed_;
  pressed_ = false;
  // OnDisable clears pressed_, so a button disabled in mid-press does not click on release.
  if (was && inside && interactable && IsActiveAndEnabled()) Click();
}

void UiButton::LateUpdate() {
  // Overwrites any tint set elsewhere; disabled wins over pressed.
  if (UiGraphic* g = Target())
    g->tint = !interactable ? disabledColor : pressed_ ? pressedColor : normalColor;
}

void ButtonStatus::Apply(bool enabled) {
  if (auto* b = Object().GetComponent<UiButton>()) b->interactable = enabled;
  // This sets color, which DrawColor multiplies by the button's tint: with the default colours, a
  // background that is also the target graphic shows red 128/255 × 200/255, about 0.39, when
  // disabled.
  SetGraphicColor(background, enabled ? enableColorBackground : disableColorBackground);
  SetGraphicColor(text, enabled ? enableColorText : disableColorText);
  SetGraphicColor(icon, enabled ? enableColorText : disableColorText);
}

}  // namespace md
