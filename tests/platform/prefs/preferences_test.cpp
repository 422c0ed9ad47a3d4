#include "platform/prefs/preferences.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/engine/log.h"
#include "temp_dir.h"

namespace md::test {
namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteAll(const std::string& path, const std::string& text) {
  std::ofstream(path) << text;
}

std::vector<std::string> FilesIn(const std::string& dir) {
  std::vector<std::string> names;
  for (auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

struct PreferencesTest : ::testing::Test {
  PreferencesTest() { SetLogLevel(LogLevel::kError); }
  TempDir dir;
  std::string Path() const { return dir.File(Preferences::kFileName); }
};

TEST_F(PreferencesTest, ValuesSurviveAFlushAndAReload) {
  Preferences p(Path());
  ASSERT_TRUE(p.Load());
  p.SetString("SaveCoin", "120");
  p.SetString("Name", "Ünïcode ok");
  p.SetString("Empty", "");
  p.SetInt("SaveTotalUseGame", 7);
  p.SetInt("Negative", -5);
  ASSERT_TRUE(p.Flush());
  EXPECT_FALSE(p.HasPendingChanges());

  Preferences q(Path());
  ASSERT_TRUE(q.Load());
  EXPECT_FALSE(q.Recovered());
  EXPECT_EQ(q.GetString("SaveCoin"), "120");
  EXPECT_EQ(q.GetString("Name"), "Ünïcode ok");
  EXPECT_TRUE(q.HasKey("Empty"));
  EXPECT_EQ(q.GetString("Empty", "dflt"), "");
  EXPECT_EQ(q.GetInt("SaveTotalUseGame"), 7);
  EXPECT_EQ(q.GetInt("Negative"), -5);
  // The other type and absent keys read as the default.
  EXPECT_EQ(q.GetInt("SaveCoin", 9), 9);
  EXPECT_EQ(q.GetString("SaveTotalUseGame", "d"), "d");
  EXPECT_EQ(q.GetString("Missing", "d"), "d");
  // Nothing is left behind but the store itself.
  EXPECT_EQ(FilesIn(dir.path), std::vector<std::string>{"preferences.json"});
}

TEST_F(PreferencesTest, DeletesReachTheFile) {
  Preferences p(Path());
  p.Load();
  p.SetString("a", "1");
  p.SetString("b", "2");
  p.Flush();
  p.DeleteKey("a");
  p.Flush();
  Preferences q(Path());
  q.Load();
  EXPECT_FALSE(q.HasKey("a"));
  EXPECT_TRUE(q.HasKey("b"));
  q.DeleteAll();
  q.Flush();
  Preferences r(Path());
  r.Load();
  EXPECT_EQ(r.Size(), 0u);
}

TEST_F(PreferencesTest, AMissingFileIsAnEmptyStoreNotARecovery) {
  Preferences p(Path());
  EXPECT_TRUE(p.Load());
  EXPECT_FALSE(p.Recovered());
  EXPECT_EQ(p.Size(), 0u);
}

// A damaged file is kept aside under a new name, never overwritten, and the
// entries that can still be read are kept.
TEST_F(PreferencesTest, DamagedFilesAreMovedAsideAndSalvaged) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<std::pair<std::string, std::string>> kept;
  };
  const Case cases[] = {
      {"torn in the middle",
       "{\n\t\"SaveCoin\": \"12\",\n\t\"SaveKey\": \"3\",\n\t\"SaveSk",
       {{"SaveCoin", "12"}, {"SaveKey", "3"}}},
      {"empty file", "", {}},
      {"not an object", "[1, 2, 3]", {}},
      {"nested value", "{\"SaveCoin\": \"12\", \"x\": {\"y\": 1}}", {{"SaveCoin", "12"}}},
      {"binary junk", std::string("\x00\xff\x13garbage", 10), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir d;
    const std::string path = d.File(Preferences::kFileName);
    WriteAll(path, c.text);
    Preferences p(path);
    EXPECT_FALSE(p.Load());
    EXPECT_TRUE(p.Recovered());
    ASSERT_FALSE(p.RecoveredPath().empty());
    EXPECT_EQ(p.RecoveredPath().rfind(path + ".corrupt-", 0), 0u);
    EXPECT_EQ(ReadAll(p.RecoveredPath()), c.text);
    EXPECT_EQ(p.Size(), c.kept.size());
    for (auto& [k, v] : c.kept) EXPECT_EQ(p.GetString(k), v);
    // The salvaged entries are written back at the next flush.
    p.SetInt("after", 1);
    ASSERT_TRUE(p.Flush());
    Preferences again(path);
    EXPECT_TRUE(again.Load());
    EXPECT_EQ(again.Size(), c.kept.size() + 1);
  }
}

// A write that fails keeps the value in memory and is retried by the next
// flush once the disk lets it through.
TEST_F(PreferencesTest, AFailedWriteIsReportedAndRetried) {
  const std::string blocked = dir.File("data");
  WriteAll(blocked, "a file where the data directory should be");
  Preferences p(blocked + "/" + Preferences::kFileName);
  p.Load();
  p.SetString("SaveCoin", "50");
  EXPECT_FALSE(p.Flush());
  EXPECT_FALSE(p.Flush());
  EXPECT_EQ(p.FailedFlushes(), 2);
  EXPECT_TRUE(p.HasPendingChanges());
  EXPECT_EQ(p.GetString("SaveCoin"), "50");

  std::filesystem::remove(blocked);
  std::filesystem::create_directory(blocked);
  EXPECT_TRUE(p.Flush());
  EXPECT_EQ(p.FailedFlushes(), 0);
  Preferences q(blocked + "/" + Preferences::kFileName);
  q.Load();
  EXPECT_EQ(q.GetString("SaveCoin"), "50");
}

// Write-behind keeps the saves' order and loses none of them: after the wait
// the file holds the last state, and a failed write is retried by the next
// flush just as in the synchronous mode.
TEST_F(PreferencesTest, WriteBehindEndsWithTheLastStateAndRetriesFailures) {
  {
    Preferences p(Path());
    p.Load();
    p.SetWriteBehind(true);
    for (int i = 0; i <= 500; ++i) {
      p.SetString("SaveCoin", std::to_string(i));
      p.SetInt("counter", i);
      p.Flush();
    }
    EXPECT_TRUE(p.WaitForWrites());
    Preferences q(Path());
    q.Load();
    EXPECT_EQ(q.GetString("SaveCoin"), "500");
    EXPECT_EQ(q.GetInt("counter"), 500);
    p.SetString("last", "before exit");
    p.Flush();
  }  // the destructor waits for the writer
  Preferences q(Path());
  q.Load();
  EXPECT_EQ(q.GetString("last"), "before exit");

  const std::string blocked = dir.File("blocked");
  WriteAll(blocked, "not a directory");
  Preferences p(blocked + "/" + Preferences::kFileName);
  p.Load();
  p.SetWriteBehind(true);
  p.SetString("SaveKey", "7");
  p.Flush();
  EXPECT_FALSE(p.WaitForWrites());
  EXPECT_TRUE(p.HasPendingChanges());
  EXPECT_EQ(p.FailedFlushes(), 1);
  std::filesystem::remove(blocked);
  std::filesystem::create_directory(blocked);
  p.Flush();
  EXPECT_TRUE(p.WaitForWrites());
  Preferences r(blocked + "/" + Preferences::kFileName);
  r.Load();
  EXPECT_EQ(r.GetString("SaveKey"), "7");
}

TEST_F(PreferencesTest, HandEditedFilesLoadAndUnchangedValuesDoNotRewrite) {
  WriteAll(Path(), "{\"SaveCoin\":\"5\",\"SaveTotalUseGame\":3}");
  Preferences p(Path());
  ASSERT_TRUE(p.Load());
  EXPECT_EQ(p.GetString("SaveCoin"), "5");
  EXPECT_EQ(p.GetInt("SaveTotalUseGame"), 3);
  p.SetString("SaveCoin", "5");
  EXPECT_FALSE(p.HasPendingChanges());
}

}  // namespace
}  // namespace md::test
