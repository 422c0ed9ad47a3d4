// Drawing through Mesa's software renderer, headless: one GL context per test
// process (each case runs in its own process under CTest).
#include <gtest/gtest.h>

#include "tests/support/gl_window_suite.h"

#include <epoxy/gl.h>

#include <cmath>
#include <fstream>
#include <iterator>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/render/blob_shadow.h"
#include "platform/render/camera.h"
#include "platform/render/gl_programs.h"
#include "platform/render/jpeg_codec.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/model.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_system.h"
#include "platform/render/render_target.h"
#include "platform/render/scene_environment.h"
#include "platform/render/sky_dome.h"
#include "platform/window/window.h"

namespace md {
namespace {

constexpr int kW = 64, kH = 64;
const Color kBlue{0, 0, 1, 1};

// Compares a pixel's first three bytes with a colour scaled to 0..255. The tolerance is in those
// byte steps and applies to each channel on its own; alpha is ignored.
bool Near(const uint8_t* p, Color c, int tolerance = 12) {
  return std::abs(p[0] - c.r * 255) <= tolerance && std::abs(p[1] - c.g * 255) <= tolerance &&
         std::abs(p[2] - c.b * 255) <= tolerance;
}

// The bytes are printed as numbers because to_string takes them as integers; streamed directly
// they would appear as characters.
std::string Describe(const uint8_t* p) {
  return std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]);
}

// The context goes with the suite.
class RenderTest : public test::GlWindowSuite<kW, kH> {
 protected:
  // Builds what each case starts from: three flat materials, three models and the renderer. The
  // window is checked first, since the renderer needs its GL context.
  void SetUp() override {
    ASSERT_TRUE(window_);
    std::string error;
    ASSERT_TRUE(assets_.AddMaterials(R"({"materials": {
        "red": {"shader": "unlit", "color": "#ff0000"},
        "green": {"shader": "unlit", "color": "#00ff00"},
        "white_lit": {"shader": "lit", "color": "#ffffff"}}})",
                                     &error))
        << error;
    ASSERT_TRUE(assets_.AddModel(
        "cube", R"({"material": "red", "parts": [{"shape": "box", "size": [2, 2, 2]}]})", &error))
        << error;
    ASSERT_TRUE(assets_.AddModel(
        "ball", R"({"material": "green", "parts": [{"shape": "sphere", "radius": 1}]})", &error))
        << error;
    ASSERT_TRUE(assets_.AddModel(
        "coin",
        R"({"material": "red", "parts": [{"shape": "disc", "radius": 0.3, "height": 0.1}]})",
        &error))
        << error;
    render_ = std::make_unique<RenderSystem>(kW, kH, assets_, RenderOptions{true});
    ASSERT_TRUE(render_->Ok()) << render_->Error();
    // The engine gets a plain pointer; ownership stays with render_.
    engine_.AddSystem(render_.get());
  }

  // The view looks along +z with no rotation, so a camera at z = -6 faces the origin. The clear
  // modes used here are "color", "sky" and "depth".
  Camera* AddCamera(Vec3 position, Vec3 euler = {}, const char* clear = "color",
                    Color background = kBlue) {
    GameObject* o = engine_.CreateObject("Camera");
    o->GetTransform().SetLocalPosition(position);
    o->GetTransform().SetLocalEulerAngles(euler);
    Camera* cam = o->AddComponent<Camera>();
    cam->clear = clear;
    cam->backgroundColor = background;
    return cam;
  }

  // The mesh is drawn with the model's own materials until a test sets another one on the
  // renderer.
  MeshRenderer* AddMesh(const char* model, Vec3 position, const char* layer = "Default") {
    GameObject* o = engine_.CreateObject(model);
    o->GetTransform().SetLocalPosition(position);
    o->SetLayer(engine_.Layers().Add(layer));
    MeshRenderer* mr = o->AddComponent<MeshRenderer>();
    mr->model = assets_.FindModel(model);
    return mr;
  }

  // Advances the engine, draws, then reads the window's pixels back, in that order, so a change
  // made before the call is in the returned picture. A failed read is reported, but the test goes
  // on.
  Image Frame() {
    engine_.RunFrame(100);
    engine_.Render();
    Image img;
    std::string error;
    EXPECT_TRUE(render_->ReadBackbuffer(&img, &error)) << error;
    return img;
  }

  // Compares each byte with the same channel of the first pixel: byte 7, the green of the third
  // pixel, with byte 1. This relies on three channels per pixel, as i % 3 would mix up the
  // channels of RGBA.
  static bool Uniform(const Image& img) {
    for (size_t i = 3; i < img.pixels.size(); ++i)
      if (img.pixels[i] != img.pixels[i % 3]) return false;
    return true;
  }

  // Members are destroyed in reverse order, so the renderer goes first and the assets it was built
  // with go last.
  RenderAssets assets_;
  Engine engine_;
  std::unique_ptr<RenderSystem> render_;
};

