#include <gtest/gtest.h>

#include "localisation/all_languages.h"
#include "tests/support/save_fixture.h"
#include "localisation/save_language.h"

namespace md::test {
namespace {

struct SaveLanguage : SaveFixture {
  SaveLanguage() { InstallSaveLanguageRule(device.get()); }
  void UseSystemLanguage(const char* name) {
    device->SetSystemLanguageOverride(name);
    InstallSaveLanguageRule(device.get());
  }
};

// The start at which the system language is taken: the language and the
// check flag change, every other stored setting survives.
TEST_F(SaveLanguage, TheSystemLanguageIsTakenOnceAndTheOtherSettingsStay) {
  UseSystemLanguage("English");  // "US": not one of the table's codes
  Launch();
  EXPECT_EQ(Modules::indexLanguage, 0);
  EXPECT_EQ(Modules::autoCheckLang, 1);
  EXPECT_EQ(Modules::fbName, AllLanguages::topNoName[0]);
  Modules::volumeBackground = 0;
  Modules::reducedEffect = 2;
  Modules::valueSensitivity = 75;
  Modules::countryEnemy = 0;
  Modules::curvedWorld = 0;
  Modules::SaveSettingValue();

  UseSystemLanguage("Russian");
  Launch();
  const int russian = AllLanguages::IndexOfCode("RU");
  ASSERT_GE(russian, 0);
  EXPECT_EQ(Modules::indexLanguage, russian);
  EXPECT_EQ(Modules::autoCheckLang, 0);
  EXPECT_EQ(Modules::fbName, AllLanguages::topNoName[russian]);
  EXPECT_EQ(SaveLoadData::LoadData("SaveSetLanguage", true), "RU");
  EXPECT_EQ(Modules::volumeBackground, 0);
  EXPECT_EQ(Modules::volumeAction, 1);
  EXPECT_EQ(Modules::reducedEffect, 2);
  EXPECT_EQ(Modules::valueSensitivity, 75);
  EXPECT_EQ(Modules::countryEnemy, 0);
  EXPECT_EQ(Modules::curvedWorld, 0);

  // Detection is off now: a new system language changes nothing.
  UseSystemLanguage("Japanese");
  Launch();
  EXPECT_EQ(Modules::indexLanguage, russian);
  EXPECT_EQ(Modules::valueSensitivity, 75);
}

}  // namespace
}  // namespace md::test
