// The command line of metro-dash, parsed. See ARCHITECTURE.md's contract.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace md {

struct Options {
  bool headless = false;
  bool noRender = false;
  std::optional<int64_t> frames;  // quit after this many frames
  std::optional<uint64_t> seed;
  std::string dataDir;  // empty: $XDG_DATA_HOME/metro-dash
  std::string reportPath;
  std::string screenshotPath;
  std::string scene;
  std::string scenario;
  bool autoplay = false;
  float autoplaySkill = 1;
  std::string lang;  // a two-letter code of the text table, upper case
  int width = 540;
  int height = 960;
  bool fullscreen = false;
  bool showFps = false;
  std::string dumpSoundsDir;
  std::string clip;
  // embedded[:PORT] (port 0: a free one), off, or an http(s) address / HOST:PORT.
  std::string scoreServer = "embedded";
  std::string raceServer = "embedded";
  // --race: "quick", "quick:N" or "room:NAME"; empty when not racing.
  std::string race;

  // Headless and simulation-only runs advance a fixed 1/60 s per frame.
  bool FixedFrameTime() const { return headless || noRender; }
};

}  // namespace md
