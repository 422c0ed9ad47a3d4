// The text of an authored file below the asset folder, for tests that load
// a template or scene as the game ships it.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

namespace md::test {

inline std::string ReadAsset(const std::string& path) {
  std::ifstream in(std::string(MD_ASSET_DIR) + "/" + path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace md::test
