#include "platform/prefs/saved_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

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

std::string DirectoryOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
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

bool WriteSavedFile(const std::string& path, const std::string& text, std::string* error) {
  const std::string temp = path + ".tmp";
  // A temporary file left by a crash (or anything else under that name) is
  // cleared first; O_EXCL then makes sure the text goes into a fresh file and
  // not through a link planted there.
  ::unlink(temp.c_str());
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return *error = "open " + temp + ": " + Errno(errno), false;
  auto fail = [&](const std::string& step, bool open) {
    *error = step + " " + temp + ": " + Errno(errno);
    if (open) ::close(fd);
    ::unlink(temp.c_str());
    return false;
  };
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return fail("write", true);
    if (n == 0) {
      errno = ENOSPC;
      return fail("write", true);
    }
    done += static_cast<size_t>(n);
  }
  // Without the sync a crash soon after the rename can leave an empty file
  // under the real name on some file systems.
  if (::fsync(fd) != 0) return fail("fsync", true);
  if (::close(fd) != 0) return fail("close", false);
  if (std::rename(temp.c_str(), path.c_str()) != 0) return fail("rename", false);
  // The rename itself lives in the directory; sync it so it survives power loss.
  int dir = ::open(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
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
