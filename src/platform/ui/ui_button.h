// Buttons: a press that is released over the button clicks it, unless the
// button is not interactable. The target graphic shows the state by a tint.
// Clicks call the authored operations by name (and any listeners the game
// added), then the click sound the game installed.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/ui_graphic.h"

namespace md {

// An operation to call by name on the first component of `target` that has it.
struct UiCall {
  ObjectRef target;
  std::string operation;
  static void Describe(FieldListBuilder<UiCall>& t) {
    t.Field("target", &UiCall::target).Field("operation", &UiCall::operation);
  }
};

// Calls `call`; false (and a line in the log, once) when nothing has it.
bool InvokeUiCall(const UiCall& call);

class UiButton : public Component, public UiPointerHandler {
  MD_COMPONENT(UiButton)
 public:
  bool interactable = true;
  ObjectRef targetGraphic;  // null: the button's own object
  Color normalColor{1, 1, 1, 1};
  Color pressedColor = Color::FromBytes(200, 200, 200);
  Color disabledColor = Color::FromBytes(200, 200, 200, 128);
  std::vector<UiCall> onClick;

  static void Describe(TypeBuilder<UiButton>& t) {
    t.Field("interactable", &UiButton::interactable)
        .Field("targetGraphic", &UiButton::targetGraphic)
        .Field("normalColor", &UiButton::normalColor)
        .Field("pressedColor", &UiButton::pressedColor)
        .Field("disabledColor", &UiButton::disabledColor)
        .Field("onClick", &UiButton::onClick)
        .Operation("Click", &UiButton::Click);
  }

  void AddClickListener(std::function<void()> listener) {
    listeners_.push_back(std::move(listener));
  }
  void RemoveAllListeners() { listeners_.clear(); }
  // Clicks as a released press would (also when not interactable: callers
  // that click by code decide for themselves).
  void Click();
  bool IsPressed() const { return pressed_; }
  int ClickCount() const { return clicks_; }

  // What every button plays on a click (the game installs its button sound).
  static void SetClickSound(std::function<void()> sound);

  bool OnPointerDown(Vec2 position) override;
  void OnPointerUp(Vec2 position, bool inside) override;

  void LateUpdate() override;
  void OnDisable() override { pressed_ = false; }

 private:
  UiGraphic* Target() const;
  std::vector<std::function<void()>> listeners_;
  bool pressed_ = false;
  int clicks_ = 0;
};

// The look of a button that can be switched off: the background takes one
// colour pair, the text and icon the other.
class ButtonStatus : public Component {
  MD_COMPONENT(ButtonStatus)
 public:
  ObjectRef background;  // a picture
  ObjectRef text;        // a text (optional)
  ObjectRef icon;        // a picture (optional)
  Color enableColorBackground{1, 1, 1, 1};
  Color enableColorText{1, 1, 1, 1};
  Color disableColorBackground = Color::FromBytes(128, 128, 128);
  Color disableColorText = Color::FromBytes(200, 200, 200);

  static void Describe(TypeBuilder<ButtonStatus>& t) {
    t.Field("background", &ButtonStatus::background)
        .Field("text", &ButtonStatus::text)
        .Field("icon", &ButtonStatus::icon)
        .Field("enableColorBackground", &ButtonStatus::enableColorBackground)
        .Field("enableColorText", &ButtonStatus::enableColorText)
        .Field("disableColorBackground", &ButtonStatus::disableColorBackground)
        .Field("disableColorText", &ButtonStatus::disableColorText)
        .Operation("Enable", &ButtonStatus::Enable)
        .Operation("Disable", &ButtonStatus::Disable);
  }

  void Enable() { Apply(true); }
  void Disable() { Apply(false); }

 private:
  void Apply(bool enabled);
};

}  // namespace md
