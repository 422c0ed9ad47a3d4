// The program's output files as checks use them: devices and pipes stay what
// they are, and a path that cannot be written stops the program at once.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <thread>

#include "tests/app/game_run_fixture.h"

namespace md::test {
namespace {

namespace fs = std::filesystem;

TEST_F(GameRun, DevicesAndPipesAreWrittenInPlace) {
  fs::path pipe = dir / "shot.png";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  std::string png;
  std::thread reader([&] {
    std::ifstream in(pipe, std::ios::binary);
    png.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  });
  int code = Run("--headless --frames 2 --scene empty --data-dir " + DataDir() +
                 " --report /dev/null --screenshot " + pipe.string());
  // Should the program never open the pipe, open it here so the reader ends.
  ::close(::open(pipe.c_str(), O_WRONLY | O_NONBLOCK));
  reader.join();
  EXPECT_EQ(code, 0) << Output();
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  EXPECT_TRUE(fs::is_fifo(pipe));
  EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8)) << "the reader got the picture";
}

TEST_F(GameRun, AnOutputPathThatCannotBeWrittenStopsTheProgramBeforeTheRun) {
  fs::path report = dir / "missing" / "r.json";
  EXPECT_EQ(Run("--no-render --frames 1 --data-dir " + DataDir() + " --report " + report.string()),
            2);
  EXPECT_EQ(Output(),
            "metro-dash: --report: the folder " + (dir / "missing").string() + " does not exist\n");
  EXPECT_FALSE(fs::exists(DataDir())) << "it stopped before setting anything up";
}

TEST_F(GameRun, AnOutputThatCannotBeWrittenGivesTheReasonAndFailsTheRun) {
  if (!fs::is_character_file("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  EXPECT_EQ(
      Run("--no-render --frames 1 --scene empty --data-dir " + DataDir() + " --report /dev/full"),
      1);
  EXPECT_NE(Output().find("metro-dash: cannot write /dev/full: No space left on device\n"),
            std::string::npos)
      << Output();
  EXPECT_EQ(Run("--headless --frames 1 --scene empty --data-dir " + DataDir() +
                " --screenshot /dev/full"),
            1);
  EXPECT_NE(Output().find("metro-dash: --screenshot: cannot write /dev/full: No space left on device"),
            std::string::npos)
      << Output();
}

}  // namespace
}  // namespace md::test
