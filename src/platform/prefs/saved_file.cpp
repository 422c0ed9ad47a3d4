#include "platform/prefs/saved_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "platform/engine/output_file.h"

namespace md {
namespace {

std::string Errno(int err) {
  return std::strerror(err);
}

const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

std::string Timestamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
  return buf;
}

SavedFileRead Result(SavedFileStatus status, std::string detail) {
  SavedFileRead r;
  r.status = status;
  r.detail = std::move(detail);
  return r;
}

}  // namespace

SavedFileRead ReadSavedFile(const std::string& path, size_t maxBytes) {
  // The kind is checked before opening: opening a FIFO waits for a writer and
  // opening some devices has side effects of its own.
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    int err = errno;
    if (err == ENOENT || err == ENOTDIR) return Result(SavedFileStatus::kMissing, {});
    return Result(SavedFileStatus::kUnreadable, Errno(err));
  }
  if (!S_ISREG(st.st_mode)) return Result(SavedFileStatus::kNotRegular, KindOf(st.st_mode));

  // O_NONBLOCK and the second check close the gap in which the entry could be
  // swapped for something else after the stat.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    int err = errno;
    if (err == ENOENT) return Result(SavedFileStatus::kMissing, {});
    return Result(SavedFileStatus::kUnreadable, Errno(err));
  }
  SavedFileRead r;
  if (::fstat(fd, &st) != 0) {
    r = Result(SavedFileStatus::kUnreadable, "fstat: " + Errno(errno));
  } else if (!S_ISREG(st.st_mode)) {
    r = Result(SavedFileStatus::kNotRegular, KindOf(st.st_mode));
  } else if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
    r = Result(SavedFileStatus::kTooLarge, std::to_string(st.st_size) + " bytes");
  } else {
    // The size is only a hint (the file may grow while it is read), so the
    // read itself stops once it is past the cap.
    r.status = SavedFileStatus::kOk;
    r.text.reserve(static_cast<size_t>(st.st_size));
    char chunk[16384];
    while (r.text.size() <= maxBytes) {
      ssize_t n = ::read(fd, chunk, sizeof chunk);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        r = Result(SavedFileStatus::kUnreadable, "read: " + Errno(errno));
        break;
      }
      if (n == 0) break;
      r.text.append(chunk, static_cast<size_t>(n));
    }
    if (r.status == SavedFileStatus::kOk && r.text.size() > maxBytes)
      r = Result(SavedFileStatus::kTooLarge, "more than " + std::to_string(maxBytes) + " bytes");
  }
  ::close(fd);
  return r;
}

bool WriteSavedFile(const std::string& path, const std::string& text, std::string* error,
                    unsigned mode) {
  const std::string temp = path + ".tmp";
  // A temporary file left by a crash (or anything else under that name) is
  // cleared first; O_EXCL then makes sure the text goes into a fresh file and
  // not through a link planted there.
  ::unlink(temp.c_str());
  const char* step = "open";
  const int err = ReplaceThroughTemporary(path, temp, text, mode, -1, &step);
  if (err != 0) *error = std::string(step) + " " + temp + ": " + Errno(err);
  return err == 0;
}

std::string MoveSavedFileAside(const std::string& path, std::string* error) {
  const std::string stamp = path + ".corrupt-" + Timestamp();
  std::string target = stamp;
  // rename() replaces its target, so the name must be free: two damaged
  // files in the same second must not lose the first.
  for (int n = 2; SavedFileExists(target); ++n) target = stamp + "-" + std::to_string(n);
  if (std::rename(path.c_str(), target.c_str()) != 0) {
    *error = Errno(errno);
    return {};
  }
  return target;
}

bool SavedFileExists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

}  // namespace md
