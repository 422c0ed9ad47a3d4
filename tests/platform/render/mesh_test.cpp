// Meshes, models and materials on the CPU: what every drawn picture is built
// from, checked without a GL context.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/render/curved_world.h"
#include "platform/render/image.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/model.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_system.h"
#include "platform/render/sky_dome.h"

namespace md {
namespace {

// Checks a triangle list: whole triangles, indices in range, unit normals and consistent winding.
// The ASSERTs stop this helper but not the test that called it. The index range is checked first
// because the loop below reads vertices through those indices.
void ExpectWellFormed(const MeshData& mesh, const char* what) {
  ASSERT_FALSE(mesh.indices.empty()) << what;
  ASSERT_EQ(mesh.indices.size() % 3, 0u) << what;
  for (uint32_t i : mesh.indices) ASSERT_LT(i, mesh.vertices.size()) << what;
  for (size_t t = 0; t < mesh.indices.size(); t += 3) {
    const Vertex& a = mesh.vertices[mesh.indices[t]];
    const Vertex& b = mesh.vertices[mesh.indices[t + 1]];
    const Vertex& c = mesh.vertices[mesh.indices[t + 2]];
    // Only the first corner of each triangle is looked at; its normal also stands for the whole
    // face in the winding check below.
    EXPECT_NEAR(Length(a.normal), 1.0f, 1e-3f) << what;
    Vec3 face = Cross(b.position - a.position, c.position - a.position);
    // A triangle with next to no area has no usable direction, so its winding is not judged.
    if (Length(face) < 1e-6f) continue;
    // Front faces wind so that this cross product points away from the
    // normal (left-handed axes); a flipped face would be culled on screen.
    EXPECT_LT(Dot(face, a.normal), 0) << what << " triangle " << t / 3;
  }
}

// Builds one of each shape with known dimensions, then compares the bounds with the full extent
// written beside it in the table. A new shape needs a parameter set and a row here.
TEST(Primitives, EveryShapeIsClosedOutwardFacingAndOfItsSize) {
  struct Case {
    const char* name;
    PrimitiveParams p;
    Vec3 extent;  // full size of the bounds
  };
  // Sets only the shape; the fields not assigned further down keep the defaults of
  // PrimitiveParams.
  auto make = [](PrimitiveShape s) {
    PrimitiveParams p;
    p.shape = s;
    return p;
  };
  PrimitiveParams box = make(PrimitiveShape::kBox), bevel = make(PrimitiveShape::kBevelBox),
                  cyl = make(PrimitiveShape::kCylinder), cone = make(PrimitiveShape::kCone),
                  sphere = make(PrimitiveShape::kSphere), capsule = make(PrimitiveShape::kCapsule),
                  disc = make(PrimitiveShape::kDisc), quad = make(PrimitiveShape::kQuad),
                  ramp = make(PrimitiveShape::kRamp);
  box.size = bevel.size = ramp.size = {2, 3, 4};
  bevel.bevel = 0.3f;
  cyl.radius = cone.radius = sphere.radius = capsule.radius = disc.radius = 1;
  cyl.height = cone.height = 2;
  // The capsule's height includes its round ends: radius 1 and height 4 must give bounds of 2 x 4
  // x 2, not 6 high.
  capsule.height = 4;
  // A disc's height is its thickness along z, unlike the cylinder and cone, whose height runs
  // along y.
  disc.height = 0.2f;
  quad.size = {2, 1, 0};
  cyl.segments = 64;  // a fine ring reaches its full radius on both axes
  const Case cases[] = {
      {"box", box, {2, 3, 4}},      {"bevelBox", bevel, {2, 3, 4}}, {"cylinder", cyl, {2, 2, 2}},
      {"cone", cone, {2, 2, 2}},    {"sphere", sphere, {2, 2, 2}},  {"capsule", capsule, {2, 4, 2}},
      {"disc", disc, {2, 2, 0.2f}}, {"quad", quad, {2, 1, 0}},      {"ramp", ramp, {2, 3, 4}},
  };
  for (const Case& c : cases) {
    MeshData m = MakePrimitive(c.p);
    ExpectWellFormed(m, c.name);
    Vec3 size = m.bounds.max - m.bounds.min;
    // The tolerance leaves room for round shapes made of flat segments, whose corners may fall a
    // little short of the full radius on an axis.
    for (int axis = 0; axis < 3; ++axis)
      EXPECT_NEAR(size[axis], c.extent[axis], 0.12f) << c.name << " axis " << axis;
  }
  // The ramp stands on y = 0 and rises toward +z, its low end facing the runner.
  MeshData r = MakePrimitive(ramp);
  EXPECT_FLOAT_EQ(r.bounds.min.y, 0);
  for (const Vertex& v : r.vertices) {
    // The ramp is 4 deep, so z < -1.9 picks out the vertices at its low front edge, near z = -2.
    // They must lie on the ground, or the runner would meet a step.
    if (v.position.z < -1.9f) {
      EXPECT_NEAR(v.position.y, 0, 1e-5f);
    }
  }
}

TEST(Primitives, NamesParse) {
  PrimitiveShape s;
  EXPECT_TRUE(ParsePrimitiveShape("bevelBox", &s));
  EXPECT_EQ(s, PrimitiveShape::kBevelBox);
  EXPECT_FALSE(ParsePrimitiveShape("torus", &s));
}

TEST(Subdivision, LongFacesAreCutAlongTheTrackAndStayWelded) {
  PrimitiveParams p;
  // Only z is longer than the limit of 3 used below, so the 30-unit sides have to be cut into at
  // least ten lengths.
  p.size = {2, 1, 30};
  MeshData m = MakePrimitive(p);
  size_t before = m.indices.size();
  m.SubdivideForBend(3.0f, 100.0f);
  ExpectWellFormed(m, "subdivided box");
  EXPECT_GT(m.indices.size(), before);
  // Walks the three edges of each triangle, pairing corners 0-1, 1-2 and 2-0. An edge longer than
  // the limit along z would stay straight where the track bends.
  for (size_t t = 0; t < m.indices.size(); t += 3)
    for (int e = 0; e < 3; ++e) {
      float dz = m.vertices[m.indices[t + e]].position.z -
                 m.vertices[m.indices[t + (e + 1) % 3]].position.z;
      EXPECT_LE(std::fabs(dz), 3.0f + 1e-4f);
    }
  // Shared corners are welded: far fewer vertices than three per triangle.
  EXPECT_LT(m.vertices.size(), m.indices.size() / 2);
  // A small box needs nothing and keeps its 24 shared vertices.
  MeshData small = MakePrimitive(PrimitiveParams{});
  // The 24 checked below are four corners for each of six faces; corners are not shared between
  // faces because each face has its own normal.
  small.SubdivideForBend();
  EXPECT_EQ(small.vertices.size(), 24u);
}

// Only the band round the horizon pays for the cloud outline, so every pixel
// the cloud shader could change must be in it, and the rest must not be.
TEST(SkyDome, TheCloudBandHoldsEveryHeightCloudsCanReachAndNoOther) {
  SkyDome dome = MakeSkyDome(48);
  // Each extreme starts at the opposite end of the unit sphere's range, so the first vertex read
  // replaces it.
  float bandLow = 1, bandHigh = -1;
  for (const Vertex& v : dome.clouds.vertices) {
    // On a unit sphere a vertex's y is the sine of its elevation, which is why it can be compared
    // directly with kCloudFoot and kCloudTop.
    EXPECT_NEAR(Length(v.position), 1.0f, 1e-4f);
    bandLow = std::min(bandLow, v.position.y);
    bandHigh = std::max(bandHigh, v.position.y);
  }
  // The band has to end exactly on these heights, since the gradient mesh leaves out the range
  // between them and a shorter band would open a gap.
  EXPECT_FLOAT_EQ(bandLow, kCloudFoot);
  EXPECT_FLOAT_EQ(bandHigh, kCloudTop);
  float lowest = 1, highest = -1;
  for (const Vertex& v : dome.gradient.vertices) {
    EXPECT_NEAR(Length(v.position), 1.0f, 1e-4f);
    // Gradient vertices may lie on the band's two edges, where the parts meet, but not between
    // them.
    EXPECT_TRUE(v.position.y <= kCloudFoot || v.position.y >= kCloudTop) << v.position.y;
    lowest = std::min(lowest, v.position.y);
    highest = std::max(highest, v.position.y);
  }
  EXPECT_FLOAT_EQ(lowest, kSkyFloor);  // below it the clear shows the ground colour
  EXPECT_FLOAT_EQ(highest, 1);
  // Azimuth runs once round, seam repeated, so the outline does not wrap.
  float uMax = 0;
  // The seam's vertices exist twice, once with u = 0 and once with u = 1. Sharing them would make
  // the last column run from nearly 1 back to 0.
  for (const Vertex& v : dome.clouds.vertices) uMax = std::max(uMax, v.uv.x);
  EXPECT_FLOAT_EQ(uMax, 1);
}

TEST(Bend, CpuFormulaBendsAheadOfThePivotOnly) {
  // The order is bendX, bendY, biasX, biasY, so x starts to bend at the pivot and y only 10 units
  // ahead of it.
  CurveParams c{2, 3, 0, 10};
  // Behind the pivot and at it, nothing moves.
  EXPECT_EQ(BendWorldPosition({1, 2, -5}, 0, c), Vec3(1, 2, -5));
  EXPECT_EQ(BendWorldPosition({1, 2, 0}, 0, c), Vec3(1, 2, 0));
  // 100 ahead: x by 2 * 100^2 * k; y only past its bias of 10: 3 * 90^2 * k.
  Vec3 b = BendWorldPosition({1, 2, 100}, 0, c);
  EXPECT_NEAR(b.x, 1 + 2 * 10000 * kCurveScale, 1e-3f);
  // A positive bendY lowers what lies ahead. The bias is taken off before squaring: (100 - 10)^2 =
  // 8100.
  EXPECT_NEAR(b.y, 2 - 3 * 8100 * kCurveScale, 1e-3f);
  EXPECT_FLOAT_EQ(b.z, 100);
  // The pivot moves with the camera.
  EXPECT_EQ(BendWorldPosition({0, 0, 100}, 100, c), Vec3(0, 0, 100));
  EXPECT_TRUE(CurveParams{}.IsFlat());
}

// GoogleTest builds a new fixture for each test, so models added in one test are unknown in the
// others and names such as "crate" can be used again.
class ModelsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetLogLevel(LogLevel::kError);
    std::string error;
    // The materials go in before any model, because a part that names an unknown material makes
    // AddModel fail.
    ASSERT_TRUE(assets.AddMaterials(R"({"materials": {
        "paint": {"shader": "lit", "color": "#ff0000", "floats": {"_Emission": 0.5}},
        "glass": {"shader": "unlit", "transparent": true, "colors": {"_DecalColor": [0, 0, 1]}}}})",
                                    &error))
        << error;
  }
  RenderAssets assets;
};

