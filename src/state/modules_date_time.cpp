#include <string>

#include "platform/device/device.h"
#include "state/modules.h"
#include "state/modules_save.h"
#include "state/save_load_data.h"

namespace md {
namespace {

LocalDateTime Now() {
  return SaveServices::device ? SaveServices::device->Now() : Device::SystemNow();
}

struct Part {
  const char* suffix;
  int LocalDateTime::*field;
};
constexpr Part kParts[] = {{"Year", &LocalDateTime::year},     {"Month", &LocalDateTime::month},
                           {"Day", &LocalDateTime::day},       {"Hour", &LocalDateTime::hour},
                           {"Minute", &LocalDateTime::minute}, {"Second", &LocalDateTime::second}};

}  // namespace

void Modules::SaveNewDateTime(std::string_view firstSave) {
  // The six parts are one moment: a quit between two of them would leave an
  // impossible one, so they are flushed together.
  SaveLoadData::FlushOnce once;
  LocalDateTime now = Now();
  for (const Part& p : kParts) SaveLoadData::SaveInt(std::string(firstSave) + p.suffix, now.*p.field);
}

LocalDateTime Modules::LoadOldDateTime(std::string_view firstSave) {
  LocalDateTime now = Now(), stored;
  for (const Part& p : kParts)
    stored.*p.field = SaveLoadData::LoadInt(std::string(firstSave) + p.suffix, now.*p.field);
  return stored;
}

}  // namespace md
