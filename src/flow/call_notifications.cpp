/*
 * Works out when the next reminder is due and hands it to the notification service. Start removes
 * the old reminder, checks the week table, then asks ReminderDelaySeconds for the wait, which
 * combines WeekdayOf for today with ParseTimeOfDay for the chosen day. The helpers keep no state
 * and take the date and table as arguments.
 */
#include "flow/call_notifications.h"

#include "localisation/all_languages.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/notifications/local_notifications.h"
#include "state/modules.h"

namespace md {

// Adds up digits part by part, with one or two digits to a part: "18:30" gives 18 * 3600 + 30 * 60
// = 66600, and "7:05" gives 25500.
std::optional<int> ParseTimeOfDay(std::string_view text) {
  int parts[3] = {0, 0, 0};
  int count = 0, digits = 0;
  for (char c : text) {
    if (c == ':') {
      // Refuses an empty part such as the one in ":30", and a third colon, which would push count
      // past the end of parts.
      if (digits == 0 || ++count > 2) return std::nullopt;
      digits = 0;
    } else if (c >= '0' && c <= '9' && digits < 2) {
      parts[count] = parts[count] * 10 + (c - '0');
      ++digits;
    } else {
      return std::nullopt;
    }
  }
  // No digits at the end means empty text or a trailing colon; count below 1 means a lone number.
  if (digits == 0 || count < 1 || parts[0] > 23 || parts[1] > 59 || parts[2] > 59)
    return std::nullopt;
  return parts[0] * 3600 + parts[1] * 60 + parts[2];
}

int WeekdayOf(const LocalDateTime& date) {
  // Days from the civil date (proleptic Gregorian); 1970-01-01 was a Thursday.
  const int y = date.year - (date.month <= 2 ? 1 : 0);
  // Years here start in March, so the leap day comes last, and are grouped in blocks of 400, each
  // 146097 days long.
  const int era = (y >= 0 ? y : y - 399) / 400;
  const int yoe = y - era * 400;
  const int mp = (date.month + 9) % 12;
  const int doy = (153 * mp + 2) / 5 + date.day - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  const long days = static_cast<long>(era) * 146097 + doe - 719468;
  // The 4 stands for Thursday, day 0; the 7 keeps the remainder from going negative before 1970.
  // Day -1 gives (-1 + 7 + 4) % 7 = 3, a Wednesday.
  return static_cast<int>(((days % 7) + 7 + 4) % 7);
}

std::optional<int64_t> ReminderDelaySeconds(const std::vector<DayOfWeek>& week, int minDate,
                                            const LocalDateTime& now) {
  if (week.size() != 7) return std::nullopt;
  const int today = WeekdayOf(now);
  const int nowSeconds = now.hour * 3600 + now.minute * 60 + now.second;
  const int first = minDate < 0 ? 0 : minDate;
  for (int k = first; k < first + 7; ++k) {
    const DayOfWeek& day = week[static_cast<size_t>((today + k) % 7)];
    if (!day.alowRemind) continue;
    const std::optional<int> at = ParseTimeOfDay(day.time);
    if (!at) continue;
    // On a Wednesday at 20:00 with minDate 4, an allowed Sunday at 18:00 gives 4 * 86400 - 7200 =
    // 338400 seconds, a little under four full days.
    return static_cast<int64_t>(k) * 86400 + (*at - nowSeconds);
  }
  return std::nullopt;
}

std::string CheckWeekTable(const std::vector<DayOfWeek>& week) {
  if (week.size() != 7)
    return "dayOfWeek needs 7 entries, Sunday first; it has " + std::to_string(week.size());
  // Days that allow no reminder may leave their time blank or malformed.
  for (size_t i = 0; i < week.size(); ++i)
    if (week[i].alowRemind && !ParseTimeOfDay(week[i].time))
      return "dayOfWeek[" + std::to_string(i) + "].time \"" + week[i].time +
             "\" is not a time of day (HH:MM)";
  return {};
}

void CallNotifications::Describe(TypeBuilder<CallNotifications>& t) {
  t.Field("dayOfWeek", &CallNotifications::dayOfWeek)
      .Field("minDate", &CallNotifications::minDate)
      .Field("loopRemind", &CallNotifications::loopRemind);
}

void CallNotifications::Start() {
  auto* notifications = GetEngine().GetService<LocalNotifications>();
  auto* device = GetEngine().GetService<Device>();
  if (!notifications || !device) return;
  // Cancelled before the checks, so a faulty table or a week with no allowed day also leaves no
  // old reminder pending. Schedule below uses the same id, 1.
  notifications->Cancel(1);
  if (const std::string fault = CheckWeekTable(dayOfWeek); !fault.empty()) {
    LogOnce(LogLevel::kWarning, "reminder-table", "reminder: " + fault + "; none scheduled");
    return;
  }
  const std::optional<int64_t> delay = ReminderDelaySeconds(dayOfWeek, minDate, device->Now());
  if (!delay) return;  // no weekday allows one
  timeDelay = static_cast<int>(*delay);
  LogInfo("reminder: in " + std::to_string(*delay / 86400) + " days (" +
          std::to_string(timeDelay) + " s)");
  const int language = Modules::indexLanguage;
  notifications->Schedule({1, std::string(AllLanguages::notifiTitle[language]),
                           std::string(AllLanguages::notifiContent[language]), *delay,
                           loopRemind});
}

}  // namespace md