TEST_F(RenderTest, KnownSceneHasItsColourInTheCentreAndSwapsMeshes) {
  AddCamera({0, 0, -6});
  MeshRenderer* cube = AddMesh("cube", {0, 0, 0});
  Image img = Frame();
  EXPECT_TRUE(Near(img.Pixel(kW / 2, kH / 2), {1, 0, 0})) << Describe(img.Pixel(kW / 2, kH / 2));
  EXPECT_TRUE(Near(img.Pixel(1, 1), kBlue)) << Describe(img.Pixel(1, 1));
  EXPECT_FALSE(Uniform(img));
  // Material and mesh swaps show on the next frame.
  cube->SetMaterial(assets_.FindMaterial("green"));
  img = Frame();
  EXPECT_TRUE(Near(img.Pixel(kW / 2, kH / 2), {0, 1, 0})) << Describe(img.Pixel(kW / 2, kH / 2));
  // Without an override the model's own material counts again. The ball's is green, so the green
  // centre in the next frame comes from the new model.
  cube->SetMaterial(nullptr);
  cube->SetModel(assets_.FindModel("ball"));
  img = Frame();
  EXPECT_TRUE(Near(img.Pixel(kW / 2, kH / 2), {0, 1, 0}));
  cube->visible = false;
  img = Frame();
  // With its only mesh hidden, the picture is the clear colour throughout.
  EXPECT_TRUE(Uniform(img));
}

TEST_F(RenderTest, LitFacesTowardTheSunAreBrighterThanFacesAway) {
  AddCamera({0, 0, -6});
  MeshRenderer* cube = AddMesh("cube", {0, 0, 0});
  cube->SetMaterial(assets_.FindMaterial("white_lit"));
  GameObject* envObject = engine_.CreateObject("Env");
  SceneEnvironment* env = envObject->AddComponent<SceneEnvironment>();
  // Fog would mix its own colour into both pictures, and the sun's angle is meant to be the only
  // difference between them.
  env->fog = false;
  env->sunAngles = {0, 0, 0};  // shining along +z: onto the face we see
  Image toward = Frame();
  // Half a turn about y sends the light along -z, so the face towards the camera is now in shade.
  env->sunAngles = {0, 180, 0};
  Image away = Frame();
  const uint8_t* a = toward.Pixel(kW / 2, kH / 2);
  const uint8_t* b = away.Pixel(kW / 2, kH / 2);
  EXPECT_GT(a[0], b[0] + 60) << Describe(a) << " vs " << Describe(b);
  EXPECT_GT(b[0], 40);  // ambient still lights the shaded face
  // Swapping the shader to unlit shows the plain colour whatever the sun.
  assets_.FindMaterial("white_lit")->SetShader("unlit");
  Image unlit = Frame();
  EXPECT_TRUE(Near(unlit.Pixel(kW / 2, kH / 2), {1, 1, 1}))
      << Describe(unlit.Pixel(kW / 2, kH / 2));
}

