// The server's authored files (daily content, practice friends, pages and
// pictures) are read whole at start-up; one that cannot be read is a start
// failure named by its path.
#pragma once

#include <string>

namespace md::scores {

// False with `error` = "PATH: cannot be read" when the file cannot be opened.
bool ReadContentFile(const std::string& path, std::string& out, std::string& error);

}  // namespace md::scores
