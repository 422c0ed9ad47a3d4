/*
 * Fills the three SaveServices hooks through which the save routines reach the language rule and
 * the text table. The choice hook runs ChooseLanguage on a store that forwards to SaveLoadData and
 * Modules. The installation must come before the first use of the hooks.
 */
#include "localisation/save_language.h"

#include <string>

#include "localisation/all_languages.h"
#include "localisation/language_choice.h"
#include "platform/device/device.h"
#include "state/modules.h"
#include "state/modules_save.h"
#include "state/save_load_data.h"

namespace md {
namespace {

class SaveChoiceStore : public LanguageChoiceStore {
 public:
  std::string GetSaved(std::string_view key) override { return SaveLoadData::LoadData(key, true); }
  void SaveCheckLanguage() override { Modules::SaveCheckLanguage(); }
  void SaveAllSettings() override { Modules::SaveSettingValue(); }
};

}  // namespace

void InstallSaveLanguageRule(Device* device) {
  // The hook keeps the bare device pointer, so a device passed in must live as long as the hook
  // can be called.
  SaveServices::chooseLanguage = [device] {
    SaveChoiceStore store;
    ChooseLanguage(store, device ? device->SystemLanguage() : Device("").SystemLanguage());
  };
  // Neither lookup checks its index; callers must pass a valid language.
  SaveServices::languageCode = [](int index) { return AllLanguages::listLangShort[index]; };
  SaveServices::noNameText = [](int index) { return AllLanguages::topNoName[index]; };
}

}  // namespace md
