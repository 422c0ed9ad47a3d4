#include "platform/prefs/preferences.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/engine/log.h"

namespace md {
namespace {

using Json = nlohmann::json;

std::string Errno() {
  return std::strerror(errno);
}

std::string DirectoryOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Only texts and integers that fit an int belong in the store; anything else
// in the file is a sign of a hand edit or damage.
template <class Map>
bool TakeEntry(Map& into, const std::string& key, const Json& value) {
  if (value.is_string()) {
    into[key] = value.get<std::string>();
    return true;
  }
  if (value.is_number_integer()) {
    auto n = value.get<int64_t>();
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) return false;
    into[key] = static_cast<int>(n);
    return true;
  }
  return false;
}

// The file holds one entry per line, so a damaged file usually still has
// whole lines that can be read one by one.
template <class Map>
void Salvage(Map& into, const std::string& text) {
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    size_t b = line.find_first_not_of(" \t\r");
    size_t e = line.find_last_not_of(" \t\r,");
    if (b == std::string::npos || e == std::string::npos || e < b || line[b] != '"') continue;
    std::string wrapped = "{";
    wrapped.append(line, b, e - b + 1).push_back('}');
    Json one = Json::parse(wrapped, nullptr, false);
    if (!one.is_object()) continue;
    for (auto& [k, v] : one.items()) TakeEntry(into, k, v);
  }
}

std::string Timestamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
  return buf;
}

}  // namespace

bool Preferences::Load() {
  values_.clear();
  dirty_ = false;
  recovered_ = false;
  recoveredPath_.clear();
  if (path_.empty()) return true;

  struct stat st {};
  if (::stat(path_.c_str(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR))
    return true;  // first launch
  std::ifstream in(path_, std::ios::binary);
  if (!in) {
    // Unreadable but present: leave it where it is, start empty, and say so.
    recovered_ = true;
    LogError("preferences: cannot read " + path_ + ": " + Errno());
    return false;
  }
  std::stringstream buffer;
  buffer << in.rdbuf();
  std::string text = buffer.str();

  Json doc = Json::parse(text, nullptr, false);
  bool whole = doc.is_object();
  if (whole) {
    for (auto& [k, v] : doc.items())
      if (!TakeEntry(values_, k, v)) whole = false;
  } else {
    Salvage(values_, text);
  }
  if (whole) return true;

  MoveAside(doc.is_object() ? "entries of the wrong type" : "not a JSON object");
  // What was salvaged must reach the disk again, or the next launch would see
  // no file at all.
  dirty_ = !values_.empty();
  return false;
}

void Preferences::MoveAside(const std::string& reason) {
  recovered_ = true;
  std::string target = path_ + ".corrupt-" + Timestamp();
  struct stat st {};
  for (int n = 2; ::stat(target.c_str(), &st) == 0; ++n)
    target = path_ + ".corrupt-" + Timestamp() + "-" + std::to_string(n);
  if (std::rename(path_.c_str(), target.c_str()) != 0) {
    LogError("preferences: " + path_ + " is damaged (" + reason +
             ") and could not be moved aside: " + Errno());
    return;
  }
  recoveredPath_ = target;
  LogWarning("preferences: " + path_ + " was damaged (" + reason + "); kept it as " + target +
             " and recovered " + std::to_string(values_.size()) + " entries");
}

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::string(defaultValue);
  if (const auto* s = std::get_if<std::string>(&it->second)) return *s;
  return std::string(defaultValue);
}

int Preferences::GetInt(std::string_view key, int defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  if (const int* n = std::get_if<int>(&it->second)) return *n;
  return defaultValue;
}

bool Preferences::HasKey(std::string_view key) const {
  return values_.find(key) != values_.end();
}

void Preferences::SetString(std::string_view key, std::string_view value) {
  auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), std::string(value));
  } else {
    const auto* s = std::get_if<std::string>(&it->second);
    if (s && *s == value) return;
    it->second = std::string(value);
  }
  dirty_ = true;
}

void Preferences::SetInt(std::string_view key, int value) {
  auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), value);
  } else {
    const int* n = std::get_if<int>(&it->second);
    if (n && *n == value) return;
    it->second = value;
  }
  dirty_ = true;
}

void Preferences::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  dirty_ = true;
}

void Preferences::DeleteAll() {
  if (values_.empty()) return;
  values_.clear();
  dirty_ = true;
}

