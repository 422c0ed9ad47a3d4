#include "platform/prefs/preferences.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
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

// What is under the file's name, as far as the tests care: its kind and, for
// a regular file, its size and text.
std::string Describe(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return "nothing";
  if (S_ISLNK(st.st_mode)) return "link to " + std::filesystem::read_symlink(path).string();
  if (S_ISFIFO(st.st_mode)) return "fifo";
  if (S_ISDIR(st.st_mode)) return "directory of " + std::to_string(FilesIn(path).size());
  if (st.st_size > 4096) return "file of " + std::to_string(st.st_size) + " bytes";
  return "file: " + ReadAll(path);
}

// Whatever is under the name: Load must come back at once, read no more than
// the cap, keep the thing aside when it can be moved, and never write over
// what it could not read.
TEST_F(PreferencesTest, DamagedOrUnreadableFilesAreNeverWrittenOver) {
  using Make = std::function<void(const std::string& path)>;
  auto noLock = [](const std::string&) {};
  struct Case {
    const char* what;
    Make make;
    bool keptAside;  // else left in place with saving off
    bool recovered;
    Make lock;                  // permissions, applied after the original is described
    bool needsNonRoot = false;  // root reads and renames through permissions
  };
  const std::string damaged = "{\"SaveCoin\": ";
  const Case cases[] = {
      {"a FIFO", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, true, true,
       noLock},
      {"a link to /dev/zero",
       [](const std::string& p) { std::filesystem::create_symlink("/dev/zero", p); }, true, true,
       noLock},
      // Valid JSON, so only the cap tells it apart.
      {"a file over the cap",
       [](const std::string& p) {
         WriteAll(p, "{\"SaveCoin\": \"12\"}" + std::string(Preferences::kMaxFileBytes, ' '));
       },
       true, true, noLock},
      {"a directory",
       [](const std::string& p) {
         std::filesystem::create_directory(p);
         WriteAll(p + "/inside", "kept");
       },
       true, true, noLock},
      {"garbage", [](const std::string& p) { WriteAll(p, "\x7f\x45garbage"); }, true, true, noLock},
      // Root reads through permissions, but not through a loop.
      {"a link that loops", [](const std::string& p) { std::filesystem::create_symlink(p, p); },
       false, false, noLock},
      {"a file without read permission", [&](const std::string& p) { WriteAll(p, damaged); }, false,
       false, [](const std::string& p) { ::chmod(p.c_str(), 0); }, true},
      {"a damaged file in a folder that cannot change",
       [&](const std::string& p) { WriteAll(p, damaged); }, false, true,
       [](const std::string& p) { ::chmod(std::filesystem::path(p).parent_path().c_str(), 0555); },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.needsNonRoot && ::geteuid() == 0) continue;
    TempDir d;
    const std::string folder = d.File("data");
    std::filesystem::create_directory(folder);
    const std::string path = folder + "/" + Preferences::kFileName;
    c.make(path);
    const std::string before = Describe(path);
    c.lock(path);

    Preferences p(path);
    EXPECT_FALSE(p.Load());
    p.SetString("SaveCoin", "99");
    EXPECT_EQ(p.Flush(), c.keptAside) << "saving is on exactly when nothing can be lost";
    EXPECT_EQ(p.Writable(), c.keptAside);
    EXPECT_EQ(p.Recovered(), c.recovered);
    ::chmod(folder.c_str(), 0755);
    ::chmod(path.c_str(), 0644);
    if (c.keptAside) {
      ASSERT_FALSE(p.RecoveredPath().empty());
      EXPECT_EQ(Describe(p.RecoveredPath()), before) << "kept aside unchanged";
      Preferences again(path);
      EXPECT_TRUE(again.Load());
      EXPECT_EQ(again.GetString("SaveCoin"), "99");
    } else {
      EXPECT_TRUE(p.RecoveredPath().empty());
      EXPECT_TRUE(p.HasPendingChanges());
      EXPECT_EQ(Describe(path), before) << "left exactly as it was";
      EXPECT_EQ(FilesIn(folder).size(), 1u) << "and nothing written beside it";
    }
  }
}

