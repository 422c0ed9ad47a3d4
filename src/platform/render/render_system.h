// The renderer: an engine system that, in the frame's render phase, draws
// every active camera (in increasing depth) with the meshes, shadows,
// particles, fog and sky of the scene, the world bent by the active
// CurvedWorld. Game code never sees GL: it sets fields on components and
// materials, and reads pixels back through cameras' render targets.
//
// Wiring (the GL context must be current and outlive this object):
//   RenderAssets assets;  assets.LoadDirectory(assetDir, &err);
//   assets.RegisterAssetKinds(engine.Assets());  RegisterRenderTypes(engine.Types());
//   engine.Assets().LoadDirectory(assetDir, &err);
//   RenderSystem render(window, assets);
//   engine.AddSystem(&render);  engine.SetService<RenderSystem>(&render);
//   each frame: engine.RunFrame(...); engine.Render(); [screenshot]; window->SwapBuffers();
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/engine/engine.h"
#include "platform/render/curved_world.h"
#include "platform/render/image.h"
#include "platform/render/shader_warm_up.h"

namespace md {

class Window;
class RenderAssets;
class Camera;

struct RenderStats {
  int64_t frames = 0;
  int64_t drawCallsTotal = 0;
  int lastDrawCalls = 0;  // in the last frame, every camera
  double renderMillisTotal = 0;
  double lastRenderMillis = 0;
  int lastInstances = 0;     // meshes drawn in the last frame
  int lastCulled = 0;        // meshes skipped as out of view or lost in the fog
  int64_t lastVertices = 0;  // vertices sent in the last frame

  double MeanDrawCalls() const { return frames ? static_cast<double>(drawCallsTotal) / frames : 0; }
  double MeanRenderMs() const { return frames ? renderMillisTotal / frames : 0; }
};

struct RenderOptions {
  // Waits for the GPU at the end of each frame so the render time counts
  // the drawing itself (on a software renderer most of the work happens
  // there); windowed runs on real hardware leave it off.
  bool finishEachFrame = false;
};

class RenderSystem : public EngineSystem, public ShaderWarmUp {
 public:
  // Draws into `window`'s default framebuffer, sized from the window each frame.
  RenderSystem(Window* window, const RenderAssets& assets, RenderOptions options = {});
  // Draws into the current context's default framebuffer of this size.
  RenderSystem(int width, int height, const RenderAssets& assets, RenderOptions options = {});
  ~RenderSystem() override;
  RenderSystem(const RenderSystem&) = delete;
  RenderSystem& operator=(const RenderSystem&) = delete;

  // False when the shaders did not build; Error() says why.
  bool Ok() const;
  const std::string& Error() const;

  void Render(Engine& engine) override;

  // Every material of the assets is drawn once, invisibly, and every model
  // and texture uploaded, spread over the next frames' Render calls (a few
  // milliseconds each). Register the renderer as the engine's ShaderWarmUp
  // service so the loading screen can ask for it.
  void RequestWarmUp() override;
  float WarmUpProgress() const override;

  // The whole-world switch of the bend (the player's setting); the active
  // CurvedWorld's parameters apply only while this is on.
  void SetCurvedWorldEnabled(bool on);
  bool CurvedWorldEnabled() const;
  // The bend the last frame used (flat when off or without a CurvedWorld).
  CurveParams CurrentCurve() const;

  const RenderStats& Stats() const;
  int Width() const;
  int Height() const;
  void SetSize(int width, int height);  // for the size-given constructor

  // The window's picture as it stands: call after Engine::Render (so the UI
  // drawn after the world is in it) and before swapping buffers.
  bool ReadBackbuffer(Image* out, std::string* error, int channels = 3);
  bool SaveScreenshotPng(const std::string& path, std::string* error);

  class Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

// Registers the rendering components (Camera, MeshRenderer, ParticleSystem,
// BlobShadow, CurvedWorld, SceneEnvironment) for loading from assets.
void RegisterRenderTypes(TypeRegistry& types);

}  // namespace md