TEST_F(RenderTest, OrthographicCameraKeepsSizeWithDistance) {
  // From 50 units away a perspective view would shrink the cube to a few pixels, so its size in
  // the picture shows which projection was used.
  Camera* cam = AddCamera({0, 0, -50});
  cam->orthographic = true;
  cam->orthographicSize = 2;  // the view is 4 units high: the 2-unit cube fills half
  AddMesh("cube", {0, 0, 0});
  Image img = Frame();
  EXPECT_TRUE(Near(img.Pixel(kW / 2, kH / 2), {1, 0, 0}));
  // 64 pixels for 4 units is 16 a unit, so the cube covers rows 16 to 48. Row 18 is just inside it
  // and row 13 just outside.
  EXPECT_TRUE(Near(img.Pixel(kW / 2, kH / 4 + 2), {1, 0, 0}));
  EXPECT_TRUE(Near(img.Pixel(kW / 2, kH / 4 - 3), kBlue));
}

TEST_F(RenderTest, FogFadesDistanceToItsColour) {
  Camera* cam = AddCamera({0, 0, -6}, {}, "sky");
  assets_.FindMaterial("sky")->SetFloat("_CloudAmount", 0);  // a bare horizon
  AddMesh("cube", {-2, 0, 0});                               // near, left
  AddMesh("cube", {9, 0, 60});                               // beyond the fog's end, right
  GameObject* envObject = engine_.CreateObject("Env");
  SceneEnvironment* env = envObject->AddComponent<SceneEnvironment>();
  // The near cube's front is 5 units from the camera, not far into the fog, and stays mostly red.
  // The far one, at about 66, is beyond the end at 40.
  env->fogStart = 2;
  env->fogEnd = 40;
  env->fogColor = {0.8f, 0.8f, 0.2f, 1};
  Image img = Frame();
  const uint8_t* nearPx = img.Pixel(kW / 2 - 10, kH / 2);
  EXPECT_GT(nearPx[0], 200) << Describe(nearPx);
  EXPECT_LT(nearPx[2], 80) << Describe(nearPx);
  // The far cube is lost in the fog: its place shows the fog colour.
  Vec3 v = cam->WorldToViewportPoint({9, 0, 60}, 1, nullptr);
  // Viewport y runs upwards and image rows run downwards, hence the flip: v.y = 0.5 gives row 63 -
  // 32 = 31.
  int fx = static_cast<int>(v.x * kW), fy = kH - 1 - static_cast<int>(v.y * kH);
  EXPECT_TRUE(Near(img.Pixel(fx, fy), env->fogColor, 14)) << Describe(img.Pixel(fx, fy));
  // A camera without fog shows it in its own colour.
  cam->fog = false;
  // Red at the same pixel also proves that the far cube was there and that the fog had hidden it.
  img = Frame();
  EXPECT_TRUE(Near(img.Pixel(fx, fy), {1, 0, 0}, 14)) << Describe(img.Pixel(fx, fy));
}

