#include "platform/engine/output_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <system_error>

namespace md {
namespace {

std::string Reason(int err) {
  return std::error_code(err, std::generic_category()).message();
}

bool Fail(std::string* error, std::string message) {
  if (error) *error = std::move(message);
  return false;
}

bool FailWriting(std::string* error, const std::string& path, int err) {
  return Fail(error, "cannot write " + path + ": " + Reason(err));
}

// The folder a path's file lives in, as the path spells it.
std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// The file a symbolic link finally names, so replacing it keeps the link.
std::string Resolved(const std::string& path) {
  char* real = ::realpath(path.c_str(), nullptr);
  if (!real) return path;
  std::string out = real;
  std::free(real);
  return out;
}

bool CheckFolder(const std::string& folder, std::string* error) {
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0) {
    if (errno == ENOENT) return Fail(error, "the folder " + folder + " does not exist");
    if (errno == ENOTDIR) return Fail(error, folder + " is not a folder");
    return Fail(error, "cannot use the folder " + folder + ": " + Reason(errno));
  }
  if (!S_ISDIR(st.st_mode)) return Fail(error, folder + " is not a folder");
  // The new file is created and renamed in this folder.
  if (::access(folder.c_str(), W_OK | X_OK) != 0)
    return Fail(error, "cannot write in the folder " + folder + ": " + Reason(errno));
  return true;
}

// Writes everything; returns 0 or the errno of the failure.
int WriteAll(int fd, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return EIO;
    done += static_cast<size_t>(n);
  }
  return 0;
}

// A pipe whose reader went away must fail this write with EPIPE, not end the
// program with SIGPIPE: the signal is held for this thread while writing and
// the one the write raised is taken back before it is let through.
int WriteAllToPipe(int fd, std::string_view bytes) {
  sigset_t pipeOnly, old, pending;
  sigemptyset(&pipeOnly);
  sigaddset(&pipeOnly, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipeOnly, &old);
  sigpending(&pending);
  bool alreadyPending = sigismember(&pending, SIGPIPE) == 1;
  int err = WriteAll(fd, bytes);
  if (err == EPIPE && !alreadyPending) {
    timespec now{};
    while (sigtimedwait(&pipeOnly, nullptr, &now) < 0 && errno == EINTR) {
    }
  }
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
  return err;
}

bool WriteInPlace(const std::string& path, std::string_view bytes, std::string* error) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return FailWriting(error, path, errno);
  int err = WriteAllToPipe(fd, bytes);
  if (::close(fd) != 0 && err == 0 && errno != EINTR) err = errno;
  return err == 0 || FailWriting(error, path, err);
}

bool WriteReplacing(const std::string& target, const struct stat* old, std::string_view bytes,
                    std::string* error) {
  // Beside the target (a rename never crosses file systems), hidden, and
  // unique per process and call so two writers never share a temporary.
  static std::atomic<unsigned> serial{0};
  size_t nameStart = target.rfind('/') + 1;  // npos + 1 == 0
  std::string temp = target.substr(0, nameStart) + "." + target.substr(nameStart) + "." +
                     std::to_string(::getpid()) + "." + std::to_string(serial++) + ".tmp";
  // A replaced file keeps who may read it.
  const char* step = nullptr;
  int err = ReplaceThroughTemporary(target, temp, bytes, 0666,
                                    old ? static_cast<int>(old->st_mode & 07777) : -1, &step);
  return err == 0 || FailWriting(error, target, err);
}

}  // namespace

int ReplaceThroughTemporary(const std::string& target, const std::string& temp,
                            std::string_view bytes, unsigned createMode, int keepMode,
                            const char** failedStep) {
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                  static_cast<mode_t>(createMode));
  if (fd < 0) return *failedStep = "open", errno;
  // Set after creating, so the umask does not narrow a replaced file's mode.
  if (keepMode >= 0) ::fchmod(fd, static_cast<mode_t>(keepMode));
  int err = WriteAll(fd, bytes);
  *failedStep = "write";
  // Without the sync a crash soon after the rename can leave an empty file
  // under the real name on some file systems.
  if (err == 0 && ::fsync(fd) != 0) err = errno, *failedStep = "fsync";
  if (::close(fd) != 0 && err == 0 && errno != EINTR) err = errno, *failedStep = "close";
  if (err == 0 && std::rename(temp.c_str(), target.c_str()) != 0) err = errno, *failedStep = "rename";
  if (err != 0) {
    ::unlink(temp.c_str());
    return err;
  }
  // The rename lives in the folder; sync it so it survives a power loss.
  int dir = ::open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return 0;
}

bool CheckOutputPath(const std::string& path, std::string* error) {
  if (path.empty()) return Fail(error, "no file name given");
  struct stat st {};
  bool exists = ::stat(path.c_str(), &st) == 0;
  int statError = exists ? 0 : errno;
  if (exists && S_ISDIR(st.st_mode)) return Fail(error, path + " is a folder");
  if (path.back() == '/') return Fail(error, path + " names a folder, not a file");
  if (exists) {
    if (!S_ISREG(st.st_mode)) {
      if (::access(path.c_str(), W_OK) != 0) return FailWriting(error, path, errno);
      return true;
    }
    return CheckFolder(FolderOf(Resolved(path)), error);
  }
  if (statError != ENOENT && statError != ENOTDIR) return FailWriting(error, path, statError);
  return CheckFolder(FolderOf(path), error);
}

bool WriteOutputFile(const std::string& path, std::string_view bytes, std::string* error) {
  struct stat st {};
  bool exists = ::stat(path.c_str(), &st) == 0;
  if (exists && S_ISDIR(st.st_mode)) return FailWriting(error, path, EISDIR);
  if (exists && !S_ISREG(st.st_mode)) return WriteInPlace(path, bytes, error);
  return WriteReplacing(exists ? Resolved(path) : path, exists ? &st : nullptr, bytes, error);
}

}  // namespace md
