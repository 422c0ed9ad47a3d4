// The named situations `--scenario NAME` can start a run in. A name is added
// here by the change that builds its situation, so the command line refuses a
// name nothing would set up instead of quietly starting a normal run.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace md {

// An entry ending in ":N" takes a whole number after the colon ("track:N"
// accepts "track:1"); what the number may be, the scenario itself checks.
std::span<const std::string_view> ScenarioNames();

bool IsKnownScenario(std::span<const std::string_view> names, std::string_view value);

// "known scenarios: balloon, bonusroad", or "no scenarios exist yet": for the
// refusal of an unknown name.
std::string DescribeScenarios(std::span<const std::string_view> names);

}  // namespace md
