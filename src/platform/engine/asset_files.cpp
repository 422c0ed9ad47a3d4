/*
 * Lists and reads asset files with filesystem calls that report failure as a code instead of
 * throwing. CheckAssetFolder classifies a path first; RequireAssetFolder turns absence into a
 * fault, while ListAssetFiles takes it as an empty list, otherwise has Walk gather the matching
 * paths and sorts them. ReadAssetFile stands apart and uses plain POSIX calls. A function that
 * fails leaves one line in the caller's error string.
 */
#include "platform/engine/asset_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

namespace md {

namespace fs = std::filesystem;

namespace {

bool Fault(const fs::path& path, const std::error_code& ec, std::string* error) {
  *error = path.string() + ": " + ec.message();
  return false;
}

bool Hidden(const fs::path& path) {
  std::string name = path.filename().string();
  return !name.empty() && name.front() == '.';
}

bool Walk(const fs::path& dir, std::string_view extension, bool recursive,
          std::vector<fs::path>* files, std::string* error) {
  std::error_code ec;
  fs::directory_iterator it(dir, ec);
  if (ec) return Fault(dir, ec, error);
  std::vector<fs::path> subfolders;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    const fs::directory_entry& entry = *it;
    if (Hidden(entry.path())) continue;
    // The entry itself first: a link to a folder is not followed, so a loop
    // of folder links never recurses.
    fs::file_status own = entry.symlink_status(ec);
    if (ec) return Fault(entry.path(), ec, error);
    if (fs::is_directory(own)) {
      if (recursive) subfolders.push_back(entry.path());
      continue;
    }
    if (!entry.path().string().ends_with(extension)) continue;
    // Through the link: a link that loops or leads nowhere is a damaged file.
    fs::file_status target = entry.status(ec);
    if (ec) return Fault(entry.path(), ec, error);
    if (fs::is_regular_file(target)) files->push_back(entry.path());
  }
  // A failed increment() also ends the loop, so ec is what tells a broken listing from a finished
  // one.
  if (ec) return Fault(dir, ec, error);
  for (const fs::path& sub : subfolders)
    if (!Walk(sub, extension, recursive, files, error)) return false;
  return true;
}

}  // namespace

AssetFolder CheckAssetFolder(const fs::path& dir, std::string* error) {
  std::error_code ec;
  fs::file_status status = fs::status(dir, ec);
  // Tested before ec, because a missing path may set ec as well and would then count as a fault.
  if (status.type() == fs::file_type::not_found) return AssetFolder::kAbsent;
  if (ec) return Fault(dir, ec, error), AssetFolder::kFault;
  if (fs::is_directory(status)) return AssetFolder::kFolder;
  *error = dir.string() + ": not a folder";
  return AssetFolder::kFault;
}

bool RequireAssetFolder(const fs::path& dir, std::string_view what, std::string* error) {
  AssetFolder folder = CheckAssetFolder(dir, error);
  if (folder == AssetFolder::kAbsent) *error = dir.string() + ": no such " + std::string(what);
  return folder == AssetFolder::kFolder;
}

bool ListAssetFiles(const fs::path& dir, std::string_view extension, bool recursive,
                    std::vector<fs::path>* files, std::string* error) {
  files->clear();
  AssetFolder folder = CheckAssetFolder(dir, error);
  // Absent returns true with the list left empty; a fault returns false with the error already
  // set.
  if (folder != AssetFolder::kFolder) return folder == AssetFolder::kAbsent;
  if (!Walk(dir, extension, recursive, files, error)) return false;
  // Directory order is unspecified; sorting makes the load order, and so which fault is met first,
  // repeatable.
  std::sort(files->begin(), files->end());
  return true;
}

std::string AssetName(const fs::path& file, const fs::path& dir) {
  return file.lexically_relative(dir).replace_extension().generic_string();
}

bool ReadAssetFile(const fs::path& file, std::string* text, std::string* error) {
  auto fault = [&](int code) {
    *error = file.string() + ": " + std::system_category().message(code);
    return false;
  };
  int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return fault(errno);
  struct stat st {};
  // open() with O_RDONLY succeeds on a folder, so that case is caught here.
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    // Taken before close(), which may change errno. After a failed fstat the zeroed st is not a
    // folder, so errno is used.
    int code = S_ISDIR(st.st_mode) ? EISDIR : errno;
    ::close(fd);
    return fault(code);
  }
  text->clear();
  // Only a hint: the loop below reads until read() returns 0, whatever size was reported.
  if (st.st_size > 0) text->reserve(static_cast<size_t>(st.st_size));
  char buffer[1 << 14];
  for (;;) {
    ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      int code = errno;
      ::close(fd);
      return fault(code);
    }
    text->append(buffer, static_cast<size_t>(got));
  }
  ::close(fd);
  return true;
}

}  // namespace md
