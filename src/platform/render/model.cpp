#include "platform/render/model.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iterator>

#include "platform/engine/asset_files.h"
#include "platform/engine/asset_library.h"
#include "platform/engine/asset_value.h"
#include "platform/render/image.h"

namespace md {

namespace fs = std::filesystem;

// Has to run once the parts are in place, and again if they change. It trusts each mesh's own
// bounds, and it reads the materials' fog flags now, so a later change of a flag does not reach
// fogless. A model without geometry gets a single point at the origin as its bounds.
void Model::Finish() {
  bounds = {};
  for (const SubMesh& s : parts) bounds.Add(s.mesh.bounds);
  if (bounds.Empty()) bounds.Add(Vec3{});
  radius = Length(bounds.Extents());
  fogless = false;
  for (const SubMesh& s : parts)
    if (s.material && !s.material->fog) fogless = true;
}

// The mesh's bounds are taken as they stand; after writing vertices by hand, call RecomputeBounds
// before passing the mesh in.
std::shared_ptr<const Model> Model::FromMesh(std::string name, MeshData mesh,
                                             MaterialRef material) {
  auto m = std::make_shared<Model>();
  m->name = std::move(name);
  m->parts.push_back(SubMesh{std::move(mesh), std::move(material), nullptr});
  m->Finish();
  return m;
}

size_t Model::VertexCount() const {
  size_t n = 0;
  for (const SubMesh& s : parts) n += s.mesh.vertices.size();
  return n;
}

// The parsed document is kept, because a model may be built early, when another one includes it,
// or later in its own turn.
struct RenderAssets::Source {
  std::shared_ptr<AssetDocument> doc;
};

namespace {

// A material as authored: the plain flags load straight into the material,
// the rest is checked and applied once it has loaded.
struct MaterialSource : Material {
  Color color;
  std::string textureName;
  std::map<std::string, float, std::less<>> floats;
  std::map<std::string, Color, std::less<>> colors;

  static void Describe(FieldListBuilder<MaterialSource>& f) {
    f.Field("shader", &MaterialSource::shader)
        .Field("color", &MaterialSource::color)
        .Field("texture", &MaterialSource::textureName)
        .Field("transparent", &MaterialSource::transparent)
        .Field("additive", &MaterialSource::additive)
        .Field("curved", &MaterialSource::curved)
        .Field("fog", &MaterialSource::fog)
        .Field("doubleSided", &MaterialSource::doubleSided)
        .Field("floats", &MaterialSource::floats)
        .Field("colors", &MaterialSource::colors);
  }
};

struct RepeatSource {
  int count = 1;
  Vec3 step;
  static void Describe(FieldListBuilder<RepeatSource>& f) {
    f.Field("count", &RepeatSource::count).Field("step", &RepeatSource::step);
  }
};

// A part as authored: the primitive's own parameters and defaults, and its
// placement, look and repetition.
struct PartSource : PrimitiveParams {
  std::string shapeName;
  std::string model;
  MaterialRef material;
  Color color;
  Vec3 position, rotation, scale = Vec3::One();
  RepeatSource repeat;

