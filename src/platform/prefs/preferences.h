// The preferences store: a flat map from key to text or integer, kept in
// `preferences.json` in the data directory.
//
// Durability: Flush writes the whole map to a temporary file beside the real
// one, syncs it, renames it over the old file and syncs the directory, so a
// crash at any moment leaves either the old or the new file, never a torn one;
// a write that fails (a full disk) removes its temporary file. A failed write
// is logged once, the values stay in memory and the next Flush tries again.
//
// Write-behind (SetWriteBehind): a synced write can stall for tens of
// milliseconds when the disk is busy, longer than a frame. In this mode Flush
// takes a snapshot of the whole store on the calling thread and one writer
// thread puts it on disk; a newer snapshot replaces one not yet started, so
// the file only ever moves forward through the saves, in their order.
// WaitForWrites (and the destructor) return once the last snapshot is on disk;
// FinishWrites does the same at exit and gives a failed last write one retry.
//
// What is on disk is never lost to a save:
// - Load reads a regular file of at most kMaxFileBytes only; a FIFO, a link to
//   a device or a huge file can neither hang the game nor exhaust its memory.
// - A file that fails to parse, is too large or is not a regular file is
//   damaged: it is renamed to `preferences.json.corrupt-<timestamp>`, whatever
//   entries can still be read from it are kept, and Recovered() says so for
//   the run report.
// - A file that cannot be read (permissions, I/O errors), or a damaged one
//   that cannot be moved aside, stays exactly where it is and saving is off
//   for the run: Flush writes nothing and returns false, and Writable() says
//   so for the run report.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <variant>

namespace md {

class Preferences {
 public:
  static constexpr const char* kFileName = "preferences.json";

  // Memory only: nothing is read or written (headless tests and tools).
  Preferences() = default;
  // Backed by `filePath`; call Load() to read it.
  explicit Preferences(std::string filePath) : path_(std::move(filePath)) {}
  ~Preferences();
  Preferences(const Preferences&) = delete;
  Preferences& operator=(const Preferences&) = delete;

  static constexpr size_t kMaxFileBytes = size_t{4} << 20;

  // Reads the file (a missing file is an empty store). Returns false when the
  // file was unreadable or damaged (see above).
  bool Load();
  // True when the saved values were found damaged or set aside (SetAside),
  // so the store did not start from all of them.
  bool Recovered() const { return recovered_; }
  // Where the file on disk went (empty when nothing was moved).
  const std::string& RecoveredPath() const { return recoveredPath_; }
  const std::string& Path() const { return path_; }

  // Moves the file aside as a damaged one is moved, and starts the store
  // empty: for values that can no longer be used, such as those enciphered
  // with an install identifier that is gone. `reason` goes into the one log
  // line. When nothing can be moved aside, saving is turned off instead, so
  // the file is still never written over. Nothing on disk: just an empty store.
  void SetAside(const std::string& reason);
  // Turns saving off for the rest of the run (logged once, with `reason`):
  // for when nothing saved now could be read back.
  void StopSaving(const std::string& reason);
  // False when saving is off for this run (see above).
  bool Writable() const { return writable_; }

  // A key holding the other type reads as absent and yields the default.
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
  int GetInt(std::string_view key, int defaultValue = 0) const;
  bool HasKey(std::string_view key) const;
  void SetString(std::string_view key, std::string_view value);
  void SetInt(std::string_view key, int value);
  void DeleteKey(std::string_view key);
  void DeleteAll();
  size_t Size() const { return values_.size(); }

  // Writes the store if anything changed since the last successful flush.
  // Returns false when the write failed or saving is off (the change stays
  // pending). With
  // write-behind, hands the snapshot to the writer and returns false only when
  // an earlier write is known to have failed (this flush retries it).
  bool Flush();
  // Moves writing to a background thread (see above); off by default.
  void SetWriteBehind(bool on);
  bool WriteBehind() const { return writer_.joinable(); }
  // Blocks until every snapshot handed over is on disk; false when the last
  // write failed (the values stay pending for the next Flush).
  bool WaitForWrites();
  bool HasPendingChanges() const { return dirty_; }
  // Consecutive failed flushes since the last success (for diagnostics).
  int FailedFlushes() const { return failedFlushes_; }

  // At exit: waits for the writer, then gives changes still not on disk (a
  // failed last write) one more write, at once. False when that write failed
  // too: the reason is logged once and put in `reason`, and SaveFailures()
  // counts it. With saving off there is nothing to write and this is true.
  // Write-behind is off afterwards, so any later save is written at once.
  bool FinishWrites(std::string* reason = nullptr);
  // Writes that failed even after FinishWrites' retry (for the run report).
  int SaveFailures() const { return saveFailures_; }

  // The file's text for the current values (what Flush writes).
  std::string Serialize() const;

 private:
  using Value = std::variant<std::string, int>;
  bool WriteFile(const std::string& text, std::string* error) const;
  void KeepDamagedFileAside(const std::string& reason);
  void NoteWriteResult(bool ok, const std::string& error);
  bool CollectWriterResult();
  void WriterLoop();

  std::string path_;
  std::map<std::string, Value, std::less<>> values_;
  bool dirty_ = false;
  bool recovered_ = false;
  bool writable_ = true;
  std::string recoveredPath_;
  int failedFlushes_ = 0;
  int saveFailures_ = 0;
  std::string lastError_;  // why the last failed write failed

  // Write-behind state, shared with the writer thread under mutex_.
  std::thread writer_;
  std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::string pending_;
  bool hasPending_ = false;
  bool writing_ = false;
  bool stop_ = false;
  bool resultReady_ = false;
  bool resultOk_ = true;
  std::string resultError_;
};

}  // namespace md
