/*
 * Checks how the reminder's delay is worked out from a seven-day table and a local time, then that
 * the component hands the result to the notification service. The date and table helpers are
 * tested directly with fixed times, so no result depends on the day the tests run. The last test
 * puts a recording service and a device with a fixed clock into the engine, runs one frame and
 * reads back what was cancelled and scheduled. Language is shared static state there, so it is set
 * before that frame and restored after it.
 */
#include "flow/call_notifications.h"

#include <gtest/gtest.h>

#include "localisation/all_languages.h"
#include "platform/notifications/local_notifications.h"
#include "tests/support/modules_fixture.h"

namespace md::test {
namespace {

constexpr LocalDateTime kFridayEvening{2026, 12, 25, 20, 0, 0};
constexpr LocalDateTime kWednesdayNoon{2026, 12, 23, 12, 0, 0};

// Index 0 is Sunday, as in WeekdayOf. Days not listed keep a default entry, and the table has its
// full seven entries even when none is allowed.
std::vector<DayOfWeek> Week(std::initializer_list<int> allowed, const char* time = "10:00") {
  std::vector<DayOfWeek> week(7);
  for (int day : allowed) week[static_cast<size_t>(day)] = {"", true, time};
  return week;
}

TEST(ReminderDay, TheFirstAllowedDayAtLeastMinDateAheadAtItsTime) {
  constexpr int64_t kDay = 86400;
  struct Case {
    const char* name;
    std::vector<DayOfWeek> week;
    int minDate;
    LocalDateTime now;
    std::optional<int64_t> delay;
  };
  // For Sunday only, Friday + 4 is Tuesday and the next Sunday is 9 days ahead; 09:30 is 37800 s
  // before 20:00, so the delay is 777600 - 37800 = 739800 s.
  const Case cases[] = {
      // Friday + 4 is Tuesday; 10:00 is ten hours before 20:00.
      {"every day", Week({0, 1, 2, 3, 4, 5, 6}), 4, kFridayEvening, 4 * kDay - 10 * 3600},
      {"Sunday only", Week({0}, "09:30"), 4, kFridayEvening, 9 * kDay + (9 * 3600 + 1800 - 20 * 3600)},
      {"no day allowed", Week({}), 4, kFridayEvening, std::nullopt},
      // Wednesday + 4 lands on Sunday: the search wraps into the week, never past it.
      {"Wednesday + 4", Week({0, 1, 2, 3, 4, 5, 6}), 4, kWednesdayNoon, 4 * kDay - 2 * 3600},
      {"a minimum past a week", Week({2}), 9, kFridayEvening, 11 * kDay - 10 * 3600},
      {"an allowed day without a time is skipped", Week({2}, "later"), 4, kFridayEvening,
       std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ReminderDelaySeconds(c.week, c.minDate, c.now), c.delay) << c.name;
  // A table without exactly seven entries gives no delay.
  EXPECT_EQ(ReminderDelaySeconds(std::vector<DayOfWeek>(6), 4, kFridayEvening), std::nullopt);
}

TEST(ReminderDay, WeekdaysAndTimesOfDay) {
  // The Unix epoch was a Thursday; the next two dates are a leap day in a century year and a day
  // just after one.
  EXPECT_EQ(WeekdayOf({1970, 1, 1}), 4);
  EXPECT_EQ(WeekdayOf({2000, 2, 29}), 2);
  EXPECT_EQ(WeekdayOf({2024, 3, 3}), 0);
  EXPECT_EQ(WeekdayOf(kFridayEvening), 5);
  // Seconds are optional and the hour may have one digit: 7:05 is 7 * 3600 + 5 * 60 = 25500.
  for (auto [text, seconds] : std::initializer_list<std::pair<const char*, std::optional<int>>>{
           {"10:00", 36000}, {"7:05", 25500}, {"23:59:59", 86399}, {"24:00", std::nullopt},
           {"10", std::nullopt}, {"", std::nullopt}, {"10:60", std::nullopt},
           {"1:2:3:4", std::nullopt}, {"ab:cd", std::nullopt}, {"100:00", std::nullopt}})
    EXPECT_EQ(ParseTimeOfDay(text), seconds) << text;
  EXPECT_TRUE(CheckWeekTable(Week({1})).empty());
  EXPECT_NE(CheckWeekTable(Week({1}, "noon")).find("dayOfWeek[1].time"), std::string::npos);
  EXPECT_NE(CheckWeekTable({}).find("7 entries"), std::string::npos);
}

struct FakeNotifications : LocalNotifications {
  std::vector<int> cancelled;
  std::vector<LocalNotification> scheduled;
  void Cancel(int id) override { cancelled.push_back(id); }
  bool Schedule(const LocalNotification& n) override {
    scheduled.push_back(n);
    return true;
  }
};

struct Reminder : ModulesFixture {};

TEST_F(Reminder, TheReminderReplacesThePendingOneInThePlayersLanguage) {
  FakeNotifications notifications;
  Device device("");
  device.SetClock([] { return kFridayEvening; });
  engine.SetService<LocalNotifications>(&notifications);
  engine.SetService<Device>(&device);
  Modules::indexLanguage = 7;  // JP
  auto* reminder = engine.CreateObject("Reminder")->AddComponent<CallNotifications>();
  reminder->dayOfWeek = Week({0, 1, 2, 3, 4, 5, 6});
  engine.RunFrameSeconds(1.0 / 60);
  // Restored before the first assertion, so a fatal failure cannot leave the language set for
  // later tests.
  Modules::indexLanguage = 0;
  EXPECT_EQ(notifications.cancelled, std::vector<int>{1});
  ASSERT_EQ(notifications.scheduled.size(), 1u);
  const LocalNotification& n = notifications.scheduled[0];
  EXPECT_EQ(n.id, 1);
  EXPECT_EQ(n.title, AllLanguages::notifiTitle[7]);
  EXPECT_EQ(n.text, AllLanguages::notifiContent[7]);
  EXPECT_EQ(n.delaySeconds, 4 * 86400 - 10 * 3600);
  EXPECT_EQ(reminder->timeDelay, n.delaySeconds);
  EXPECT_TRUE(n.repeat);
}

}  // namespace
}  // namespace md::test
