#include "platform/render/render_system.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <deque>
#include <unordered_map>

#include "platform/engine/log.h"
#include "platform/render/blob_shadow.h"
#include "platform/render/camera.h"
#include "platform/render/gl_programs.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/model.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_target.h"
#include "platform/render/scene_environment.h"
#include "platform/render/sky_dome.h"
#include "platform/window/window.h"

namespace md {

struct GpuMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei indexCount = 0;
  ~GpuMesh() {
    if (!RenderContextAlive()) return;
    glDeleteVertexArrays(1, &vao);
    glDeleteBuffers(1, &vbo);
    glDeleteBuffers(1, &ibo);
  }
};

namespace {

// How many vertices of opaque geometry go to the driver between flushes
// (see DrawCamera): a run frame submits about 40,000, so its pixels go in
// five batches, the first small so the rasteriser's threads start early.
constexpr int64_t kVerticesBeforeFirstFlush = 3000;
constexpr int64_t kVerticesPerFlush = 10000;

struct Instance {
  float model[16];
  float tint[4];
};
static_assert(sizeof(Instance) == 80);

struct Billboard {
  float center[4];  // position, size
  float color[4];
};

struct GroupKey {
  const SubMesh* sub;
  const Material* material;
  bool operator==(const GroupKey&) const = default;
};
struct GroupKeyHash {
  size_t operator()(const GroupKey& k) const {
    return std::hash<const void*>()(k.sub) * 31 + std::hash<const void*>()(k.material);
  }
};

struct DrawGroup {
  const SubMesh* sub = nullptr;
  const Material* material = nullptr;
  const GlProgram* program = nullptr;
  std::vector<Instance> instances;
  std::vector<std::pair<float, uint32_t>> order;  // distance, instance: the draw order
  float nearest = 0;                              // distance of the closest instance, for ordering
  size_t offset = 0;                              // of its first instance in the frame's buffer
};

struct Plane {
  Vec3 n;
  float d;
};

float MaxScale(const Mat4& m) {
  auto len = [&m](int c) {
    return std::sqrt(m.m[c][0] * m.m[c][0] + m.m[c][1] * m.m[c][1] + m.m[c][2] * m.m[c][2]);
  };
  return std::max({len(0), len(1), len(2)});
}

}  // namespace

class RenderSystem::Impl {
 public:
  Impl(Window* window, int width, int height, const RenderAssets& assets, RenderOptions options)
      : window_(window), width_(width), height_(height), assets_(assets), options_(options) {
    for (const std::string& name : ProgramNames()) {
      GlProgram p;
      std::string why;
      if (!BuildProgram(name, &p, &why)) {
        error_ = why;
        LogError("renderer: " + why);
        continue;
      }
      programs_[name] = std::move(p);
    }
    // Drawing a group from its place in the frame's instance buffer by base
    // instance keeps every mesh's arrays fixed. Moving the arrays' offsets
    // per draw instead makes the software renderer's vertex fetch code be
    // built anew for some offsets, a stall of tens of milliseconds mid-run
    // that no warm-up can foresee.
    baseInstance_ = epoxy_gl_version() >= 42 || epoxy_has_gl_extension("GL_ARB_base_instance");
    glGenBuffers(1, &instanceBuffer_);
    glGenBuffers(1, &billboardBuffer_);
    // The billboard quad, shared by particles and shadows.
    const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f,  0.5f,
                             -0.5f, -0.5f, 0.5f, 0.5f,  -0.5f, 0.5f};
    glGenVertexArrays(1, &billboardVao_);
    glBindVertexArray(billboardVao_);
    glGenBuffers(1, &quadBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, quadBuffer_);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(kAttrCorner);
    glVertexAttribPointer(kAttrCorner, 2, GL_FLOAT, GL_FALSE, 8, nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, billboardBuffer_);
    glEnableVertexAttribArray(kAttrCenter);
    glVertexAttribPointer(kAttrCenter, 4, GL_FLOAT, GL_FALSE, sizeof(Billboard), nullptr);
    glVertexAttribDivisor(kAttrCenter, 1);
    glEnableVertexAttribArray(kAttrBillboardColor);
    glVertexAttribPointer(kAttrBillboardColor, 4, GL_FLOAT, GL_FALSE, sizeof(Billboard),
                          reinterpret_cast<void*>(16));
    glVertexAttribDivisor(kAttrBillboardColor, 1);
    glBindVertexArray(0);
    // The sky dome: its gradient, and the band where clouds stand.
    SkyDome dome = MakeSkyDome();
    skyGradientMesh_.mesh = std::move(dome.gradient);
    skyCloudMesh_.mesh = std::move(dome.clouds);
    // Fine enough (a texel is a pixel across at the game's view) to be read
    // at its nearest texel: a linear lookup of a coarser outline cost the
    // software rasteriser a third of the cloud band's price.
    std::vector<float> profile = CloudProfile(4096);
    std::vector<uint8_t> bytes(profile.size());
    for (size_t i = 0; i < profile.size(); ++i)
      bytes[i] = static_cast<uint8_t>(profile[i] * 255 + 0.5f);
    glGenTextures(1, &cloudTexture_);
    glBindTexture(GL_TEXTURE_2D, cloudTexture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, static_cast<GLsizei>(bytes.size()), 1, 0, GL_RED,
                 GL_UNSIGNED_BYTE, bytes.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // A speck of a triangle in the bottom-left corner (the warm-up draws
    // with no camera, so positions are clip coordinates). It must cover a
    // pixel: the rasteriser builds parts of its code only for triangles that
    // reach it. The frame drawn over it hides it.
    const Vec3 corner[] = {{-1, -1, 0.5f}, {-0.99f, -1, 0.5f}, {-1, -0.99f, 0.5f}};
    for (int i = 0; i < 3; ++i) {
      Vertex v{};
      v.position = corner[i];
      v.normal = {0, 0, -1};
      v.color = {1, 1, 1, 1};
      warmMesh_.mesh.vertices.push_back(v);
      warmMesh_.mesh.indices.push_back(static_cast<uint32_t>(i));
      warmSkyMesh_.mesh.vertices.push_back(v);
      warmSkyMesh_.mesh.indices.push_back(static_cast<uint32_t>(i));
    }
    defaultSky_ = assets_.FindMaterial("sky");
    particleMaterial_ = assets_.FindMaterial("particle");
    shadowMaterial_ = assets_.FindMaterial("shadow");
  }