  static void Describe(FieldListBuilder<PartSource>& f) {
    f.Field("shape", &PartSource::shapeName)
        .Field("model", &PartSource::model)
        .Field("size", &PartSource::size)
        .Field("radius", &PartSource::radius)
        .Field("radiusTop", &PartSource::radiusTop)
        .Field("height", &PartSource::height)
        .Field("bevel", &PartSource::bevel)
        .Field("segments", &PartSource::segments)
        .Field("rings", &PartSource::rings)
        .Field("uvScale", &PartSource::uvScale)
        .Field("color", &PartSource::color)
        .Field("material", &PartSource::material)
        .Field("position", &PartSource::position)
        .Field("rotation", &PartSource::rotation)
        .Field("scale", &PartSource::scale)
        .Field("repeat", &PartSource::repeat);
  }
};

// The distances automatic stand-ins are made for, and the detail they keep:
// a round part gets enough segments that a facet spans at most
// kFacetPixels at the game's view (62 degrees over 960 pixels).
constexpr float kDetailDistances[] = {6, 12, 24, 48, 96};
constexpr float kRadiansPerPixel = 62.0f * kPi / 180.0f / 960.0f;
constexpr float kFacetPixels = 5;
constexpr int kMinSegments = 6;
// A bevel narrower than this shows as a faint line along the edge at most; a
// plain box draws a quarter of the vertices.
constexpr float kBevelPixels = 1.5f;

// A distance of 0 means as authored. One pixel covers about 0.00113 m per metre of distance, so a
// bevel of 0.1 at scale 1 stays at 48 m, where the limit is 0.081, and gives way to a plain box at
// 96 m, where it is 0.162.
PrimitiveParams DetailForDistance(const PrimitiveParams& p, float scale, float distance) {
  if (distance <= 0) return p;
  if (p.shape == PrimitiveShape::kBevelBox) {
    if (p.bevel * scale >= distance * kRadiansPerPixel * kBevelPixels) return p;
    PrimitiveParams q = p;
    q.shape = PrimitiveShape::kBox;
    return q;
  }
  switch (p.shape) {
    case PrimitiveShape::kSphere:
    case PrimitiveShape::kCapsule:
    case PrimitiveShape::kCylinder:
    case PrimitiveShape::kCone:
    case PrimitiveShape::kDisc:
      break;
    default:
      return p;
  }
  float r = std::max(p.radius, p.radiusTop) * scale;
  // Circumference over the width of five pixels. For radius 0.5 that is 3.14 / 0.27, so 12
  // segments at 48 m, and 3.14 / 0.54, so 6 at 96 m. The clamp keeps the result from exceeding the
  // authored count, and a part authored with 4 segments keeps its 4.
  int wanted = static_cast<int>(
      std::ceil(2 * kPi * r / (distance * kRadiansPerPixel * kFacetPixels)));
  int segments = std::clamp(wanted, std::min(kMinSegments, p.segments), p.segments);
  // A quarter of the segments per half circle keeps the facets as tall as
  // they are wide: authored parts often have twice that, which close up
  // rounds the silhouette against the light and at a distance is only
  // vertices (a character's head at 12 m is 30 pixels across).
  bool hasRings = p.shape == PrimitiveShape::kSphere || p.shape == PrimitiveShape::kCapsule;
  // Rounds the quarter up: 12 segments give 3 rings, 6 give 2. A sphere with 12 segments and 6
  // rings therefore loses rings even where its segments stay.
  int rings = hasRings ? std::clamp((segments + 3) / 4, std::min(2, p.rings), p.rings) : p.rings;
  if (segments == p.segments && rings == p.rings) return p;
  PrimitiveParams q = p;
  q.segments = segments;
  q.rings = rings;
  return q;
}

struct LodSource {
  float from = 0;
  std::string model;
  static void Describe(FieldListBuilder<LodSource>& f) {
    f.Field("from", &LodSource::from).Field("model", &LodSource::model);
  }
};

// Model and material files name materials; everything else is theirs alone.
class ModelContext : public AssetLoadContext {
 public:
  using Lookup = std::function<const void*(std::string_view, std::string_view)>;
  explicit ModelContext(Lookup lookup) : AssetLoadContext("models"), lookup_(std::move(lookup)) {}
  const void* FindAsset(std::string_view kind, std::string_view name) override {
    // Included models are not resolved here: a part holds their name as text, and Build looks it
    // up.
    return kind == "material" ? lookup_(kind, name) : nullptr;
  }