TEST_F(ModelsTest, PartsMergeByMaterialWithRepeatsAndIncludes) {
  std::string error;
  // The three boxes stand at z = 0, 2 and 4 and are 1 deep, so the model runs from -0.5 to 4.5.
  // The glass sphere names its own material over the model's.
  ASSERT_TRUE(assets.AddModel("post", R"({"material": "paint", "parts": [
      {"shape": "box", "size": [1, 1, 1], "repeat": {"count": 3, "step": [0, 0, 2]}},
      {"shape": "sphere", "radius": 0.5, "position": [0, 2, 0], "material": "glass"}]})",
                              &error))
      << error;
  // Includes the same model twice, once tinted. The cylinder names no material and neither does
  // the model, so it ends up in a part of its own.
  ASSERT_TRUE(assets.AddModel("fence", R"({"parts": [
      {"model": "post", "position": [-3, 0, 0]},
      {"model": "post", "position": [3, 0, 0], "color": "#808080"},
      {"shape": "cylinder", "radius": 0.2, "height": 1}]})",
                              &error))
      << error;
  ModelRef post = assets.FindModel("post");
  ASSERT_TRUE(post);
  // Three boxes and a sphere come to two parts, since geometry with the same material is merged
  // into one mesh.
  ASSERT_EQ(post->parts.size(), 2u);  // paint, glass
  EXPECT_EQ(post->parts[0].material->name, "paint");
  EXPECT_NEAR(post->bounds.max.z - post->bounds.min.z, 5.0f, 1e-4f);  // 3 boxes, 2 apart
  ModelRef fence = assets.FindModel("fence");
  // The paint and glass of both posts merge across the includes, so two posts and a cylinder give
  // 3 parts and not 5.
  ASSERT_EQ(fence->parts.size(), 3u);  // paint, glass, default
  // The posts are centred on x = -3 and 3 and their boxes are 1 wide, which puts the outer sides
  // at -3.5 and 3.5.
  EXPECT_NEAR(fence->bounds.min.x, -3.5f, 1e-4f);
  EXPECT_NEAR(fence->bounds.max.x, 3.5f, 1e-4f);
  // The tinted include carries its tint in the vertex colours.
  bool tinted = false;
  // The tinted post covers x from 2.5 to 3.5, so x > 2 leaves out the other one. #808080 is 128 /
  // 255 = 0.502, within 0.01 of a half.
  for (const Vertex& v : fence->parts[0].mesh.vertices)
    if (v.position.x > 2 && std::fabs(v.color.r - 0.5f) < 0.01f) tinted = true;
  EXPECT_TRUE(tinted);
  EXPECT_FLOAT_EQ(assets.FindMaterial("paint")->GetFloat("_Emission"), 0.5f);
  EXPECT_EQ(assets.FindMaterial("glass")->GetColor("_DecalColor"), Color(0, 0, 1));
  EXPECT_TRUE(assets.FindMaterial("glass")->transparent);
}