// The vertex stage's bend, read back through transform feedback, against the
// CPU mirror for a table of parameters and points.
TEST_F(RenderTest, ShaderBendMatchesTheCpuMirror) {
  GlProgram program;
  std::string error;
  // The outputs to capture are passed to the build because GL fixes them when the program is
  // linked.
  ASSERT_TRUE(BuildProgram("lit", &program, &error, {"gl_Position"})) << error;
  // The points lie behind, at and ahead of the pivots. The curves below add a flat one, one
  // without bias and two with mixed signs, so each branch of the formula is met.
  const Vec3 points[] = {{0, 0, -10}, {0, 0, 0}, {3, 1, 5}, {-5, 0, 40}, {5, 2, 90}, {0, -1, 150}};
  const CurveParams curves[] = {{0, 0, 0, 0}, {2, 3, 0, 0}, {-1.5f, 2, 10, 25}, {4, -2, -5, 60}};
  const float pivots[] = {0, -8};
  Mat4 viewProj = Mat4::PerspectiveLH(60, 0.5625f, 0.3f, 400) *
                  Inverse(Mat4::TRS({0, 5, -8}, Quat::FromEuler({15, 0, 0}), Vec3::One()));
  GLuint vao = 0, vbo = 0, out = 0;
  glGenVertexArrays(1, &vao);
  glBindVertexArray(vao);
  glGenBuffers(1, &vbo);
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  glBufferData(GL_ARRAY_BUFFER, sizeof(points), points, GL_STATIC_DRAW);
  glEnableVertexAttribArray(kAttrPosition);
  glVertexAttribPointer(kAttrPosition, 3, GL_FLOAT, GL_FALSE, sizeof(Vec3), nullptr);
  // No array is enabled for these attributes, so every vertex takes the constant set here. The
  // tint and the model matrix are supplied in the same way.
  glVertexAttrib3f(kAttrNormal, 0, 1, 0);
  glVertexAttrib4f(kAttrColor, 1, 1, 1, 1);
  for (GLuint c = 0; c < 4; ++c)  // an identity model matrix, column by column
    glVertexAttrib4f(kAttrModel + c, c == 0, c == 1, c == 2, c == 3);
  glVertexAttrib4f(kAttrTint, 1, 1, 1, 1);
  glGenBuffers(1, &out);
  glBindBuffer(GL_TRANSFORM_FEEDBACK_BUFFER, out);
  // The input has three floats a point and gl_Position has four: 72 / 3 * 4 = 96 bytes for six
  // points.
  glBufferData(GL_TRANSFORM_FEEDBACK_BUFFER, sizeof(points) / 3 * 4, nullptr, GL_STREAM_READ);
  glUseProgram(program.id);
  glUniformMatrix4fv(program.viewProj, 1, GL_FALSE, &viewProj.m[0][0]);
  // Only the captured vertex output matters, so nothing is rasterised. It is switched off again
  // below, because it would suppress any later drawing in this context.
  glEnable(GL_RASTERIZER_DISCARD);
  for (float pivot : pivots)
    for (const CurveParams& c : curves) {
      glUniform4f(program.curve, c.bendX, c.bendY, c.biasX, c.biasY);
      glUniform1f(program.pivotZ, pivot);
      glUniform1f(program.curveOn, 1);
      glBindBufferBase(GL_TRANSFORM_FEEDBACK_BUFFER, 0, out);
      glBeginTransformFeedback(GL_POINTS);
      glDrawArrays(GL_POINTS, 0, 6);
      glEndTransformFeedback();
      float clip[6][4];
      // Reading the buffer waits until the GPU has written the results, so no separate sync is
      // needed.
      glGetBufferSubData(GL_TRANSFORM_FEEDBACK_BUFFER, 0, sizeof(clip), clip);
      for (int i = 0; i < 6; ++i) {
        Vec3 b = BendWorldPosition(points[i], pivot, c);
        for (int r = 0; r < 4; ++r) {
          // The matrix is stored by columns, m[column][row], so this is row r of viewProj times
          // the bent point with w = 1.
          float expected = viewProj.m[0][r] * b.x + viewProj.m[1][r] * b.y +
                           viewProj.m[2][r] * b.z + viewProj.m[3][r];
          // The relative part lets the tolerance grow with the value: at 400 it is 0.001 + 0.004 =
          // 0.005, as float error grows with size too.
          EXPECT_NEAR(clip[i][r], expected, 1e-3f + 1e-5f * std::fabs(expected))
              << "point " << i << " row " << r << " bend " << c.bendX << "," << c.bendY << " bias "
              << c.biasX << "," << c.biasY << " pivot " << pivot;
        }
      }
    }
  glDisable(GL_RASTERIZER_DISCARD);
  glDeleteBuffers(1, &vbo);
  glDeleteBuffers(1, &out);
  glDeleteVertexArrays(1, &vao);
  DestroyProgram(&program);
}

