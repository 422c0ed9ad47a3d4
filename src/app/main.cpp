/*
 * Starts the game only when the parser's exit code is negative; otherwise prints the parser's
 * message and returns that code.
 */
#include <iostream>

#include "app/command_line.h"
#include "app/game_app.h"

int main(int argc, char** argv) {
  md::CommandLineResult parsed = md::ParseCommandLine(argc, argv);
  if (parsed.exitCode == 0) {
    std::cout << parsed.message;
    return 0;
  }
  if (parsed.exitCode > 0) {
    std::cerr << parsed.message << "\n";
    return parsed.exitCode;
  }
  md::GameApp app(parsed.options);
  return app.Run();
}
