// A fresh directory under the system's temporary directory, removed with its
// contents afterwards, so no test touches $HOME.
#pragma once

#include <filesystem>
#include <string>

namespace md::test {

struct TempDir {
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "md-test-XXXXXX").string();
    path = ::mkdtemp(pattern.data()) ? pattern : std::string();
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::string File(const std::string& name) const { return path + "/" + name; }
  std::string path;
};

}  // namespace md::test
