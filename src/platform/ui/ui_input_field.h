// A one-line text entry (player and room names). A press focuses it and asks
// the window for text input; committed text arrives as UTF-8 (after an input
// method has composed it), and the text being composed is shown but never
// stored until it is committed.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/ui_button.h"

namespace md {

// What the window offers for text entry (SDL's text input, or nothing when
// headless).
class UiTextInputHost {
 public:
  virtual ~UiTextInputHost() = default;
  virtual void StartTextInput() = 0;
  virtual void StopTextInput() = 0;
};

class UiInputField : public Component, public UiPointerHandler {
  MD_COMPONENT(UiInputField)
 public:
  std::string text;
  ObjectRef textComponent;  // a UiText that shows the text
  ObjectRef placeholder;    // shown while the text is empty
  int characterLimit = 0;   // in characters; 0: none
  bool interactable = true;
  std::vector<UiCall> onEndEdit;

  static void Describe(TypeBuilder<UiInputField>& t) {
    t.Field("text", &UiInputField::text)
        .Field("textComponent", &UiInputField::textComponent)
        .Field("placeholder", &UiInputField::placeholder)
        .Field("characterLimit", &UiInputField::characterLimit)
        .Field("interactable", &UiInputField::interactable)
        .Field("onEndEdit", &UiInputField::onEndEdit);
  }

  bool IsFocused() const { return focused_; }
  const std::string& Composition() const { return composition_; }

  // Called by the UI while this field has the focus.
  void Focus();
  void Unfocus();
  void CommitText(std::string_view utf8);
  void SetComposition(std::string_view utf8);
  void Backspace();
  void Submit();  // Return: ends the edit

  void AddEndEditListener(std::function<void(const std::string&)> l) {
    listeners_.push_back(std::move(l));
  }

  bool OnPointerDown(Vec2 position) override;
  void OnPointerUp(Vec2 position, bool inside) override;
  void LateUpdate() override { Refresh(); }
  void OnDisable() override;

 private:
  void Refresh();
  bool focused_ = false;
  std::string composition_;
  std::vector<std::function<void(const std::string&)>> listeners_;
};

}  // namespace md
