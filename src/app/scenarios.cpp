#include "app/scenarios.h"

#include <vector>

namespace md {

std::span<const std::string_view> ScenarioNames() {
  static const std::vector<std::string_view> names = {};
  return names;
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
