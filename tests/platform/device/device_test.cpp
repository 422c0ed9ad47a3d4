/*
 * Checks what a Device keeps on disk, what it reads from the system, and what it asks of the
 * system. Persistence is tested by building a second Device on the same directory, which stands
 * for the next run; tests that need no storage pass an empty path. The clock, the language and the
 * program launcher can be replaced on a Device, which lets those tests run without depending on
 * the machine. A last group, in the outer namespace, checks the conversion between calendar dates
 * and seconds.
 */
#include "platform/device/device.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "../prefs/temp_dir.h"
#include "platform/engine/log.h"

namespace md::test {
namespace {

TEST(InstallId, IsCreatedOnceAndKeptInTheDataDirectory) {
  TempDir dir;
  std::string first;
  {
    // Neither folder exists yet, so storing the id has to create the whole path. The inner scope
    // ends this Device before the next one reads the file.
    Device d(dir.path + "/nested/data");
    first = d.InstallId();
  }
  EXPECT_GE(first.size(), 16u);
  for (char c : first) EXPECT_TRUE(std::isxdigit(static_cast<unsigned char>(c))) << first;
  Device again(dir.path + "/nested/data");
  EXPECT_EQ(again.InstallId(), first);
  // A second directory on the same machine must give another id, so the id cannot be derived from
  // the machine alone.
  Device other(dir.path + "/elsewhere");
  EXPECT_NE(other.InstallId(), first);
}

TEST(ScoreSecret, IsKeptApartFromTheIdWhereOnlyItsOwnerMayReadIt) {
  TempDir dir;
  std::string secret;
  {
    Device d(dir.path);
    secret = d.ScoreSecret();
    EXPECT_EQ(secret.size(), 32u);
    EXPECT_NE(secret, d.InstallId());
  }
  struct stat st {};
  ASSERT_EQ(::stat(dir.File(Device::kScoreSecretFile).c_str(), &st), 0);
  // The mask drops the file type bits and leaves the permissions: 0600 is read and write for the
  // owner and nothing for group or others.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(Device(dir.path).ScoreSecret(), secret) << "the same install keeps its secret";
  EXPECT_NE(Device::RandomToken(), Device::RandomToken());
}

TEST(InstallId, AMalformedStoredIdIsReplaced) {
  SetLogLevel(LogLevel::kError);
  // The last two are longer than 16 characters, so they are refused for what they contain and not
  // for their length.
  for (const char* stored : {"", "short", "has spaces in it 0123456789", "UPPERCASE0123456789"}) {
    SCOPED_TRACE(stored);
    TempDir dir;
    std::ofstream(dir.File(Device::kInstallIdFile)) << stored;
    Device d(dir.path);
    std::string id = d.InstallId();
    EXPECT_GE(id.size(), 16u);
    EXPECT_NE(id, stored);
    // A further Device reads the same id back, which shows that the replacement was written over
    // the malformed one.
    EXPECT_EQ(Device(dir.path).InstallId(), id);
  }
}

// The identifier keys every saved value, so how it came about decides
// whether those values still verify; one that cannot be read is left alone
// (it may come back) and a temporary one is used.
TEST(InstallId, SaysWhereItCameFromAndNeverWritesOverWhatItCannotRead) {
  SetLogLevel(LogLevel::kError);
  using Make = std::function<void(const std::string& path)>;
  // One state of the id file: make builds it at the given path before the Device exists, and
  // origin is what the Device must then report.
  struct Case {
    const char* what;
    Make make;
    InstallIdOrigin origin;
  };
  // The odd file kinds each break a plain read in their own way. Opening a FIFO that has no writer
  // blocks, /dev/zero never reaches an end, and a link to itself cannot be resolved. The reader
  // therefore has to check what it opens and limit how much it reads, or this test would hang.
  const Case cases[] = {
      {"nothing yet", [](const std::string&) {}, InstallIdOrigin::kCreated},
      {"a stored one",
       [](const std::string& p) { std::ofstream(p) << "0123456789abcdef0123456789abcdef\n"; },
       InstallIdOrigin::kStored},
      {"a malformed one", [](const std::string& p) { std::ofstream(p) << "short"; },
       InstallIdOrigin::kCreated},
      {"a directory", [](const std::string& p) { std::filesystem::create_directory(p); },
       InstallIdOrigin::kTemporary},
      {"a FIFO", [](const std::string& p) { ::mkfifo(p.c_str(), 0644); },
       InstallIdOrigin::kTemporary},
      {"a link to /dev/zero",
       [](const std::string& p) { std::filesystem::create_symlink("/dev/zero", p); },
       InstallIdOrigin::kTemporary},
      {"a link that loops", [](const std::string& p) { std::filesystem::create_symlink(p, p); },
       InstallIdOrigin::kTemporary},
      {"a huge file",
       [](const std::string& p) {
         // The first line alone would be a valid id, but the file holds 33 + 4096 = 4129 bytes and
         // counts as unreadable, not as malformed, so it is left in place.
         std::ofstream(p) << "0123456789abcdef0123456789abcdef\n" << std::string(4096, ' ');
       },
       InstallIdOrigin::kTemporary},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::string path = dir.File(Device::kInstallIdFile);
    c.make(path);
    // lstat describes a link itself and not its target, so a link that was replaced by a regular
    // file would be noticed. The zeroed struct is compared only in the temporary cases, where
    // something was made at the path.
    struct stat before {};
    ::lstat(path.c_str(), &before);  // nothing there for the first case
    Device d(dir.path);
    const std::string id = d.InstallId();
    EXPECT_EQ(d.IdOrigin(), c.origin);
    EXPECT_GE(id.size(), 16u);
    if (c.origin == InstallIdOrigin::kTemporary) {
      struct stat after {};
      ASSERT_EQ(::lstat(path.c_str(), &after), 0);
      // Writing a new file over the path would change the inode, and changing its kind or
      // permissions would change the mode.
      EXPECT_EQ(after.st_ino, before.st_ino) << "left as it was";
      EXPECT_EQ(after.st_mode, before.st_mode);
      EXPECT_NE(Device(dir.path).InstallId(), id) << "a temporary one lasts one run";
    } else {
      EXPECT_EQ(Device(dir.path).InstallId(), id) << "kept for the next run";
    }
  }
}

TEST(SystemLanguage, LocalesMapToTheTextTablesNames) {
  // The language code decides in either letter case, and encoding and modifier are ignored. For
  // Chinese the region or script picks the variant, with the bare name when neither is given. The
  // older code iw still means Hebrew, while C, POSIX and codes without a table entry give Unknown.
  const std::pair<const char*, const char*> cases[] = {
      {"en_US.UTF-8", "English"},
      {"es_ES", "Spanish"},
      {"ca_ES.UTF-8", "Catalan"},
      {"pt-BR", "Portuguese"},
      {"zh_CN.UTF-8", "Chinese (simplified)"},
      {"zh_TW", "Chinese (traditional)"},
      {"zh-Hant-HK", "Chinese (traditional)"},
      {"zh", "Chinese"},
      {"vi_VN", "Vietnamese"},
      {"nb_NO.UTF-8", "Norwegian"},
      {"sr_RS@latin", "Serbo-Croatian"},
      {"iw_IL", "Hebrew"},
      {"JA_jp", "Japanese"},
      {"C", "Unknown"},
      {"POSIX", "Unknown"},
      {"C.UTF-8", "Unknown"},
      {"", "Unknown"},
      {"tlh_QO", "Unknown"},
  };
  for (auto [locale, name] : cases) EXPECT_EQ(LanguageNameForLocale(locale), name) << locale;
}

TEST(SystemLanguage, ComesFromSdlThenTheMessageLocale) {
  ::setenv("LANGUAGE", "", 1);
  ::setenv("LC_ALL", "", 1);
  ::setenv("LC_MESSAGES", "fr_FR.UTF-8", 1);
  ::setenv("LANG", "de_DE.UTF-8", 1);
  EXPECT_EQ(Device("").SystemLanguage(), "German");  // SDL's answer, from LANG
  ::setenv("LANG", "", 1);
  EXPECT_EQ(Device("").SystemLanguage(), "French");  // SDL has none: LC_MESSAGES
  ::unsetenv("LC_MESSAGES");
  EXPECT_EQ(Device("").SystemLanguage(), "Unknown");
  Device d("");
  // The environment alone would give Unknown at this point, so the answer can only come from the
  // override.
  d.SetSystemLanguageOverride("Thai");
  EXPECT_EQ(d.SystemLanguage(), "Thai");
}

TEST(Clock, IsInjectable) {
  Device d("");
  d.SetClock([] { return LocalDateTime{2024, 6, 17, 9, 30, 5}; });
  LocalDateTime t = d.Now();
  EXPECT_EQ(t.year, 2024);
  EXPECT_EQ(t.month, 6);
  EXPECT_EQ(t.day, 17);
  // SystemNow is static and reads the real clock, whatever clock was set on a Device.
  LocalDateTime real = Device::SystemNow();
  EXPECT_GE(real.year, 2024);
  EXPECT_GE(real.month, 1);
  EXPECT_LE(real.month, 12);
}

TEST(OpenUrl, OnlyPlainWebAddressesReachTheBrowserAsOneArgument) {
  SetLogLevel(LogLevel::kError);
  Device d("");
  std::vector<std::vector<std::string>> launched;
  // The launcher only records its arguments and reports success, so no browser starts and each
  // accepted address leaves one entry.
  d.SetLauncher([&](const std::vector<std::string>& argv) {
    launched.push_back(argv);
    return true;
  });
  EXPECT_TRUE(d.OpenUrl("https://example.org/Others/ChangeLink.php?index=0"));
  EXPECT_TRUE(d.OpenUrl("HTTP://example.org/"));
  // These cover other schemes, a missing host, a missing slash, and addresses where a space, a
  // line break or a leading dash could be taken for more than one plain argument.
  for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "ftp://example.org/",
                          "https://", "http:/example.org", "https://a.org/; rm -rf ~",
                          "https://a.org/\n--help", "--help", "mailto:a@b.c", ""}) {
    EXPECT_FALSE(d.OpenUrl(bad)) << bad;
  }
  // Only the two accepted addresses got here, so the refused ones were turned away before the
  // launcher was called.
  ASSERT_EQ(launched.size(), 2u);
  EXPECT_EQ(launched[0], (std::vector<std::string>{
                             "xdg-open", "https://example.org/Others/ChangeLink.php?index=0"}));
}

