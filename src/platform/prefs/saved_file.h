// The small files the game keeps in its data directory (the preferences, the
// install identifier), read and written so that no file system oddity can hang
// the game, exhaust its memory or cost the player what is already on disk.
//
// Reading opens regular files only and never more than a cap: a FIFO would
// block the open, a link to a device reads without end, and a huge file costs
// memory out of all proportion. Writing goes through a temporary file that is
// synced and renamed over the old one, and removed whenever any step fails, so
// a full disk leaves the old file and nothing else. These functions do not
// log: their callers know what the file means and log once.
#pragma once

#include <cstddef>
#include <string>

namespace md {

enum class SavedFileStatus {
  kOk,          // `text` holds the whole file
  kMissing,     // nothing there: a first launch
  kNotRegular,  // a directory, FIFO, device or socket (a link is followed first)
  kTooLarge,    // a regular file over the cap
  kUnreadable,  // there, but it cannot be opened or read (permissions, I/O)
};

struct SavedFileRead {
  SavedFileStatus status = SavedFileStatus::kMissing;
  std::string text;
  std::string detail;  // what was found or what failed, for the caller's log line
};

// Reads `path` if it is a regular file of at most `maxBytes` bytes.
SavedFileRead ReadSavedFile(const std::string& path, size_t maxBytes);

// Replaces `path` with `text` through `path.tmp`; on failure `error` says which
// step failed and nothing but the old file is left.
// `mode` is the new file's permission bits (less the umask).
bool WriteSavedFile(const std::string& path, const std::string& text, std::string* error,
                    unsigned mode = 0644);

// Renames whatever is at `path` (any kind of entry) to
// `path.corrupt-<local time>[-n]`, a name nothing else uses. Returns the new
// name, or an empty string with `error` set when the rename failed.
std::string MoveSavedFileAside(const std::string& path, std::string* error);

// True when anything at all is at `path` (a dangling link included).
bool SavedFileExists(const std::string& path);

}  // namespace md
