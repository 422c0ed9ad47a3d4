/*
 * Starts OnlineServers with different settings and checks the endpoints it reports: servers run in
 * the process, joined from another instance, turned off, or reached at a shared address. Each case
 * works in its own temporary folder, where the presence of scores.sqlite tells whether a score
 * server kept data there. Where two instances meet, the ports the first one got are read from its
 * endpoints and passed to the second, so the first must start earlier and stay alive.
 */
#include "app/online_servers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/platform/prefs/temp_dir.h"

namespace md::test {
namespace {

Options With(const std::string& scores, const std::string& races) {
  Options o;
  o.scoreServer = scores;
  o.raceServer = races;
  return o;
}

TEST(EmbeddedPort, ReadsTheSettingsPort) {
  // A bare "embedded" takes the default passed in, 8470. Port 0 is a valid answer, so -1 stands
  // for every setting without a usable port, such as 70000, which is above 65535.
  const std::pair<const char*, int> cases[] = {
      {"embedded", 8470}, {"embedded:0", 0},  {"embedded:18470", 18470},
      {"embedded:", -1},  {"embedded:x", -1}, {"embedded:70000", -1},
      {"off", -1},        {"http://h:1", -1}};
  for (auto [setting, port] : cases) EXPECT_EQ(EmbeddedPort(setting, 8470), port) << setting;
}

TEST(OnlineServers, ASecondInstanceJoinsTheServersTheFirstOneRuns) {
  TempDir first, second;
  OnlineServers a;
  a.Start(With("embedded:0", "embedded:0"), first.path, MD_ASSET_DIR);
  const OnlineEndpoints& ea = a.Endpoints();
  EXPECT_EQ(ea.scoreMode, "embedded");
  EXPECT_EQ(ea.raceMode, "embedded");
  EXPECT_TRUE(std::filesystem::exists(first.File("scores.sqlite")))
      << "data in the player's folder";
  // Takes what follows the last colon, since the scheme of an address has a colon of its own.
  const std::string scorePort = ea.scoreAddress.substr(ea.scoreAddress.rfind(':') + 1);

  OnlineServers b;
  b.Start(With("embedded:" + scorePort, "embedded:" + std::to_string(ea.racePort)), second.path,
          MD_ASSET_DIR);
  EXPECT_EQ(b.Endpoints().scoreMode, "joined");
  EXPECT_EQ(b.Endpoints().scoreAddress, ea.scoreAddress);
  EXPECT_EQ(b.Endpoints().raceMode, "joined");
  EXPECT_EQ(b.Endpoints().racePort, ea.racePort);
}

TEST(OnlineServers, OffAndSharedServersStartNothing) {
  TempDir dir;
  OnlineServers off;
  off.Start(With("off", "off"), dir.path, MD_ASSET_DIR);
  EXPECT_EQ(off.Endpoints().scoreMode, "off");
  EXPECT_EQ(off.Endpoints().scoreAddress, "");
  EXPECT_EQ(off.Endpoints().raceMode, "off");
  OnlineServers shared;
  shared.Start(With("https://scores.example.org/md/", "rooms.example.org:9000"), dir.path,
               MD_ASSET_DIR);
  EXPECT_EQ(shared.Endpoints().scoreMode, "url");
  // The trailing slash is dropped from the configured address.
  EXPECT_EQ(shared.Endpoints().scoreAddress, "https://scores.example.org/md");
  EXPECT_EQ(shared.Endpoints().raceHost, "rooms.example.org");
  EXPECT_EQ(shared.Endpoints().racePort, 9000);
  EXPECT_FALSE(std::filesystem::exists(dir.File("scores.sqlite")));
}

}  // namespace
}  // namespace md::test

namespace md::test {
namespace {

TEST(OnlineServers, ADamagedScoreDatabaseTurnsTheBoardsOffInsteadOfStoppingTheGame) {
  TempDir dir;
  // The temporary stream closes here, so the damaged file is complete before Start opens it.
  std::ofstream(dir.File("scores.sqlite")) << "this is not a database, it is a note";
  OnlineServers s;
  s.Start(With("embedded:0", "off"), dir.path, MD_ASSET_DIR);
  EXPECT_EQ(s.Endpoints().scoreMode, "off");
  EXPECT_EQ(s.Endpoints().scoreAddress, "");
}

}  // namespace
}  // namespace md::test
