/*
 * Builds the language list, carries a click on a row through to the language change, and sizes
 * label backgrounds to their text. StartShowMessage makes the rows and gives each one's
 * ButtonLanguage a table index and a reference back to the list. A click goes through ClickButton
 * to ChangeLanguage, which stores the index in Modules, saves it, refreshes the listeners and
 * closes the dialog. The rows are rebuilt on every StartShowMessage, so nothing written into a
 * copied row outlives the next one.
 */
#include "localisation/message_list_language.h"

#include <vector>

#include "localisation/all_languages.h"
#include "localisation/lang_text.h"
#include "localisation/message_setting.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/input/input.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_dialog.h"
#include "platform/ui/ui_picture.h"
#include "platform/ui/ui_text.h"
#include "state/modules.h"

namespace md {
namespace {

// Counts the bytes that begin a UTF-8 character, skipping continuation bytes (binary 10xxxxxx).
// Two kanji of three bytes each give 2, not 6.
size_t CodePoints(std::string_view text) {
  size_t count = 0;
  for (unsigned char c : text) count += (c & 0xC0) != 0x80 ? 1 : 0;
  return count;
}

}  // namespace

// The settings dialog calls "StartShowMessage" by this name, so the text here and in
// MessageSetting::ButtonLanguageClick must change together.
void MessageListLanguage::Describe(TypeBuilder<MessageListLanguage>& t) {
  t.Field("settingBox", &MessageListLanguage::settingBox)
      .Field("pauseBox", &MessageListLanguage::pauseBox)
      .Field("contentList", &MessageListLanguage::contentList)
      .Field("textTitle", &MessageListLanguage::textTitle)
      .Operation("StartShowMessage", &MessageListLanguage::StartShowMessage)
      .Operation("CloseListLanguage", &MessageListLanguage::CloseListLanguage);
}

void MessageListLanguage::StartShowMessage() {
  const int i = Modules::indexLanguage;
  if (UiText* title = textTitle.Get()) SetLangText(title, AllLanguages::menuLanguage[i]);
  GameObject* content = contentList.Get();
  if (!content) return;
  GameObject* item = content->FindChild("Item");
  // The old rows are collected first, so the walk over Children() has ended before any child is
  // destroyed.
  std::vector<GameObject*> old;
  for (GameObject* child : content->Children())
    if (child != item) old.push_back(child);
  for (GameObject* child : old) GetEngine().Destroy(child);
  if (!item) return;
  for (int k = 0; k < AllLanguages::kLanguageCount; ++k) {
    if (!AllLanguages::listSupport[k]) continue;
    // Language 0 fills the template itself. Later rows are copied from it after that, so whatever
    // is not overwritten below still shows the template's content.
    GameObject* row = k == 0 ? item : GetEngine().Instantiate(*item, content);
    if (GameObject* avatar = row->FindChild("Avatar"))
      if (auto* picture = avatar->GetComponent<UiPicture>())
        if (static_cast<size_t>(k) < AllLanguages::listIconLang.size())
          picture->SetSprite(AllLanguages::IconLang(k));
    if (GameObject* name = row->FindChild("Name"))
      if (auto* text = name->GetComponent<UiText>()) {
        text->SetFont(AllLanguages::FontLangA(k));
        text->SetText(AllLanguages::listLanguage[k]);
      }
    // The button gets the table index, not the row number: with language 1 unsupported, the row
    // after language 0 carries 2.
    if (auto* button = row->GetComponent<ButtonLanguage>()) {
      button->indexLang = k;
      button->listLanguageBox = Object().Ref();
    }
  }
}

// An index outside the table is ignored and the dialog stays open. The new index must be in
// Modules before the refresh, because listeners such as MessageSetting read it there to pick their
// texts.
void MessageListLanguage::ChangeLanguage(int indexLang) {
  if (indexLang < 0 || indexLang >= AllLanguages::kLanguageCount) return;
  Modules::indexLanguage = indexLang;
  Modules::SaveSettingValue();
  // The settings dialog, the pause dialog, the main page and every other
  // page showing texts listen; none needs reopening.
  RefreshLanguageListeners(GetEngine());
  CloseDialog(&Object());
  PlayButtonSound();
}

void MessageListLanguage::CloseListLanguage() {
  CloseDialog(&Object());
  PlayButtonSound();
}

void MessageListLanguage::Update() {
  const Input* input = GetEngine().GetService<Input>();
  if (input && input->GetKeyDown(InputKey::kBack)) CloseListLanguage();
}

void ButtonLanguage::Describe(TypeBuilder<ButtonLanguage>& t) {
  t.Field("indexLang", &ButtonLanguage::indexLang)
      .Field("listLanguageBox", &ButtonLanguage::listLanguageBox)
      .Operation("ClickButton", &ButtonLanguage::ClickButton);
}

void ButtonLanguage::ClickButton() {
  if (GameObject* box = listLanguageBox.Get())
    if (auto* list = box->GetComponent<MessageListLanguage>()) list->ChangeLanguage(indexLang);
}

void AutoScaleUILabel::Describe(TypeBuilder<AutoScaleUILabel>& t) {
  t.Field("textLabel", &AutoScaleUILabel::textLabel)
      .Field("widthStart", &AutoScaleUILabel::widthStart)
      .Field("widthPerUnit", &AutoScaleUILabel::widthPerUnit);
}

// Remembers the margin before Update first changes a width: a background of 200 and a text box of
// 180 give 20. If either part is missing the margin stays 0 and the text box becomes as wide as
// the background.
void AutoScaleUILabel::Start() {
  const auto* background = Object().GetComponent<RectTransform>();
  const UiText* text = textLabel.Get();
  const auto* textRect = text ? text->Object().GetComponent<RectTransform>() : nullptr;
  if (background && textRect) deltaWidth_ = background->sizeDelta.x - textRect->sizeDelta.x;
}

// Runs each frame, so a changed text or language needs no call. With the default widths five
// characters give 40 + 5 * 12 = 100, and a margin of 20 leaves the text box 80.
void AutoScaleUILabel::Update() {
  auto* background = Object().GetComponent<RectTransform>();
  const UiText* text = textLabel.Get();
  if (!background || !text) return;
  const float width =
      widthStart + static_cast<float>(CodePoints(text->GetText())) * widthPerUnit;
  background->sizeDelta.x = width;
  if (auto* textRect = text->Object().GetComponent<RectTransform>())
    textRect->sizeDelta.x = width - deltaWidth_;
}

}  // namespace md