  ~Impl() {
    for (auto& [name, p] : programs_) DestroyProgram(&p);
    glDeleteBuffers(1, &instanceBuffer_);
    glDeleteBuffers(1, &billboardBuffer_);
    glDeleteBuffers(1, &quadBuffer_);
    glDeleteVertexArrays(1, &billboardVao_);
    glDeleteTextures(1, &cloudTexture_);
    skyGradientMesh_.gpu.reset();
    skyCloudMesh_.gpu.reset();
    warmMesh_.gpu.reset();
    warmSkyMesh_.gpu.reset();
    // Meshes of the shared models are freed now, while the context lives.
    for (const SubMesh* s : uploaded_) s->gpu.reset();
  }

  void Render(Engine& engine) {
    auto start = std::chrono::steady_clock::now();
    if (window_) {
      width_ = window_->Width();
      height_ = window_->Height();
    }
    if (warmNext_ < warmQueue_.size()) RunWarmUp();
    Collect(engine);
    drawCalls_ = 0;
    instancesDrawn_ = 0;
    culled_ = 0;
    verticesDrawn_ = 0;
    std::stable_sort(cameras_.begin(), cameras_.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    for (Camera* cam : cameras_) DrawCamera(*cam);
    RestoreState();
    if (options_.finishEachFrame) glFinish();
    double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    stats_.frames++;
    stats_.drawCallsTotal += drawCalls_;
    stats_.lastDrawCalls = drawCalls_;
    stats_.renderMillisTotal += ms;
    stats_.lastRenderMillis = ms;
    stats_.lastInstances = instancesDrawn_;
    stats_.lastCulled = culled_;
    stats_.lastVertices = verticesDrawn_;
  }

  // --- Scene collection ------------------------------------------------------
  void Collect(Engine& engine) {
    cameras_.clear();
    meshes_.clear();
    particles_.clear();
    shadows_.clear();
    curvedWorld_ = nullptr;
    environment_ = nullptr;
    for (GameObject* root : engine.Roots()) Visit(*root);
    curve_ = (curvedEnabled_ && curvedWorld_) ? curvedWorld_->Params() : CurveParams{};
    curveOn_ = curvedEnabled_ && curvedWorld_ != nullptr;
  }

  void Visit(GameObject& o) {
    if (!o.ActiveSelf() || o.IsDestroying()) return;
    static const TypeInfo* kMesh = &TypeOf<MeshRenderer>();
    static const TypeInfo* kCamera = &TypeOf<Camera>();
    static const TypeInfo* kParticles = &TypeOf<ParticleSystem>();
    static const TypeInfo* kShadow = &TypeOf<BlobShadow>();
    static const TypeInfo* kCurve = &TypeOf<CurvedWorld>();
    static const TypeInfo* kEnv = &TypeOf<SceneEnvironment>();
    for (size_t i = 0; i < o.ComponentSlots(); ++i) {
      Component* c = o.ComponentAt(i);
      if (!c || !c->Enabled()) continue;
      const TypeInfo* t = &c->GetType();
      if (t == kMesh) {
        auto* m = static_cast<MeshRenderer*>(c);
        if (m->visible && m->model) meshes_.push_back(m);
      } else if (t == kCamera) {
        cameras_.push_back(static_cast<Camera*>(c));
      } else if (t == kParticles) {
        auto* p = static_cast<ParticleSystem*>(c);
        if (p->visible && p->AliveCount()) particles_.push_back(p);
      } else if (t == kShadow) {
        auto* s = static_cast<BlobShadow*>(c);
        if (s->visible) shadows_.push_back(s);
      } else if (t == kCurve) {
        if (!curvedWorld_) curvedWorld_ = static_cast<CurvedWorld*>(c);
      } else if (t == kEnv) {
        if (!environment_) environment_ = static_cast<SceneEnvironment*>(c);
      }
    }
    for (GameObject* child : o.Children()) Visit(*child);
  }

  // --- One camera --------------------------------------------------------------
  void DrawCamera(Camera& cam) {
    GLuint fbo = 0;
    int fw = width_, fh = height_;
    if (cam.targetWidth > 0 && cam.targetHeight > 0) {
      RenderTarget* t = cam.target_.get();
      if (!t || t->Width() != cam.targetWidth || t->Height() != cam.targetHeight) {
        std::string why;
        cam.target_ = RenderTarget::Create(cam.targetWidth, cam.targetHeight, &why);
        if (!cam.target_) {
          LogOnce(LogLevel::kError, "render-target", "renderer: " + why);
          return;
        }
      }
      fbo = cam.target_->Framebuffer();
      fw = cam.targetWidth;
      fh = cam.targetHeight;
    }
    int x, y, w, h;
    cam.PixelRect(fw, fh, &x, &y, &w, &h);
    if (w <= 0 || h <= 0) return;
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(x, y, w, h);
    glScissor(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);

    const SceneEnvironment fallbackEnv;
    const SceneEnvironment& env = environment_ ? *environment_ : fallbackEnv;
    CameraClear mode = cam.ClearMode();
    if (mode == CameraClear::kColor || mode == CameraClear::kSky) {
      Color c = mode == CameraClear::kColor ? cam.backgroundColor : SkyClearColor(env);
      glClearColor(c.r, c.g, c.b, c.a);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    } else if (mode == CameraClear::kDepth) {
      glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }

    float aspect = static_cast<float>(w) / static_cast<float>(h);
    view_ = cam.ViewMatrix();
    proj_ = cam.ProjectionMatrix(aspect);
    viewProj_ = proj_ * view_;
    const Transform& ct = cam.Object().GetTransform();
    camPos_ = ct.Position();
    camRight_ = ct.Right();
    camUp_ = ct.Up();
    camCurveOn_ = curveOn_ && cam.curved;
    fogOn_ = cam.fog && env.fog;
    env_ = &env;
    ExtractPlanes();
    ++pass_;

    BuildGroups(cam.CullingMask());
    UploadInstances();

    // The sky goes first, under everything, and is flushed at once: the
    // software rasteriser's threads paint it while the main thread works on
    // the world's vertices, instead of in the frame's last batch, which
    // nothing overlaps (all cores: a run frame in about 0.92 of the time; the
    // pixels are the same, as the world then covers it where it stands).
    glDisable(GL_BLEND);
    if (mode == CameraClear::kSky) {
      DrawSky(env);
      glFlush();
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    // A software rasteriser starts on a frame's pixels only when it is
    // flushed, and until then the main thread's vertex work has the cores to
    // itself. Handing it the near geometry (drawn first) every so many
    // vertices lets the two overlap: on two cores a run frame takes a sixth
    // less time. A GPU driver flushes on its own; the call costs it nothing.
    int64_t sinceFlush = verticesDrawn_, batch = kVerticesBeforeFirstFlush;
    for (DrawGroup* g : opaque_) {
      DrawMeshGroup(*g);
      if (verticesDrawn_ - sinceFlush >= batch) {
        glFlush();
        sinceFlush = verticesDrawn_;
        batch = kVerticesPerFlush;
      }
    }
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    DrawShadows(cam.CullingMask());
    for (DrawGroup* g : transparent_) DrawMeshGroup(*g);
    DrawParticles(cam.CullingMask());
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }

  void ExtractPlanes() {
    const Mat4& m = viewProj_;
    auto row = [&m](int r) { return Vec4{m.m[0][r], m.m[1][r], m.m[2][r], m.m[3][r]}; };
    Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    auto make = [](Vec4 a, Vec4 b, float s) {
      Vec3 n{a.x + s * b.x, a.y + s * b.y, a.z + s * b.z};
      float d = a.w + s * b.w;
      float len = Length(n);
      return Plane{n / len, d / len};
    };
    planes_[0] = make(r3, r0, 1);
    planes_[1] = make(r3, r0, -1);
    planes_[2] = make(r3, r1, 1);
    planes_[3] = make(r3, r1, -1);
    planes_[4] = make(r3, r2, 1);
    planes_[5] = make(r3, r2, -1);
  }

  // True when a sphere is at least partly inside the view. The centre is bent
  // as the vertex stage will bend it, and the radius grows with the bend's
  // slope there, since the ends of a long object bend by different amounts.
  bool SphereVisible(Vec3 c, float r) const {
    if (camCurveOn_) {
      float d = std::max(0.0f, c.z + r - camPos_.z);
      float slope = 2 * kCurveScale * (std::fabs(curve_.bendX) + std::fabs(curve_.bendY)) * d;
      c = BendWorldPosition(c, camPos_.z, curve_);
      r *= 1 + slope;
    }
    for (const Plane& p : planes_)
      if (Dot(p.n, c) + p.d < -r) return false;
    return true;
  }

  const GlProgram* ProgramFor(const Material& m) {
    std::string_view shader = m.shader;
    if (m.texture && (shader == "lit" || shader == "unlit"))
      shader = shader == "lit" ? "lit+texture" : "unlit+texture";
    auto it = programs_.find(shader);
    if (it == programs_.end()) {
      LogOnce(LogLevel::kWarning, "shader:" + m.shader,
              "renderer: no shader \"" + m.shader + "\" (material " + m.name + "), drawn as lit");
      it = programs_.find("lit");
      if (it == programs_.end()) return nullptr;
    }
    if (it->second.billboard || it->second.sky) {
      it = programs_.find(it->second.sky ? "unlit" : "lit");
      if (it == programs_.end()) return nullptr;
    }
    return &it->second;
  }

  void BuildGroups(LayerMask mask) {
    for (DrawGroup& g : groups_) {
      g.instances.clear();
      g.order.clear();
    }
    opaque_.clear();
    transparent_.clear();
    for (MeshRenderer* mr : meshes_) {
      if (!(mask & (1u << (mr->Object().Layer() & 31)))) continue;
      const Model& model = *mr->model;
      const Mat4& world = mr->Object().GetTransform().WorldMatrix();
      Vec3 center = world.TransformPoint(model.bounds.Center());
      float scale = MaxScale(world);
      float radius = model.radius * scale;
      // Past the fog's end a mesh is pure fog colour against a sky of the
      // same colour: skip it, unless part of it stands clear of the fog.
      bool fogged = fogOn_ && !model.fogless && Length(center - camPos_) - radius > env_->fogEnd;
      if (fogged || !SphereVisible(center, radius)) {
        ++culled_;
        continue;
      }
      float dist = Length(center - camPos_);
      Instance inst;
      std::memcpy(inst.model, world.m, sizeof(inst.model));
      inst.tint[0] = mr->tint.r;
      inst.tint[1] = mr->tint.g;
      inst.tint[2] = mr->tint.b;
      inst.tint[3] = mr->tint.a;
      // A model drawn twice its size keeps its detail twice as far.
      const Model& drawn = model.ForDistance(scale > 0 ? dist / scale : dist);
      for (const SubMesh& sub : drawn.parts) {
        const Material* mat = mr->material ? mr->material.get() : sub.material.get();
        if (!mat || sub.mesh.indices.empty()) continue;
        GroupKey key{&sub, mat};
        auto [it, added] = groupIndex_.try_emplace(key, groups_.size());
        if (added) groups_.emplace_back();
        DrawGroup& g = groups_[it->second];
        if (g.instances.empty()) {
          g.sub = &sub;
          g.material = mat;
          g.program = ProgramFor(*mat);
          g.nearest = dist;
          (mat->transparent ? transparent_ : opaque_).push_back(&g);
        }
        g.nearest = std::min(g.nearest, dist);
        g.order.emplace_back(dist, static_cast<uint32_t>(g.instances.size()));
        g.instances.push_back(inst);
        ++instancesDrawn_;
      }
    }
    // Opaque near to far (the depth test then rejects hidden pixels before
    // shading them), blended far to near.
    std::sort(opaque_.begin(), opaque_.end(),
              [](const DrawGroup* a, const DrawGroup* b) { return a->nearest < b->nearest; });
    std::sort(transparent_.begin(), transparent_.end(),
              [](const DrawGroup* a, const DrawGroup* b) { return a->nearest > b->nearest; });
    // A key whose group went unused this frame is forgotten now and then, so
    // swapped-out models do not pile up.
    if (groups_.size() > 4096) {
      groups_.clear();
      groupIndex_.clear();
      opaque_.clear();
      transparent_.clear();
    }
  }

  void UploadInstances() {
    frameInstances_.clear();
    // Within a group too, opaque copies go near to far, so the depth test
    // spares the software rasteriser the pixels they hide; blended ones far
    // to near.
    for (auto* list : {&opaque_, &transparent_})
      for (DrawGroup* g : *list) {
        g->offset = frameInstances_.size();
        if (list == &opaque_)
          std::sort(g->order.begin(), g->order.end());
        else
          std::sort(g->order.begin(), g->order.end(), std::greater<>());
        for (const auto& [dist, index] : g->order) frameInstances_.push_back(g->instances[index]);
      }
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    size_t bytes = frameInstances_.size() * sizeof(Instance);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), nullptr, GL_STREAM_DRAW);
    if (bytes)
      glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), frameInstances_.data());
  }

  GpuMesh& Upload(const SubMesh& sub) {
    if (sub.gpu) return *sub.gpu;
    auto g = std::make_shared<GpuMesh>();
    glGenVertexArrays(1, &g->vao);
    glBindVertexArray(g->vao);
    glGenBuffers(1, &g->vbo);
    glBindBuffer(GL_ARRAY_BUFFER, g->vbo);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(sub.mesh.vertices.size() * sizeof(Vertex)),
                 sub.mesh.vertices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &g->ibo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g->ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(sub.mesh.indices.size() * 4),
                 sub.mesh.indices.data(), GL_STATIC_DRAW);
    auto attr = [](GLuint slot, int n, size_t offset) {
      glEnableVertexAttribArray(slot);
      glVertexAttribPointer(slot, n, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                            reinterpret_cast<void*>(offset));
    };
    attr(kAttrPosition, 3, offsetof(Vertex, position));
    attr(kAttrNormal, 3, offsetof(Vertex, normal));
    attr(kAttrColor, 4, offsetof(Vertex, color));
    attr(kAttrUv, 2, offsetof(Vertex, uv));
    for (GLuint i = 0; i < 5; ++i) {
      glEnableVertexAttribArray(kAttrModel + i);
      glVertexAttribDivisor(kAttrModel + i, 1);
    }
    if (baseInstance_) {
      glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
      PointInstanceArrays(0);
    }
    glBindVertexArray(0);
    g->indexCount = static_cast<GLsizei>(sub.mesh.indices.size());
    sub.gpu = g;
    uploaded_.push_back(&sub);
    return *g;
  }

  // Camera-wide uniforms, once per program and pass.
  void UseProgram(const GlProgram& p) {
    glUseProgram(p.id);
    if (programPass_[&p] == pass_) return;
    programPass_[&p] = pass_;
    glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, &viewProj_.m[0][0]);
    glUniform3f(p.cameraPos, camPos_.x, camPos_.y, camPos_.z);
    glUniform4f(p.curve, curve_.bendX, curve_.bendY, curve_.biasX, curve_.biasY);
    glUniform1f(p.pivotZ, camPos_.z);
    glUniform1f(p.curveOn, camCurveOn_ ? 1.0f : 0.0f);
    Vec3 sun = env_->SunDirection();
    glUniform3f(p.sunDir, sun.x, sun.y, sun.z);
    glUniform3f(p.sunColor, env_->sunColor.r, env_->sunColor.g, env_->sunColor.b);
    glUniform3f(p.ambientSky, env_->ambientSky.r, env_->ambientSky.g, env_->ambientSky.b);
    glUniform3f(p.ambientGround, env_->ambientGround.r, env_->ambientGround.g,
                env_->ambientGround.b);
    glUniform3f(p.fogColor, env_->fogColor.r, env_->fogColor.g, env_->fogColor.b);
    SetFog(p, fogOn_);
    glUniform3f(p.camRight, camRight_.x, camRight_.y, camRight_.z);
    glUniform3f(p.camUp, camUp_.x, camUp_.y, camUp_.z);
  }

  // Linear fog as a factor of distance: 1 (clear) up to the start, 0 (all
  // fog) from the end, folded into a scale and an offset for the shader.
  void SetFog(const GlProgram& p, bool on) {
    float span = std::max(env_->fogEnd - env_->fogStart, 0.001f);
    glUniform3f(p.fog, -1 / span, env_->fogEnd / span, on ? 1.0f : 0.0f);
  }

  // A colour property as `p` draws it: the material's own, else the
  // program's default for it.
  static Color PropertyColor(const GlProgram& p, const Material& m, std::string_view name) {
    if (!m.HasColor(name))
      if (auto d = p.colorDefaults.find(name); d != p.colorDefaults.end()) return d->second;
    return m.GetColor(name);
  }

  void ApplyMaterial(const GlProgram& p, const Material& m) {
    for (const GlProgram::Property& prop : p.properties) {
      if (prop.type == GL_FLOAT) {
        auto d = p.floatDefaults.find(prop.name);
        glUniform1f(prop.location,
                    m.GetFloat(prop.name, d == p.floatDefaults.end() ? 0 : d->second));
      } else {
        Color c = PropertyColor(p, m, prop.name);
        glUniform4f(prop.location, c.r, c.g, c.b, c.a);
      }
    }
    if (p.textured && m.texture) {
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, m.texture->GlId());
      glUniform1i(p.mainTex, 0);
    }
    // A material that opts out of the bend (a backdrop pinned to the horizon).
    glUniform1f(p.curveOn, camCurveOn_ && m.curved ? 1.0f : 0.0f);
    SetFog(p, fogOn_ && m.fog);
    if (m.doubleSided)
      glDisable(GL_CULL_FACE);
    else
      glEnable(GL_CULL_FACE);
    if (m.transparent) glBlendFunc(GL_SRC_ALPHA, m.additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
  }

  // One instanced draw of `count` copies from the frame's instance buffer,
  // starting at copy `first`.
  void DrawInstanced(const SubMesh& sub, const GlProgram& p, const Material& m, size_t first,
                     size_t count) {
    GpuMesh& mesh = Upload(sub);
    UseProgram(p);
    ApplyMaterial(p, m);
    glBindVertexArray(mesh.vao);
    if (baseInstance_) {
      glDrawElementsInstancedBaseInstance(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                                          static_cast<GLsizei>(count),
                                          static_cast<GLuint>(first));
      return;
    }
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    PointInstanceArrays(first * sizeof(Instance));
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(count));
  }

  // The per-copy arrays of the bound VAO, read from the instance buffer at
  // byte `base`.
  static void PointInstanceArrays(size_t base) {
    for (GLuint i = 0; i < 4; ++i)
      glVertexAttribPointer(kAttrModel + i, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                            reinterpret_cast<void*>(base + i * 16));
    glVertexAttribPointer(kAttrTint, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          reinterpret_cast<void*>(base + 64));
  }

  void DrawMeshGroup(DrawGroup& g) {
    if (!g.program) return;
    DrawInstanced(*g.sub, *g.program, *g.material, g.offset, g.instances.size());
    ++drawCalls_;
    verticesDrawn_ += static_cast<int64_t>(g.sub->mesh.vertices.size() * g.instances.size());
  }

  const Material* SkyMaterial(const SceneEnvironment& env) const {
    return env.skyMaterial ? env.skyMaterial.get() : defaultSky_.get();
  }

  // The dome stops where its gradient has reached the ground colour (see
  // MakeSkyDome); the clear paints the rest of the sphere in that colour, so
  // the software rasteriser is spared the two thirds of a run frame's dome
  // that hide under the road and were only ever painted over.
  // Without a sky to draw the clear is the fog, as distant as it gets.
  Color SkyClearColor(const SceneEnvironment& env) const {
    const Material* m = SkyMaterial(env);
    auto program = programs_.find("sky-gradient");
    if (!m || program == programs_.end()) return env.fogColor;
    return PropertyColor(program->second, *m, "_GroundColor");
  }

  void DrawSky(const SceneEnvironment& env) {
    const Material* m = SkyMaterial(env);
    if (!m) return;
    Mat4 rotOnly = view_;
    rotOnly.m[3][0] = rotOnly.m[3][1] = rotOnly.m[3][2] = 0;
    Mat4 vp = proj_ * rotOnly;
    if (DrawDome(skyGradientMesh_, "sky-gradient", vp, *m, &env)) ++drawCalls_;
    if (DrawDome(skyCloudMesh_, "sky", vp, *m, &env)) ++drawCalls_;
  }

  // A sky program over `dome`, with `env`'s fog as the horizon when the
  // material names none, painted under everything (no depth test: the
  // frame draws it first). False without that program.
  bool DrawDome(const SubMesh& dome, std::string_view program, const Mat4& vp,
                const Material& m, const SceneEnvironment* env) {
    auto it = programs_.find(program);
    if (it == programs_.end()) return false;
    const GlProgram& p = it->second;
    bool first = !dome.gpu;
    GpuMesh& mesh = Upload(dome);
    if (first) {
      // The dome is drawn once, not instanced: its VAO must not expect the
      // per-instance arrays that every other mesh is given at draw time.
      glBindVertexArray(mesh.vao);
      for (GLuint i = 0; i < 5; ++i) glDisableVertexAttribArray(kAttrModel + i);
    }
    glUseProgram(p.id);
    glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, &vp.m[0][0]);
    ApplyMaterial(p, m);
    // Without its own horizon colour the sky meets the fog seamlessly.
    if (env && !m.HasColor("_HorizonColor"))
      for (const auto& prop : p.properties)
        if (prop.name == "_HorizonColor")
          glUniform4f(prop.location, env->fogColor.r, env->fogColor.g, env->fogColor.b, 1);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, cloudTexture_);
    glUniform1i(p.cloudProfile, 1);
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glBindVertexArray(mesh.vao);
    glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    return true;
  }

  void DrawBillboards(const char* programName, const Material& material) {
    if (billboards_.empty()) return;
    auto it = programs_.find(programName);
    if (it == programs_.end()) return;
    UseProgram(it->second);
    ApplyMaterial(it->second, material);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(billboardVao_);
    glBindBuffer(GL_ARRAY_BUFFER, billboardBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(billboards_.size() * sizeof(Billboard)),
                 billboards_.data(), GL_STREAM_DRAW);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(billboards_.size()));
    ++drawCalls_;
    glEnable(GL_CULL_FACE);
  }

  void DrawShadows(LayerMask mask) {
    billboards_.clear();
    for (BlobShadow* s : shadows_) {
      if (!(mask & (1u << (s->Object().Layer() & 31)))) continue;
      Vec3 p = s->Object().GetTransform().Position();
      p.y += s->lift;
      if (!SphereVisible(p, s->radius)) continue;
      billboards_.push_back(
          {{p.x, p.y, p.z, s->radius}, {s->color.r, s->color.g, s->color.b, s->opacity}});
    }
    if (shadowMaterial_) DrawBillboards("shadow", *shadowMaterial_);
  }

  void DrawParticles(LayerMask mask) {
    // One call per particle material; systems are few, materials fewer.
    drawnParticles_.clear();
    for (ParticleSystem* ps : particles_)
      if (mask & (1u << (ps->Object().Layer() & 31))) drawnParticles_.push_back(ps);
    while (!drawnParticles_.empty()) {
      const Material* mat = drawnParticles_.front()->material
                                ? drawnParticles_.front()->material.get()
                                : particleMaterial_.get();
      billboards_.clear();
      auto rest = std::stable_partition(
          drawnParticles_.begin(), drawnParticles_.end(), [&](ParticleSystem* ps) {
            const Material* m = ps->material ? ps->material.get() : particleMaterial_.get();
            return m != mat;
          });
      for (auto it = rest; it != drawnParticles_.end(); ++it)
        for (const ParticleSystem::Particle& p : (*it)->Particles()) {
          Color c = (*it)->ColorOf(p);
          billboards_.push_back(
              {{p.position.x, p.position.y, p.position.z, (*it)->SizeOf(p)}, {c.r, c.g, c.b, c.a}});
        }
      drawnParticles_.erase(rest, drawnParticles_.end());
      if (mat) DrawBillboards("particle", *mat);
    }
  }

  // --- Warm-up ---------------------------------------------------------------
  struct WarmItem {
    MaterialRef material;
    ModelRef model;
  };

  void RequestWarmUp() {
    warmQueue_.clear();
    warmNext_ = 0;
    // Materials first: their compilation is the cost; uploads are cheap.
    for (const std::string& name : assets_.MaterialNames())
      if (MaterialRef m = assets_.FindMaterial(name)) warmQueue_.push_back({std::move(m), nullptr});
    for (const std::string& name : assets_.ModelNames())
      if (ModelRef m = assets_.FindModel(name)) warmQueue_.push_back({nullptr, std::move(m)});
  }

  float WarmUpProgress() const {
    if (warmQueue_.empty()) return 1;
    return static_cast<float>(warmNext_) / static_cast<float>(warmQueue_.size());
  }

  // Works through the queue until the frame's share of time is spent (one
  // item at least, so the queue always moves), in the state DrawCamera draws
  // in, so each draw builds exactly what a frame of the run will ask for.
  void RunWarmUp() {
    constexpr double kBudgetMs = 6;
    auto start = std::chrono::steady_clock::now();
    const SceneEnvironment fallbackEnv;
    env_ = environment_ ? environment_ : &fallbackEnv;
    view_ = proj_ = viewProj_ = Mat4();
    camPos_ = {};
    camRight_ = {1, 0, 0};
    camUp_ = {0, 1, 0};
    camCurveOn_ = false;
    fogOn_ = true;
    ++pass_;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width_, height_);
    // What the speck will cover, to put back afterwards (the frame has only
    // been cleared so far, so reading it waits for nothing).
    uint8_t under[4] = {0, 0, 0, 255};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, under);
    glScissor(0, 0, width_, height_);
    glEnable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    Instance one{};
    one.model[0] = one.model[5] = one.model[10] = one.model[15] = 1;
    one.tint[0] = one.tint[1] = one.tint[2] = one.tint[3] = 1;
    // The second slot squashes a mesh to a point far behind the view.
    Instance slots[2] = {one, {}};
    slots[1].model[15] = 1;
    slots[1].model[14] = -1000;
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    glBufferData(GL_ARRAY_BUFFER, sizeof(slots), slots, GL_STREAM_DRAW);
    while (warmNext_ < warmQueue_.size()) {
      const WarmItem& item = warmQueue_[warmNext_++];
      if (item.material) WarmMaterial(*item.material);
      if (item.model) {
        for (const SubMesh& sub : item.model->parts) WarmMesh(sub);
        for (const ModelLod& lod : item.model->lods)
          for (const SubMesh& sub : lod.model->parts) WarmMesh(sub);
      }
      double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                      .count();
      if (ms > kBudgetMs) break;
    }
    if (warmNext_ == warmQueue_.size()) {
      warmQueue_.clear();
      warmNext_ = 0;
    }
    glScissor(0, 0, width_ / 100 + 2, height_ / 100 + 2);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(under[0] / 255.0f, under[1] / 255.0f, under[2] / 255.0f, under[3] / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    env_ = nullptr;
    RestoreState();
  }

  // The first draw from a mesh's buffers costs the software renderer far
  // more than later ones, so each mesh is drawn once too, squashed to a
  // point (a second instance slot holds that placement).
  void WarmMesh(const SubMesh& sub) {
    const Material* m = sub.material.get();
    const GlProgram* p = m ? ProgramFor(*m) : nullptr;
    if (!p || sub.mesh.indices.empty()) return;
    SetDepthAndBlend(*m);
    DrawInstanced(sub, *p, *m, 1, 1);
    glDepthMask(GL_TRUE);
  }

  // As DrawCamera has them for opaque and for blended meshes.
  static void SetDepthAndBlend(const Material& m) {
    if (m.transparent) {
      glEnable(GL_BLEND);
      glDepthMask(GL_FALSE);
    } else {
      glDisable(GL_BLEND);
      glDepthMask(GL_TRUE);
    }
  }

  void WarmMaterial(const Material& m) {
    if (m.texture) m.texture->GlId();
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    if (m.shader == "particle" || m.shader == "shadow") {
      billboards_.assign(1, Billboard{{-0.995f, -0.995f, 0.5f, 0.01f}, {1, 1, 1, 1}});
      DrawBillboards(m.shader.c_str(), m);
      billboards_.clear();
    } else if (m.shader == "sky") {
      glDisable(GL_BLEND);
      for (const char* program : {"sky-gradient", "sky"})
        DrawDome(warmSkyMesh_, program, viewProj_, m, nullptr);
    } else if (const GlProgram* p = ProgramFor(m)) {
      SetDepthAndBlend(m);
      DrawInstanced(warmMesh_, *p, m, 0, 1);
    }
    glDepthMask(GL_TRUE);
  }

  void RestoreState() {
    glBindVertexArray(0);
    glUseProgram(0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width_, height_);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
  }

  Window* window_;
  int width_, height_;
  const RenderAssets& assets_;
  RenderOptions options_;
  std::string error_;
  std::map<std::string, GlProgram, std::less<>> programs_;
  std::unordered_map<const GlProgram*, uint64_t> programPass_;
  uint64_t pass_ = 0;
  bool baseInstance_ = false;
  GLuint instanceBuffer_ = 0, billboardBuffer_ = 0, quadBuffer_ = 0, billboardVao_ = 0;
  GLuint cloudTexture_ = 0;
  SubMesh skyGradientMesh_, skyCloudMesh_, warmMesh_, warmSkyMesh_;
  std::vector<WarmItem> warmQueue_;
  size_t warmNext_ = 0;
  MaterialRef defaultSky_, particleMaterial_, shadowMaterial_;
  std::vector<const SubMesh*> uploaded_;

  std::vector<Camera*> cameras_;
  std::vector<MeshRenderer*> meshes_;
  std::vector<ParticleSystem*> particles_, drawnParticles_;
  std::vector<BlobShadow*> shadows_;
  CurvedWorld* curvedWorld_ = nullptr;
  SceneEnvironment* environment_ = nullptr;
  bool curvedEnabled_ = true;
  CurveParams curve_;
  bool curveOn_ = false;

  // Per camera.
  Mat4 view_, proj_, viewProj_;
  Vec3 camPos_, camRight_, camUp_;
  bool camCurveOn_ = false, fogOn_ = false;
  const SceneEnvironment* env_ = nullptr;
  Plane planes_[6];
  std::deque<DrawGroup> groups_;  // stable addresses: the draw lists point into it
  std::unordered_map<GroupKey, size_t, GroupKeyHash> groupIndex_;
  std::vector<DrawGroup*> opaque_, transparent_;
  std::vector<Instance> frameInstances_;
  std::vector<Billboard> billboards_;

  int drawCalls_ = 0, instancesDrawn_ = 0, culled_ = 0;
  int64_t verticesDrawn_ = 0;
  RenderStats stats_;
};

