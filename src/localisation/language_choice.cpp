/*
 * Settles Modules::indexLanguage, the index the text tables are read with. ChooseLanguage first
 * tries the device's language while autoCheckLang is 1: ToCountryCode turns the name into a code
 * and ExactIndexOf finds its index. If that gives nothing, the saved code decides.
 * OverrideLanguage sets the index directly, so it has to run after ChooseLanguage to last.
 */
#include "localisation/language_choice.h"

#include <cstdlib>
#include <utility>

#include "localisation/all_languages.h"
#include "state/modules.h"
#include "state/modules_save.h"

namespace md {

namespace {

// The map as the country-detection component gives it; several entries are
// not language codes (English gives "US", Czech "HK") and so fall back to the
// saved choice.
constexpr std::pair<std::string_view, std::string_view> kCountryCodes[] = {
    {"Afrikaans", "ZA"},
    {"Arabic", "SA"},
    {"Basque", "US"},
    {"Belarusian", "BY"},
    {"Bulgarian", "BJ"},
    {"Catalan", "ES"},
    {"Chinese", "CN"},
    {"Czech", "HK"},
    {"Danish", "DK"},
    {"Dutch", "BE"},
    {"English", "US"},
    {"Estonian", "EE"},
    {"Faroese", "FU"},
    {"Finnish", "FI"},
    {"French", "FR"},
    {"German", "DE"},
    {"Greek", "JR"},
    {"Hebrew", "IL"},
    {"Hungarian", "HU"},
    {"Icelandic", "IS"},
    {"Indonesian", "ID"},
    {"Italian", "IT"},
    {"Japanese", "JP"},
    {"Korean", "KR"},
    {"Latvian", "LV"},
    {"Lithuanian", "LT"},
    {"Norwegian", "NO"},
    {"Polish", "PL"},
    {"Portuguese", "PT"},
    {"Romanian", "RO"},
    {"Russian", "RU"},
    {"Serbo-Croatian", "SP"},
    {"Slovak", "SK"},
    {"Slovenian", "SI"},
    {"Spanish", "ES"},
    {"Swedish", "SE"},
    {"Thai", "TH"},
    {"Turkish", "TR"},
    {"Ukrainian", "UA"},
    {"Vietnamese", "VN"},
    {"Chinese (simplified)", "CN"},
    {"Chinese (traditional)", "CN"},
    {"Unknown", "Null"},
};


// Index of `code` in listLangShort, exactly as written, or -1.
int ExactIndexOf(std::string_view code) {
  const auto& codes = AllLanguages::listLangShort.Entries();
  for (size_t i = 0; i < codes.size(); ++i)
    if (codes[i] == code) return static_cast<int>(i);
  return -1;
}

}  // namespace

std::string ToCountryCode(std::string_view language) {
  for (auto [name, code] : kCountryCodes)
    if (name == language) return std::string(code);
  return "Null";
}

void ChooseLanguage(LanguageChoiceStore& store, std::string_view systemLanguage) {
  const std::string check = store.GetSaved("SaveCheckLanguage");
  Modules::autoCheckLang = SaveFormat::IntFromText(check, 1);

  bool detected = false;
  if (Modules::autoCheckLang == 1) {
    // "Japanese" becomes "JP" and then its index in listLangShort; a code that is not in the list
    // gives -1.
    int k = ExactIndexOf(ToCountryCode(systemLanguage));
    if (k >= 0 && AllLanguages::listSupport[k]) {
      Modules::indexLanguage = k;
      // Set before the two saves, because they write what Modules holds at that moment.
      Modules::autoCheckLang = 0;
      store.SaveCheckLanguage();
      store.SaveAllSettings();
      detected = true;
    }
  }
  if (!detected) {
    const std::string saved = store.GetSaved("SaveSetLanguage");
    // With nothing saved the search is for "EN"; a code not in the list ends up at index 0.
    int k = ExactIndexOf(saved.empty() ? std::string_view("EN") : std::string_view(saved));
    if (k < 0) k = 0;
    // An unsupported language leaves the index as it was before the call.
    if (static_cast<size_t>(k) < AllLanguages::listSupport.size() && AllLanguages::listSupport[k])
      Modules::indexLanguage = k;
  }
  if (Modules::indexLanguage < 0) Modules::indexLanguage = 0;
}

bool OverrideLanguage(std::string_view code) {
  int k = AllLanguages::IndexOfCode(code);
  if (k < 0 || !AllLanguages::listSupport[k]) return false;
  // Only memory changes here, but a later SaveAllSettings would store this language too.
  Modules::indexLanguage = k;
  return true;
}

}  // namespace md