TEST_F(RenderTest, CurvedWorldMovesTheRoadAheadAndSwitchesOff) {
  Camera* cam = AddCamera({0, 0, 0});
  AddMesh("cube", {0, 0, 40});
  GameObject* curveObject = engine_.CreateObject("Curve");
  CurvedWorld* curve = curveObject->AddComponent<CurvedWorld>();
  curve->bendX = 6;  // 6 * 40^2 / 1000 = 9.6 units to the right at the cube
  Image bent = Frame();
  EXPECT_EQ(render_->CurrentCurve(), curve->Params());
  CurveParams params = curve->Params();
  // z = 39 is the front face of a cube 2 deep at 40. The same curve is passed in, so the point is
  // projected where the shader should have put it.
  Vec3 v = cam->WorldToViewportPoint({0, 0, 39}, 1, &params);
  EXPECT_GT(v.x, 0.6f);
  int bx = static_cast<int>(v.x * kW), by = kH - 1 - static_cast<int>(v.y * kH);
  EXPECT_TRUE(Near(bent.Pixel(bx, by), {1, 0, 0})) << Describe(bent.Pixel(bx, by));
  // The cube has moved away from the straight line ahead, so the centre shows the background.
  EXPECT_TRUE(Near(bent.Pixel(kW / 2, kH / 2), kBlue));
  // The setting off: straight ahead again.
  render_->SetCurvedWorldEnabled(false);
  Image straight = Frame();
  EXPECT_TRUE(Near(straight.Pixel(kW / 2, kH / 2), {1, 0, 0}));
  // A camera that opts out (a model on a page) sees it straight too.
  render_->SetCurvedWorldEnabled(true);
  cam->curved = false;
  EXPECT_TRUE(Near(Frame().Pixel(kW / 2, kH / 2), {1, 0, 0}));
  // Bending is allowed again for this camera, so the straight view that follows can only come from
  // the missing controller.
  cam->curved = true;
  curveObject->SetActive(false);  // no active controller: no bend
  EXPECT_TRUE(Near(Frame().Pixel(kW / 2, kH / 2), {1, 0, 0}));
}

TEST_F(RenderTest, RenderTargetReadsBackAndStreamsAsJpeg) {
  Camera* main = AddCamera({0, 0, -6}, {}, "color", {1, 1, 1, 1});
  Camera* capture = AddCamera({0, 0, -6}, {}, "color", {0, 1, 0, 1});
  // Giving a camera a target size makes it draw into a texture of its own instead of the window.
  capture->targetWidth = 60;
  capture->targetHeight = 80;
  main->SetCullingMask(0);  // draws nothing but its white background
  AddMesh("cube", {0, 0, 0});
  Image window = Frame();
  // Main draws white and the capture draws green and red, so any of the capture's output in the
  // window would show up here.
  EXPECT_TRUE(Near(window.Pixel(kW / 2, kH / 2), {1, 1, 1})) << "the capture stays off screen";
  ASSERT_TRUE(capture->Target());
  EXPECT_EQ(capture->Target()->Width(), 60);
  EXPECT_NE(capture->Target()->ColorTexture()->GlId(), 0u);
  Image shot;
  std::string error;
  ASSERT_TRUE(capture->Target()->ReadPixels(&shot, &error)) << error;
  ASSERT_EQ(shot.width, 60);
  ASSERT_EQ(shot.height, 80);
  EXPECT_TRUE(Near(shot.Pixel(30, 40), {1, 0, 0})) << Describe(shot.Pixel(30, 40));
  EXPECT_TRUE(Near(shot.Pixel(1, 1), {0, 1, 0})) << Describe(shot.Pixel(1, 1));
  JpegCodec codec;
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(codec.Encode(shot, JpegCodec::kDefaultQuality, &bytes, &error)) << error;
  Image received;
  ASSERT_TRUE(codec.Decode(bytes.data(), bytes.size(), 60, 80, &received, &error)) << error;
  // JPEG is lossy, so the tolerance is wider than for the pixels read straight from the target.
  EXPECT_TRUE(Near(received.Pixel(30, 40), {1, 0, 0}, 30));
  // The region would end at 50 + 20 = 70, past the target's width of 60, and is refused.
  EXPECT_FALSE(capture->Target()->ReadPixels(50, 0, 20, 10, &shot, &error));  // leaves it
}

