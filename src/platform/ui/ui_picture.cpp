/*
 * Builds the picture's vertices, four to a quad, as a whole rectangle, a strip of it or a radial
 * fan. BuildMesh first settles the texture, UV region and rectangle, then picks the shape by fill
 * method. A fill of 1 or more gives the whole rectangle whatever the method, and 0 or less adds no
 * vertices once a method is set.
 */
#include "platform/ui/ui_picture.h"

#include <algorithm>
#include <cmath>

#include "platform/render/texture.h"

namespace md {

namespace {

struct UvRect {
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;  // v0: top row
};

void Quad(std::vector<UiVertex>& out, float x0, float y0, float x1, float y1, const UvRect& uv,
          const UiRect& r, Color c, float mode) {
  // UVs follow the position inside the full rectangle, so a partial fill
  // shows the matching part of the picture.
  auto U = [&](float x) {
    return uv.u0 + (uv.u1 - uv.u0) * (r.width > 0 ? (x - r.x) / r.width : 0);
  };
  // V runs against y, because v0 is the top row: a quarter of the way up, with v from 0 to 1,
  // gives 0.75.
  auto V = [&](float y) {
    return uv.v1 + (uv.v0 - uv.v1) * (r.height > 0 ? (y - r.y) / r.height : 0);
  };
  out.push_back({x0, y0, U(x0), V(y0), c, mode});
  out.push_back({x1, y0, U(x1), V(y0), c, mode});
  out.push_back({x1, y1, U(x1), V(y1), c, mode});
  out.push_back({x0, y1, U(x0), V(y1), c, mode});
}

}  // namespace

void UiPicture::BuildMesh(const UiRect& full, float, UiMeshPart& out) {
  UvRect uv;
  float mode = 2;
  UiRect r = full;
  if (sprite_ && sprite_->texture) {
    Vec4 q = sprite_->UvRect();
    uv = {q.x, q.y, q.z, q.w};
    out.texture = sprite_->texture.get();
    mode = 0;
    if (preserveAspect && sprite_->height > 0 && r.height > 0) {
      float aspect = static_cast<float>(sprite_->width) / static_cast<float>(sprite_->height);
      // Shrinks only the side that is too long and centres the result: a square sprite in a 200 by
      // 50 rectangle gets 50 by 50, moved 75 to the right.
      if (r.width / r.height > aspect) {
        float w = r.height * aspect;
        r.x += (r.width - w) * 0.5f;
        r.width = w;
      } else {
        float h = r.width / aspect;
        r.y += (r.height - h) * 0.5f;
        r.height = h;
      }
    }
  }
  Color c = DrawColor();
  float f = std::clamp(fillAmount, 0.0f, 1.0f);
  auto method = static_cast<FillMethod>(fillMethod);
  if (method == FillMethod::kNone || f >= 1) {
    Quad(out.vertices, r.x, r.y, r.Right(), r.Top(), uv, r, c, mode);
    return;
  }
  if (f <= 0) return;
  if (method == FillMethod::kHorizontal) {
    float w = r.width * f;
    if (fillOrigin == 1)
      Quad(out.vertices, r.Right() - w, r.y, r.Right(), r.Top(), uv, r, c, mode);
    else
      Quad(out.vertices, r.x, r.y, r.x + w, r.Top(), uv, r, c, mode);
    return;
  }
  if (method == FillMethod::kVertical) {
    float h = r.height * f;
    if (fillOrigin == 1)
      Quad(out.vertices, r.x, r.Top() - h, r.Right(), r.Top(), uv, r, c, mode);
    else
      Quad(out.vertices, r.x, r.y, r.Right(), r.y + h, uv, r, c, mode);
    return;
  }
  // Radial: a fan from the centre, starting at the top, as degenerate quads
  // (centre, edge point, next edge point, next edge point again).
  float cx = r.x + r.width * 0.5f, cy = r.y + r.height * 0.5f;
  float hw = r.width * 0.5f, hh = r.height * 0.5f;
  // Follows a ray from the centre, with angle 0 pointing up and positive angles turning right, to
  // the side it meets first. For 100 by 50 at 45 degrees, t is the smaller of 70.7 and 35.4, so
  // the point lies 25 right and 25 up. The epsilon tests skip an axis the ray hardly moves along,
  // which would divide by almost zero.
  auto Edge = [&](float angle) {
    float dx = std::sin(angle), dy = std::cos(angle);
    float t = 1e9f;
    if (std::abs(dx) > 1e-6f) t = std::min(t, hw / std::abs(dx));
    if (std::abs(dy) > 1e-6f) t = std::min(t, hh / std::abs(dy));
    return Vec2{cx + dx * t, cy + dy * t};
  };
  auto U = [&](float x) {
    return uv.u0 + (uv.u1 - uv.u0) * (r.width > 0 ? (x - r.x) / r.width : 0);
  };
  auto V = [&](float y) {
    return uv.v1 + (uv.v0 - uv.v1) * (r.height > 0 ? (y - r.y) / r.height : 0);
  };
  // One slice for each started 1/32 of a turn: a fill of 0.25 gives 8 slices over 90 degrees.
  int steps = std::max(1, static_cast<int>(std::ceil(f * 32)));
  float total = f * 2 * kPi * (fillClockwise ? 1.0f : -1.0f);
  for (int i = 0; i < steps; ++i) {
    // Corners of the rectangle need their own points, so split at each 1/32.
    Vec2 a = Edge(total * static_cast<float>(i) / static_cast<float>(steps));
    // The next slice computes its first point from the same expression, so neighbouring slices
    // meet without a gap.
    Vec2 b = Edge(total * static_cast<float>(i + 1) / static_cast<float>(steps));
    out.vertices.push_back({cx, cy, U(cx), V(cy), c, mode});
    out.vertices.push_back({a.x, a.y, U(a.x), V(a.y), c, mode});
    out.vertices.push_back({b.x, b.y, U(b.x), V(b.y), c, mode});
    out.vertices.push_back({b.x, b.y, U(b.x), V(b.y), c, mode});
  }
}

}  // namespace md
