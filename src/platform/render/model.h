// Models: a set of primitive parts (and other models), each placed, coloured
// and given a material, baked at load into one mesh per material so that a
// whole model draws in as few calls as it has materials.
//
// assets/models/<name>.json (name = path below models/ without ".json"):
//   { "material": "world",                        default material of the parts
//     "parts": [
//       { "shape": "box", "size": [w, h, d], "color": "#RRGGBB",
//         "position": [x, y, z], "rotation": [x, y, z], "scale": [x, y, z],
//         "material": "glass", "repeat": {"count": 8, "step": [0, 0, 2]} },
//       { "shape": "cylinder", "radius": 0.3, "height": 2, "segments": 8 },
//       { "model": "signal_post", "position": [...], "color": tint } ],
//     "lods": [ {"from": 50, "model": "track/road_20_far"} ] }
// A model may name simpler stand-ins ("lods") drawn from a distance on: the
// software renderer's cost is per vertex, and detail a few pixels across is
// lost in the fog anyway. Culling still uses the model's own bounds. Nearer
// than the first of those, the loader makes its own: round parts with fewer
// segments, bevels a pixel wide as plain boxes.
// Shapes and their keys: box (size), bevelBox (size, bevel), cylinder (radius,
// height, segments), cone (radius, radiusTop, height, segments), sphere
// (radius, segments, rings), capsule (radius, height, segments, rings), disc
// (radius, height = thickness, segments; faces along z), quad (size x, y;
// faces -z), ramp (size; rises from y = 0 at -z to size.y at +z). "uvScale"
// sets texture repeats per unit.
// assets/models/materials.json holds {"materials": {name: material}}, a
// material being {"shader", "color", "texture" ("generated:stripes" or a PNG
// path below models/), "transparent", "additive", "curved", "fog", "doubleSided",
// "floats": {name: number}, "colors": {name: colour}}.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/fields.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace md {

class AssetLibrary;
struct GpuMesh;  // the renderer's upload of a mesh

struct SubMesh {
  MeshData mesh;
  MaterialRef material;
  mutable std::shared_ptr<GpuMesh> gpu;  // filled by the renderer on first draw
};

class Model;

struct ModelLod {
  float from = 0;  // distance from the camera to the model's centre
  std::shared_ptr<const Model> model;
};

class Model {
 public:
  std::string name;
  std::vector<SubMesh> parts;  // one per material
  Bounds bounds;
  float radius = 0;      // of the bounding sphere about bounds' centre
  bool fogless = false;  // some part ignores the fog, so distance never hides it
  std::vector<ModelLod> lods;  // nearest first

  // What draws at `distance`: the farthest stand-in whose `from` it has
  // reached, or the model itself.
  const Model& ForDistance(float distance) const {
    const Model* m = this;
    for (const ModelLod& lod : lods)
      if (distance >= lod.from) m = lod.model.get();
    return *m;
  }

  // Builds a model from one mesh (procedural content and tests).
  static std::shared_ptr<const Model> FromMesh(std::string name, MeshData mesh,
                                               MaterialRef material);
  void Finish();  // bounds and radius from the parts
  size_t VertexCount() const;
};

using ModelRef = std::shared_ptr<const Model>;

// The models and materials under assets/models/. Needs no GL context, so
// runs without drawing still load and check every model reference.
class RenderAssets {
 public:
  RenderAssets();  // with the built-in materials ("default", "unlit", "particle", "shadow", "sky")
  ~RenderAssets();

  // Loads assets/models/ below `assetDir`. On the first fault returns false
  // with `error` naming the file and the JSON path.
  bool LoadDirectory(const std::string& assetDir, std::string* error);
  // Loads every model file below `dir` (other than materials.json), named
  // `namePrefix` + its path without ".json"; models may include each other in
  // any order. Other folders of models (the characters') load this way.
  bool LoadModelDirectory(const std::string& dir, const std::string& namePrefix,
                          std::string* error);
  bool AddMaterials(std::string_view jsonText, std::string* error,
                    const std::string& file = "models/materials.json");
  bool AddModel(const std::string& name, std::string_view jsonText, std::string* error);
  void AddModel(const std::string& name, ModelRef model);
  void AddMaterial(const std::string& name, MaterialRef material);

  ModelRef FindModel(std::string_view name) const;
  MaterialRef FindMaterial(std::string_view name) const;
  std::vector<std::string> ModelNames() const;
  std::vector<std::string> MaterialNames() const;

  // Registers the "model" and "material" asset kinds so template fields can
  // name them; call before the templates are loaded.
  void RegisterAssetKinds(AssetLibrary& library) const;

 private:
  struct Source;
  // `inside` becomes true when the fault lies within the model's own file.
  bool Build(const std::string& name, std::string* error, bool* inside = nullptr);
  // The "model" and "material" kinds' lookups: a `const ModelRef*` or a
  // `const MaterialRef*`, null when there is none.
  const void* FindAsset(std::string_view kind, std::string_view name) const;
  std::map<std::string, std::unique_ptr<Source>, std::less<>> sources_;
  std::map<std::string, ModelRef, std::less<>> models_;
  std::map<std::string, MaterialRef, std::less<>> materials_;
  std::vector<std::string> building_;
  std::string directory_;
};

// A model field holds a model name, resolved through the "model" asset kind.
template <>
struct FieldTraits<ModelRef> : NamedAssetTraits<ModelRef, "model", "model"> {};

}  // namespace md