 private:
  Lookup lookup_;
};

}  // namespace

RenderAssets::RenderAssets() {
  auto add = [this](const char* name, const char* shader, bool transparent) {
    auto m = std::make_shared<Material>();
    m->name = name;
    m->shader = shader;
    m->transparent = transparent;
    // Build starts from "default" for shapes that name no material. A loaded material of the same
    // name replaces the built-in one.
    materials_[name] = m;
  };
  add("default", "lit", false);
  add("unlit", "unlit", false);
  add("particle", "particle", true);
  add("shadow", "shadow", true);
  add("sky", "sky", false);
}

RenderAssets::~RenderAssets() = default;

// Returns the address of the shared pointer held in the map, not of the model or material itself,
// so the caller must read it as the reference type that belongs to the kind.
const void* RenderAssets::FindAsset(std::string_view kind, std::string_view name) const {
  if (kind == "model") {
    auto it = models_.find(name);
    return it == models_.end() ? nullptr : &it->second;
  }
  if (kind == "material") {
    auto it = materials_.find(name);
    return it == materials_.end() ? nullptr : &it->second;
  }
  return nullptr;
}

// Materials are stored one at a time, so a failure leaves those before it in place. Replacing a
// name stores a new object; models already built hold on to the old one. `error` must not be null.
bool RenderAssets::AddMaterials(std::string_view jsonText, std::string* error,
                                const std::string& file) {
  auto doc = AssetDocument::Parse(file, jsonText, error);
  if (!doc) return false;
  ModelContext ctx([this](std::string_view k, std::string_view n) { return FindAsset(k, n); });
  auto fail = [&] { return *error = ctx.Error(), false; };
  AssetValue root = doc->Root();
  if (!root.IsObject() || !root.Get("materials").IsObject())
    return ctx.Fail(root, "expected {\"materials\": {name: material}}"), fail();
  if (!CheckKeys(root, {"materials"}, ctx)) return fail();
  AssetValue list = root.Get("materials");
  for (const std::string& name : list.Keys()) {
    AssetValue v = list.Get(name);
    if (!v.IsObject())
      return ctx.Fail(v, "expected a material object, found " + v.TypeName()), fail();
    MaterialSource source;
    if (!LoadFields(RecordFields<MaterialSource>(), &source, v, ctx)) return fail();
    static const char* kShaders[] = {"lit", "unlit", "sky", "particle", "shadow"};
    if (std::none_of(std::begin(kShaders), std::end(kShaders),
                     [&](const char* s) { return source.shader == s; }))
      return ctx.Fail(v.Get("shader"), "unknown shader \"" + source.shader + "\""), fail();
    // The cast copies just the Material part of the source; the authored colours and floats follow
    // through the setters. A "_Color" entry under "colors" comes last and so wins over "color".
    auto m = std::make_shared<Material>(static_cast<const Material&>(source));
    m->name = name;
    m->SetColor(source.color);
    for (const auto& [key, x] : source.floats) m->SetFloat(key, x);
    for (const auto& [key, x] : source.colors) m->SetColor(key, x);
    const std::string& texture = source.textureName;
    // Tests for the prefix at position 0; its 10 characters are then cut off. Other names are
    // paths relative to directory_, which LoadDirectory sets before it calls this.
    if (texture.rfind("generated:", 0) == 0) {
      m->texture = MakeGeneratedTexture(texture.substr(10));
      if (!m->texture) return ctx.Fail(v.Get("texture"), "unknown generated texture"), fail();
    } else if (!texture.empty()) {
      std::string path = (fs::path(directory_) / texture).string(), bytes, why;
      Image img;
      if (!ReadAssetFile(path, &bytes, &why)) return ctx.Fail(v.Get("texture"), why), fail();
      if (!DecodePicture(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), 4096, 4096,
                         &img, &why))
        return ctx.Fail(v.Get("texture"), path + ": " + why), fail();
      m->texture = Texture::FromImage(std::move(img));
    }
    materials_[name] = m;
  }
  return true;
}

bool RenderAssets::AddModel(const std::string& name, std::string_view jsonText,
                            std::string* error) {
  auto doc = AssetDocument::Parse("models/" + name + ".json", jsonText, error);
  if (!doc) return false;
  sources_[name] = std::make_unique<Source>(Source{doc});
  // Without this, Build would find the old model and return at once. If building fails, the old
  // model is gone; if parsing fails above, it is still there. Models that included the old one
  // keep its baked geometry.
  models_.erase(name);
  return Build(name, error);
}

