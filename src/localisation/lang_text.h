// Puts a table text on a label together with its language's font, as every
// page does: font A for titles and buttons, font B for body texts. Logic
// calls it whenever it (re)reads a text, so a language change only needs the
// page to run its text setting again.
#pragma once

#include <string>

#include "localisation/all_languages.h"

namespace md {

class GameObject;
class UiText;

enum class LangFont { kA, kB };

// The text of `list` in the current language (Modules::indexLanguage), on
// the first label on `label`; nothing to do without one.
void SetLangText(GameObject* label, const LangList& list, LangFont font = LangFont::kA);
// Any text (a table text with a number joined, say) in the current language's font.
void SetLangText(UiText* label, std::string text, LangFont font = LangFont::kA);

}  // namespace md
