// How every program of the project reads its command line: --help prints the
// options and exits 0; a bad option or value prints one line, "program:
// reason (see --help)", and exits 2. Include it only where CLI11 is used
// already (the programs' mains and the game's command line): it is heavy.
#pragma once

#include <CLI/CLI.hpp>

#include <string>
#include <string_view>

namespace md {

struct CommandLineOutcome {
  int exitCode = -1;    // -1: parsed, carry on; else exit with it
  std::string message;  // the help text (exit 0) or the one line (exit 2)
};

inline CommandLineOutcome ParseWithOneLineErrors(CLI::App& app, int argc,
                                                 const char* const* argv,
                                                 std::string_view program) {
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    return {0, app.help()};
  } catch (const CLI::ParseError& e) {
    std::string what = e.what();
    for (char& c : what)
      if (c == '\n') c = ' ';
    return {2, std::string(program) + ": " + what + " (see --help)"};
  }
  return {};
}

}  // namespace md
