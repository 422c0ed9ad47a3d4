/*
 * Keeps and counts each text before handing it to SDL, so a copy that SDL refuses is still
 * remembered and counted.
 */
#include "platform/device/clipboard.h"

#include <SDL.h>

#include "platform/engine/log.h"

namespace md {

bool Clipboard::SetText(std::string_view text) {
  last_ = std::string(text);
  ++copies_;
  if (!system_) return true;
  if (SDL_SetClipboardText(last_.c_str()) != 0) {
    LogOnce(LogLevel::kWarning, "clipboard", std::string("clipboard: ") + SDL_GetError());
    return false;
  }
  return true;
}

}  // namespace md
