// Which language the game shows: the rule the save store's load routine runs
// once the other settings are read, the system language it starts from, and
// the one-run override of the command line.
#pragma once

#include <string>
#include <string_view>

namespace md {

// What the rule needs of the save store.
class LanguageChoiceStore {
 public:
  virtual ~LanguageChoiceStore() = default;
  // A saved text, or "" when there is none (or it failed its check).
  virtual std::string GetSaved(std::string_view key) = 0;
  // Saves Modules::autoCheckLang as "SaveCheckLanguage".
  virtual void SaveCheckLanguage() = 0;
  // Saves every setting (the language among them) from Modules.
  virtual void SaveAllSettings() = 0;
};

// Sets Modules::indexLanguage and Modules::autoCheckLang from the saved values
// and the system language (an English language name such as "Russian", as
// the device reports it). Detection runs once: after it found one of the
// eleven languages it is switched off and saved so.
void ChooseLanguage(LanguageChoiceStore& store, std::string_view systemLanguage);

// The system language map: English language name to a two-letter code,
// "Null" for a language it does not know.
std::string ToCountryCode(std::string_view language);

// The system language, as the language name this map is keyed by, comes from
// the device (Device::SystemLanguage, LanguageNameForLocale).

// Shows language `code` ("JP") for this run without saving it. False, with
// nothing changed, when the code is not one of the eleven.
bool OverrideLanguage(std::string_view code);

}  // namespace md
