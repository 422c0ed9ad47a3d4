// The player's saved data across real runs of the program: what is on disk
// afterwards, what the run report says and how the program exits.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "game_run_fixture.h"

namespace md::test {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

struct SavedData : GameRun {
  SavedData() : data(dir / "data") {}
  ~SavedData() override { ::chmod(data.c_str(), 0755); }

  // One short simulated run on `data`; returns the exit code, the report in
  // `report` (null when none was written) and the output in `output`.
  int Run() {
    const fs::path reportPath = dir / "r.json";
    fs::remove(reportPath);
    const int code = GameRun::Run("--no-render --frames 5 --seed 3 --data-dir " + data.string() +
                                  " --report " + reportPath.string());
    output = Output();
    report = fs::exists(reportPath) ? nlohmann::json::parse(ReadAll(reportPath), nullptr, false)
                                    : nlohmann::json();
    if (fs::exists(MD_REPORT_CHECKER) && fs::exists(reportPath)) {
      std::string check =
          "python3 " + std::string(MD_REPORT_CHECKER) + " " + reportPath.string() + " > /dev/null";
      EXPECT_EQ(std::system(check.c_str()), 0) << "the report keeps the contract";
    }
    return code;
  }

  // The entries of the data folder whose names start with `prefix`.
  std::vector<fs::path> Entries(const std::string& prefix) const {
    std::vector<fs::path> found;
    for (auto& e : fs::directory_iterator(data))
      if (e.path().filename().string().rfind(prefix, 0) == 0) found.push_back(e.path());
    return found;
  }

  fs::path data;
  std::string output;
  nlohmann::json report;
};

// Every saved value is enciphered with a key taken from the install
// identifier, so preferences whose identifier is gone would read as zero;
// they are kept aside whole instead, and the run starts afresh and says so.
TEST_F(SavedData, PreferencesWhoseInstallIdIsGoneAreKeptAside) {
  struct Case {
    const char* what;
    std::function<void(const fs::path& idFile)> breakId;
    bool writable;  // a new identifier is kept; a temporary one turns saving off
  };
  const Case cases[] = {
      {"the identifier was deleted", [](const fs::path& id) { fs::remove(id); }, true},
      {"the identifier cannot be read",
       [](const fs::path& id) {
         fs::remove(id);
         fs::create_directory(id);
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(data);
    ASSERT_EQ(Run(), 0) << output;
    const fs::path prefs = data / "preferences.json";
    const std::string saved = ReadAll(prefs);
    ASSERT_FALSE(saved.empty());
    c.breakId(data / "install-id");

    ASSERT_EQ(Run(), 0) << output;
    EXPECT_EQ(report["prefsRecovered"], true);
    EXPECT_EQ(report["prefsWritable"], c.writable);
    EXPECT_EQ(report["saveFailures"], 0);
    EXPECT_EQ(report["launchCount"], 1) << "a fresh start";
    const auto aside = Entries("preferences.json.corrupt-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadAll(aside[0]), saved) << "the old values are kept whole";
    EXPECT_EQ(Count(output, "started with an empty store"), 1u) << output;
    EXPECT_EQ(fs::exists(prefs), c.writable) << "saving off writes nothing";
    if (!c.writable) {
      EXPECT_TRUE(fs::is_directory(data / "install-id")) << "left alone";
    }
  }
}

// A preferences file the program cannot read may still hold the player's
// progress: it is left exactly as it is and nothing is saved over it.
TEST_F(SavedData, AnUnreadablePreferencesFileIsNeverWrittenOver) {
  struct Case {
    const char* what;
    std::function<void(const fs::path& prefs)> make;
    bool needsNonRoot;  // root reads through permissions
  };
  const Case cases[] = {
      {"a link that loops", [](const fs::path& p) { fs::create_symlink(p, p); }, false},
      {"a file without read permission",
       [](const fs::path& p) {
         std::ofstream(p) << "{\"SaveCoin\": \"500\"}\n";
         ::chmod(p.c_str(), 0);
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.needsNonRoot && ::geteuid() == 0) continue;
    fs::remove_all(data);
    ASSERT_EQ(Run(), 0) << output;  // a real install identifier beside it
    const fs::path prefs = data / "preferences.json";
    fs::remove(prefs);
    c.make(prefs);
    struct stat before {};
    ASSERT_EQ(::lstat(prefs.c_str(), &before), 0);

    ASSERT_EQ(Run(), 0) << output;
    EXPECT_EQ(report["prefsWritable"], false);
    EXPECT_EQ(report["prefsRecovered"], false);
    EXPECT_EQ(report["saveFailures"], 0);
    EXPECT_EQ(Count(output, "saving is off for this run"), 1u) << output;
    struct stat after {};
    ASSERT_EQ(::lstat(prefs.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mtime, before.st_mtime);
    EXPECT_TRUE(Entries("preferences.json.").empty()) << "nothing written beside it";
  }
}

// A save that still fails at exit is a failed run: exit 1, counted in the
// report and logged with its reason.
TEST_F(SavedData, ASaveThatFailsAtExitExitsOne) {
  struct Case {
    const char* what;
    std::function<void(const fs::path& data)> block;
    bool needsNonRoot;
  };
  const Case cases[] = {
      // A directory under the temporary file's name stops every write, root's too.
      {"the temporary name is taken",
       [](const fs::path& d) { fs::create_directories(d / "preferences.json.tmp" / "x"); }, false},
      {"the folder is read-only",
       [](const fs::path& d) {
         fs::create_directories(d);
         ::chmod(d.c_str(), 0555);
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.needsNonRoot && ::geteuid() == 0) continue;
    ::chmod(data.c_str(), 0755);
    fs::remove_all(data);
    ASSERT_EQ(Run(), 0) << output;
    c.block(data);

    EXPECT_EQ(Run(), 1) << output;
    EXPECT_EQ(report["saveFailures"], 1);
    EXPECT_EQ(report["prefsWritable"], true);
    EXPECT_EQ(Count(output, "the last save still failed at exit"), 1u) << output;
  }
}

}  // namespace
}  // namespace md::test
