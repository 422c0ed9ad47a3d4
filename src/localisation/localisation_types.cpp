/*
 * Hands the registry the settings and language dialogs, the row button, the self-sizing label and
 * the languages page; no component is created here.
 */
#include "localisation/localisation_types.h"

#include "localisation/languages_page.h"
#include "localisation/message_list_language.h"
#include "localisation/message_setting.h"
#include "platform/engine/type_info.h"

namespace md {

void RegisterLocalisationTypes(TypeRegistry& types) {
  types.Register<LanguagesPage>();
  types.Register<MessageSetting>();
  types.Register<MessageListLanguage>();
  types.Register<ButtonLanguage>();
  types.Register<AutoScaleUILabel>();
}

}  // namespace md