// Values that can no longer be used (keyed to an install identifier that is
// gone) are kept aside whole, whether or not they could be read, and the
// store starts empty and saves again.
TEST_F(PreferencesTest, SetAsideKeepsTheOldFileAndStartsEmpty) {
  {
    Preferences p(Path());
    p.Load();
    p.SetString("SaveCoin", "120");
    ASSERT_TRUE(p.Flush());
  }
  const std::string old = ReadAll(Path());
  Preferences p(Path());
  ASSERT_TRUE(p.Load());
  p.SetAside("the key is gone");
  EXPECT_TRUE(p.Recovered());
  EXPECT_EQ(p.Size(), 0u);
  EXPECT_EQ(ReadAll(p.RecoveredPath()), old);
  p.SetString("SaveKey", "1");
  EXPECT_TRUE(p.Flush());
  EXPECT_EQ(FilesIn(dir.path).size(), 2u);

  // An unreadable file is moved aside too: moving it loses nothing, and once
  // it is gone saving can go on.
  TempDir d;
  const std::string looped = d.File(Preferences::kFileName);
  std::filesystem::create_symlink(looped, looped);
  Preferences q(looped);
  q.Load();
  EXPECT_FALSE(q.Writable());
  q.SetAside("the key is gone");
  EXPECT_TRUE(q.Writable());
  EXPECT_TRUE(std::filesystem::is_symlink(q.RecoveredPath()));

  // Nothing on disk, nothing to recover.
  TempDir e;
  Preferences r(e.File(Preferences::kFileName));
  r.Load();
  r.SetAside("the key is gone");
  EXPECT_FALSE(r.Recovered());
  EXPECT_TRUE(FilesIn(e.path).empty());
}

// At exit a failed last write gets one more try; only a write that fails
// again counts, and saving off is not a failure.
TEST_F(PreferencesTest, FinishWritesRetriesTheLastFailedWriteOnce) {
  for (bool diskComesBack : {false, true}) {
    SCOPED_TRACE(diskComesBack ? "the retry succeeds" : "the retry fails");
    TempDir d;
    const std::string blocked = d.File("data");
    WriteAll(blocked, "a file where the data directory should be");
    Preferences p(blocked + "/" + Preferences::kFileName);
    p.Load();
    p.SetWriteBehind(true);
    p.SetString("SaveCoin", "50");
    p.Flush();
    EXPECT_FALSE(p.WaitForWrites());
    if (diskComesBack) {
      std::filesystem::remove(blocked);
      std::filesystem::create_directory(blocked);
    }
    std::string reason;
    EXPECT_EQ(p.FinishWrites(&reason), diskComesBack);
    EXPECT_EQ(p.SaveFailures(), diskComesBack ? 0 : 1);
    EXPECT_EQ(reason.empty(), diskComesBack) << reason;
    if (diskComesBack) {
      Preferences q(blocked + "/" + Preferences::kFileName);
      q.Load();
      EXPECT_EQ(q.GetString("SaveCoin"), "50");
    }
  }

  TempDir d;
  const std::string looped = d.File(Preferences::kFileName);
  std::filesystem::create_symlink(looped, looped);
  Preferences off(looped);
  off.Load();
  off.SetString("SaveCoin", "50");
  EXPECT_TRUE(off.FinishWrites());
  EXPECT_EQ(off.SaveFailures(), 0);
}

// A disk that fills up in the middle of a write leaves the old file as it
// was and no temporary or empty file beside it. The file-size limit makes
// the write fail part-way through, as a full disk does.
TEST_F(PreferencesTest, AFullDiskLeavesTheOldFileAndNothingElse) {
  Preferences p(Path());
  p.Load();
  p.SetString("SaveCoin", "1");
  ASSERT_TRUE(p.Flush());
  const std::string old = ReadAll(Path());
  p.SetString("SaveDataMissions", std::string(64 * 1024, 'm'));

  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  auto previous = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 4096;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const bool flushed = p.Flush();
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous);

  EXPECT_FALSE(flushed);
  EXPECT_EQ(FilesIn(dir.path), std::vector<std::string>{"preferences.json"});
  EXPECT_EQ(ReadAll(Path()), old);
  EXPECT_TRUE(p.Flush()) << "the next save, with room again, writes it all";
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
