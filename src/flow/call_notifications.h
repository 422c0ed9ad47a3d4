// The reminder that invites the player back: once per launch of the game
// scene it replaces the pending reminder with one due at least `minDate`
// whole days from now, on the first weekday the authored week table allows,
// at that day's time.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/device/device.h"
#include "platform/engine/component.h"
#include "platform/engine/type_info.h"

namespace md {

struct DayOfWeek {
  std::string dayName;
  bool alowRemind = false;
  std::string time;  // "HH:MM" (or "HH:MM:SS"), local time

  static void Describe(FieldListBuilder<DayOfWeek>& b) {
    b.Field("dayName", &DayOfWeek::dayName)
        .Field("alowRemind", &DayOfWeek::alowRemind)
        .Field("time", &DayOfWeek::time);
  }
};

// Seconds after midnight of "HH:MM[:SS]"; nullopt for anything else.
std::optional<int> ParseTimeOfDay(std::string_view text);
// 0 for Sunday … 6 for Saturday.
int WeekdayOf(const LocalDateTime& date);
// Seconds from `now` to the reminder: the first k in minDate … minDate + 6
// whose weekday (today + k, modulo the week) allows one, at its time. Stays
// inside the seven entries whatever minDate is; nullopt when no day allows a
// reminder, so nothing is scheduled.
std::optional<int64_t> ReminderDelaySeconds(const std::vector<DayOfWeek>& week, int minDate,
                                            const LocalDateTime& now);
// Empty when the table is usable; else what is wrong with it.
std::string CheckWeekTable(const std::vector<DayOfWeek>& week);

class CallNotifications : public Component {
  MD_COMPONENT(CallNotifications)

 public:
  std::vector<DayOfWeek> dayOfWeek;  // Sunday first
  int minDate = 4;
  int timeDelay = 10;  // state: the delay last scheduled, in seconds
  bool loopRemind = true;

  static void Describe(TypeBuilder<CallNotifications>& t);
  void Start() override;
};

}  // namespace md
