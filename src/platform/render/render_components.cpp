// Camera maths, the lookups of the scene-wide components, and type
// registration.
#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/render/blob_shadow.h"
#include "platform/render/camera.h"
#include "platform/render/curved_world.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_system.h"
#include "platform/render/render_target.h"
#include "platform/render/scene_environment.h"

namespace md {

// The render target is not copied, so a copy that draws off screen gets its own from DrawCamera.
Camera::Camera(const Camera& o)
    : Component(o),
      orthographic(o.orthographic),
      fieldOfView(o.fieldOfView),
      orthographicSize(o.orthographicSize),
      nearClip(o.nearClip),
      farClip(o.farClip),
      depth(o.depth),
      cullingLayers(o.cullingLayers),
      clear(o.clear),
      backgroundColor(o.backgroundColor),
      viewport(o.viewport),
      targetWidth(o.targetWidth),
      targetHeight(o.targetHeight),
      curved(o.curved),
      fog(o.fog),
      cullingMask_(o.cullingMask_) {}

// Turns layer names into mask bits once; an empty list keeps the mask already set, and a name
// given a negative index adds no bit.
void Camera::OnCreate() {
  if (cullingLayers.empty()) return;
  LayerMask mask = 0;
  for (const std::string& name : cullingLayers)
    if (int i = GetEngine().Layers().Add(name); i >= 0) mask |= 1u << i;
  cullingMask_ = mask;
}

// Any unrecognised string, a misspelling included, means sky.
CameraClear Camera::ClearMode() const {
  if (clear == "color") return CameraClear::kColor;
  if (clear == "depth") return CameraClear::kDepth;
  if (clear == "nothing") return CameraClear::kNothing;
  return CameraClear::kSky;
}

Mat4 Camera::ViewMatrix() const {
  const Transform& t = Object().GetTransform();
  // Unit scale is passed so that scaling the camera's object does not stretch the view.
  return Inverse(Mat4::TRS(t.Position(), t.Rotation(), Vec3::One()));
}

Mat4 Camera::ProjectionMatrix(float aspect) const {
  if (orthographic) {
    // The size is half the view's height: 5 at aspect 2 spans -10 to 10 across and -5 to 5 up.
    float h = orthographicSize, w = h * aspect;
    return Mat4::OrthoLH(-w, w, -h, h, nearClip, farClip);
  }
  return Mat4::PerspectiveLH(fieldOfView, aspect, nearClip, farClip);
}

// Rounds edges, not sizes, so viewports sharing an edge meet without gap or overlap: halves of 101
// pixels become 0 to 51 and 51 to 101. A viewport wholly outside comes out with no area, which
// DrawCamera skips.
void Camera::PixelRect(int windowWidth, int windowHeight, int* x, int* y, int* w, int* h) const {
  int fw = windowWidth, fh = windowHeight;
  if (targetWidth > 0 && targetHeight > 0) fw = targetWidth, fh = targetHeight;
  auto clamp01 = [](float v) { return std::clamp(v, 0.0f, 1.0f); };
  float x0 = clamp01(viewport.x), y0 = clamp01(viewport.y);
  float x1 = clamp01(viewport.x + viewport.z), y1 = clamp01(viewport.y + viewport.w);
  *x = static_cast<int>(x0 * static_cast<float>(fw) + 0.5f);
  *y = static_cast<int>(y0 * static_cast<float>(fh) + 0.5f);
  *w = static_cast<int>(x1 * static_cast<float>(fw) + 0.5f) - *x;
  *h = static_cast<int>(y1 * static_cast<float>(fh) + 0.5f) - *y;
}

// Returns x and y as 0 to 1 across the viewport from its bottom left, and z as depth in view
// space. Behind the camera x and y come out mirrored, so check z first.
Vec3 Camera::WorldToViewportPoint(Vec3 world, float aspect, const CurveParams* curve) const {
  Vec3 p = world;
  // Bends about the camera's z, the same pivot the renderer uses, so the point lands on the drawn
  // mesh.
  if (curve && curved) p = BendWorldPosition(p, Object().GetTransform().Position().z, *curve);
  Mat4 vp = ProjectionMatrix(aspect) * ViewMatrix();
  float cx = vp.m[0][0] * p.x + vp.m[1][0] * p.y + vp.m[2][0] * p.z + vp.m[3][0];
  float cy = vp.m[0][1] * p.x + vp.m[1][1] * p.y + vp.m[2][1] * p.z + vp.m[3][1];
  float cw = vp.m[0][3] * p.x + vp.m[1][3] * p.y + vp.m[2][3] * p.z + vp.m[3][3];
  if (cw == 0) cw = 1e-6f;
  Vec3 viewPos = ViewMatrix().TransformPoint(p);
  return {(cx / cw) * 0.5f + 0.5f, (cy / cw) * 0.5f + 0.5f, viewPos.z};
}

namespace {
// Depth first, an object's own components before its children. An inactive object hides its whole
// subtree, a disabled component only itself.
template <class T>
T* FirstActive(const GameObject* o) {
  if (!o->ActiveSelf()) return nullptr;
  for (size_t i = 0; i < o->ComponentSlots(); ++i)
    if (auto* c = dynamic_cast<T*>(o->ComponentAt(i)); c && c->Enabled()) return c;
  for (const GameObject* child : o->Children())
    if (T* t = FirstActive<T>(child)) return t;
  return nullptr;
}
template <class T>
T* FirstActiveInScene(const Engine& engine) {
  for (const GameObject* root : engine.Roots())
    if (T* t = FirstActive<T>(root)) return t;
  return nullptr;
}
}  // namespace

// Searches the scene on every call and returns null when none is active.
CurvedWorld* CurvedWorld::Active(const Engine& engine) {
  return FirstActiveInScene<CurvedWorld>(engine);
}

SceneEnvironment* SceneEnvironment::Active(const Engine& engine) {
  return FirstActiveInScene<SceneEnvironment>(engine);
}

// RenderSystem's Visit compares exact types, so a subclass registered here would not be drawn
// without its own branch there.
void RegisterRenderTypes(TypeRegistry& types) {
  types.Register<Camera>();
  types.Register<MeshRenderer>();
  types.Register<ParticleSystem>();
  types.Register<BlobShadow>();
  types.Register<CurvedWorld>();
  types.Register<SceneEnvironment>();
}

}  // namespace md
