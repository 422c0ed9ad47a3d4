// The UI as a platform service: every frame it lays the canvases out (from
// the 480×800 reference to the window), builds their quads in hierarchy order
// and draws them over the 3D scene with its own small GL pipeline. It also
// routes pointer presses to the topmost UI target under them and text input
// to the focused field.
//
// Wiring (start-up): construct one, engine.AddSystem(&ui) after the 3D
// renderer's system (the loop renders systems in the order they were added),
// engine.SetService<UiSystem>(&ui), and call SetScreenSize whenever the
// window's drawable size is known or changes.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/ui/ui_graphic.h"

namespace md {

class UiInputField;
class UiTextInputHost;
class UiGlRenderer;
class UiCanvas;

enum class PointerPhase { kBegan, kMoved, kEnded, kCancelled };

// A touch or mouse button, in window pixels with y growing upward from the
// bottom-left corner (as the input layer reports touches).
struct PointerEvent {
  int id = 0;
  Vec2 position;
  PointerPhase phase = PointerPhase::kBegan;
};

class UiSystem : public EngineSystem {
 public:
  UiSystem();
  ~UiSystem() override;
  UiSystem(const UiSystem&) = delete;
  UiSystem& operator=(const UiSystem&) = delete;

  void SetScreenSize(int width, int height);
  int ScreenWidth() const { return screenWidth_; }
  int ScreenHeight() const { return screenHeight_; }

  // Pointer input. True when the UI takes it: a press on a UI target (even one
  // with no handler: panels shield what lies under them), or a move or end of
  // a pointer the UI holds. The game's own touch handling skips those.
  bool HandlePointer(const PointerEvent& event);
  bool IsPointerOverUi(Vec2 pixels) const;
  // The topmost UI target under a point, or null.
  GameObject* TargetAt(Vec2 pixels) const;

  // Text input for the focused field.
  void SetTextInputHost(UiTextInputHost* host) { textHost_ = host; }
  void TextInput(std::string_view utf8);
  void TextEditing(std::string_view utf8);
  void KeyBackspace();
  void KeyReturn();
  void SetFocus(UiInputField* field);
  void ClearFocus(UiInputField* field);
  UiInputField* Focused() const;

  // Lays every canvas out and builds the frame's quads and targets (no GL).
  void BuildFrame(Engine& engine);
  void Render(Engine& engine) override;

  // Pixels per canvas unit of the first canvas (1 when there is none).
  float CanvasScale() const { return canvasScale_; }
  // What the last frame drew.
  size_t VertexCount() const { return vertices_.size(); }
  const std::vector<UiVertex>& Vertices() const { return vertices_; }
  int LastDrawCalls() const { return lastDrawCalls_; }
  int64_t TotalDrawCalls() const { return totalDrawCalls_; }

 private:
  struct Target {
    ObjectRef object;
    UiRect rect;  // pixels
    bool clipped;
    UiRect clip;
  };
  struct Pointer {
    int id = 0;
    ObjectRef pressed;  // the topmost target under the press
    ComponentRef<Component> handler;
    Vec2 start, last;
    bool dragging = false;
  };

  // A canvas and where it sits in the hierarchy when the canvases were last
  // found: its object's chain up to its root (`chain_` from `firstLink`).
  struct CanvasEntry {
    GameObject* object;
    UiCanvas* canvas;
    size_t firstLink, links;
    bool topLevel;  // no enabled canvas above it
  };
  // One step of that chain: the object, its parent and its place among the
  // parent's children (or the roots).
  struct ChainLink {
    GameObject* object;
    GameObject* parent;
    size_t index;
  };

  void FindCanvases(Engine& engine);
  bool CanvasesStillHold(const Engine& engine) const;
  bool BeforeInHierarchy(const CanvasEntry& a, const CanvasEntry& b) const;
  void VisitCanvas(GameObject& root, UiCanvas& canvas);
  void AddGraphics(GameObject& object, const UiRect& rect, const UiMapping& mapping, bool clipped,
                   const UiRect& clip, float pixelsPerUnit, float alpha);
  void Visit(GameObject& object, const UiRect& parentRect, const UiMapping& parentMapping,
             bool clipped, UiRect clip, float pixelsPerUnit, float alpha);
  static float GroupAlpha(const GameObject& object, float parentAlpha);
  void AddPart(GameObject& object, const UiRect& rect, const UiMapping& mapping, bool clipped,
               const UiRect& clip, UiMeshPart& part);
  Pointer* FindPointer(int id);
  static UiPointerHandler* AsHandler(const ComponentRef<Component>& ref);
  static Vec2 LocalPoint(Component& c, Vec2 pixels);

  int screenWidth_ = 540, screenHeight_ = 960;
  float canvasScale_ = 1;
  std::vector<UiVertex> vertices_;
  std::vector<UiBatch> batches_;
  std::vector<Target> targets_;
  std::vector<Pointer> pointers_;
  UiMeshPart scratch_;
  // The canvases, found again only when one is enabled or disabled or the
  // hierarchy above one changes, so a frame never searches the whole scene.
  const Engine* canvasEngine_ = nullptr;
  uint64_t canvasGeneration_ = 0;
  std::vector<CanvasEntry> canvases_;  // every enabled canvas of the engine
  std::vector<ChainLink> chain_;
  std::vector<CanvasEntry*> drawOrder_;  // top-level canvases, by sort order
  ComponentRef<Component> focus_;
  UiTextInputHost* textHost_ = nullptr;
  std::unique_ptr<UiGlRenderer> gl_;
  int lastDrawCalls_ = 0;
  int64_t totalDrawCalls_ = 0;
};

}  // namespace md
