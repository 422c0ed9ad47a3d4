// The layer order of the source tree, checked include by include.
//
// The game's folders form one order, lowest first:
//   platform → state → localisation → runner → world → collection, store →
//   online → flow → app
// and a folder includes only itself and folders below it (collection and
// store share a rank but do not include each other). The servers stand apart:
// a server folder includes itself and the platform, and only the app (which
// embeds them) includes a server. tests/ and bench/ mirror src/, so a test of
// a layer sees what its layer sees; a shared test header under tests/support/
// takes the rank of the highest layer it includes itself.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace md::layering {

struct Violation {
  std::string file;  // relative to the tree's root
  int line = 0;
  std::string included;  // the text between the quotes
  std::string reason;

  std::string ToString() const {
    return file + ":" + std::to_string(line) + ": includes \"" + included + "\": " + reason;
  }
};

// Every quoted include under src/, tests/, bench/ and server/ of `root` that
// breaks the order.
std::vector<Violation> FindUpwardIncludes(const std::filesystem::path& root);

}  // namespace md::layering