// Each row is a model with one mistake and a piece of the message it must give. The model is added
// under the name "bad", so a row that refers to "bad" refers to itself. "post" does not exist in
// this test, so the row with both a shape and a model shows that this clash is reported ahead of
// the unknown name.
TEST_F(ModelsTest, FaultsNameTheFileAndPlace) {
  struct Case {
    const char* json;
    const char* expected;
  } cases[] = {
      {R"({"parts": [{"shape": "torus"}]})", "unknown shape \"torus\""},
      {R"({"parts": [{"shape": "box", "material": "chrome"}]})", "no material called \"chrome\""},
      {R"({"parts": [{"shape": "box", "colour": "#fff"}]})", "unknown field \"colour\""},
      {R"({"parts": [{"shape": "box", "size": [1, 2]}]})", "expected a 3-vector"},
      {R"({"parts": [{"model": "nowhere"}]})", "no model called \"nowhere\""},
      {R"({"parts": [{"model": "bad"}]})", "contains itself"},
      {R"({"parts": [{"shape": "box", "model": "post"}]})", "either a \"shape\" or a \"model\""},
      {R"({"parts": [{"shape": "box", "repeat": {"count": 0, "step": [0, 0, 1]}}]})",
       "count must be"},
      {R"({"parts": {}})", "a model needs a list"},
      {R"({"parts": [{"shape": "box"}], "lods": {}})", "\"lods\" is a list"},
      {R"({"parts": [{"shape": "box"}], "lods": [{"from": 9, "model": "nowhere"}]})",
       "no model called \"nowhere\""},
      {R"({"parts": [{"shape": "box"}], "lods": [{"from": 9, "model": "bad"}]})",
       "cannot stand in for itself"},
      {R"({"parts": [{"shape": "box"}], "lods": [{"from": 9, "model": "plain"},
                                                   {"from": 9, "model": "plain"}]})",
       "farther than the one before"},
      {R"({"parts": [{"shape": "box"}], "lods": [{"form": 9, "model": "plain"}]})",
       "unknown key \"form\""},
  };
  std::string plainError;
  ASSERT_TRUE(assets.AddModel("plain", R"({"parts": [{"shape": "box"}]})", &plainError));
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(assets.AddModel("bad", c.json, &error)) << c.json;
    // The message needs only to contain the expected piece, which leaves its other wording free to
    // change.
    EXPECT_NE(error.find(c.expected), std::string::npos) << c.json << " -> " << error;
    // The JSON came from a string, yet the message names the file that a model called "bad" would
    // have.
    EXPECT_NE(error.find("models/bad.json"), std::string::npos) << error;
  }
  std::string error;
  EXPECT_FALSE(assets.AddMaterials(R"({"materials": {"x": {"shader": "toon"}}})", &error));
  EXPECT_NE(error.find("unknown shader"), std::string::npos) << error;
}

