/*
 * Edits text by whole code points: each change decodes the UTF-8, alters the UTF-32 copy and
 * encodes it back, then Refresh passes the result to the label. A release inside the field focuses
 * it, while Submit or disabling ends the focus. The composition is kept apart from text and
 * dropped when focus changes or text is committed.
 */
#include "platform/ui/ui_input_field.h"

#include "platform/engine/engine.h"
#include "platform/text/rich_text.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_text.h"

namespace md {

namespace {
UiSystem* System(Component& c) {
  return c.GetEngine().GetService<UiSystem>();
}
}  // namespace

void UiInputField::Focus() {
  if (focused_) return;
  focused_ = true;
  composition_.clear();
  if (UiSystem* ui = System(*this)) ui->SetFocus(this);
  Refresh();
}

void UiInputField::Unfocus() {
  if (!focused_) return;
  focused_ = false;
  composition_.clear();
  if (UiSystem* ui = System(*this)) ui->ClearFocus(this);
  Refresh();
}

void UiInputField::CommitText(std::string_view utf8) {
  composition_.clear();
  std::u32string now = DecodeUtf8(text), add = DecodeUtf8(utf8);
  for (char32_t c : add) {
    if (c < 0x20 || c == 0x7F) continue;  // no line breaks or controls in a name
    // The limit counts code points, not bytes: with a limit of 3 and "ab" stored, committing "cd"
    // leaves "abc".
    if (characterLimit > 0 && static_cast<int>(now.size()) >= characterLimit) break;
    now.push_back(c);
  }
  text = EncodeUtf8(now);
  Refresh();
}

void UiInputField::SetComposition(std::string_view utf8) {
  composition_ = std::string(utf8);
  Refresh();
}

void UiInputField::Backspace() {
  // While an input method composes, the key is its own.
  if (!composition_.empty()) return;
  std::u32string now = DecodeUtf8(text);
  if (!now.empty()) now.pop_back();
  text = EncodeUtf8(now);
  Refresh();
}

void UiInputField::Submit() {
  if (!composition_.empty()) return;
  Unfocus();
  // Handlers run after the focus is given up, and from copies, so one that adds a listener does
  // not disturb these loops.
  std::vector<UiCall> calls = onEndEdit;
  auto listeners = listeners_;
  for (const UiCall& c : calls) InvokeUiCall(c);
  for (auto& l : listeners) l(text);
}

bool UiInputField::OnPointerDown(Vec2) {
  // Answers true even when not interactable; only the release checks that.
  return true;
}

void UiInputField::OnPointerUp(Vec2, bool inside) {
  if (inside && interactable) Focus();
}

void UiInputField::OnDisable() {
  Unfocus();
}

void UiInputField::Refresh() {
  std::string shown = text + composition_;
  if (GameObject* t = textComponent.Get())
    if (auto* label = t->GetComponent<UiText>()) {
      // Typed text is shown as typed: a "<color=" in a name is not a tag.
      label->richText = false;
      label->SetText(shown);
    }
  if (GameObject* p = placeholder.Get()) {
    bool show = shown.empty();
    if (auto* g = p->GetComponent<UiGraphic>()) g->visible = show;
  }
}

}  // namespace md
