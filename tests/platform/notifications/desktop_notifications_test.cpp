/*
 * Tests reminders with a clock and a program launcher that the test controls. Schedule turns a
 * delay into a due time, Poll hands over what is due by then, and the file carries pending
 * reminders from one object to the next.
 */
#include "platform/notifications/desktop_notifications.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/platform/prefs/temp_dir.h"

namespace md {
namespace {

// The object made here keeps lambdas that point back to this Desk, so the Desk must outlive it and
// stay in place. In return, changing now or launcherWorks later takes effect at once.
struct Desk {
  int64_t now = 1'800'000'000;
  std::vector<std::vector<std::string>> launched;
  bool launcherWorks = true;

  DesktopNotifications Make(const std::string& file, bool deliver = true) {
    return DesktopNotifications({file, deliver,
                                 [this](const std::vector<std::string>& argv) {
                                   launched.push_back(argv);
                                   return launcherWorks;
                                 },
                                 [this] { return now; }});
  }
};

TEST(DesktopNotifications, ADueReminderGoesToTheDesktopAsArgumentsNeverThroughAShell) {
  test::TempDir dir;
  Desk desk;
  auto reminders = desk.Make(dir.File("reminders.json"));
  ASSERT_TRUE(reminders.Schedule({1, "Come back; $(rm -rf ~)", "Run again", 3600, false}));
  desk.now += 3599;
  reminders.Poll();
  EXPECT_TRUE(desk.launched.empty());
  // Now exactly 3600 seconds have passed: a reminder is due at its second, not one after it.
  desk.now += 1;
  reminders.Poll();
  ASSERT_EQ(desk.launched.size(), 1u);
  // Title and text are separate arguments, so the shell characters arrive as plain text. By
  // convention "--" ends the options, so a title that starts with a dash is not taken for one.
  EXPECT_EQ(desk.launched[0], (std::vector<std::string>{"notify-send", "--app-name=Metro Dash",
                                                         "--", "Come back; $(rm -rf ~)",
                                                         "Run again"}));
  EXPECT_TRUE(reminders.PendingReminders().empty()) << "a single reminder is gone once shown";
}

TEST(DesktopNotifications, RemindersOutliveTheGameAndRepeatAtTheirFirstDelay) {
  test::TempDir dir;
  Desk desk;
  {
    auto reminders = desk.Make(dir.File("reminders.json"));
    ASSERT_TRUE(reminders.Schedule({1, "Title", "Text", 86400, true}));
    ASSERT_TRUE(reminders.Schedule({1, "Title", "Text", 4 * 86400, true})) << "replaces id 1";
  }
  auto later = desk.Make(dir.File("reminders.json"));
  ASSERT_EQ(later.PendingReminders().size(), 1u);
  EXPECT_EQ(later.PendingReminders()[0].due, desk.now + 4 * 86400);
  // Closed for three whole repeats: one reminder now, the next one a repeat on.
  desk.now += 4 * 86400 * 3 + 10;
  later.Poll();
  EXPECT_EQ(desk.launched.size(), 1u);
  // Times are counted from the first due time, not from the late poll. With a repeat of 345600 s,
  // the clock stands 10 s past the third, and the next is the fourth.
  EXPECT_EQ(later.PendingReminders()[0].due, desk.now - 10 + 4 * 86400);
  later.Cancel(1);
  // A new object reads the file again, which shows that Cancel was saved too.
  EXPECT_TRUE(desk.Make(dir.File("reminders.json")).PendingReminders().empty());
}

TEST(DesktopNotifications, HeadlessOrWithoutTheProgramADueReminderIsOnlyCounted) {
  test::TempDir dir;
  Desk desk;
  auto headless = desk.Make("", false);
  headless.Schedule({1, "T", "X", 5, false});
  desk.now += 5;
  headless.Poll();
  EXPECT_TRUE(desk.launched.empty());
  EXPECT_EQ(headless.Delivered(), 1);

  desk.launcherWorks = false;
  auto missing = desk.Make("");
  missing.Schedule({1, "T", "X", 5, false});
  missing.Schedule({2, "T", "X", 5, false});
  desk.now += 5;
  missing.Poll();
  // A failed launch still counts and is not tried again, and the first failure does not hold back
  // the second reminder.
  EXPECT_EQ(missing.Delivered(), 2);
  EXPECT_TRUE(missing.PendingReminders().empty());
}

TEST(DesktopNotifications, ADamagedFileOrEntryIsDroppedNotTrusted) {
  test::TempDir dir;
  Desk desk;
  const std::string file = dir.File("reminders.json");
  for (const char* text : {"not json", "{\"reminders\": 3}", "[]"}) {
    std::ofstream(file) << text;
    EXPECT_TRUE(desk.Make(file).PendingReminders().empty()) << text;
  }
  // The temporary stream closes at the end of this statement, so the whole text is in the file
  // before Make reads it.
  std::ofstream(file) << R"({"reminders": [
      {"id": 1, "title": "ok", "text": "t", "due": 5, "repeatSeconds": 0},
      {"id": "2", "title": "id is text", "text": "t", "due": 5, "repeatSeconds": 0},
      {"id": 3, "title": "negative", "text": "t", "due": 5, "repeatSeconds": -1},
      7]})";
  auto reminders = desk.Make(file);
  // A bad entry costs only itself. The good one is long overdue, but stays pending until a Poll.
  ASSERT_EQ(reminders.PendingReminders().size(), 1u);
  EXPECT_EQ(reminders.PendingReminders()[0].title, "ok");
  EXPECT_FALSE(reminders.Schedule({4, "T", "X", 0, true})) << "a repeat needs a delay";
  EXPECT_FALSE(reminders.Schedule({4, "T", "X", -3, false}));
}

}  // namespace
}  // namespace md