TEST_F(ModelsTest, StandInsTakeOverFromTheirDistance) {
  std::string error;
  ASSERT_TRUE(assets.AddModel("far", R"({"parts": [{"shape": "box"}]})", &error)) << error;
  ASSERT_TRUE(assets.AddModel("farther", R"({"parts": [{"shape": "quad"}]})", &error)) << error;
  ASSERT_TRUE(assets.AddModel("detailed", R"({"parts": [{"shape": "sphere", "segments": 24}],
      "lods": [{"from": 30, "model": "far"}, {"from": 80, "model": "farther"}]})",
                              &error))
      << error;
  ModelRef m = assets.FindModel("detailed");
  struct Case {
    float distance;
    const char* drawn;
  } cases[] = {{0, "detailed"}, {29.9f, "detailed"}, {30, "far"}, {79, "far"}, {500, "farther"}};
  for (const Case& c : cases) EXPECT_EQ(m->ForDistance(c.distance).name, c.drawn) << c.distance;
  // The stand-ins are simpler, and the model keeps its own bounds for culling.
  EXPECT_LT(m->ForDistance(30).VertexCount(), m->VertexCount());
  EXPECT_NEAR(m->bounds.max.z - m->bounds.min.z, 1.0f, 0.01f);
}

// A bevel that would show a pixel or so wide is dropped with distance: the
// box keeps its size and loses three quarters of its vertices.
TEST_F(ModelsTest, NarrowBevelsBecomePlainBoxesFarAway) {
  std::string error;
  ASSERT_TRUE(assets.AddModel("crate", R"({"parts": [
      {"shape": "bevelBox", "size": [2, 2, 2], "bevel": 0.08}]})",
                              &error))
      << error;
  ASSERT_TRUE(assets.AddModel("box", R"({"parts": [{"shape": "box", "size": [2, 2, 2]}]})",
                              &error))
      << error;
  // The same with an authored stand-in from 60 m: the loader's own come only
  // nearer than that.
  ASSERT_TRUE(assets.AddModel("marker", R"({"parts": [{"shape": "quad"}]})", &error)) << error;
  ASSERT_TRUE(assets.AddModel("signed_crate", R"({"parts": [
      {"shape": "bevelBox", "size": [2, 2, 2], "bevel": 0.08}],
      "lods": [{"from": 60, "model": "marker"}]})",
                              &error))
      << error;
  // Taken from a real box model instead of a fixed number, so the test follows any change in how
  // boxes are built.
  size_t plainBox = assets.FindModel("box")->VertexCount();
  for (const char* name : {"crate", "signed_crate"}) {
    ModelRef crate = assets.FindModel(name);
    // 0.08 m is 1.5 pixels at about 47 m.
    EXPECT_EQ(crate->ForDistance(40).VertexCount(), crate->VertexCount()) << name;
    // Size on screen falls with distance: 1.5 pixels at 47 m is about 1.76 at 40 m, where the
    // bevel stays, and 1.47 at 48 m, where it goes.
    EXPECT_EQ(crate->ForDistance(48).VertexCount(), plainBox) << name;
    EXPECT_NEAR(crate->ForDistance(48).bounds.max.x, 1.0f, 1e-4f) << name;
  }
  EXPECT_EQ(assets.FindModel("signed_crate")->ForDistance(100).name, "marker");
}

