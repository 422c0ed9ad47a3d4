/*
 * Puts a text and the current language's font on a label; the list overload picks the text by
 * Modules::indexLanguage and passes it to the other one.
 */
#include "localisation/lang_text.h"

#include "platform/engine/game_object.h"
#include "platform/ui/ui_text.h"
#include "state/modules.h"

namespace md {

void SetLangText(UiText* label, std::string text, LangFont font) {
  // Also covers an object without a UiText, for which GetComponent gives null.
  if (!label) return;
  int language = Modules::indexLanguage;
  label->SetFont(font == LangFont::kA ? AllLanguages::FontLangA(language)
                                      : AllLanguages::FontLangB(language));
  label->SetText(std::move(text));
}

void SetLangText(GameObject* label, const LangList& list, LangFont font) {
  if (!label) return;
  SetLangText(label->GetComponent<UiText>(), list[Modules::indexLanguage], font);
}

}  // namespace md
