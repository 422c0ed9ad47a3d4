/*
 * Publishes the text object in Modules, then, if checkFPS is set, schedules two repeating calls by
 * the names Describe gives them. ShowFPS only appends and ClearText only trims, so the text can
 * exceed kMaxLines between trims. Both do nothing without a display.
 */
#include "state/debug_controller.h"

#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/text_display.h"
#include "state/modules.h"

namespace md {
namespace {
TextDisplay* DisplayOf(const ObjectRef& ref) {
  GameObject* o = ref.Get();
  return o ? o->GetComponent<TextDisplay>() : nullptr;
}
}  // namespace

void DebugController::OnCreate() { Modules::textDebug = textDebug; }

void DebugController::Start() {
  if (!checkFPS) return;
  CallRepeating("ShowFPS", 1, 1);
  CallRepeating("ClearText", 3, 3);
}

void DebugController::ShowFPS() {
  TextDisplay* display = DisplayOf(textDebug);
  if (!display) return;
  float smooth = GetEngine().GetClock().SmoothDeltaTime();
  // A steady 1/60 s reads as 59.99998 in float; a hair of slack keeps it 60.
  int fps = smooth > 0 ? static_cast<int>(1.0 / smooth + 1e-3) : 0;
  display->SetText(display->GetText() + "\nFPS:" + std::to_string(fps));
}

void DebugController::ClearText() {
  TextDisplay* display = DisplayOf(textDebug);
  if (!display) return;
  std::vector<std::string> lines;
  const std::string& text = display->GetText();
  size_t start = 0;
  // Splits at each newline and keeps empty lines, so the blank first line left by appending to an
  // empty text counts too.
  for (;;) {
    size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  if (static_cast<int>(lines.size()) <= kMaxLines) return;
  const size_t first = lines.size() - kMaxLines;
  std::string kept;
  for (size_t i = first; i < lines.size(); ++i) {
    if (i > first) kept += '\n';
    kept += lines[i];
  }
  display->SetText(kept);
}

}  // namespace md
