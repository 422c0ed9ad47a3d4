/*
 * Runs the whole game program on single pages chosen with --scenario page:NAME, then judges each
 * run by its exit code, its screenshot and the JSON report it leaves behind. The report is read
 * only once the exit code is known to be 0, since a failed start may leave nothing to parse.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "tests/app/game_run_fixture.h"

namespace md::test {
namespace {

namespace fs = std::filesystem;

using PageScenario = GameRun;

TEST_F(PageScenario, OpensThePageAtOnceAndDrawsEveryGlyph) {
  fs::path report = dir / "r.json", shot = dir / "shop.png";
  ASSERT_EQ(Run("--headless --scenario page:shop --lang JP --frames 30 --data-dir " + DataDir() +
                " --screenshot " + shot.string() + " --report " + report.string()),
            0)
      << Output();
  EXPECT_GT(fs::file_size(shot), 0u);
  std::ifstream in(report);
  auto j = nlohmann::json::parse(in);
  EXPECT_EQ(j["missingGlyphs"], 0);
  EXPECT_EQ(j["spent"]["coins"], 0);

  // A page name that does not exist is refused with exit code 2, as other bad option values are,
  // not 1 as for a run that fails.
  EXPECT_EQ(Run("--no-render --frames 1 --scenario page:nowhere --data-dir " + DataDir()), 2);
  EXPECT_NE(Output().find("page:shop"), std::string::npos) << "the error lists the pages";
}

TEST_F(PageScenario, TheSocialNetworksScreensOpenWithoutAnAccountAndDrawEveryGlyph) {
  struct Case {
    const char* page;
    const char* lang;
  };
  // Arabic runs right to left through its own font chain; Japanese through the CJK face.
  const Case cases[] = {{"login", "SA"}, {"share", "SA"}, {"share", "JP"}, {"invite", "JP"},
                        {"friends", "SA"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.page) + " " + c.lang);
    // Page and language together name the files, as share runs twice: shareSA.json and
    // shareJP.json stay apart, so no case reads another's report.
    fs::path report = dir / (std::string(c.page) + c.lang + ".json");
    fs::path shot = dir / (std::string(c.page) + c.lang + ".png");
    ASSERT_EQ(Run(std::string("--headless --scenario page:") + c.page + " --lang " + c.lang +
                  " --frames 30 --data-dir " + DataDir() + " --screenshot " + shot.string() +
                  " --report " + report.string()),
              0)
        << Output();
    EXPECT_GT(fs::file_size(shot), 0u);
    std::ifstream in(report);
    auto j = nlohmann::json::parse(in);
    EXPECT_EQ(j["missingGlyphs"], 0);
    EXPECT_EQ(j["social"]["loggedIn"], false);
  }
}

}  // namespace
}  // namespace md::test
