// The desktop's clipboard, for texts a player may want to paste elsewhere (a
// clip's path, a link). Without a window there is no desktop to hand them
// to: the clipboard then only keeps the last text, so a headless check can
// see what a player would have copied.
#pragma once

#include <string>
#include <string_view>

namespace md {

class Clipboard {
 public:
  // `system`: hand texts to the desktop (needs the window's video system).
  explicit Clipboard(bool system) : system_(system) {}

  // True when the text was copied (always, for the kept-only clipboard).
  bool SetText(std::string_view text);
  const std::string& LastText() const { return last_; }
  int Copies() const { return copies_; }

 private:
  bool system_;
  std::string last_;
  int copies_ = 0;
};

}  // namespace md