TEST_F(RenderTest, CamerasDrawTheirLayersIntoTheirViewports) {
  Camera* world = AddCamera({0, 0, -6});
  // Layers are numbered and the mask has one bit for each, so a layer's number is shifted into its
  // bit.
  world->SetCullingMask(1u << engine_.Layers().Find("Default"));
  Camera* page = AddCamera({0, 0, -6}, {}, "depth");
  // The higher depth makes this camera draw after the world camera. Its clear mode "depth" keeps
  // the colours already there, so the blue stays behind the cube.
  page->depth = 1;
  // The right half of the window: x, y, width and height as fractions. The cube therefore appears
  // at three quarters of the width.
  page->viewport = {0.5f, 0, 0.5f, 1};
  page->SetCullingMask(1u << engine_.Layers().Add("KVT-Hero"));
  AddMesh("cube", {0, 0, 0}, "KVT-Hero");
  Image img = Frame();
  EXPECT_TRUE(Near(img.Pixel(kW / 4, kH / 2), kBlue)) << "the world camera skips the hero layer";
  EXPECT_TRUE(Near(img.Pixel(3 * kW / 4, kH / 2), {1, 0, 0}))
      << Describe(img.Pixel(3 * kW / 4, kH / 2));
  // There is one cube and only the page camera's mask includes its layer, so one draw is made in
  // all.
  EXPECT_EQ(render_->Stats().lastDrawCalls, 1);
}

TEST_F(RenderTest, ManyCopiesOfAModelCostOneDraw) {
  AddCamera({0, 3, -8}, {15, 0, 0});
  // Ten coins to a row, from x = -4.5 to 4.5, in ten rows from z = 0 to 13.5, all within the view.
  for (int i = 0; i < 100; ++i)
    AddMesh("coin", {static_cast<float>(i % 10) - 4.5f, 0, static_cast<float>(i / 10) * 1.5f});
  AddMesh("cube", {0, 0, 30});
  Frame();
  // The hundred coins share a mesh and a material and go out as one instanced draw; the cube is
  // the second. Instances are still counted one by one: 100 + 1.
  EXPECT_EQ(render_->Stats().lastDrawCalls, 2);
  EXPECT_EQ(render_->Stats().lastInstances, 101);
  Frame();
  EXPECT_EQ(render_->Stats().frames, 2);
  // Two frames with two draws each. A count that ran on from frame to frame would raise the mean.
  EXPECT_DOUBLE_EQ(render_->Stats().MeanDrawCalls(), 2);
  EXPECT_GT(render_->Stats().MeanRenderMs(), 0);
  // Out of view is not drawn at all.
  AddCamera({0, 0, 0}, {0, 180, 0})->depth = 5;
  Frame();
  EXPECT_EQ(render_->Stats().lastDrawCalls, 2);  // the second camera culled all
}

TEST_F(RenderTest, ParticlesAndShadowsDrawInOneCallEach) {
  AddCamera({0, 0, -6});
  GameObject* fx = engine_.CreateObject("Fx");
  ParticleSystem* ps = fx->AddComponent<ParticleSystem>();
  // Adding the system has started it with its defaults, so it is emptied before the fields are set
  // and played again.
  ps->Stop(true);
  // Forty white particles of size 1, slow and without gravity, stay close together and cover the
  // centre of the picture.
  ps->burst = 40;
  ps->size = {1, 1};
  ps->speed = {0, 0.5f};
  ps->startColor = ps->endColor = {1, 1, 1, 1};
  ps->gravity = {};
  ps->Play();
  GameObject* blob = engine_.CreateObject("Shadow");
  blob->AddComponent<BlobShadow>();
  Image img = Frame();
  EXPECT_TRUE(Near(img.Pixel(kW / 2, kH / 2), {1, 1, 1}, 40))
      << Describe(img.Pixel(kW / 2, kH / 2));
  // One draw for all forty particles and one for the shadow.
  EXPECT_EQ(render_->Stats().lastDrawCalls, 2);
  ps->Stop(true);
  blob->SetActive(false);
  img = Frame();
  EXPECT_TRUE(Uniform(img));
  // An emptied particle system and an inactive shadow cost no draw at all, not even an empty one.
  EXPECT_EQ(render_->Stats().lastDrawCalls, 0);
}

