#include <gtest/gtest.h>

#include <vector>

#include "app/command_line.h"

namespace md::test {
namespace {

CommandLineResult Parse(std::vector<const char*> args) {
  args.insert(args.begin(), "metro-dash");
  return ParseCommandLine(static_cast<int>(args.size()), args.data());
}

TEST(CommandLine, ValuesOfTheContract) {
  CommandLineResult r = Parse({"--headless", "--frames", "600", "--seed", "42", "--data-dir", "/tmp/x",
                               "--report", "r.json", "--screenshot", "s.png", "--scene", "showcase",
                               "--autoplay", "--autoplay-skill", "0.5", "--lang", "jp", "--size",
                               "720x1280", "--fps", "--score-server", "http://127.0.0.1:8470",
                               "--race-server", "localhost:8471", "--scenario", "bonus-road"});
  ASSERT_EQ(r.exitCode, -1) << r.message;
  const Options& o = r.options;
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.frames, 600);
  EXPECT_EQ(o.seed, 42u);
  EXPECT_EQ(o.dataDir, "/tmp/x");
  EXPECT_EQ(o.scene, "showcase");
  EXPECT_TRUE(o.autoplay);
  EXPECT_FLOAT_EQ(o.autoplaySkill, 0.5f);
  EXPECT_EQ(o.lang, "JP");
  EXPECT_EQ(o.width, 720);
  EXPECT_EQ(o.height, 1280);
  EXPECT_EQ(o.scoreServer, "http://127.0.0.1:8470");
  EXPECT_EQ(o.raceServer, "localhost:8471");
  EXPECT_EQ(o.scenario, "bonus-road");
  EXPECT_TRUE(o.FixedFrameTime());
}

TEST(CommandLine, AScenarioMayTakeOneArgument) {
  CommandLineResult r = Parse({"--scenario", "track:1"});
  ASSERT_EQ(r.exitCode, -1) << r.message;
  EXPECT_EQ(r.options.scenario, "track:1");
}

TEST(CommandLine, DefaultsAreAWindowedGameWithEmbeddedServers) {
  CommandLineResult r = Parse({});
  ASSERT_EQ(r.exitCode, -1);
  EXPECT_FALSE(r.options.headless);
  EXPECT_FALSE(r.options.frames);
  EXPECT_FALSE(r.options.seed);
  EXPECT_EQ(r.options.width, 540);
  EXPECT_EQ(r.options.height, 960);
  EXPECT_EQ(r.options.scoreServer, "embedded");
  EXPECT_EQ(r.options.raceServer, "embedded");
  EXPECT_FALSE(r.options.FixedFrameTime());
}

TEST(CommandLine, BadInputExitsTwoWithOneLine) {
  const std::vector<std::vector<const char*>> cases = {
      {"--bogus"},
      {"--frames", "x"},
      {"--frames", "0"},
      {"--frames", "-3"},
      {"--seed", "abc"},
      {"--autoplay-skill", "1.5"},
      {"--size", "540"},
      {"--size", "10x10"},
      {"--lang", "JPN"},
      {"--score-server", "ftp://example.org"},
      {"--race-server", "host:0"},
      {"--race-server", "host:70000"},
      {"--scene", "../etc/passwd"},
      {"--scenario", "track:"},
      {"--scenario", "track:1:2"},
      {"--no-render", "--screenshot", "shot.png"},
      {"--frames"},
  };
  for (const auto& args : cases) {
    CommandLineResult r = Parse(args);
    EXPECT_EQ(r.exitCode, 2) << args[0];
    EXPECT_EQ(r.message.find('\n'), std::string::npos) << r.message;
    EXPECT_EQ(r.message.rfind("metro-dash: ", 0), 0u) << r.message;
  }
}

TEST(CommandLine, HelpExitsZero) {
  CommandLineResult r = Parse({"--help"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_NE(r.message.find("--headless"), std::string::npos);
}

}  // namespace
}  // namespace md::test
