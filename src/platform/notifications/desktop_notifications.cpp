/*
 * Keeps the pending reminders in memory, mirrors them to a JSON file and hands those that are due
 * to notify-send. The constructor loads the file, and scheduling, cancelling and delivering write
 * it back. FrameBegin lets Poll run at most once a second; Poll moves a repeating reminder to its
 * next time and drops a single one. Due times are wall-clock seconds, so with a file set they
 * still hold after a restart.
 */
#include "platform/notifications/desktop_notifications.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <utility>

#include "platform/device/device.h"
#include "platform/engine/log.h"
#include "platform/engine/output_file.h"

namespace md {

using nlohmann::json;

DesktopNotifications::DesktopNotifications(Options options) : options_(std::move(options)) {
  if (!options_.launch) options_.launch = LaunchDetached;
  Load();
}

int64_t DesktopNotifications::Now() const {
  if (options_.clock) return options_.clock();
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

void DesktopNotifications::Cancel(int id) {
  const auto before = pending_.size();
  std::erase_if(pending_, [id](const Pending& p) { return p.id == id; });
  if (pending_.size() != before) Save();
}

bool DesktopNotifications::Schedule(const LocalNotification& n) {
  // A repeat of 0 seconds is refused because a stored 0 means "once" to Poll. A single reminder
  // with no delay is accepted and falls due at the next poll.
  if (n.delaySeconds < 0 || (n.repeat && n.delaySeconds == 0)) {
    LogWarning("reminders: a reminder needs a delay of a second or more");
    return false;
  }
  std::erase_if(pending_, [&](const Pending& p) { return p.id == n.id; });
  lastDelay_ = n.delaySeconds;
  pending_.push_back({n.id, n.title, n.text, Now() + n.delaySeconds,
                      n.repeat ? n.delaySeconds : 0});
  // False means the file was not written; the reminder is still pending in memory.
  return Save();
}

void DesktopNotifications::Poll() {
  const int64_t now = Now();
  bool changed = false;
  for (auto it = pending_.begin(); it != pending_.end();) {
    if (it->due > now) {
      ++it;
      continue;
    }
    ++delivered_;
    // With deliver off, or when the launch fails, the reminder is still counted and moved on, not
    // tried again. The bare "--" ends the options, so a title starting with a dash is taken as
    // text.
    if (options_.deliver &&
        !options_.launch({"notify-send", "--app-name=Metro Dash", "--", it->title, it->text}) &&
        !warnedNoLauncher_) {
      warnedNoLauncher_ = true;
      LogWarning("reminders: notify-send could not be started; \"" + it->title +
                 "\" is due but not shown");
    }
    changed = true;
    if (it->repeatSeconds > 0) {
      // A game closed for weeks shows one reminder, not one per missed repeat.
      const int64_t missed = (now - it->due) / it->repeatSeconds + 1;
      // Due at 100, repeating every 60, now 250: missed is 150 / 60 + 1 = 3, so due becomes 280,
      // the first step after now.
      it->due += missed * it->repeatSeconds;
      ++it;
    } else {
      it = pending_.erase(it);
    }
  }
  if (changed) Save();
}

void DesktopNotifications::FrameBegin(Engine& engine) {
  const double now = engine.GetClock().UnscaledTime();
  if (now < nextPoll_) return;
  // Counted from now, so a long frame is followed by one poll and not a burst.
  nextPoll_ = now + 1.0;
  Poll();
}

void DesktopNotifications::Load() {
  if (options_.file.empty()) return;
  std::ifstream in(options_.file, std::ios::binary);
  if (!in) return;  // none scheduled yet
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  // The false turns parse exceptions off; damaged text gives a value that is no object and ends in
  // the warning below.
  const json doc = json::parse(text, nullptr, false);
  const json* list = doc.is_object() && doc.contains("reminders") ? &doc["reminders"] : nullptr;
  if (!list || !list->is_array()) {
    LogWarning("reminders: " + options_.file + " is damaged; its reminders are dropped");
    return;
  }
  for (const json& r : *list) {
    // The object test comes first because value() throws on anything else. A missing key yields
    // null, which fails its type test.
    const bool ok = r.is_object() && r.value("id", json()).is_number_integer() &&
                    r.value("due", json()).is_number_integer() &&
                    r.value("repeatSeconds", json()).is_number_integer() &&
                    r.value("title", json()).is_string() && r.value("text", json()).is_string();
    if (!ok || r["repeatSeconds"].get<int64_t>() < 0) {
      LogWarning("reminders: " + options_.file + " has an entry that is not a reminder; skipped");
      continue;
    }
    pending_.push_back({r["id"].get<int>(), r["title"].get<std::string>(),
                        r["text"].get<std::string>(), r["due"].get<int64_t>(),
                        r["repeatSeconds"].get<int64_t>()});
  }
}

bool DesktopNotifications::Save() {
  // Without a file the reminders live in memory only, which counts as success.
  if (options_.file.empty()) return true;
  json list = json::array();
  for (const Pending& p : pending_)
    list.push_back({{"id", p.id}, {"title", p.title}, {"text", p.text}, {"due", p.due},
                    {"repeatSeconds", p.repeatSeconds}});
  std::string error;
  if (!WriteOutputFile(options_.file, json{{"reminders", list}}.dump(1), &error)) {
    LogWarning("reminders: " + error);
    return false;
  }
  return true;
}

}  // namespace md
