// What every drawn UI element shares: a colour, a tint that buttons set, and
// whether pointer presses stop at it. Each graphic writes its quads into the
// frame's mesh in its rectangle's units; the UI maps them to the screen.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/renderer.h"
#include "platform/ui/rect_transform.h"

namespace md {

struct UiVertex {
  float x, y;  // rectangle units (while built), then screen pixels
  float u, v;
  Color color;
  float mode;  // 0: picture texture, 1: text coverage, 2: plain colour
};

class Texture;  // rendering layer

// Vertices of one graphic, as quads (four vertices each, drawn as two
// triangles); `texture` is its picture's texture (null for text and plain
// colour).
struct UiMeshPart {
  std::vector<UiVertex> vertices;
  const Texture* texture = nullptr;
};

// A run of the frame's vertices drawn with one call: the same picture texture
// (or none) and the same clip.
struct UiBatch {
  const Texture* texture;
  bool clipped;
  UiRect clip;          // pixels
  size_t first, count;  // vertices (quads of four)
};

class UiGraphic : public Renderer {
 public:
  Color color{1, 1, 1, 1};
  bool raycastTarget = true;

  // Set by buttons (not authored): multiplies `color`.
  Color tint{1, 1, 1, 1};

  static void Describe(TypeBuilder<UiGraphic>& t) {
    t.Inherit<Renderer>()
        .Field("color", &UiGraphic::color)
        .Field("raycastTarget", &UiGraphic::raycastTarget);
  }

  Color DrawColor() const {
    return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a};
  }

  // Writes this graphic for rectangle `rect` drawn at `pixelsPerUnit` pixels
  // per unit (text picks its raster size from it).
  virtual void BuildMesh(const UiRect& rect, float pixelsPerUnit, UiMeshPart& out) = 0;
};

// Per-vertex colours after a graphic is built (the banners' gradient).
class UiVertexEffect {
 public:
  virtual ~UiVertexEffect() = default;
  virtual void ModifyVertices(const UiRect& rect, std::vector<UiVertex>& vertices) const = 0;
};

// Anything that takes pointer presses: buttons, sliders, scroll views, input
// fields, the run's touch area. Positions are the canvas's units.
class UiPointerHandler {
 public:
  virtual ~UiPointerHandler() = default;
  // A press on this object or a child; false lets it pass to a parent.
  virtual bool OnPointerDown(Vec2 /*position*/) { return false; }
  virtual void OnPointerDrag(Vec2 /*position*/, Vec2 /*delta*/) {}
  // `inside`: released over the object that took the press.
  virtual void OnPointerUp(Vec2 /*position*/, bool /*inside*/) {}
  // Whether a drag that starts on a child should come here (scroll views).
  virtual bool TakesDrags() const { return false; }
  // Whether this handler follows the pointer itself once pressed (sliders),
  // so a drag never passes on to a scroll view around it.
  virtual bool WantsMoves() const { return false; }
  virtual void OnDragBegin(Vec2 /*position*/) {}
};

// A child area outside which children are neither drawn nor pressed.
class UiMask : public Component {
  MD_COMPONENT(UiMask)
 public:
  static void Describe(TypeBuilder<UiMask>&) {}
};

// The root of a UI tree: its rectangle is the window, in units of the
// reference resolution scaled to fit (`match` 0 follows the width, 1 the
// height, between them a blend).
class UiCanvas : public Component {
  MD_COMPONENT(UiCanvas)
 public:
  Vec2 referenceResolution{480, 800};
  float match = 0.5f;
  int sortOrder = 0;

  static void Describe(TypeBuilder<UiCanvas>& t) {
    t.Field("referenceResolution", &UiCanvas::referenceResolution)
        .Field("match", &UiCanvas::match)
        .Field("sortOrder", &UiCanvas::sortOrder);
  }

  UiCanvas() = default;
  UiCanvas(const UiCanvas&) = default;
  ~UiCanvas() override;

  // Pixels per canvas unit for a window size.
  float ScaleFor(int width, int height) const;

  // An enabled canvas is listed where the UI finds its canvases, so a frame
  // need not search the scene for them.
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace md