TEST(OpenUrl, LaunchingAMissingProgramFailsWithoutAShell) {
  // The failure to find the program has to come back to the caller, so a successful fork alone
  // does not count as a launch.
  EXPECT_FALSE(LaunchDetached({"md-no-such-program-anywhere", "https://example.org/"}));
  EXPECT_TRUE(LaunchDetached({"true", "https://example.org/"}));
}

TEST(Quit, IsARequestTheLoopReads) {
  Device d("");
  EXPECT_FALSE(d.QuitRequested());
  d.RequestQuit();
  EXPECT_TRUE(d.QuitRequested());
}

}  // namespace
}  // namespace md::test

namespace md {
namespace {

TEST(LocalDateArithmetic, CountsSecondsAcrossMonthsYearsAndLeapDays) {
  struct Case {
    LocalDateTime t;
    int64_t seconds;
  };
  // 1 March 2000 is day 11017: 30 * 365 days, 7 leap days up to 1996, then 31 + 29, and times
  // 86400 that is 951868800. The last case lies before the epoch, where rounding toward zero would
  // land on the wrong day: it is day -1 plus 86399 seconds.
  const Case cases[] = {
      {{1970, 1, 1, 0, 0, 0}, 0},
      {{2000, 3, 1, 0, 0, 0}, 951868800},  // the day after a leap 29 February
      {{2024, 6, 17, 10, 30, 15}, 1718620215},
      {{1969, 12, 31, 23, 59, 59}, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SecondsSinceEpoch(c.t), c.seconds);
    LocalDateTime back = FromSecondsSinceEpoch(c.seconds);
    EXPECT_EQ(SecondsSinceEpoch(back), c.seconds);
    EXPECT_EQ(back.day, c.t.day);
    EXPECT_EQ(back.second, c.t.second);
  }
  EXPECT_TRUE(IsValidDateTime({2024, 2, 29, 23, 59, 59}));
  // 2023 is not a leap year. The cases after it step just outside a range: month 13, hour 24 and
  // year 0.
  EXPECT_FALSE(IsValidDateTime({2023, 2, 29}));
  EXPECT_FALSE(IsValidDateTime({2024, 13, 1}));
  EXPECT_FALSE(IsValidDateTime({2024, 6, 17, 24, 0, 0}));
  EXPECT_FALSE(IsValidDateTime({0, 1, 1}));
}

}  // namespace
}  // namespace md
