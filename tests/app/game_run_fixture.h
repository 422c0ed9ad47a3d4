// Runs the built metro-dash program as checks run it, in a fresh folder that
// holds its output and is removed afterwards.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace md::test {

struct GameRun : ::testing::Test {
  GameRun() {
    dir = std::filesystem::temp_directory_path() / ("md_game_run_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
  }
  ~GameRun() override { std::filesystem::remove_all(dir); }

  // The program's exit code, or -1 when it did not exit normally.
  // The embedded servers bind free ports (tests never take the fixed ones),
  // unless the arguments say where the servers are.
  static std::string WithServers(const std::string& args) {
    std::string out = args;
    if (args.find("--score-server") == std::string::npos) out += " --score-server embedded:0";
    if (args.find("--race-server") == std::string::npos) out += " --race-server embedded:0";
    return out;
  }
  int Run(const std::string& args, const std::string& env = "") {
    std::string command = env + " " + std::string(MD_GAME_BINARY) + " " + WithServers(args) + " > " +
                          (dir / "out.txt").string() + " 2>&1";
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // What the last run printed, both streams.
  std::string Output() {
    std::ifstream in(dir / "out.txt");
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::string DataDir() const { return (dir / "data").string(); }
  std::filesystem::path dir;
};

}  // namespace md::test
