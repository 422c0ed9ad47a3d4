#include "platform/prefs/preferences.h"

#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/engine/log.h"
#include "platform/prefs/saved_file.h"

namespace md {
namespace {

using Json = nlohmann::json;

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

}  // namespace

bool Preferences::Load() {
  if (writer_.joinable()) WaitForWrites();  // the file must not change under the read
  values_.clear();
  dirty_ = false;
  recovered_ = false;
  writable_ = true;
  recoveredPath_.clear();
  if (path_.empty()) return true;

  SavedFileRead file = ReadSavedFile(path_, kMaxFileBytes);
  switch (file.status) {
    case SavedFileStatus::kOk:
      break;
    case SavedFileStatus::kMissing:
      return true;  // first launch
    case SavedFileStatus::kUnreadable:
      // Most likely the player's progress behind wrong permissions: starting
      // empty is unavoidable, writing over it is not.
      StopSaving("cannot read " + path_ + " (" + file.detail + ")");
      return false;
    case SavedFileStatus::kNotRegular:
      KeepDamagedFileAside("it is " + file.detail + ", not a regular file");
      return false;
    case SavedFileStatus::kTooLarge:
      KeepDamagedFileAside("it is larger than " + std::to_string(kMaxFileBytes >> 20) + " MiB (" +
                           file.detail + ")");
      return false;
  }

  Json doc = Json::parse(file.text, nullptr, false);
  bool whole = doc.is_object();
  if (whole) {
    for (auto& [k, v] : doc.items())
      if (!TakeEntry(values_, k, v)) whole = false;
  } else {
    Salvage(values_, file.text);
  }
  if (whole) return true;

  KeepDamagedFileAside(doc.is_object() ? "entries of the wrong type" : "not a JSON object");
  // What was salvaged must reach the disk again, or the next launch would see
  // no file at all.
  dirty_ = !values_.empty();
  return false;
}

void Preferences::KeepDamagedFileAside(const std::string& reason) {
  recovered_ = true;
  std::string error;
  recoveredPath_ = MoveSavedFileAside(path_, &error);
  if (recoveredPath_.empty()) {
    StopSaving(path_ + " is damaged (" + reason + ") and could not be moved aside: " + error);
    return;
  }
  LogWarning("preferences: " + path_ + " was damaged (" + reason + "); kept it as " +
             recoveredPath_ + " and recovered " + std::to_string(values_.size()) + " entries");
}

void Preferences::SetAside(const std::string& reason) {
  if (writer_.joinable()) WaitForWrites();
  if (path_.empty()) return;
  const bool anythingToLose = !values_.empty() || SavedFileExists(path_);
  values_.clear();
  dirty_ = false;
  if (!anythingToLose) return;
  recovered_ = true;
  if (!SavedFileExists(path_)) {
    // Only values salvaged from a file already kept aside: they stay there.
    LogWarning("preferences: " + reason + "; started with an empty store");
    return;
  }
  std::string error;
  std::string aside = MoveSavedFileAside(path_, &error);
  if (aside.empty()) {
    StopSaving(reason + ", and " + path_ + " could not be moved aside: " + error);
    return;
  }
  recoveredPath_ = aside;
  // Nothing is left under the real name, so whatever kept saving off (an
  // unreadable file) no longer applies.
  writable_ = true;
  LogWarning("preferences: " + reason + "; kept " + path_ + " as " + aside +
             " and started with an empty store");
}

void Preferences::StopSaving(const std::string& reason) {
  if (writer_.joinable()) WaitForWrites();
  if (!writable_) return;
  writable_ = false;
  LogError("preferences: " + reason + "; saving is off for this run" +
           (SavedFileExists(path_) ? " and " + path_ + " is left as it is" : std::string()));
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
    lastError_ = error;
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
  if (!writable_) return false;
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
    if (!writable_) return;  // nothing will be written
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

bool Preferences::FinishWrites(std::string* reason) {
  SetWriteBehind(false);  // waits for the writer and takes in its last result
  if (!writable_ || !dirty_) return true;
  if (Flush()) return true;
  ++saveFailures_;
  const std::string& error = lastError_;
  LogError("preferences: the last save still failed at exit (" + error + "); " + path_ +
           " keeps what was written before it");
  if (reason) *reason = error;
  return false;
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
  // A store Load would refuse must not replace one it accepts.
  if (text.size() > kMaxFileBytes) {
    *error = "the store has grown past " + std::to_string(kMaxFileBytes >> 20) + " MiB";
    return false;
  }
  return WriteSavedFile(path_, text, error);
}

}  // namespace md
