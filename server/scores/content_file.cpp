/*
 * Reads a whole file into a string in binary mode, so its bytes arrive unchanged, and names the
 * path on failure.
 */
#include "server/scores/content_file.h"

#include <fstream>
#include <sstream>

namespace md::scores {

bool ReadContentFile(const std::string& path, std::string& out, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot be read";
    return false;
  }
  std::ostringstream bytes;
  bytes << in.rdbuf();
  out = bytes.str();
  return true;
}

}  // namespace md::scores
