// The game as a player meets it: a real window on a real X server (Xvfb),
// keys and mouse clicks sent by xdotool through the X server into SDL, and
// the screen taken with ImageMagick's import. Skipped, saying why, where those
// programs are not installed (scripts/install-deps installs them).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "game_run_fixture.h"

namespace md::test {
namespace {

namespace fs = std::filesystem;

bool OnPath(const std::string& program) {
  return std::system(("command -v " + program + " > /dev/null 2>&1").c_str()) == 0;
}

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Waits until `done` holds or `seconds` pass.
template <typename F>
bool WaitFor(F done, double seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return done();
}

// A binary PPM (what import writes for "ppm:"): its size and RGB bytes.
struct Picture {
  int width = 0, height = 0;
  std::string rgb;
};

Picture ReadPpm(const fs::path& p) {
  Picture pic;
  std::ifstream in(p, std::ios::binary);
  std::string magic;
  int max = 0;
  in >> magic >> pic.width >> pic.height >> max;
  in.get();
  if (magic != "P6" || max != 255 || pic.width <= 0 || pic.height <= 0) return {};
  pic.rgb.resize(static_cast<size_t>(pic.width) * static_cast<size_t>(pic.height) * 3);
  in.read(pic.rgb.data(), static_cast<std::streamsize>(pic.rgb.size()));
  return pic;
}

struct WindowPlay : GameRun {
  ~WindowPlay() override {
    if (!xvfbPid.empty()) std::system(("kill " + xvfbPid + " 2> /dev/null").c_str());
  }
  // Runs `command` with the test display and a private home and cache.
  int Sh(const std::string& command) {
    const std::string env = "export DISPLAY=" + display + " HOME=" + (dir / "home").string() +
                            " XDG_CACHE_HOME=" + (dir / "cache").string() + "; ";
    return std::system((env + command).c_str());
  }
  std::string xvfbPid, display;
};

TEST_F(WindowPlay, KeysAndClicksReachTheGameThroughARealWindow) {
  for (const char* tool : {"Xvfb", "xdotool", "import"})
    if (!OnPath(tool))
      GTEST_SKIP() << tool << " is not installed (scripts/install-deps installs it)";

  // The X server picks a free display and writes its number to descriptor 3.
  const fs::path number = dir / "display.txt";
  ASSERT_EQ(std::system(("Xvfb -displayfd 3 -screen 0 640x1024x24 -nolisten tcp 3> " +
                         number.string() + " 2> " + (dir / "xvfb.log").string() + " & echo $! > " +
                         (dir / "xvfb.pid").string())
                            .c_str()),
            0);
  ASSERT_TRUE(WaitFor([&] { return ReadFile(number).find('\n') != std::string::npos; }, 15))
      << ReadFile(dir / "xvfb.log");
  xvfbPid = ReadFile(dir / "xvfb.pid");
  xvfbPid.erase(xvfbPid.find_last_not_of(" \n") + 1);
  display = ":" + ReadFile(number).substr(0, ReadFile(number).find('\n'));

  // The game in its window, for twenty seconds of frames once it runs, its exit
  // code kept.
  const fs::path report = dir / "r.json", rc = dir / "game.rc";
  Sh("( " + std::string(MD_GAME_BINARY) + WithServers(" --frames 1200 --seed 5") + " --data-dir " +
     DataDir() + " --report " + report.string() + " > " + (dir / "out.txt").string() +
     " 2>&1; echo $? > " + rc.string() + " ) &");

  const fs::path windowId = dir / "window.txt";
  ASSERT_EQ(Sh("timeout 30 xdotool search --sync --name 'Metro Dash' > " + windowId.string()), 0)
      << Output();
  std::string id = ReadFile(windowId);
  id = id.substr(0, id.find('\n'));

  // The screen holds the game's picture once the first frame is drawn (the
  // window is black while the assets load): the window's area is not one flat
  // colour, and the sky's blue is in it.
  const fs::path shot = dir / "screen.ppm";
  int skyBlue = 0, distinct = 0, playBadge = 0;
  auto takeScreen = [&] {
    skyBlue = distinct = playBadge = 0;
    if (Sh("import -window root -depth 8 ppm:" + shot.string() + " 2> /dev/null") != 0)
      return false;
    const Picture pic = ReadPpm(shot);
    if (pic.width != 640 || pic.height != 1024) return false;
    unsigned char last[3] = {0, 0, 0};
    for (int y = 0; y < 1024; y += 8)
      for (int x = 0; x < 640; x += 8) {
        const auto* p = reinterpret_cast<const unsigned char*>(
            pic.rgb.data() + (static_cast<size_t>(y) * 640 + static_cast<size_t>(x)) * 3);
        if (p[2] > 180 && p[2] > p[0] + 30) ++skyBlue;
        if (p[0] > 230 && p[1] > 150 && p[1] < 205 && p[2] < 60) ++playBadge;
        if (p[0] != last[0] || p[1] != last[1] || p[2] != last[2]) ++distinct;
        std::copy(p, p + 3, last);
      }
    return skyBlue > 100 && distinct > 500;
  };
  EXPECT_TRUE(WaitFor(takeScreen, 40)) << "sky samples " << skyBlue << ", changes " << distinct;
  // The menu is up once its play badge shows.
  EXPECT_TRUE(WaitFor([&] { return takeScreen() && playBadge > 50; }, 40)) << "badge samples " << playBadge;

  ASSERT_EQ(Sh("xdotool windowfocus --sync " + id), 0);
  // In the menu Up (like a tap) starts a run; the keys after it fall in the
  // play transition and change nothing.
  ASSERT_EQ(Sh("xdotool key --delay 120 Left Right Up Down a d space"), 0);
  ASSERT_EQ(Sh("xdotool mousemove --window " + id + " 270 600 click 1 sleep 0.3 click 1"), 0);
  // Once the runner has walked to its place, Left steers it a lane (the
  // tutorial's first lesson; further Lefts at the edge are refused).
  ASSERT_EQ(Sh("xdotool key --delay 250 Left Left Left Left Left Left Left Left Left Left Left Left"), 0);

  ASSERT_TRUE(WaitFor([&] { return fs::exists(rc) && !ReadFile(rc).empty(); }, 90)) << Output();
  EXPECT_EQ(ReadFile(rc), "0\n") << Output();

  const nlohmann::json r = nlohmann::json::parse(ReadFile(report), nullptr, false);
  ASSERT_TRUE(r.is_object()) << Output();
  EXPECT_EQ(r["frames"], 1200);
  EXPECT_EQ(r["input"]["keyPresses"], 19) << r.dump();
  EXPECT_EQ(r["input"]["touchesBegan"], 2) << r.dump();
  ASSERT_FALSE(r["runs"].empty()) << "a run began from the menu";
  EXPECT_GE(r["runs"][0]["counters"]["laneChanges"].get<int>(), 1) << r["runs"].dump();
}

}  // namespace
}  // namespace md::test