// Round parts that would show a few pixels across lose segments with
// distance on their own; square ones and authored stand-ins are left alone.
TEST_F(ModelsTest, RoundPartsGetCoarserStandInsWithDistance) {
  std::string error;
  ASSERT_TRUE(assets.AddModel("eye", R"({"parts": [
      {"shape": "sphere", "radius": 0.05, "segments": 16, "rings": 8}]})",
                              &error))
      << error;
  // Built by hand with the fewest segments the loader may go down to, as a yardstick for the
  // vertex counts below.
  ASSERT_TRUE(assets.AddModel("coarsest", R"({"parts": [
      {"shape": "sphere", "radius": 0.05, "segments": 6, "rings": 2}]})",
                              &error))
      << error;
  ASSERT_TRUE(assets.AddModel("face", R"({"parts": [{"shape": "box", "size": [1, 1, 0.2]},
      {"model": "eye", "position": [-0.2, 0.1, -0.1]}, {"model": "eye", "position": [0.2, 0.1, -0.1]}]})",
                              &error))
      << error;
  ASSERT_TRUE(assets.AddModel("crate", R"({"parts": [{"shape": "box"}]})", &error)) << error;
  ModelRef eye = assets.FindModel("eye");
  // The file has no "lods" key, so whatever is listed here was made by the loader.
  ASSERT_FALSE(eye->lods.empty());
  size_t last = eye->VertexCount();
  for (const ModelLod& lod : eye->lods) {
    EXPECT_LE(lod.model->VertexCount() * 4, last * 3) << "a stand-in only where it saves";
    last = lod.model->VertexCount();
  }
  EXPECT_EQ(eye->ForDistance(1).VertexCount(), eye->VertexCount()) << "close up, as authored";
  EXPECT_EQ(eye->ForDistance(1000).VertexCount(), assets.FindModel("coarsest")->VertexCount())
      << "never fewer than six segments";
  // A model that includes it takes the included part's stand-ins along.
  ModelRef face = assets.FindModel("face");
  ASSERT_FALSE(face->lods.empty());
  // Far away the face is its unchanged box plus two eyes at their coarsest. "crate" is a lone box
  // and supplies the box's count.
  EXPECT_EQ(face->ForDistance(1000).VertexCount(),
            assets.FindModel("crate")->VertexCount() +
                2 * assets.FindModel("coarsest")->VertexCount());
  EXPECT_TRUE(assets.FindModel("crate")->lods.empty());
}