void RenderAssets::AddModel(const std::string& name, ModelRef model) {
  // Needs no source: Build accepts a name found in models_ as done, so parts of other models can
  // include this one.
  models_[name] = model;
}
void RenderAssets::AddMaterial(const std::string& name, MaterialRef material) {
  materials_[name] = material;
}

// `inside` tells the caller that the fault lies within this model's file, so the message is passed
// up as it is. It stays unset for an unknown name or a loop, which the caller reports at its own
// field that named the model.
bool RenderAssets::Build(const std::string& name, std::string* error, bool* inside) {
  if (models_.count(name)) return true;
  auto src = sources_.find(name);
  if (src == sources_.end()) return *error = "no model called \"" + name + "\"", false;
  // A model enters models_ only when finished, so one still in progress gets past the first check
  // and is caught here: A includes B, B includes A, and building_ holds A and B when A is asked
  // for again.
  if (std::find(building_.begin(), building_.end(), name) != building_.end())
    return *error = "model \"" + name + "\" contains itself", false;
  building_.push_back(name);
  // Removes the name on every way out, including the many early returns; nested calls have removed
  // theirs by then.
  struct Pop {
    std::vector<std::string>& v;
    ~Pop() { v.pop_back(); }
  } pop{building_};

  ModelContext ctx([this](std::string_view k, std::string_view n) { return FindAsset(k, n); });
  auto fail = [&] {
    if (inside) *inside = true;
    return *error = ctx.Error(), false;
  };
  AssetValue root = src->second->doc->Root();
  if (!root.IsObject()) return ctx.Fail(root, "expected a model object"), fail();
  if (!CheckKeys(root, {"material", "parts", "lods"}, ctx)) return fail();
  MaterialRef defaultMaterial = FindMaterial("default");
  if (root.Has("material") &&
      !FieldTraits<MaterialRef>::Load(defaultMaterial, root.Get("material"), ctx))
    return fail();
  AssetValue parts = root.Get("parts");
  if (!parts.IsArray()) return ctx.Fail(parts, "a model needs a list of \"parts\""), fail();

  // Parts are read once, then baked: as authored, and with fewer segments
  // for the distances the stand-ins are drawn from.
  struct ReadPart {
    PartSource part;
    const ModelRef* inner = nullptr;
    MaterialRef material;
  };
  std::vector<ReadPart> read;
  for (size_t i = 0; i < parts.Size(); ++i) {
    AssetValue p = parts.At(i);
    if (!p.IsObject()) return ctx.Fail(p, "expected a part object, found " + p.TypeName()), fail();
    PartSource part;
    if (!LoadFields(RecordFields<PartSource>(), &part, p, ctx)) return fail();
    // Equal means both or neither is given, and both cases are errors.
    if (p.Has("model") == p.Has("shape"))
      return ctx.Fail(p, "a part has either a \"shape\" or a \"model\""), fail();
    const RepeatSource& repeat = part.repeat;
    if (repeat.count < 1 || repeat.count > 1000)
      return ctx.Fail(p.Get("repeat").Get("count"), "count must be 1 to 1000"), fail();
    // An explicit material on an included model replaces all of its own.
    MaterialRef material = p.Has("material") ? part.material : nullptr;

    const ModelRef* inner = nullptr;
    if (p.Has("model")) {
      std::string why;
      bool nested = false;
      if (!Build(part.model, &why, &nested)) {
        if (nested)
          ctx.FailWith(why);  // the fault lies in that model's own file, which it names
        else
          ctx.Fail(p.Get("model"), why);
        return fail();
      }
      // Points at the map's own entry, which must stay where it is while later parts build and add
      // further models.
      inner = &models_.at(part.model);
    } else {
      if (!ParsePrimitiveShape(part.shapeName, &part.shape))
        return ctx.Fail(p.Get("shape"), "unknown shape \"" + part.shapeName + "\""), fail();
      if (part.segments < 3 || part.segments > 64)
        return ctx.Fail(p.Get("segments"), "segments must be 3 to 64"), fail();
      // Only a shape falls back to the model's material. For an included model null stays null,
      // which tells bake to use that model's own materials.
      if (!material) material = defaultMaterial;
    }
    read.push_back({std::move(part), inner, std::move(material)});
  }

  auto bake = [&read](float distance) {
    // Parts are merged per material, in the order materials first appear.
    std::vector<std::pair<MaterialRef, MeshData>> merged;
    // Materials match by identity, not by look. The returned reference must be used at once, as
    // the next new material may move the vector's contents.
    auto meshFor = [&merged](const MaterialRef& m) -> MeshData& {
      for (auto& [mat, mesh] : merged)
        if (mat == m) return mesh;
      merged.emplace_back(m, MeshData{});
      return merged.back().second;
    };
    for (const ReadPart& r : read) {
      const PartSource& part = r.part;
      for (int k = 0; k < part.repeat.count; ++k) {
        // Copy k is shifted by k steps in the model's space, unaffected by the part's rotation or
        // scale: position z = 1 with step z = 2 and count 3 gives 1, 3 and 5.
        Mat4 m = Mat4::TRS(part.position + part.repeat.step * static_cast<float>(k),
                           Quat::FromEuler(part.rotation), part.scale);
        if (r.inner) {
          for (const SubMesh& s : (*r.inner)->ForDistance(distance).parts)
            meshFor(r.material ? r.material : s.material).Append(s.mesh, m, part.color);
        } else {
          // The largest axis decides, so a stretched part keeps the detail its longest side needs.
          float scale = std::max({std::fabs(part.scale.x), std::fabs(part.scale.y),
                                  std::fabs(part.scale.z)});
          // The colour goes into the primitive's vertices and not also into Append's tint, which
          // would multiply it in twice.
          meshFor(r.material)
              .Append(MakePrimitive(DetailForDistance(part, scale, distance), part.color), m);
        }
      }
    }
    std::vector<SubMesh> out;
    for (auto& [mat, mesh] : merged) {
      // Cutting comes after merging, in the model's own space. Weld is called as well because
      // SubdivideForBend returns without welding when nothing is too long.
      mesh.SubdivideForBend();
      mesh.Weld();
      out.push_back(SubMesh{std::move(mesh), mat, nullptr});
    }
    return out;
  };

  auto model = std::make_shared<Model>();
  model->name = name;
  model->parts = bake(0);
  model->Finish();
  // Authored stand-ins first: up to the nearest of them, round parts lose
  // segments and bevels go with distance where that saves a good share of
  // the vertices.
  std::vector<ModelLod> authored;
  if (root.Has("lods")) {
    AssetValue lods = root.Get("lods");
    if (!lods.IsArray()) return ctx.Fail(lods, "\"lods\" is a list"), fail();
    for (size_t i = 0; i < lods.Size(); ++i) {
      AssetValue l = lods.At(i);
      if (!l.IsObject() || !CheckKeys(l, {"from", "model"}, ctx)) {
        if (!l.IsObject()) ctx.Fail(l, "expected {\"from\": distance, \"model\": name}");
        return fail();
      }
      LodSource lod;
      if (!LoadFields(RecordFields<LodSource>(), &lod, l, ctx)) return fail();
      float last = authored.empty() ? 0 : authored.back().from;
      // Written as a negation so that a NaN fails too; the first distance must be above 0.
      if (!(lod.from > last))
        return ctx.Fail(l.Get("from"), "each stand-in starts farther than the one before"), fail();
      std::string why;
      bool nested = false;
      if (lod.model == name || !Build(lod.model, &why, &nested)) {
        if (lod.model == name) why = "a model cannot stand in for itself";
        if (nested)
          ctx.FailWith(why);
        else
          ctx.Fail(l.Get("model"), why);
        return fail();
      }
      authored.push_back({lod.from, models_.at(lod.model)});
    }
  }
  size_t last = model->VertexCount();
  for (float distance : kDetailDistances) {
    if (!authored.empty() && distance >= authored.front().from) break;
    auto standIn = std::make_shared<Model>();
    standIn->name = name;
    standIn->parts = bake(distance);
    standIn->Finish();
    // Kept only if it saves at least a quarter against the last one kept: after 400 vertices, 300
    // is kept and 301 is not, and the next must reach 225. Skipping goes on to the next distance,
    // where the saving may be enough.
    if (standIn->VertexCount() * 4 > last * 3) continue;
    last = standIn->VertexCount();
    model->lods.push_back({distance, std::move(standIn)});
  }
  model->lods.insert(model->lods.end(), authored.begin(), authored.end());
  models_[name] = model;
  return true;
}

