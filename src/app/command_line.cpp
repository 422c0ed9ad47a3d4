/*
 * Turns the argument list into an Options value, or into an exit code and a message when the
 * program should stop. The Check functions are handed to CLI11 as validators: an empty string
 * accepts the text, anything else is the error shown. They run on the raw text during the parse,
 * so the conversions after it can rely on the shape they enforced. What remains after the parse is
 * work no single validator can do: optional values are set only if given, the size is split, the
 * language is upper-cased, and clashing options or bad output paths are refused.
 */
#include "app/command_line.h"

#include <CLI/CLI.hpp>

#include <cctype>
#include <charconv>
#include <cmath>
#include <regex>

#include "platform/engine/cli_parse.h"
#include "platform/engine/output_file.h"

namespace md {
namespace {

// A port of 1 to 65535; `allowZero` where 0 asks the system for a free one.
bool IsPort(const std::string& digits, bool allowZero) {
  static const std::regex number("^[0-9]{1,5}$");
  // At most five digits get through, so stoi below sees 99999 at worst and cannot overflow.
  // Leading zeros are accepted: "00080" is port 80.
  if (!std::regex_match(digits, number)) return false;
  int port = std::stoi(digits);
  return port <= 65535 && (port >= 1 || allowZero);
}

// embedded, embedded:PORT (0 picks a free port) or off.
bool IsLocalServer(const std::string& value) {
  if (value == "embedded" || value == "off") return true;
  static const std::string prefix = "embedded:";
  // rfind with position 0 can only match at the start, so this is a prefix test. "embedded:" with
  // nothing after it fails, because IsPort needs at least one digit.
  return value.rfind(prefix, 0) == 0 && IsPort(value.substr(prefix.size()), true);
}

std::string CheckServerAddress(const std::string& value) {
  if (IsLocalServer(value)) return {};
  static const std::regex url(R"(^https?://[A-Za-z0-9.\-]+(:([0-9]+))?(/[^\s]*)?$)");
  std::smatch m;
  if (std::regex_match(value, m, url) && (!m[1].matched || IsPort(m[2].str(), false))) return {};
  return "expected embedded[:PORT], off or an http:// or https:// address; ports are 1 to 65535, "
         "and embedded:0 picks a free one";
}

// Unlike the score server's address, the port is required. An IPv6 host must stand in brackets, as
// in "[::1]:7000"; without them its colons match neither host form and the value is refused.
std::string CheckHostPort(const std::string& value) {
  if (IsLocalServer(value)) return {};
  static const std::regex hostPort(R"(^([A-Za-z0-9.\-]+|\[[0-9A-Fa-f:]+\]):([0-9]+)$)");
  std::smatch m;
  if (std::regex_match(value, m, hostPort) && IsPort(m[2].str(), false)) return {};
  return "expected embedded[:PORT], off or HOST:PORT; ports are 1 to 65535, and embedded:0 picks a "
         "free one";
}

// quick, quick:N (N races, 1 to 1000) or room:NAME (a lobby room's name).
std::string CheckRace(const std::string& value) {
  // The pattern rules out 0 and leading zeros and keeps the number to four digits, so stoi is
  // safe. "quick:1001" still matches and is stopped by the comparison with 1000, then falls
  // through to the error.
  static const std::regex quick(R"(^quick(:([1-9][0-9]{0,3}))?$)");
  std::smatch m;
  if (std::regex_match(value, m, quick) && (!m[2].matched || std::stoi(m[2].str()) <= 1000))
    return {};
  constexpr std::string_view kRoom = "room:";
  // The size limit counts bytes, so a name with non-ASCII letters reaches 32 sooner than its
  // characters suggest.
  if (value.compare(0, kRoom.size(), kRoom) == 0 && value.size() > kRoom.size() &&
      value.size() - kRoom.size() <= 32 && value.find_first_of(";\n\t\r") == std::string::npos)
    return {};
  return "expected quick, quick:N (1 to 1000) or room:NAME (at most 32 characters)";
}

// Digits only: CLI11 would read "-1" as a huge unsigned number.
std::string CheckSeed(const std::string& value) {
  uint64_t seed = 0;
  const char* end = value.data() + value.size();
  // Overflow comes back in ec, and trailing text leaves stop short of the end: "12x" stops at the
  // x and is refused.
  auto [stop, ec] = std::from_chars(value.data(), end, seed);
  if (value.empty() || ec != std::errc() || stop != end)
    return "expected a whole number from 0 to 18446744073709551615";
  return {};
}

// from_chars reads "nan" and "inf" as numbers and ignores the locale's comma.
std::string CheckSkill(const std::string& value) {
  double skill = 0;
  const char* end = value.data() + value.size();
  auto [stop, ec] = std::from_chars(value.data(), end, skill);
  // Both range comparisons are false for NaN, so without isfinite it would pass as a valid skill.
  if (value.empty() || ec != std::errc() || stop != end || !std::isfinite(skill) || skill < 0 ||
      skill > 1)
    return "expected a number from 0 to 1";
  return {};
}

std::string CheckSize(const std::string& value) {
  // Five digits at most keep stoi in range; the real limits are applied after it.
  static const std::regex size(R"(^([0-9]{2,5})x([0-9]{2,5})$)");
  std::smatch m;
  if (!std::regex_match(value, m, size)) return "expected WIDTHxHEIGHT, for example 540x960";
  int w = std::stoi(m[1].str()), h = std::stoi(m[2].str());
  if (w < 64 || h < 64 || w > 16384 || h > 16384) return "each side must be 64 to 16384 pixels";
  return {};
}

// Either case is accepted, because ParseCommandLine upper-cases the code later. The casts matter:
// isalpha is undefined for a negative char.
std::string CheckLanguageCode(const std::string& value) {
  if (value.size() == 2 && std::isalpha(static_cast<unsigned char>(value[0])) &&
      std::isalpha(static_cast<unsigned char>(value[1])))
    return {};
  return "expected a two-letter language code such as EN or JP";
}

// Slashes may separate parts but not lead, trail or double: "ui/loading" passes, "/ui" and
// "ui//loading" do not.
std::string CheckName(const std::string& value) {
  static const std::regex name(R"(^[A-Za-z0-9_\-]+(/[A-Za-z0-9_\-]+)*$)");
  return std::regex_match(value, name) ? std::string() : "expected a name of letters, digits, - and _";
}

}  // namespace

CommandLineResult ParseCommandLine(int argc, const char* const* argv,
                                   std::span<const std::string_view> scenarios) {
  CommandLineResult result;
  Options& o = result.options;
  CLI::App app("Metro Dash: run the three-lane track, dodge the trains, beat your best.",
               "metro-dash");
  // Held in locals because Options stores them in another form: width and height for the size,
  // optionals for the other two.
  std::string size;
  int64_t frames = 0;
  uint64_t seed = 0;

  app.add_flag("--headless", o.headless,
               "offscreen drawing, no sound, fixed 1/60 s frames (tests, benchmarks, bots)");
  app.add_flag("--no-render", o.noRender, "simulation only: draw nothing");
  auto* framesOpt = app.add_option("--frames", frames, "quit after N frames")
                        ->check(CLI::Validator(
                            [](std::string& v) {
                              // Fifteen digits always fit a 64-bit integer, so stoll cannot throw.
                              // Zero is refused.
                              static const std::regex digits("^[0-9]{1,15}$");
                              return std::regex_match(v, digits) && std::stoll(v) > 0
                                         ? std::string()
                                         : std::string("expected a positive whole number");
                            },
                            "N"));
  auto* seedOpt = app.add_option("--seed", seed, "seed of the game's random source")
                      ->check(CLI::Validator(CheckSeed, "N"));
  app.add_option("--data-dir", o.dataDir, "where saved data lives (default $XDG_DATA_HOME/metro-dash)");
  app.add_option("--report", o.reportPath, "write the run report (JSON) here at exit");
  app.add_option("--screenshot", o.screenshotPath, "save the last frame drawn as PNG");
  app.add_option("--scene", o.scene, "open an authored scene directly")->check(CLI::Validator(CheckName, "NAME"));
  app.add_option("--scenario", o.scenario, "start a run set up for a named situation")
      ->check(CLI::Validator(
          [scenarios](std::string& v) {
            if (IsKnownScenario(scenarios, v)) return std::string();
            return "no scenario called \"" + v + "\" (" + DescribeScenarios(scenarios) + ")";
          },
          "NAME[:N]"));
  app.add_flag("--autoplay", o.autoplay, "the built-in bot plays");
  app.add_option("--autoplay-skill", o.autoplaySkill, "the bot's skill, 0 to 1")
      ->check(CLI::Validator(CheckSkill, "X"));
  app.add_option("--lang", o.lang, "show the game in this language for this run (e.g. JP)")
      ->check(CLI::Validator(CheckLanguageCode, "CODE"));
  app.add_option("--size", size, "window size, WIDTHxHEIGHT")->check(CLI::Validator(CheckSize, "WxH"));
  app.add_flag("--fullscreen", o.fullscreen, "full screen");
  app.add_flag("--fps", o.showFps, "show the frame rate");
  app.add_option("--dump-sounds", o.dumpSoundsDir, "write every sound clip as WAV into DIR and quit");
  app.add_option("--clip", o.clip, "play one animation clip in the gallery");
  app.add_option("--score-server", o.scoreServer, "embedded[:PORT], off or URL")
      ->check(CLI::Validator(CheckServerAddress, "embedded[:PORT]|off|URL"));
  app.add_option("--race-server", o.raceServer, "embedded[:PORT], off or HOST:PORT")
      ->check(CLI::Validator(CheckHostPort, "embedded[:PORT]|off|HOST:PORT"));
  app.add_option("--race", o.race, "the autopilot races online: N quick matches or a lobby room")
      ->check(CLI::Validator(CheckRace, "quick[:N]|room:NAME"));

  // Any code from 0 up means stop, help included; the options may be only partly filled then, so
  // callers must look at exitCode first.
  if (CommandLineOutcome parsed = ParseWithOneLineErrors(app, argc, argv, "metro-dash");
      parsed.exitCode >= 0) {
    result.exitCode = parsed.exitCode;
    result.message = std::move(parsed.message);
    return result;
  }

  // An option tests true only when it was given, which keeps "--seed 0" distinct from no seed at
  // all.
  if (*framesOpt) o.frames = frames;
  if (*seedOpt) o.seed = seed;
  if (!size.empty()) {
    // CheckSize has guaranteed one x with digits on both sides: "540x960" splits at index 3 into
    // 540 and 960.
    auto x = size.find('x');
    o.width = std::stoi(size.substr(0, x));
    o.height = std::stoi(size.substr(x + 1));
  }
  for (char& c : o.lang) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  auto refuse = [&result](const std::string& message) {
    result.exitCode = 2;
    result.message = "metro-dash: " + message;
    return result;
  };
  if (o.noRender && !o.screenshotPath.empty())
    return refuse("--screenshot needs drawing, which --no-render turns off");
  // Checked now, so a path that cannot be written stops the program before
  // the run rather than losing the run's output at its end.
  std::string pathError;
  if (!o.reportPath.empty() && !CheckOutputPath(o.reportPath, &pathError))
    return refuse("--report: " + pathError);
  if (!o.screenshotPath.empty() && !CheckOutputPath(o.screenshotPath, &pathError))
    return refuse("--screenshot: " + pathError);
  // The exit code is still -1 here, which tells the caller to run.
  return result;
}

}  // namespace md