TEST_F(RenderTest, SkyIsAGradientThatTurns) {
  // A negative pitch looks up, so the picture reaches from near the horizon well into the sky.
  AddCamera({0, 0, 0}, {-20, 0, 0}, "sky");
  MaterialRef sky = assets_.FindMaterial("sky");
  Image a = Frame();
  const uint8_t* top = a.Pixel(kW / 2, 0);
  const uint8_t* bottom = a.Pixel(kW / 2, kH - 1);
  EXPECT_NE(Describe(top), Describe(bottom));
  sky->SetFloat("_Rotation", 40);
  Image b = Frame();
  EXPECT_NE(a.pixels, b.pixels) << "turning the sky moves its clouds";
  sky->SetFloat("_Rotation", 0);
  // Turning back gives exactly the first picture, so the sky follows the property's value and does
  // not change with the frames in between.
  EXPECT_EQ(Frame().pixels, a.pixels);
}

// The sky is drawn in two parts that meet at the cloud band's edges: no
// pixel between them may show the clear colour, looking down, level or up.
// The dome ends where its gradient has become the ground colour and the clear
// paints the rest in that colour: a seam between the dome's parts would show
// it above the floor, and below the floor it must show.
TEST_F(RenderTest, TheSkysPartsMeetWithoutASeamAndTheClearIsItsFloor) {
  // Magenta is far from the horizon colour and from the green fog, so a pixel near it can be taken
  // for the clear.
  const Color ground{1, 0, 1, 1};
  engine_.CreateObject("Env")->AddComponent<SceneEnvironment>()->fogColor = {0, 1, 0, 1};
  MaterialRef sky = assets_.FindMaterial("sky");
  sky->SetColor("_HorizonColor", {0.7f, 0.8f, 0.9f, 1});
  sky->SetColor("_GroundColor", ground);
  Camera* cam = AddCamera({0, 0, 0}, {}, "sky");
  cam->fieldOfView = 30;  // the band fills a good share of the view
  // Half of the 30 degree field of view. The window is square, so the same value serves for both
  // axes.
  const float tanHalf = std::tan(15 * kPi / 180);
  for (float pitch : {25.0f, 3.0f, 0.0f, -3.0f, -25.0f}) {  // looking down, level, up
    cam->Object().GetTransform().SetLocalEulerAngles({pitch, 0, 0});
    Image img = Frame();
    float s = std::sin(pitch * kPi / 180), c = std::cos(pitch * kPi / 180);
    int seams = 0, uncleared = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        // The sine of the elevation this pixel looks at (row 0 is the top).
        float tx = (2 * (x + 0.5f) / kW - 1) * tanHalf, ty = (1 - 2 * (y + 0.5f) / kH) * tanHalf;
        // The pixel's ray is (tx, ty, 1) turned by the pitch; its y divided by its length is the
        // sine of the elevation. At a pitch of 25 the centre gives about -sin 25 = -0.42.
        float height = (ty * c - s) / std::sqrt(tx * tx + ty * ty + 1);
        bool clear = Near(img.Pixel(x, y), ground, 8);
        // The margins leave out a strip around the floor: just above it the gradient is already
        // close to the ground colour, and just below it pixels may still touch the dome's edge.
        // The flags count as 0 or 1.
        if (height > kSkyFloor + 0.03f) seams += clear;
        if (height < kSkyFloor - 0.01f) uncleared += !clear;
      }
    EXPECT_EQ(seams, 0) << "pitch " << pitch;
    EXPECT_EQ(uncleared, 0) << "pitch " << pitch;
  }
}

TEST_F(RenderTest, ScreenshotIsAPngOfTheLastFrame) {
  AddCamera({0, 0, -6});
  AddMesh("cube", {0, 0, 0});
  Frame();
  std::string path = ::testing::TempDir() + "render_test_shot.png", error;
  ASSERT_TRUE(render_->SaveScreenshotPng(path, &error)) << error;
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
  Image shot;
  // The limit is the window's own size, which is just enough for a picture of the full frame.
  ASSERT_TRUE(DecodePicture(bytes.data(), bytes.size(), kW, kH, &shot, &error)) << error;
  EXPECT_EQ(shot.width, kW);
  EXPECT_TRUE(Near(shot.Pixel(kW / 2, kH / 2), {1, 0, 0}));
  EXPECT_TRUE(Near(shot.Pixel(0, 0), kBlue));
  // A path that cannot be written to is reported as a failure by the return value.
  EXPECT_FALSE(render_->SaveScreenshotPng("/nonexistent-dir/shot.png", &error));
}

