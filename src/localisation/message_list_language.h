// The language list: one row per supported language, each name in its own
// language's font; choosing one switches the whole game to it at once and
// saves it.
#pragma once

#include "localisation/language_listener.h"
#include "platform/engine/component.h"
#include "platform/engine/handle.h"

namespace md {

class UiText;
class RectTransform;

class MessageListLanguage : public Component {
  MD_COMPONENT(MessageListLanguage)

 public:
  ObjectRef settingBox;   // the settings dialog
  ObjectRef pauseBox;     // the pause dialog
  ObjectRef contentList;  // holds the rows; its child "Item" is the row template
  ComponentRef<UiText> textTitle;

  static void Describe(TypeBuilder<MessageListLanguage>& t);

  void StartShowMessage();
  void ChangeLanguage(int indexLang);
  void CloseListLanguage();
  void Update() override;
};

// On each row: a click hands the row's language to the list.
class ButtonLanguage : public Component {
  MD_COMPONENT(ButtonLanguage)

 public:
  int indexLang = 0;
  ObjectRef listLanguageBox;

  static void Describe(TypeBuilder<ButtonLanguage>& t);
  void ClickButton();
};

// Keeps a label's background as wide as its text: `widthStart` plus
// `widthPerUnit` per character (code point, so a Japanese label is measured
// by its characters, not its bytes), the text box following with the margin
// it had when the label was made.
class AutoScaleUILabel : public Component {
  MD_COMPONENT(AutoScaleUILabel)

 public:
  ComponentRef<UiText> textLabel;
  float widthStart = 40;
  float widthPerUnit = 12;

  static void Describe(TypeBuilder<AutoScaleUILabel>& t);
  void Start() override;
  void Update() override;

 private:
  float deltaWidth_ = 0;
};

}  // namespace md
