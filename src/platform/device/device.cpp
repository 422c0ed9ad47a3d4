/*
 * Gives the game what it needs from the machine: a data folder, lasting random tokens, the system
 * language, local time and a way to open web addresses. Tokens are made or read on first request
 * and then held for the run, falling back to temporary ones when the folder or file cannot be
 * used. Language lookup reduces locale strings to names from one table, with "Unknown" as its
 * failure value. Date checks go through a day count and back, and OpenUrl checks an address before
 * LaunchDetached starts the opener.
 */
#include "platform/device/device.h"

#include <SDL_locale.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <random>

#include "platform/engine/log.h"
#include "platform/prefs/saved_file.h"

extern char** environ;

namespace md {
namespace {

std::string Lower(std::string_view s) {
  std::string out(s);
  // tolower is undefined for negative values, which a plain char may hold for bytes above 127.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool IsIdChar(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z');
}

// Text of nothing but whitespace gives an empty string.
std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r\n");
  size_t e = s.find_last_not_of(" \t\r\n");
  return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

std::string NewInstallId() {
  unsigned char bytes[Device::kInstallIdLength / 2];
  // getrandom may return fewer bytes than asked or be interrupted by a signal, so the loop goes on
  // from what it has.
  size_t got = 0;
  while (got < sizeof bytes) {
    ssize_t n = ::getrandom(bytes + got, sizeof bytes - got, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  if (got < sizeof bytes) {
    // getrandom is missing only on very old kernels; the identifier needs to
    // be unique, not secret, so the library's nondeterministic source will do.
    std::random_device rd;
    for (unsigned char& b : bytes) b = static_cast<unsigned char>(rd());
  }
  static const char kHex[] = "0123456789abcdef";
  std::string id;
  for (unsigned char b : bytes) {
    // Each byte becomes two digits, high half first (0xA7 gives "a7"), which is why the array is
    // half the identifier's length.
    id += kHex[b >> 4];
    id += kHex[b & 15];
  }
  return id;
}

// Codes are in lower case because the lookup compares them with lowered text. Several codes may
// share a name.
struct LanguageEntry {
  const char* code;
  const char* name;
};

// ISO 639 codes (with the old aliases some systems still report) to the
// names of the text table's mapping.
constexpr LanguageEntry kLanguages[] = {
    {"af", "Afrikaans"},      {"ar", "Arabic"},         {"eu", "Basque"},
    {"be", "Belarusian"},     {"bg", "Bulgarian"},      {"ca", "Catalan"},
    {"cs", "Czech"},          {"da", "Danish"},         {"nl", "Dutch"},
    {"en", "English"},        {"et", "Estonian"},       {"fo", "Faroese"},
    {"fi", "Finnish"},        {"fr", "French"},         {"de", "German"},
    {"el", "Greek"},          {"he", "Hebrew"},         {"iw", "Hebrew"},
    {"hu", "Hungarian"},      {"is", "Icelandic"},      {"id", "Indonesian"},
    {"in", "Indonesian"},     {"it", "Italian"},        {"ja", "Japanese"},
    {"ko", "Korean"},         {"lv", "Latvian"},        {"lt", "Lithuanian"},
    {"no", "Norwegian"},      {"nb", "Norwegian"},      {"nn", "Norwegian"},
    {"pl", "Polish"},         {"pt", "Portuguese"},     {"ro", "Romanian"},
    {"ru", "Russian"},        {"sh", "Serbo-Croatian"}, {"sr", "Serbo-Croatian"},
    {"hr", "Serbo-Croatian"}, {"bs", "Serbo-Croatian"}, {"sk", "Slovak"},
    {"sl", "Slovenian"},      {"es", "Spanish"},        {"sv", "Swedish"},
    {"th", "Thai"},           {"tr", "Turkish"},        {"uk", "Ukrainian"},
    {"vi", "Vietnamese"},
};

// True for locales that name no language, including forms with an encoding such as "C.UTF-8".
bool IsNeutralLocale(std::string_view locale) {
  std::string l = Lower(locale);
  return l.empty() || l == "c" || l.rfind("c.", 0) == 0 || l == "posix";
}

// A neutral value does not end the search: with LC_ALL=C and LANG=de_DE.UTF-8 the result is the
// German one.
std::string EnvLocale() {
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(var);
    if (v && !IsNeutralLocale(v)) return v;
  }
  return {};
}

// PATH lookup done before forking, so the child only has to exec.
std::string FindProgram(const std::string& name) {
  // A name with a slash is a path already and is not searched for, as in a shell.
  if (name.find('/') != std::string::npos) return ::access(name.c_str(), X_OK) == 0 ? name : "";
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
  size_t start = 0;
  // `end` is the size for the last entry, so `start` then passes the size and ends the loop. For
  // "/usr/bin:/bin" it goes 0, 9, 14, with a size of 13.
  while (start <= dirs.size()) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::string dir = dirs.substr(start, end - start);
    // Empty entries, which a shell would take as the current folder, are skipped.
    if (!dir.empty()) {
      std::string candidate = dir + "/" + name;
      if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    start = end + 1;
  }
  return {};
}

}  // namespace

// A relative XDG_DATA_HOME is ignored, as the XDG rules ask. The result is empty when HOME gives
// nothing either; Device takes an empty folder to mean that nothing is kept.
std::string DefaultDataDirectory() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') return std::string(xdg) + "/metro-dash";
  const char* home = std::getenv("HOME");
  if (home && home[0]) return std::string(home) + "/.local/share/metro-dash";
  return {};
}

bool EnsureDirectory(const std::string& dir) {
  if (dir.empty()) return false;
  struct stat st {};
  // Something that exists but is not a folder is a failure; nothing is replaced.
  if (::stat(dir.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  size_t slash = dir.find_last_of('/');
  // Makes the parents first, so "/a/b/c" ensures "/a", then "/a/b". The `slash > 0` test ends the
  // recursion below the root.
  if (slash != std::string::npos && slash > 0 && !EnsureDirectory(dir.substr(0, slash)))
    return false;
  // EEXIST counts as success because another process may have made the folder since the stat.
  return ::mkdir(dir.c_str(), 0755) == 0 || errno == EEXIST;
}

// Takes the part before the first separator as the language: "pt_BR.UTF-8" gives "pt", hence
// "Portuguese". Codes not in the table give "Unknown", which SystemLanguage uses to try the next
// locale.
std::string LanguageNameForLocale(std::string_view locale) {
  if (IsNeutralLocale(locale)) return "Unknown";
  std::string l = Lower(locale);
  size_t cut = l.find_first_of("_-.@");
  std::string lang = l.substr(0, cut);
  std::string rest = cut == std::string::npos ? std::string() : l.substr(cut);
  // Chinese is not in the table because its name depends on the script or region that follows the
  // code; a bare "zh" gives plain "Chinese".
  if (lang == "zh") {
    bool traditional = rest.find("hant") != std::string::npos ||
                       rest.find("tw") != std::string::npos ||
                       rest.find("hk") != std::string::npos || rest.find("mo") != std::string::npos;
    bool simplified = rest.find("hans") != std::string::npos ||
                      rest.find("cn") != std::string::npos || rest.find("sg") != std::string::npos;
    if (traditional) return "Chinese (traditional)";
    if (simplified) return "Chinese (simplified)";
    return "Chinese";
  }
  for (const LanguageEntry& e : kLanguages)
    if (lang == e.code) return e.name;
  return "Unknown";
}

Device::Device(std::string dataDir) : dataDir_(std::move(dataDir)) {}

// A random token kept in a small file of the data directory: read when it is
// there and well formed, else made and kept; one that cannot be read is left
// alone and this run's token is temporary.
InstallIdOrigin Device::KeepToken(const char* fileName, unsigned mode, const char* what,
                                  std::string& token) {
  // Set before anything can fail, so each return leaves a usable token; only a well-formed stored
  // one replaces it.
  token = NewInstallId();
  if (dataDir_.empty()) return InstallIdOrigin::kTemporary;
  const std::string path = dataDir_ + "/" + fileName;
  SavedFileRead file = ReadSavedFile(path, kMaxInstallIdFileBytes);
  switch (file.status) {
    case SavedFileStatus::kOk: {
      // Only the first line counts, and trimming also removes a carriage return left by an editor.
      std::string stored = Trim(file.text.substr(0, file.text.find('\n')));
      // The test is looser than what NewInstallId makes: 16 or more digits or lower-case letters,
      // not just hex of the full length.
      bool valid = stored.size() >= 16;
      for (char c : stored) valid = valid && IsIdChar(c);
      if (valid) {
        token = stored;
        return InstallIdOrigin::kStored;
      }
      // Leaves the switch for the write below, which replaces the malformed file, just as a
      // missing one is created.
      LogWarning(std::string("device: the stored ") + what + " is malformed; making a new one");
      break;
    }
    case SavedFileStatus::kMissing:
      break;
    case SavedFileStatus::kNotRegular:
    case SavedFileStatus::kTooLarge:
    case SavedFileStatus::kUnreadable:
      // It may still be the key to what was saved under it once its
      // permissions are mended, so it is left exactly as it is.
      LogOnce(LogLevel::kError, std::string("device-") + fileName,
              std::string("device: cannot read the ") + what + " " + path + " (" + file.detail +
                  "); this run uses a temporary one and leaves the file as it is");
      return InstallIdOrigin::kTemporary;
  }
  // This text is reported when EnsureDirectory fails, as WriteSavedFile is then not reached and
  // cannot set its own.
  std::string error = "cannot create the folder";
  if (EnsureDirectory(dataDir_) && WriteSavedFile(path, token + "\n", &error, mode))
    return InstallIdOrigin::kCreated;
  LogOnce(LogLevel::kError, std::string("device-") + fileName,
          std::string("device: cannot keep the ") + what + " in " + dataDir_ + " (" + error +
              "); this run uses a temporary one");
  return InstallIdOrigin::kTemporary;
}

// An empty string means "not asked for yet", so the file is read or written once and later calls
// return the same token, even a temporary one.
const std::string& Device::InstallId() {
  if (installId_.empty()) idOrigin_ = KeepToken(kInstallIdFile, 0644, "install identifier", installId_);
  return installId_;
}

const std::string& Device::ScoreSecret() {
  // Mode 0600 lets only the owner read the file, unlike the install identifier's 0644. The origin
  // is dropped, so a caller cannot tell a temporary secret from a stored one.
  if (scoreSecret_.empty()) KeepToken(kScoreSecretFile, 0600, "score-server secret", scoreSecret_);
  return scoreSecret_;
}

std::string Device::RandomToken() { return NewInstallId(); }

InstallIdOrigin Device::IdOrigin() {
  // The origin is known only after the identifier has been loaded or made.
  InstallId();
  return idOrigin_;
}

// The override wins, then the first of SDL's preferred locales with a known name, then the
// environment.
std::string Device::SystemLanguage() const {
  if (!languageOverride_.empty()) return languageOverride_;
  if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
    std::string found;
    // SDL ends the list with an entry whose language is null; the country may be null in any
    // entry.
    for (SDL_Locale* l = locales; l->language && found.empty(); ++l) {
      std::string tag = l->language;
      if (l->country) tag += std::string("_") + l->country;
      std::string name = LanguageNameForLocale(tag);
      if (name != "Unknown") found = name;
    }
    // The list is a single allocation, and `found` is a copy that outlives it.
    SDL_free(locales);
    if (!found.empty()) return found;
  }
  return LanguageNameForLocale(EnvLocale());
}

namespace {

// Days from 1970-01-01 to a civil date, and back (the proleptic Gregorian
// calendar; era arithmetic keeps both exact for any year).
int64_t DaysFromCivil(int64_t y, int m, int d) {
  // Years are counted from March, so January and February belong to the year before and a leap day
  // falls at the very end.
  y -= m <= 2;
  // Division truncates toward zero, so negative years are shifted to round down; `yoe` then stays
  // within 0 to 399.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  // Days since 1 March. For 1 May the month index is 2 and (153 * 2 + 2) / 5 = 61, the lengths of
  // March and April together.
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 400 years have 146097 days, and 719468 is the day number of 1970-01-01 counted from 1 March of
  // year 0, so that date gives 0.
  return era * 146097 + doe - 719468;
}

}  // namespace

// Treats the fields as they stand, with no time zone or daylight saving, so differences are in
// clock time. FromSecondsSinceEpoch is its inverse for valid times with seconds below 60.
int64_t SecondsSinceEpoch(const LocalDateTime& t) {
  return DaysFromCivil(t.year, t.month, t.day) * 86400 + int64_t{t.hour} * 3600 +
         int64_t{t.minute} * 60 + t.second;
}

LocalDateTime FromSecondsSinceEpoch(int64_t seconds) {
  // Rounds down for times before 1970 so that `rest` is never negative: -1 gives day -1 and rest
  // 86399, which is 23:59:59.
  int64_t days = seconds >= 0 ? seconds / 86400 : -((-seconds + 86399) / 86400);
  int64_t rest = seconds - days * 86400;
  int64_t z = days + 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  // Takes out the leap days gathered so far in the era, so that dividing by 365 lands on the right
  // year even on a leap day.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Month index from March: 0 to 9 are March to December, 10 and 11 are January and February,
  // which belong to the next calendar year, hence the 1 added below.
  const int64_t mp = (5 * doy + 2) / 153;
  LocalDateTime t;
  t.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  t.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  t.year = static_cast<int>(yoe + era * 400 + (t.month <= 2));
  t.hour = static_cast<int>(rest / 3600);
  t.minute = static_cast<int>(rest / 60 % 60);
  t.second = static_cast<int>(rest % 60);
  return t;
}

bool IsValidDateTime(const LocalDateTime& t) {
  if (t.year < 1900 || t.year > 9999 || t.month < 1 || t.month > 12 || t.day < 1) return false;
  // Second 60 is allowed for a leap second.
  if (t.hour < 0 || t.hour > 23 || t.minute < 0 || t.minute > 59 || t.second < 0 || t.second > 60)
    return false;
  // The day exists when it survives the round trip through the day count.
  LocalDateTime back = FromSecondsSinceEpoch(SecondsSinceEpoch({t.year, t.month, t.day}));
  // 30 February 2023 comes back as 2 March and is refused, while 29 February 2024 comes back
  // unchanged.
  return back.day == t.day && back.month == t.month;
}

LocalDateTime Device::SystemNow() {
  std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  // `tm` counts years from 1900 and months from 0.
  return {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec};
}

bool Device::IsOpenableUrl(std::string_view url) {
  std::string l = Lower(url.substr(0, 8));
  size_t prefix = l.rfind("https://", 0) == 0 ? 8 : l.rfind("http://", 0) == 0 ? 7 : 0;
  if (prefix == 0 || url.size() <= prefix) return false;
  // A space or control character could be read as a second argument or an
  // option by the opener; real addresses escape them.
  for (char c : url)
    if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) return false;
  return true;
}

bool Device::OpenUrl(std::string_view url) {
  if (!IsOpenableUrl(url)) {
    // Only the scheme is logged: the rest of an address may carry tokens.
    size_t colon = url.find(':');
    std::string_view scheme = colon == std::string_view::npos || colon > 16
                                  ? std::string_view("none")
                                  : url.substr(0, colon);
    LogWarning("device: refused to open an address that is not plain http or https (scheme \"" +
               std::string(scheme) + "\")");
    return false;
  }
  std::vector<std::string> argv = {"xdg-open", std::string(url)};
  // A launcher set in `launch_` takes the place of the real one and receives the same arguments.
  bool ok = launch_ ? launch_(argv) : LaunchDetached(argv);
  if (!ok) LogOnce(LogLevel::kWarning, "device-open-url", "device: could not start xdg-open");
  return ok;
}

// Starts a program without waiting for it. True means only that it was started; how it ends is not
// reported.
bool LaunchDetached(const std::vector<std::string>& argv) {
  if (argv.empty()) return false;
  std::string program = FindProgram(argv[0]);
  if (program.empty()) return false;
  std::vector<char*> args;
  // The pointers borrow the strings in `argv`, which outlive the spawn; the null after them marks
  // the end of the list.
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Input, output and errors go to /dev/null, so the child neither reads from nor writes to the
  // game's terminal.
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  // Its own session: a terminal's Ctrl-C for the game does not reach the browser.
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);
  pid_t pid = 0;
  int rc = posix_spawn(&pid, program.c_str(), &actions, &attr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  if (rc != 0) return false;
  // xdg-open hands the address to the browser and exits quickly. Children
  // are reaped without blocking at the next launch, so at most the last few
  // linger as zombies and the game never waits on a browser.
  static std::vector<pid_t> started;
  // waitpid gives 0 for a child still running, which stays listed. Any other result means it was
  // reaped or is no longer ours to wait for.
  std::erase_if(started, [](pid_t p) { return ::waitpid(p, nullptr, WNOHANG) != 0; });
  started.push_back(pid);
  return true;
}

}  // namespace md
