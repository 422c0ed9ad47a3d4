/*
 * Feeds argument lists to ParseCommandLine and checks the options, exit code and message that come
 * back. An exit code of -1 means the game should go on and start, 0 that help was asked for, and 2
 * that the input was bad. No game is started, so the tests need nothing but the parser and, for
 * output paths, the machine's own folders.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_line.h"

namespace md::test {
namespace {

// Parsed against `scenarios`, by default the game's own.
CommandLineResult Parse(std::vector<const char*> args,
                        std::span<const std::string_view> scenarios = ScenarioNames()) {
  // A real argument list starts with the program's name, so it is put in front here and the cases
  // list only what a user would type.
  args.insert(args.begin(), "metro-dash");
  return ParseCommandLine(static_cast<int>(args.size()), args.data(), scenarios);
}

// Turns the arguments into one text for failure messages, so a failing row of a table can be told
// from the others.
std::string Joined(const std::vector<const char*>& args) {
  std::string out;
  for (const char* a : args) out += std::string(out.empty() ? "" : " ") + a;
  return out;
}

TEST(CommandLine, ValuesOfTheContract) {
  // The test brings its own scenario list, so it doesn't depend on which scenarios the game has.
  const std::vector<std::string_view> scenarios = {"bonus-road"};
  // All in one call, which also shows that options don't disturb each other. "--headless",
  // "--autoplay" and "--fps" take no value: the word after each is read as the next option.
  const std::vector<const char*> args = {
      "--headless", "--frames", "600", "--seed", "42", "--data-dir", "/tmp/x", "--report",
      "r.json", "--screenshot", "s.png", "--scene", "showcase", "--autoplay", "--autoplay-skill",
      "0.5", "--lang", "jp", "--size", "720x1280", "--fps", "--score-server",
      "http://127.0.0.1:8470", "--race-server", "localhost:8471", "--scenario", "bonus-road"};
  CommandLineResult r = Parse(args, scenarios);
  // Stops the test here on a refusal, as the options would mean nothing then.
  ASSERT_EQ(r.exitCode, -1) << r.message;
  const Options& o = r.options;
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.frames, 600);
  EXPECT_EQ(o.seed, 42u);
  EXPECT_EQ(o.dataDir, "/tmp/x");
  EXPECT_EQ(o.scene, "showcase");
  EXPECT_TRUE(o.autoplay);
  EXPECT_FLOAT_EQ(o.autoplaySkill, 0.5f);
  // Given as "jp" and stored in capitals.
  EXPECT_EQ(o.lang, "JP");
  EXPECT_EQ(o.width, 720);
  EXPECT_EQ(o.height, 1280);
  EXPECT_EQ(o.scoreServer, "http://127.0.0.1:8470");
  EXPECT_EQ(o.raceServer, "localhost:8471");
  EXPECT_EQ(o.scenario, "bonus-road");
  EXPECT_TRUE(o.FixedFrameTime());
}

// The ends of each range, and the places where 0 or a device is allowed.
TEST(CommandLine, EdgeValuesAreAccepted) {
  // Several rows have a partner just past the limit in BadInputExitsTwoWithOneLine: port 65535
  // passes and 65536 doesn't, skill 1 passes and 1.5 doesn't. Port 0 is fine for an embedded
  // server but not for a host to connect to.
  const std::vector<std::vector<const char*>> cases = {
      {"--seed", "0"},
      {"--seed", "18446744073709551615"},
      {"--autoplay-skill", "0"},
      {"--autoplay-skill", "1"},
      {"--score-server", "embedded:0"},
      {"--score-server", "embedded:65535"},
      {"--score-server", "https://scores.example.org:65535/md"},
      {"--race-server", "embedded:0"},
      {"--race-server", "[::1]:1"},
      {"--race", "quick"},
      {"--race", "quick:3"},
      {"--race", "room:R1"},
      {"--report", "/dev/null"},
      {"--screenshot", "/dev/null"},
      {"--scenario", "track:1"},
      {"--scenario", "track:12"},
  };
  for (const auto& args : cases) {
    CommandLineResult r = Parse(args);
    EXPECT_EQ(r.exitCode, -1) << Joined(args) << ": " << r.message;
  }
  // 18446744073709551615 is 2^64 - 1, the largest 64-bit value. Being accepted isn't enough: the
  // number must arrive whole, without passing through a signed or floating type.
  EXPECT_EQ(Parse({"--seed", "18446744073709551615"}).options.seed, UINT64_MAX);
  EXPECT_EQ(Parse({"--scenario", "track:1"}).options.scenario, "track:1");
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
  // Covers unknown options, missing values, wrong forms, values out of range and options that
  // contradict each other. The seed 18446744073709551616 is one more than fits in 64 bits and must
  // be refused, not wrapped round to 0. "nan" and "inf" are refused although common number parsers
  // accept them.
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
      {"--race", "quick:0"},
      {"--race", "quick:x"},
      {"--race", "room:"},
      {"--race", "lobby"},
      {"--scene", "../etc/passwd"},
      {"--scenario", "track:"},
      {"--scenario", "track:1:2"},
      {"--scenario", "track:x"},
      {"--scenario", "track"},
      {"--no-render", "--screenshot", "shot.png"},
      {"--frames"},
      {"--seed", "-1"},
      {"--seed", ""},
      {"--seed", "18446744073709551616"},
      {"--seed", "+5"},
      {"--autoplay-skill", "nan"},
      {"--autoplay-skill", "inf"},
      {"--autoplay-skill", "-inf"},
      {"--autoplay-skill", ""},
      {"--score-server", "http://127.0.0.1:70000"},
      {"--score-server", "http://127.0.0.1:0"},
      {"--score-server", "embedded:65536"},
      {"--score-server", "embedded:"},
      {"--race-server", "embedded:99999"},
      {"--scenario", "balloons"},
      {"--report", "reports/"},
      {"--screenshot", "/no/such/dir/shot.png"},
  };
  for (const auto& args : cases) {
    CommandLineResult r = Parse(args);
    EXPECT_EQ(r.exitCode, 2) << Joined(args);
    // Whatever the fault, the message is one line with the program's prefix, which keeps it easy
    // to find in mixed output.
    EXPECT_EQ(r.message.find('\n'), std::string::npos) << r.message;
    EXPECT_EQ(r.message.rfind("metro-dash: ", 0), 0u) << r.message;
  }
}

TEST(CommandLine, AnUnknownScenarioNamesTheKnownOnes) {
  // "kite" is in neither list, so the two rows differ only in how the message describes what is
  // known: nothing at all, or the names in their given order.
  const std::vector<std::string_view> two = {"balloon", "bonusroad"};
  struct Case {
    std::span<const std::string_view> known;
    const char* says;
  } cases[] = {
      {{}, "no scenario called \"kite\" (no scenarios exist yet)"},
      {two, "no scenario called \"kite\" (known scenarios: balloon, bonusroad)"},
  };
  for (const Case& c : cases) {
    CommandLineResult r = Parse({"--scenario", "kite"}, c.known);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.message.find(c.says), std::string::npos) << r.message;
  }
  // The same list accepts a name it does hold, so the refusals above come from the name and not
  // from the option.
  EXPECT_EQ(Parse({"--scenario", "bonusroad"}, two).exitCode, -1);
}

// The reason is in the line, so the user knows what to fix.
TEST(CommandLine, AnOutputPathThatCannotBeWrittenSaysWhy) {
  struct Case {
    std::vector<const char*> args;
    const char* says;
  } cases[] = {
      {{"--report", "/no/such/dir/r.json"}, "--report: the folder /no/such/dir does not exist"},
      {{"--screenshot", "/dev/null/s.png"}, "--screenshot: /dev/null is not a folder"},
  };
  // Both paths fail because of the folder part: one doesn't exist, and the other, /dev/null,
  // exists but is a device. The message has to tell these apart.
  for (const Case& c : cases) {
    CommandLineResult r = Parse(c.args);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.message.find(c.says), std::string::npos) << r.message;
  }
}

TEST(CommandLine, HelpExitsZero) {
  CommandLineResult r = Parse({"--help"});
  // Help is a success, so it gives 0, which still differs from the -1 that lets the game start.
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_NE(r.message.find("--headless"), std::string::npos);
}

}  // namespace
}  // namespace md::test