RenderSystem::RenderSystem(Window* window, const RenderAssets& assets, RenderOptions options)
    : impl_(std::make_unique<Impl>(window, window ? window->Width() : 0,
                                   window ? window->Height() : 0, assets, options)) {}

RenderSystem::RenderSystem(int width, int height, const RenderAssets& assets, RenderOptions options)
    : impl_(std::make_unique<Impl>(nullptr, width, height, assets, options)) {}

RenderSystem::~RenderSystem() = default;

bool RenderSystem::Ok() const {
  return impl_->error_.empty();
}
const std::string& RenderSystem::Error() const {
  return impl_->error_;
}
void RenderSystem::Render(Engine& engine) {
  impl_->Render(engine);
}
void RenderSystem::RequestWarmUp() {
  impl_->RequestWarmUp();
}
float RenderSystem::WarmUpProgress() const {
  return impl_->WarmUpProgress();
}
void RenderSystem::SetCurvedWorldEnabled(bool on) {
  impl_->curvedEnabled_ = on;
}
bool RenderSystem::CurvedWorldEnabled() const {
  return impl_->curvedEnabled_;
}
CurveParams RenderSystem::CurrentCurve() const {
  return impl_->curve_;
}
const RenderStats& RenderSystem::Stats() const {
  return impl_->stats_;
}
int RenderSystem::Width() const {
  return impl_->width_;
}
int RenderSystem::Height() const {
  return impl_->height_;
}
void RenderSystem::SetSize(int width, int height) {
  impl_->width_ = width;
  impl_->height_ = height;
}

bool RenderSystem::ReadBackbuffer(Image* out, std::string* error, int channels) {
  return ReadFramebuffer(0, impl_->height_, 0, 0, impl_->width_, impl_->height_, out, channels,
                         error);
}

bool RenderSystem::SaveScreenshotPng(const std::string& path, std::string* error) {
  Image img;
  return ReadBackbuffer(&img, error, 3) && WritePngFile(img, path, error);
}

}  // namespace md
