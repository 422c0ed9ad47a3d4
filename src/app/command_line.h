// Parses metro-dash's command line.
#pragma once

#include <string>

#include "app/options.h"

namespace md {

struct CommandLineResult {
  Options options;
  // -1: go on and run. Otherwise exit with this code after printing
  // `message` (help on stdout for 0, one line on stderr for 2).
  int exitCode = -1;
  std::string message;
};

CommandLineResult ParseCommandLine(int argc, const char* const* argv);

}  // namespace md
