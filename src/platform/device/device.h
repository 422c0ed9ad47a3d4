// Device services: the per-install identifier, the system language, the local
// date and time, the browser and quitting.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace md {

struct LocalDateTime {
  int year = 2000, month = 1, day = 1;  // month 1-12, day 1-31
  int hour = 0, minute = 0, second = 0;
  // Below the stored parts: a wait read off the clock keeps its fraction of
  // a second (a bar half full after 7.5 s of 15), stored moments drop it.
  int millisecond = 0;
};

// Calendar arithmetic on local dates and times, as wall-clock readings (no
// time zone): seconds from 1 January 1970 00:00 and back. Waits measured
// between two readings are their difference.
int64_t SecondsSinceEpoch(const LocalDateTime& t);
LocalDateTime FromSecondsSinceEpoch(int64_t seconds);
// True when every part is in its range (a 30 February is not).
bool IsValidDateTime(const LocalDateTime& t);

// `$XDG_DATA_HOME/metro-dash`, else `$HOME/.local/share/metro-dash`; empty when
// neither variable is set.
std::string DefaultDataDirectory();
// Creates `dir` and its missing parents; true when it exists afterwards.
bool EnsureDirectory(const std::string& dir);

// Maps a locale such as "es_ES.UTF-8", "pt-BR" or "zh_Hant" to the language
// name the text table's mapping knows ("Spanish", "Portuguese",
// "Chinese (traditional)"); "Unknown" for anything else.
std::string LanguageNameForLocale(std::string_view locale);

// How this run's install identifier came about.
enum class InstallIdOrigin {
  kStored,     // read from the data directory: what earlier runs saved under
  kCreated,    // none could be read (missing or malformed): a new one, now kept
  kTemporary,  // a new one for this run only: the file there could not be
               // read and is left alone, or the new one could not be kept
};

class Device {
 public:
  using ClockFn = std::function<LocalDateTime()>;
  // Starts a program with exactly these arguments; true when it started.
  using LaunchFn = std::function<bool(const std::vector<std::string>& argv)>;

  static constexpr const char* kInstallIdFile = "install-id";
  static constexpr size_t kInstallIdLength = 32;
  // Far more than an identifier needs; anything longer is not one of ours.
  static constexpr size_t kMaxInstallIdFileBytes = 1024;

  // `dataDir` holds the install identifier; empty keeps it in memory only.
  explicit Device(std::string dataDir);

  // Created on first use and kept in the data directory: lower-case hex, at
  // least 16 characters (so always more than the five the save store takes).
  // The file is read only when it is a small regular file; one that exists
  // but cannot be read is never written over (the identifier is then
  // temporary, see InstallIdOrigin).
  const std::string& InstallId();
  // Where InstallId() got its identifier (reads it first if need be). Any
  // answer but kStored means values saved before were keyed to another one.
  InstallIdOrigin IdOrigin();

  // 128 random bits (hex) that prove to the score server that posts under
  // this install's identifier come from it; kept like the identifier, in a
  // file only its owner may read.
  static constexpr const char* kScoreSecretFile = "score-secret";
  const std::string& ScoreSecret();
  // 128 fresh random bits from the system (hex), for identifiers that must
  // never repeat across runs; the game's seeded source would repeat them.
  static std::string RandomToken();

  // The system language as a language name (see LanguageNameForLocale): SDL's
  // preferred locales first, then LC_ALL / LC_MESSAGES / LANG.
  std::string SystemLanguage() const;
  void SetSystemLanguageOverride(std::string name) { languageOverride_ = std::move(name); }

  // Local date and time; tests replace the clock.
  LocalDateTime Now() const { return clock_ ? clock_() : SystemNow(); }
  void SetClock(ClockFn clock) { clock_ = std::move(clock); }
  static LocalDateTime SystemNow();

  // Opens an http or https address in the system browser (xdg-open, started
  // directly with the address as its one argument, never through a shell).
  // Anything else is refused and logged. True when the browser was started.
  bool OpenUrl(std::string_view url);
  // Tests capture the launch instead of starting a browser.
  void SetLauncher(LaunchFn launch) { launch_ = std::move(launch); }
  // True for an address OpenUrl would pass on.
  static bool IsOpenableUrl(std::string_view url);

  void RequestQuit() { quitRequested_ = true; }
  bool QuitRequested() const { return quitRequested_; }

 private:
  std::string dataDir_;
  InstallIdOrigin KeepToken(const char* fileName, unsigned mode, const char* what,
                            std::string& token);

  std::string installId_;
  InstallIdOrigin idOrigin_ = InstallIdOrigin::kTemporary;
  std::string scoreSecret_;
  std::string languageOverride_;
  ClockFn clock_;
  LaunchFn launch_;
  bool quitRequested_ = false;
};

// Starts `argv[0]` (looked up in PATH) detached from this process, with its
// output sent to /dev/null; true when the program could be started.
bool LaunchDetached(const std::vector<std::string>& argv);

}  // namespace md
