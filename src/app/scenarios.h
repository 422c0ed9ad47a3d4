// The named situations `--scenario NAME` can start a run in. A name is added
// here by the change that builds its situation, so the command line refuses a
// name nothing would set up instead of quietly starting a normal run.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace md {

std::span<const std::string_view> ScenarioNames();

// "known scenarios: balloon, bonusroad", or "no scenarios exist yet": for the
// refusal of an unknown name.
std::string DescribeScenarios(std::span<const std::string_view> names);

}  // namespace md
