// Files the user names on the command line (the run report, the screenshot)
// and any later writer of a whole file at once.
//
// A path may name a device or a pipe (/dev/null, /dev/stdout, a FIFO a check
// reads from): such a file is written in place and never replaced by a
// regular file. A regular file, or a new one, is written atomically: a
// temporary file beside it, synced, renamed over it, so a reader sees the old
// file or the whole new one, and a failure (a full disk) leaves the old file
// as it was and no temporary behind. Writing through a symbolic link replaces
// the file it points to, not the link.
//
// Both functions report failures to the caller as one line with the system's
// reason and log nothing: the caller knows which option the path came from.
#pragma once

#include <string>
#include <string_view>

namespace md {

// Checks, before any work is done, that `path` could be written: it is not a
// folder, its folder exists and may be written in (or, for a device or pipe,
// the file itself may be written). Opens nothing, so a FIFO is not disturbed.
bool CheckOutputPath(const std::string& path, std::string* error);

// Writes `bytes` as the whole content of `path` (see above). Opening a FIFO
// waits for its reader, as any writer of a pipe does.
bool WriteOutputFile(const std::string& path, std::string_view bytes, std::string* error);

// The atomic replacement every whole-file writer shares: `bytes` into a new
// file at `temp` (created, so it must not exist), synced, renamed over
// `target`, the folder synced; on any failure the temporary is removed. The
// new file is created with `createMode` (less the umask), or given exactly
// `keepMode` when that is not negative (a replaced file keeps its own).
// Returns 0, or the errno of the step that failed, with `failedStep` naming
// it ("open", "write", "fsync", "close" or "rename").
int ReplaceThroughTemporary(const std::string& target, const std::string& temp,
                            std::string_view bytes, unsigned createMode, int keepMode,
                            const char** failedStep);

}  // namespace md
