#include "localisation/language_choice.h"

#include <charconv>
#include <cstdlib>
#include <utility>

#include "localisation/all_languages.h"
#include "state/modules.h"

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

constexpr std::pair<std::string_view, std::string_view> kLocaleLanguages[] = {
    {"af", "Afrikaans"},      {"ar", "Arabic"},         {"eu", "Basque"},
    {"be", "Belarusian"},     {"bg", "Bulgarian"},      {"ca", "Catalan"},
    {"cs", "Czech"},          {"da", "Danish"},         {"nl", "Dutch"},
    {"en", "English"},        {"et", "Estonian"},       {"fo", "Faroese"},
    {"fi", "Finnish"},        {"fr", "French"},         {"de", "German"},
    {"el", "Greek"},          {"he", "Hebrew"},         {"iw", "Hebrew"},
    {"hu", "Hungarian"},      {"is", "Icelandic"},      {"id", "Indonesian"},
    {"in", "Indonesian"},     {"it", "Italian"},        {"ja", "Japanese"},
    {"ko", "Korean"},         {"lv", "Latvian"},        {"lt", "Lithuanian"},
    {"nb", "Norwegian"},      {"nn", "Norwegian"},      {"no", "Norwegian"},
    {"pl", "Polish"},         {"pt", "Portuguese"},     {"ro", "Romanian"},
    {"ru", "Russian"},        {"sr", "Serbo-Croatian"}, {"hr", "Serbo-Croatian"},
    {"bs", "Serbo-Croatian"}, {"sh", "Serbo-Croatian"}, {"sk", "Slovak"},
    {"sl", "Slovenian"},      {"es", "Spanish"},        {"sv", "Swedish"},
    {"th", "Thai"},           {"tr", "Turkish"},        {"uk", "Ukrainian"},
    {"vi", "Vietnamese"},
};

// Index of `code` in listLangShort, exactly as written, or -1.
int ExactIndexOf(std::string_view code) {
  const auto& codes = AllLanguages::listLangShort.Entries();
  for (size_t i = 0; i < codes.size(); ++i)
    if (codes[i] == code) return static_cast<int>(i);
  return -1;
}

// A saved integer, or `fallback` when the text is not one.
int ParseSavedInt(const std::string& text, int fallback) {
  int value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end ? value : fallback;
}

}  // namespace

std::string ToCountryCode(std::string_view language) {
  for (auto [name, code] : kCountryCodes)
    if (name == language) return std::string(code);
  return "Null";
}

std::string LanguageNameOfLocale(std::string_view locale) {
  std::string_view lang = locale.substr(0, locale.find_first_of("_.@-"));
  std::string_view region;
  if (size_t us = locale.find_first_of("_-"); us != std::string_view::npos)
    region = locale.substr(us + 1, 2);
  if (lang == "zh") {
    bool traditional = region == "TW" || region == "HK" || region == "MO" ||
                       locale.find("Hant") != std::string_view::npos;
    return traditional ? "Chinese (traditional)" : "Chinese (simplified)";
  }
  for (auto [code, name] : kLocaleLanguages)
    if (code == lang) return std::string(name);
  return "Unknown";
}

std::string SystemLanguage() {
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (const char* v = std::getenv(var); v && *v) return LanguageNameOfLocale(v);
  return "Unknown";
}

void ChooseLanguage(LanguageChoiceStore& store, std::string_view systemLanguage) {
  const std::string check = store.GetSaved("SaveCheckLanguage");
  Modules::autoCheckLang = check.empty() ? 1 : ParseSavedInt(check, 1);

  bool detected = false;
  if (Modules::autoCheckLang == 1) {
    int k = ExactIndexOf(ToCountryCode(systemLanguage));
    if (k >= 0 && AllLanguages::listSupport[k]) {
      Modules::indexLanguage = k;
      Modules::autoCheckLang = 0;
      store.SaveCheckLanguage();
      store.SaveAllSettings();
      detected = true;
    }
  }
  if (!detected) {
    const std::string saved = store.GetSaved("SaveSetLanguage");
    int k = ExactIndexOf(saved.empty() ? std::string_view("EN") : std::string_view(saved));
    if (k < 0) k = 0;
    if (static_cast<size_t>(k) < AllLanguages::listSupport.size() && AllLanguages::listSupport[k])
      Modules::indexLanguage = k;
  }
  if (Modules::indexLanguage < 0) Modules::indexLanguage = 0;
}

bool OverrideLanguage(std::string_view code) {
  int k = AllLanguages::IndexOfCode(code);
  if (k < 0 || !AllLanguages::listSupport[k]) return false;
  Modules::indexLanguage = k;
  return true;
}

}  // namespace md
