/*
 * Drives ChooseLanguage through an in-memory store and reads the outcome from
 * Modules::indexLanguage and Modules::autoCheckLang. While detection is on, the device language is
 * mapped to a country code and looked up in the table; a hit sets the index, turns detection off
 * and saves. Otherwise the saved code decides. The globals outlive a test, so a starting index is
 * set before a language is chosen.
 */
#include <gtest/gtest.h>

#include <map>

#include "localisation/language_choice.h"
#include "platform/device/device.h"
#include "state/modules.h"

namespace md {
namespace {

class FakeStore : public LanguageChoiceStore {
 public:
  // The transparent comparator lets find take a string_view without building a string first.
  std::map<std::string, std::string, std::less<>> saved;
  int checkSaves = 0, settingsSaves = 0;
  // A key that was not saved reads as an empty text, the same as one saved empty.
  std::string GetSaved(std::string_view key) override {
    auto it = saved.find(key);
    return it == saved.end() ? "" : it->second;
  }
  // Writes the flag back into the map, so a second ChooseLanguage on the same store finds
  // detection switched off.
  void SaveCheckLanguage() override {
    ++checkSaves;
    saved["SaveCheckLanguage"] = std::to_string(Modules::autoCheckLang);
  }
  // Only counted: the chosen language code does not reach the map, so a test that needs it has to
  // put it there itself.
  void SaveAllSettings() override { ++settingsSaves; }
};

struct ChoiceCase {
  const char* name;
  const char* saveCheck;  // null: never saved
  const char* saveSet;    // null: never saved
  const char* system;
  // Starting at 5 shows that an unknown saved code really resets the index to 0 and does not just
  // leave it alone.
  int startIndex;
  int index;
  int autoCheck;
  bool saves;
};

TEST(LanguageChoice, FollowsTheRule) {
  // "Russian" becomes "RU", index 1, so the flag drops to 0 and both saves run. "Czech" becomes
  // "HK", which is not in the table, so the saved "FR" gives index 2, the flag stays 1 and nothing
  // is saved.
  const ChoiceCase cases[] = {
      {"first launch, Russian device", nullptr, nullptr, "Russian", 0, 1, 0, true},
      {"English maps to US, not a language", nullptr, nullptr, "English", 0, 0, 1, false},
      {"Spanish", nullptr, nullptr, "Spanish", 0, 4, 0, true},
      {"Catalan reads Spanish", nullptr, nullptr, "Catalan", 0, 4, 0, true},
      {"Arabic", nullptr, nullptr, "Arabic", 0, 6, 0, true},
      {"Chinese", nullptr, nullptr, "Chinese", 0, 9, 0, true},
      {"Chinese (traditional)", nullptr, nullptr, "Chinese (traditional)", 0, 9, 0, true},
      {"Czech maps to HK: saved choice", nullptr, "FR", "Czech", 0, 2, 1, false},
      {"unknown language: saved choice", "1", "DE", "Klingon", 0, 3, 1, false},
      {"detection off keeps the saved choice", "0", "JP", "Russian", 0, 7, 0, false},
      {"detection off, garbage code reads English", "0", "XX", "Russian", 5, 0, 0, false},
      {"codes are exact", "0", "jp", "Russian", 5, 0, 0, false},
      {"garbage check value means detection on", "abc", "KR", "Vietnamese", 0, 10, 0, true},
      {"other check values leave detection off", "7", "KR", "Vietnamese", 0, 8, 7, false},
      {"negative index becomes 0", "0", nullptr, "Russian", -3, 0, 0, false},
  };
  for (const ChoiceCase& c : cases) {
    SCOPED_TRACE(c.name);
    FakeStore store;
    if (c.saveCheck) store.saved["SaveCheckLanguage"] = c.saveCheck;
    if (c.saveSet) store.saved["SaveSetLanguage"] = c.saveSet;
    Modules::indexLanguage = c.startIndex;
    // An earlier case may have left this at 0, so it is set again for each one.
    Modules::autoCheckLang = 1;
    ChooseLanguage(store, c.system);
    EXPECT_EQ(Modules::indexLanguage, c.index);
    EXPECT_EQ(Modules::autoCheckLang, c.autoCheck);
    EXPECT_EQ(store.checkSaves, c.saves ? 1 : 0);
    EXPECT_EQ(store.settingsSaves, c.saves ? 1 : 0);
    if (c.saves) {
      EXPECT_EQ(store.saved["SaveCheckLanguage"], "0");
    }
  }
}

TEST(LanguageChoice, DetectionRunsOnlyOnce) {
  FakeStore store;
  Modules::indexLanguage = 0;
  ChooseLanguage(store, "German");
  EXPECT_EQ(Modules::indexLanguage, 3);
  store.saved["SaveSetLanguage"] = "DE";  // as saving the settings would
  // The flag saved by the first call keeps detection off, so "DE" gives 3 again and not the 7 of
  // Japanese.
  ChooseLanguage(store, "Japanese");      // the device language changed since
  EXPECT_EQ(Modules::indexLanguage, 3);
}

TEST(LanguageChoice, MapsLocalesAndCountryCodes) {
  const std::pair<const char*, const char*> locales[] = {
      {"ru_RU.UTF-8", "Russian"},
      {"zh_TW.UTF-8", "Chinese (traditional)"},
      {"zh_CN", "Chinese (simplified)"},
      {"pt_BR.UTF-8", "Portuguese"},
      {"en_US.UTF-8", "English"},
      {"ca_ES@valencia", "Catalan"},
      {"C", "Unknown"},
      {"", "Unknown"},
  };
  for (auto [locale, name] : locales) EXPECT_EQ(LanguageNameForLocale(locale), name) << locale;
  EXPECT_EQ(ToCountryCode("Greek"), "JR");
  EXPECT_EQ(ToCountryCode("Bulgarian"), "BJ");
  // A name without a code gives the text "Null", not an empty string.
  EXPECT_EQ(ToCountryCode("Unknown"), "Null");
  EXPECT_EQ(ToCountryCode("Klingon"), "Null");
}

TEST(LanguageChoice, OverrideShowsACodeWithoutSaving) {
  Modules::indexLanguage = 0;
  EXPECT_TRUE(OverrideLanguage("JP"));
  EXPECT_EQ(Modules::indexLanguage, 7);
  // Case is ignored here, unlike for a saved code, where "jp" is not found.
  EXPECT_TRUE(OverrideLanguage("sa"));
  EXPECT_EQ(Modules::indexLanguage, 6);
  EXPECT_FALSE(OverrideLanguage("XX"));
  // A failed override leaves the index from the last successful one.
  EXPECT_EQ(Modules::indexLanguage, 6);
}

}  // namespace
}  // namespace md