bool RenderAssets::LoadDirectory(const std::string& assetDir, std::string* error) {
  fs::path dir = fs::path(assetDir) / "models";
  directory_ = dir.string();
  if (!RequireAssetFolder(assetDir, "asset folder", error)) return false;
  AssetFolder folder = CheckAssetFolder(dir, error);
  // A game without models is still a game.
  if (folder != AssetFolder::kFolder) return folder == AssetFolder::kAbsent;
  fs::path materials = dir / "materials.json";
  std::error_code ec;
  // Looks at the entry itself without following a link, so a materials.json that is a broken link
  // leads to a read error instead of being passed over as absent.
  if (fs::symlink_status(materials, ec).type() != fs::file_type::not_found) {
    std::string text;
    if (!ReadAssetFile(materials, &text, error)) return false;
    if (!AddMaterials(text, error, materials.string())) return false;
  }
  return LoadModelDirectory(dir.string(), "", error);
}

bool RenderAssets::LoadModelDirectory(const std::string& dirName, const std::string& namePrefix,
                                      std::string* error) {
  fs::path dir(dirName);
  if (!RequireAssetFolder(dir, "model folder", error)) return false;
  // Read every file before building any, so includes resolve in any order.
  std::vector<fs::path> files;
  if (!ListAssetFiles(dir, ".json", true, &files, error)) return false;
  std::vector<std::string> names;
  for (const fs::path& file : files) {
    if (file.filename() == "materials.json") continue;
    // The prefix becomes part of the stored name, and Build looks up includes exactly as written,
    // so files loaded with a prefix must spell it out when they name each other.
    std::string name = namePrefix + AssetName(file, dir);
    auto doc = AssetDocument::ParseFile(file.string(), error);
    if (!doc) return false;
    sources_[name] = std::make_unique<Source>(Source{doc});
    // Forgets an earlier build so that loading again really rebuilds it.
    models_.erase(name);
    names.push_back(name);
  }
  for (const std::string& name : names)
    if (!Build(name, error)) return false;
  return true;
}

ModelRef RenderAssets::FindModel(std::string_view name) const {
  auto it = models_.find(name);
  return it == models_.end() ? nullptr : it->second;
}

MaterialRef RenderAssets::FindMaterial(std::string_view name) const {
  auto it = materials_.find(name);
  return it == materials_.end() ? nullptr : it->second;
}

std::vector<std::string> RenderAssets::ModelNames() const {
  std::vector<std::string> names;
  for (auto& [n, m] : models_) names.push_back(n);
  return names;
}

std::vector<std::string> RenderAssets::MaterialNames() const {
  std::vector<std::string> names;
  for (auto& [n, m] : materials_) names.push_back(n);
  return names;
}

// The lookups run when the library asks, so assets added later are found too. They hold a plain
// pointer to this object, which must therefore outlive their use.
void RenderAssets::RegisterAssetKinds(AssetLibrary& library) const {
  for (const char* kind : {"model", "material"})
    library.RegisterAssetKind(
        kind, [this, kind](std::string_view name) { return FindAsset(kind, name); });
}

}  // namespace md
