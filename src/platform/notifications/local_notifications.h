// Local reminders the game schedules for the player (one, in practice: an
// invitation to come back after a few days). The platform decides how a due
// reminder reaches the player.
#pragma once

#include <cstdint>
#include <string>

namespace md {

struct LocalNotification {
  int id = 1;
  std::string title;
  std::string text;
  int64_t delaySeconds = 0;  // from now until it is due
  bool repeat = false;       // then again every delaySeconds
};

class LocalNotifications {
 public:
  virtual ~LocalNotifications() = default;
  virtual void Cancel(int id) = 0;
  // Replaces any pending reminder with the same id.
  virtual bool Schedule(const LocalNotification& notification) = 0;
};

}  // namespace md