TEST_F(ModelsTest, TemplateFieldsNameModelsAndMaterials) {
  std::string error;
  ASSERT_TRUE(assets.AddModel("cube", R"({"parts": [{"shape": "box"}]})", &error)) << error;
  Engine engine;
  // Both registrations come before AddTemplate: the first lets the engine find models and
  // materials by name, the second makes the type "MeshRenderer" known.
  assets.RegisterAssetKinds(engine.Assets());
  RegisterRenderTypes(engine.Types());
  ASSERT_TRUE(engine.Assets().AddTemplate("thing", R"({"components": [
      {"type": "MeshRenderer", "model": "cube", "material": "paint", "tint": [0.5, 0.5, 0.5]}]})",
                                          &error))
      << error;
  auto* mr = engine.Assets().FindTemplate("thing")->GetComponent<MeshRenderer>();
  ASSERT_TRUE(mr);
  // The template holds the very model that the asset store holds, so the name was resolved while
  // the template loaded.
  EXPECT_EQ(mr->model, assets.FindModel("cube"));
  EXPECT_EQ(mr->material, assets.FindMaterial("paint"));
  // A wrong model name is refused when the template is loaded, not when something first tries to
  // draw it.
  EXPECT_FALSE(engine.Assets().AddTemplate(
      "broken", R"({"components": [{"type": "MeshRenderer", "model": "sphere9"}]})", &error));
  EXPECT_NE(error.find("no model called \"sphere9\""), std::string::npos) << error;
}

