// A canvas of the reference size in a bare engine, and a helper to hang UI
// rectangles on it.
#pragma once

#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/ui/ui_system.h"

namespace md {

class UiFixture : public ::testing::Test {
 protected:
  UiFixture() {
    SetLogLevel(LogLevel::kError);
    engine.SetService<UiSystem>(&ui);
    ui.SetScreenSize(480, 800);  // one pixel per canvas unit
    canvas = engine.CreateObject("Canvas");
    canvas->AddComponent<UiCanvas>();
    canvas->AddComponent<RectTransform>();
  }

  // A rectangle of `size` whose centre sits at `center` (canvas units from
  // the parent's bottom-left corner).
  GameObject* Rect(const char* name, GameObject* parent, Vec2 center, Vec2 size) {
    GameObject* o = engine.CreateObject(name, parent ? parent : canvas);
    auto* rt = o->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->anchoredPosition = center;
    rt->sizeDelta = size;
    return o;
  }

  bool Press(Vec2 p, int id = 0) { return ui.HandlePointer({id, p, PointerPhase::kBegan}); }
  bool Move(Vec2 p, int id = 0) { return ui.HandlePointer({id, p, PointerPhase::kMoved}); }
  bool Release(Vec2 p, int id = 0) { return ui.HandlePointer({id, p, PointerPhase::kEnded}); }
  bool Tap(Vec2 p) {
    bool taken = Press(p);
    Release(p);
    return taken;
  }
  void Frame() { ui.BuildFrame(engine); }

  Engine engine;
  UiSystem ui;
  GameObject* canvas = nullptr;
};

}  // namespace md