std::string Preferences::Serialize() const {
  Json doc = Json::object();
  for (const auto& [k, v] : values_) {
    if (const auto* s = std::get_if<std::string>(&v))
      doc[k] = *s;
    else
      doc[k] = std::get<int>(v);
  }
  // One entry per line keeps hand edits easy and damaged files salvageable;
  // invalid UTF-8 in a value is replaced rather than thrown on.
  return doc.dump(1, '\t', false, Json::error_handler_t::replace) + "\n";
}

Preferences::~Preferences() {
  if (!writer_.joinable()) return;
  WaitForWrites();
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  writer_.join();
}

void Preferences::NoteWriteResult(bool ok, const std::string& error) {
  if (!ok) {
    ++failedFlushes_;
    dirty_ = true;  // the next flush writes the whole store again
    LogOnce(LogLevel::kError, "preferences-write-" + path_,
            "preferences: cannot write " + path_ + " (" + error +
                "); values are kept in memory and the next save tries again");
    return;
  }
  if (failedFlushes_ > 0)
    LogInfo("preferences: " + path_ + " written again after " + std::to_string(failedFlushes_) +
            " failed attempts");
  failedFlushes_ = 0;
}

// Picks up what the writer thread reported since the last call; false when
// its last write failed.
bool Preferences::CollectWriterResult() {
  bool ready, ok;
  std::string error;
  {
    std::lock_guard lock(mutex_);
    ready = resultReady_;
    ok = resultOk_;
    error = resultError_;
    resultReady_ = false;
  }
  if (ready) NoteWriteResult(ok, error);
  return !ready || ok;
}

bool Preferences::Flush() {
  if (path_.empty()) dirty_ = false;
  if (writer_.joinable()) {
    bool earlierOk = CollectWriterResult();
    if (!dirty_) return earlierOk;
    std::string text = Serialize();
    {
      std::lock_guard lock(mutex_);
      pending_ = std::move(text);  // a snapshot not yet started is superseded
      hasPending_ = true;
    }
    wake_.notify_one();
    dirty_ = false;
    return earlierOk;
  }
  if (!dirty_) return true;
  std::string error;
  bool ok = WriteFile(Serialize(), &error);
  NoteWriteResult(ok, error);
  if (ok) dirty_ = false;
  return ok;
}

void Preferences::SetWriteBehind(bool on) {
  if (on == writer_.joinable() || path_.empty()) return;
  if (on) {
    stop_ = false;
    writer_ = std::thread([this] { WriterLoop(); });
    return;
  }
  WaitForWrites();
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  writer_.join();
}

bool Preferences::WaitForWrites() {
  if (writer_.joinable()) {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return !hasPending_ && !writing_; });
  }
  return CollectWriterResult() && !dirty_;
}

void Preferences::WriterLoop() {
  std::unique_lock lock(mutex_);
  while (true) {
    wake_.wait(lock, [this] { return hasPending_ || stop_; });
    if (!hasPending_ && stop_) return;
    std::string text = std::move(pending_);
    hasPending_ = false;
    writing_ = true;
    lock.unlock();
    std::string error;
    bool ok = WriteFile(text, &error);
    lock.lock();
    writing_ = false;
    // A later success clears an earlier failure: the file then holds
    // everything the failed snapshot had.
    resultReady_ = true;
    resultOk_ = ok;
    resultError_ = error;
    if (!hasPending_) idle_.notify_all();
  }
}

bool Preferences::WriteFile(const std::string& text, std::string* error) const {
  const std::string temp = path_ + ".tmp";
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return *error = "open " + temp + ": " + Errno(), false;
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      *error = "write: " + Errno();
      ::close(fd);
      ::unlink(temp.c_str());
      return false;
    }
    done += static_cast<size_t>(n);
  }
  // Without the sync a crash soon after the rename can leave an empty file
  // under the real name on some file systems.
  if (::fsync(fd) != 0) {
    *error = "fsync: " + Errno();
    ::close(fd);
    ::unlink(temp.c_str());
    return false;
  }
  if (::close(fd) != 0) {
    *error = "close: " + Errno();
    ::unlink(temp.c_str());
    return false;
  }
  if (std::rename(temp.c_str(), path_.c_str()) != 0) {
    *error = "rename: " + Errno();
    ::unlink(temp.c_str());
    return false;
  }
  // The rename itself lives in the directory; sync it so it survives power loss.
  int dir = ::open(DirectoryOf(path_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

}  // namespace md
