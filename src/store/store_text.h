// The labels of the store's pages are found on authored references.
#pragma once

#include <string>

#include "localisation/lang_text.h"
#include "platform/engine/game_object.h"
#include "platform/ui/ui_text.h"

namespace md {

// The text label on `ref` (null when missing).
inline UiText* TextOn(const ObjectRef& ref) {
  GameObject* o = ref.Get();
  return o ? o->GetComponent<UiText>() : nullptr;
}

// `text` on the label on `ref` in the current language's font A or B.
inline void SetTextOn(const ObjectRef& ref, std::string text, bool bodyFont) {
  SetLangText(TextOn(ref), std::move(text), bodyFont ? LangFont::kB : LangFont::kA);
}

}  // namespace md
