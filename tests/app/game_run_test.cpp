// The program itself, run as checks run it.
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "tests/app/game_run_fixture.h"

namespace md::test {
namespace {

namespace fs = std::filesystem;

// The numbers fix the clock: 600 frames make 10.0 game seconds, so a frame is 1/60 s, and 500
// steps in those 10 seconds make a physics step 0.02 s. Steps are therefore counted by game time,
// not one per frame.
TEST_F(GameRun, SixHundredHeadlessFramesReportFiveHundredSteps) {
  fs::path report = dir / "r.json";
  // Asserted, because a run that failed may leave no report to parse. Output() adds what the
  // program printed to the failure message.
  ASSERT_EQ(Run("--headless --frames 600 --seed 5 --data-dir " + (dir / "data").string() +
                " --report " + report.string()),
            0)
      << Output();
  std::ifstream in(report);
  auto j = nlohmann::json::parse(in);
  EXPECT_EQ(j["frames"], 600);
  EXPECT_EQ(j["physicsSteps"], 500);
  EXPECT_DOUBLE_EQ(j["gameSeconds"].get<double>(), 10.0);
  EXPECT_EQ(j["seed"], 5);
  EXPECT_GT(j["peakRssKb"].get<int64_t>(), 0);
  EXPECT_TRUE(j["runs"].is_array());
  // The checker script runs only where it exists. Its standard output is dropped but its error
  // stream is not, so a complaint written there still shows in the test log.
  if (fs::exists(MD_REPORT_CHECKER)) {
    std::string check = "python3 " + std::string(MD_REPORT_CHECKER) + " " + report.string();
    EXPECT_EQ(std::system((check + " > /dev/null").c_str()), 0) << "the report keeps the contract";
  }
}

// The launch's first offers are taken without a tap when a score server
// answers, and nothing is taken when none does.
TEST_F(GameRun, TheLaunchTakesTodaysMissionAndChallengeFromTheScoreServer) {
  // One expected count serves both missions and challenges, since each list makes its own offer.
  const struct {
    const char* server;
    int accepted;
  } cases[] = {{"embedded:0", 1}, {"off", 0}};
  for (const auto& c : cases) {
    fs::path report = dir / "r.json";
    // The fixture's folder lasts for the whole test, so the player's data is removed between
    // cases. Otherwise the mission accepted in the first case could still be counted in the "off"
    // case, which expects 0.
    fs::remove_all(dir / "data");
    // Naming --score-server here keeps WithServers from adding its own. The race server is not
    // named, so it still gets embedded:0.
    ASSERT_EQ(Run("--headless --no-render --frames 600 --seed 3 --data-dir " + (dir / "data").string() +
                  " --report " + report.string() + " --score-server " + c.server),
              0)
        << Output();
    std::ifstream in(report);
    auto online = nlohmann::json::parse(in)["online"];
    EXPECT_EQ(online["missions"]["accepted"], c.accepted) << c.server;
    EXPECT_EQ(online["challenges"]["accepted"], c.accepted) << c.server;
    EXPECT_EQ(online["missions"]["completed"], 0) << c.server;
    // These two are checked in both cases: the online section keeps its shape even with the score
    // server off.
    EXPECT_TRUE(online["boardRows"].contains("race")) << c.server;
    EXPECT_TRUE(online["rivals"].is_number_integer()) << c.server;
  }
}

TEST_F(GameRun, ATrackScenarioRunsOnThatNormalSceneAndReportsTheTrack) {
  fs::path report = dir / "r.json";
  // The bot keeps the runner alive so the road goes on scrolling.
  ASSERT_EQ(Run("--no-render --frames 600 --seed 2 --autoplay --scenario track:1 --data-dir " + (dir / "data").string() +
                " --report " + report.string()),
            0)
      << Output();
  std::ifstream in(report);
  auto j = nlohmann::json::parse(in);
  // JSON numbers compare by value, so it does not matter whether the report writes 0 or 0.0.
  EXPECT_EQ(j["trackPoint"]["loaded"], nlohmann::json::parse("[0, 0, 0.0, 0.0]"));
  EXPECT_TRUE(j["trackPoint"]["saved"].is_null()) << "the scenario's scene is not saved";
  // The size is asserted before runs[0] is read, because indexing past the end of a non-const
  // array adds a null entry instead of failing.
  ASSERT_EQ(j["runs"].size(), 1u);
  const auto& counters = j["runs"][0]["counters"];
  EXPECT_GT(counters["segmentsLaid"].get<int>(), 4) << "the road has been recycled";
  EXPECT_EQ(counters["fellThroughRoad"], 0);
  EXPECT_GT(counters["barriersArmed"].get<int>(), 0);
  EXPECT_GT(counters["pickupKindsShown"].get<int>(), 0);
  EXPECT_TRUE(counters.contains("hornsSounded"));
  EXPECT_EQ(counters["chaserCaught"], 0) << "the scene's chaser reports on the run";
  EXPECT_TRUE(counters.contains("chaserNear"));
  EXPECT_GT(j["runs"][0]["distance"].get<double>(), 0);
  // The bot is still alive after the 600th frame, so the report must include a run that has not
  // ended.
  EXPECT_EQ(j["runs"][0]["endReason"], "running");

  // A track number with no scene exits with 2, as an unknown option does. Each Run overwrites
  // out.txt, so Output() below holds only this run's message.
  EXPECT_EQ(Run("--no-render --frames 1 --scenario track:7 --data-dir " + (dir / "data").string()), 2);
  EXPECT_NE(Output().find("no normal track scene 7"), std::string::npos) << Output();
}

TEST_F(GameRun, SimulationOnlyAndNamedScene) {
  EXPECT_EQ(Run("--no-render --frames 10 --scene empty --data-dir " + (dir / "data").string()), 0)
      << Output();
  // An unknown scene is also a bad argument: exit code 2, with the name quoted in the message.
  EXPECT_EQ(Run("--headless --frames 1 --scene nothere --data-dir " + (dir / "data").string()), 2);
  EXPECT_NE(Output().find("no scene called \"nothere\""), std::string::npos);
}

TEST_F(GameRun, ABrokenAssetStopsStartUpNamingFileAndPath) {
  // The game's own assets with one broken template among them.
  fs::path assets = dir / "assets";
  // The whole asset folder is copied so that coin.json is the only thing wrong with it. The copy
  // lies inside dir and goes away with the fixture.
  fs::copy(MD_ASSET_DIR, assets, fs::copy_options::recursive);
  // The stream is a temporary, closed at the end of this statement, so the broken template is on
  // disk before the program starts.
  std::ofstream(assets / "templates" / "coin.json") << R"({"components": [{"type": "Spinner"}]})";
  // The variable is put in front of the command and holds for this run alone. Broken assets exit
  // with 1, unlike the 2 for bad arguments.
  EXPECT_EQ(Run("--headless --frames 1 --data-dir " + (dir / "data").string(),
                "METRO_DASH_ASSETS=" + assets.string()),
            1);
  EXPECT_NE(Output().find("coin.json: /components/0/type: unknown component type \"Spinner\""),
            std::string::npos)
      << Output();
}

TEST_F(GameRun, UnknownOptionExitsTwo) {
  // WithServers still adds its two server options after this one, and the message must name the
  // option that is wrong.
  EXPECT_EQ(Run("--bogus"), 2);
  EXPECT_NE(Output().find("--bogus"), std::string::npos);
}

}  // namespace
}  // namespace md::test
