// A camera draws the objects of the layers in its culling mask, from its
// object's placement (looking along its forward axis, +z), into a viewport
// of the window or into its own render target. Cameras draw in increasing
// `depth`; several per frame is normal: the main view, models shown on UI
// pages, the race's capture camera.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/layers.h"
#include "platform/engine/math.h"
#include "platform/render/curved_world.h"

namespace md {

class RenderTarget;

enum class CameraClear { kSky, kColor, kDepth, kNothing };

class Camera : public Component {
  MD_COMPONENT(Camera)
 public:
  bool orthographic = false;
  float fieldOfView = 60;      // vertical, degrees
  float orthographicSize = 5;  // half the view's height, units
  float nearClip = 0.3f;
  float farClip = 400;
  float depth = 0;
  // Layer names; empty draws every layer. Resolved when the camera is created.
  std::vector<std::string> cullingLayers;
  std::string clear = "sky";  // "sky", "color", "depth" or "nothing"
  Color backgroundColor{0.2f, 0.3f, 0.5f, 1};
  Vec4 viewport{0, 0, 1, 1};  // x, y, width, height as fractions; y from the bottom
  int targetWidth = 0;        // both > 0: draws into its own render target
  int targetHeight = 0;
  bool curved = true;  // the world bend applies to this view
  bool fog = true;

  Camera() = default;
  Camera(const Camera& other);  // a copy gets its own render target

  LayerMask CullingMask() const { return cullingMask_; }
  void SetCullingMask(LayerMask mask) { cullingMask_ = mask; }
  CameraClear ClearMode() const;

  Mat4 ViewMatrix() const;
  Mat4 ProjectionMatrix(float aspect) const;
  // The render target when the camera has one and it has drawn at least once.
  RenderTarget* Target() const { return target_.get(); }
  const std::shared_ptr<RenderTarget>& TargetRef() const { return target_; }
  // Pixel size of what the camera draws into (the render target, else the
  // viewport of a window of `windowWidth` x `windowHeight`).
  void PixelRect(int windowWidth, int windowHeight, int* x, int* y, int* w, int* h) const;
  // Where a world point appears: x, y in 0..1 from the bottom-left of the
  // viewport, z the distance in front. `curve` is the bend in force.
  Vec3 WorldToViewportPoint(Vec3 world, float aspect, const CurveParams* curve) const;

  void OnCreate() override;

  static void Describe(TypeBuilder<Camera>& t) {
    t.Field("orthographic", &Camera::orthographic)
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("nearClip", &Camera::nearClip)
        .Field("farClip", &Camera::farClip)
        .Field("depth", &Camera::depth)
        .Field("cullingLayers", &Camera::cullingLayers)
        .Field("clear", &Camera::clear)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("viewport", &Camera::viewport)
        .Field("targetWidth", &Camera::targetWidth)
        .Field("targetHeight", &Camera::targetHeight)
        .Field("curved", &Camera::curved)
        .Field("fog", &Camera::fog);
  }

 private:
  friend class RenderSystem;
  LayerMask cullingMask_ = kAllLayers;
  std::shared_ptr<RenderTarget> target_;
};

}  // namespace md
