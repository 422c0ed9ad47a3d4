// Reminders on the desktop: kept in a small JSON file in the data folder so
// they outlive the game, and shown when due while the game runs, through the
// desktop's `notify-send` started with its arguments directly (no shell: a
// title is never a command). Without that program the reminder is logged once
// instead; headless runs only record what they would show.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/notifications/local_notifications.h"

namespace md {

class DesktopNotifications : public LocalNotifications, public EngineSystem {
 public:
  using LaunchFn = std::function<bool(const std::vector<std::string>& argv)>;
  using ClockFn = std::function<int64_t()>;  // seconds since the epoch

  struct Options {
    std::string file;      // e.g. D/reminders.json; empty keeps them in memory
    bool deliver = true;   // false: headless, due reminders are only recorded
    LaunchFn launch;       // default: starts the program detached
    ClockFn clock;         // default: the system clock
  };

  explicit DesktopNotifications(Options options);

  void Cancel(int id) override;
  bool Schedule(const LocalNotification& notification) override;
  // Shows what has come due (call now and then: once a second is plenty).
  void Poll();
  // As an engine system it polls once a second of real time.
  void FrameBegin(Engine& engine) override;

  struct Pending {
    int id;
    std::string title, text;
    int64_t due;            // seconds since the epoch
    int64_t repeatSeconds;  // 0: once
  };
  const std::vector<Pending>& PendingReminders() const { return pending_; }
  // What came due in this process, shown or (headless) only recorded.
  int Delivered() const { return delivered_; }
  // The delay asked of the last reminder scheduled in this process (-1: none).
  int64_t LastDelaySeconds() const { return lastDelay_; }

 private:
  int64_t Now() const;
  void Load();
  bool Save();

  Options options_;
  std::vector<Pending> pending_;
  int delivered_ = 0;
  double nextPoll_ = 0;
  int64_t lastDelay_ = -1;
  bool warnedNoLauncher_ = false;
};

}  // namespace md
