/*
 * Holds the list of scenario names and checks or prints whatever list the caller passes in, so the
 * functions below work on any span of names.
 */
#include "app/scenarios.h"

#include <vector>

namespace md {

std::span<const std::string_view> ScenarioNames() {
  // Static, so the returned span stays valid after the call.
  static const std::vector<std::string_view> names = {
      "track:N",        "chaser:near",   "page:shop",      "page:upgrades", "page:characters",
      "page:hoverboards", "page:getKeys", "page:getSkis",   "page:advert",   "powerup:Skis",
      "powerup:Power",  "powerup:Magnet", "powerup:Rocket", "powerup:Cable", "powerup:Jumper",
      "powerup:XPoint", "social", "invite", "page:login", "page:share", "page:invite",
      "page:friends", "balloon", "bonusroad", "page:online", "page:lobby", "page:room",
      "record", "rate", "page:settings", "page:languages", "page:rate", "page:clip"};
  return names;
}

// Plain entries must match exactly; an ":N" entry needs one to three digits, so "track:12" passes
// while "track:", "track:-1", "track:1234" and "track:N" itself do not.
bool IsKnownScenario(std::span<const std::string_view> names, std::string_view value) {
  for (std::string_view entry : names) {
    if (!entry.ends_with(":N")) {
      if (value == entry) return true;
      continue;
    }
    // Drops only the N and keeps the colon, so "track12" cannot match.
    const std::string_view name = entry.substr(0, entry.size() - 1);  // "track:"
    if (!value.starts_with(name)) continue;
    const std::string_view number = value.substr(name.size());
    if (!number.empty() && number.size() <= 3 &&
        number.find_first_not_of("0123456789") == std::string_view::npos)
      return true;
  }
  return false;
}

std::string DescribeScenarios(std::span<const std::string_view> names) {
  if (names.empty()) return "no scenarios exist yet";
  std::string out = "known scenarios: ";
  for (size_t i = 0; i < names.size(); ++i) {
    if (i > 0) out += ", ";
    out += names[i];
  }
  return out;
}

}  // namespace md
