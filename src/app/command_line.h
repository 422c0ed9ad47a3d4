// Parses metro-dash's command line.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "app/options.h"
#include "app/scenarios.h"

namespace md {

struct CommandLineResult {
  Options options;
  // -1: go on and run. Otherwise exit with this code after printing
  // `message` (help on stdout for 0, one line on stderr for 2).
  int exitCode = -1;
  std::string message;
};

// `scenarios` are the names --scenario accepts (tests pass their own).
CommandLineResult ParseCommandLine(int argc, const char* const* argv,
                                   std::span<const std::string_view> scenarios = ScenarioNames());

}  // namespace md