TEST(Materials, TexturesComeFromPngFilesOrAreGenerated) {
  namespace fs = std::filesystem;
  fs::path dir = fs::path(::testing::TempDir()) / "render_assets_test";
  fs::create_directories(dir / "models");
  Image img;
  // The sides differ, so a swapped width and height would show in the check of Width() below.
  img.Resize(8, 4, 4);
  std::string error;
  ASSERT_TRUE(WritePngFile(img, (dir / "models/sign.png").string(), &error)) << error;
  // The stream is a temporary that closes at the end of the statement, so the file is complete
  // before LoadDirectory reads it. The texture path is relative to the folder that holds
  // materials.json.
  std::ofstream(dir / "models/materials.json") << R"({"materials": {
      "sign": {"shader": "unlit", "texture": "sign.png"},
      "hazard": {"shader": "lit", "texture": "generated:stripes"}}})";
  RenderAssets assets;
  ASSERT_TRUE(assets.LoadDirectory(dir.string(), &error)) << error;
  ASSERT_TRUE(assets.FindMaterial("sign")->texture);
  EXPECT_EQ(assets.FindMaterial("sign")->texture->Width(), 8);
  // "generated:stripes" has no file behind it; its height comes from the generator.
  EXPECT_EQ(assets.FindMaterial("hazard")->texture->Height(), 64);
  std::ofstream(dir / "models/materials.json")
      << R"({"materials": {"x": {"texture": "missing.png"}}})";
  // A fresh store reads the rewritten materials.json, which leaves the contents of the first one
  // available for the part below.
  RenderAssets broken;
  EXPECT_FALSE(broken.LoadDirectory(dir.string(), &error));
  EXPECT_NE(error.find("missing.png"), std::string::npos) << error;
  // Another folder of models, named under a prefix; includes may point forward.
  fs::create_directories(dir / "rigs");
  // "rigs/arm" includes "rigs/hand", and the include carries the prefix because models are known
  // by their full name, not by their file name.
  std::ofstream(dir / "rigs/arm.json")
      << R"({"parts": [{"model": "rigs/hand", "position": [0, -1, 0]}]})";
  std::ofstream(dir / "rigs/hand.json") << R"({"parts": [{"shape": "sphere", "radius": 0.2}]})";
  ASSERT_TRUE(assets.LoadModelDirectory((dir / "rigs").string(), "rigs/", &error)) << error;
  ASSERT_TRUE(assets.FindModel("rigs/arm"));
  // The hand hangs 1 below the arm's origin and has a radius of 0.2, so the lowest point is -1.2.
  EXPECT_NEAR(assets.FindModel("rigs/arm")->bounds.min.y, -1.2f, 1e-4f);
  fs::remove_all(dir);
}

TEST(Materials, NamedPropertiesAndSharedChanges) {
  auto m = std::make_shared<Material>();
  EXPECT_EQ(m->GetColor(), Color{});
  // The second argument is returned only while the property is unset; once 45 is stored, the call
  // without a fallback finds it.
  EXPECT_FLOAT_EQ(m->GetFloat("_Rotation", 7), 7);
  m->SetFloat("_Rotation", 45);
  m->SetColor(Color(1, 0, 0, 0.5f));
  EXPECT_FLOAT_EQ(m->GetFloat("_Rotation"), 45);
  // SetColor and GetColor without a name work on "_Color", so the value set above is found under
  // that name.
  EXPECT_EQ(m->GetColor("_Color"), Color(1, 0, 0, 0.5f));
  MaterialRef copy = m->Clone();
  copy->SetFloat("_Rotation", 90);
  EXPECT_FLOAT_EQ(m->GetFloat("_Rotation"), 45);  // a clone is independent
}