// The warm-up draws every material once, a few each frame, behind the
// loading screen: the picture under it must come out untouched.
TEST_F(RenderTest, WarmUpDrawsEveryMaterialAndLeavesThePictureAlone) {
  std::string error;
  // Adds a textured, an additive and a particle material to the plain ones of the fixture, so the
  // warm-up has to go through different shaders and blend states.
  ASSERT_TRUE(assets_.AddMaterials(R"({"materials": {
      "striped": {"shader": "lit", "texture": "generated:stripes"},
      "glowing": {"shader": "unlit", "transparent": true, "additive": true},
      "specks": {"shader": "particle", "transparent": true}}})",
                                   &error))
      << error;
  const Color loading{0.2f, 0.6f, 0.4f, 1};
  render_->RequestWarmUp();
  EXPECT_LT(render_->WarmUpProgress(), 1);
  int frames = 0;
  // The frame limit ends the loop if the warm-up does not finish; the check after it then fails
  // instead of the test hanging.
  while (render_->WarmUpProgress() < 1 && frames < 200) {
    // Painted anew each frame before the engine draws, so any pixel a warm-up draw leaves behind
    // breaks the uniform colour.
    window_->ClearFrame(loading);  // the loading screen has no camera
    engine_.RunFrame(100);
    engine_.Render();
    ++frames;
    Image img;
    ASSERT_TRUE(render_->ReadBackbuffer(&img, &error)) << error;
    ASSERT_TRUE(Uniform(img) && Near(img.Pixel(0, kH - 1), loading, 2))
        << "frame " << frames << ": " << Describe(img.Pixel(0, kH - 1));
    EXPECT_EQ(render_->Stats().lastDrawCalls, 0) << "warm-up draws are not the scene's";
  }
  EXPECT_EQ(render_->WarmUpProgress(), 1);
  // The scene drawn next is the scene as ever.
  AddCamera({0, 0, -6});
  MeshRenderer* cube = AddMesh("cube", {0, 0, 0});
  cube->SetMaterial(assets_.FindMaterial("striped"));
  Image img = Frame();
  // The centre only has to differ from the background, since stripes and lighting decide its exact
  // colour.
  EXPECT_FALSE(Near(img.Pixel(kW / 2, kH / 2), kBlue));
  EXPECT_TRUE(Near(img.Pixel(1, 1), kBlue));
}

TEST_F(RenderTest, FarCopiesDrawTheirStandIn) {
  std::string error;
  ASSERT_TRUE(assets_.AddModel("tower", R"({"material": "red", "parts": [
      {"shape": "box", "size": [2, 2, 2]}], "lods": [{"from": 20, "model": "ball"}]})",
                               &error))
      << error;
  AddCamera({0, 0, -6});
  MeshRenderer* tower = AddMesh("tower", {0, 0, 0});
  Image img = Frame();
  EXPECT_TRUE(Near(img.Pixel(kW / 2, kH / 2), {1, 0, 0})) << Describe(img.Pixel(kW / 2, kH / 2));
  EXPECT_EQ(render_->Stats().lastVertices,
            static_cast<int64_t>(assets_.FindModel("tower")->VertexCount()));
  // Moved to z = 20 it is 26 units from the camera at z = -6, and the green ball takes its place.
  tower->Object().GetTransform().SetLocalPosition({0, 0, 20});
  img = Frame();
  EXPECT_TRUE(Near(img.Pixel(kW / 2, kH / 2), {0, 1, 0})) << Describe(img.Pixel(kW / 2, kH / 2));
  // The vertex count shows that the ball's mesh was really drawn, and that the tower's was not
  // drawn along with it.
  EXPECT_EQ(render_->Stats().lastVertices,
            static_cast<int64_t>(assets_.FindModel("ball")->VertexCount()));
}

}  // namespace
}  // namespace md