// Loads the game's real asset folder, so a broken model, material, world template or showcase
// scene fails here before anything is drawn.
TEST(GameContent, EveryModelAndTheShowcaseLoad) {
  SetLogLevel(LogLevel::kError);
  RenderAssets assets;
  std::string error;
  ASSERT_TRUE(assets.LoadDirectory(MD_ASSET_DIR, &error)) << error;
  for (const char* name :
       {"track/road_20", "trains/train_red", "barriers/barrier_jump", "barriers/barrier_roll",
        "ramps/ramp_train", "roofs/roof_canopy", "tunnels/tunnel_portal", "signals/signal_post",
        "pickups/coin", "pickups/key", "pickups/powerup_box", "balloon/balloon", "bonus/tile"}) {
    ModelRef m = assets.FindModel(name);
    ASSERT_TRUE(m) << name;
    EXPECT_GT(m->VertexCount(), 0u) << name;
  }
  // Turning the sky is done through this property, so each sky material has to define it.
  for (const char* sky : {"sky_day", "sky_sunset", "sky_night", "sky_bonus"})
    EXPECT_TRUE(assets.FindMaterial(sky)->HasFloat("_Rotation")) << sky;
  Engine engine;
  assets.RegisterAssetKinds(engine.Assets());
  RegisterRenderTypes(engine.Types());
  namespace fs = std::filesystem;
  // Reads a whole file as bytes. A file that cannot be opened gives an empty string, which is then
  // left to the loader to report.
  auto read = [](const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  fs::path root(MD_ASSET_DIR);
  // The directory is listed in no fixed order, so no template here may rely on being added after
  // another. All of them go in before the scene, which can then refer to them.
  for (auto& e : fs::directory_iterator(root / "templates/world")) {
    std::string name = "world/" + e.path().stem().string();
    ASSERT_TRUE(engine.Assets().AddTemplate(name, read(e.path()), &error)) << error;
  }
  ASSERT_TRUE(engine.Assets().AddScene("showcase", read(root / "scenes/showcase.json"), &error))
      << error;
}

class ParticlesTest : public ::testing::Test {
 protected:
  // The new system starts playing with its default settings as soon as it is added. A test that
  // wants other settings calls Stop(true), sets the fields and then calls Play().
  ParticleSystem* Make() {
    GameObject* o = engine.CreateObject("fx");
    ParticleSystem* ps = o->AddComponent<ParticleSystem>();
    return ps;
  }
  Engine engine;
};

TEST_F(ParticlesTest, BurstPlaysOutThenStops) {
  ParticleSystem* ps = Make();  // plays on awake: a burst of 10
  EXPECT_TRUE(ps->IsPlaying());
  EXPECT_EQ(ps->AliveCount(), 10u);
  ps->Simulate(0.5f);
  EXPECT_TRUE(ps->IsPlaying());
  // 0.5 + 0.6 = 1.1 s in all. Emission has ended, but the system counts as playing for as long as
  // particles are alive.
  ps->Simulate(0.6f);  // past the duration of 1 s: emission over
  EXPECT_FALSE(ps->IsEmitting());
  ps->Simulate(1.0f);  // past every lifetime
  EXPECT_FALSE(ps->IsPlaying());
  EXPECT_EQ(ps->AliveCount(), 0u);
  ps->Play();
  EXPECT_TRUE(ps->IsPlaying());
  // A particle may be born at the very end of the duration and live for the longest lifetime, so
  // the two add up.
  EXPECT_FLOAT_EQ(ps->TotalDuration(), ps->duration + ps->lifetime.max);
  // A pooled effect plays afresh each time its object is switched back on.
  ps->Stop(true);
  // The system was stopped and emptied first, so the 10 particles counted below can only come from
  // switching the object back on.
  ps->Object().SetActive(false);
  ps->Object().SetActive(true);
  EXPECT_EQ(ps->AliveCount(), 10u);
}

TEST_F(ParticlesTest, LoopsEmitAtTheirRateUntilStopped) {
  ParticleSystem* ps = Make();
  // Clears the burst that Make() has already fired; its 10 particles would otherwise add to the
  // count.
  ps->Stop(true);
  ps->loop = true;
  ps->burst = 0;
  ps->rate = 20;
  ps->duration = 0.5f;
  // Ten seconds outlasts the whole test, so no particle dies and the count shows emission alone.
  ps->lifetime = {10, 10};
  ps->maxParticles = 1000;
  ps->Play();
  // 60 steps of 1/60 s at 20 a second give 20 particles. The tolerance of 1 covers rounding in the
  // summed steps and at the turn of a cycle.
  for (int i = 0; i < 60; ++i) ps->Simulate(1.0f / 60);  // a second: two cycles
  EXPECT_NEAR(static_cast<float>(ps->AliveCount()), 20, 1);
  EXPECT_TRUE(ps->IsEmitting());
  // Stop() ends emission and lets living particles play out; Stop(true) further down removes them
  // as well.
  ps->Stop();
  ps->Simulate(0.5f);
  EXPECT_NEAR(static_cast<float>(ps->AliveCount()), 20, 1);  // no new ones, old ones live on
  ps->Stop(true);
  EXPECT_FALSE(ps->IsPlaying());
}

// Two systems with the same settings and the same steps must match exactly, which holds only if
// their random numbers come from their own seed and not from a shared source.
TEST_F(ParticlesTest, SameSeedSameShower) {
  ParticleSystem* a = Make();
  ParticleSystem* b = Make();
  for (int i = 0; i < 10; ++i) {
    a->Simulate(0.05f);
    b->Simulate(0.05f);
  }
  // Has to stop the test on a mismatch, since the loop below indexes both systems by a's count.
  ASSERT_EQ(a->AliveCount(), b->AliveCount());
  for (size_t i = 0; i < a->AliveCount(); ++i)
    EXPECT_EQ(a->Particles()[i].position, b->Particles()[i].position);
}

}  // namespace
}  // namespace md
