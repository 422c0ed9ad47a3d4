#include "platform/render/model.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/engine/asset_library.h"
#include "platform/engine/asset_value.h"

namespace md {

namespace fs = std::filesystem;

void Model::Finish() {
  bounds = {};
  for (const SubMesh& s : parts) bounds.Add(s.mesh.bounds);
  if (bounds.Empty()) bounds.Add(Vec3{});
  radius = Length(bounds.Extents());
  fogless = false;
  for (const SubMesh& s : parts)
    if (s.material && !s.material->fog) fogless = true;
}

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

struct RenderAssets::Source {
  std::shared_ptr<AssetDocument> doc;
};

namespace {

// Collects the first fault of a parse; models hold no object references.
class ParseContext : public LoadContext {
 public:
  void Fail(const AssetValue& at, std::string_view message) override {
    if (error.empty()) error = at.Where() + ": " + std::string(message);
  }
  void DeferReference(const AssetValue& at,
                      std::function<bool(GameObject*, std::string*)>) override {
    Fail(at, "models cannot refer to scene objects");
  }
  const void* FindAsset(std::string_view, std::string_view) override { return nullptr; }
  bool Failed() const { return !error.empty(); }
  std::string error;
};

bool CheckKeys(const AssetValue& v, std::initializer_list<std::string_view> allowed,
               ParseContext& ctx) {
  for (const std::string& key : v.Keys())
    if (std::find(allowed.begin(), allowed.end(), key) == allowed.end())
      return ctx.Fail(v.Get(key), "unknown key \"" + key + "\""), false;
  return true;
}

template <class T>
bool Optional(const AssetValue& obj, std::string_view key, T& out, ParseContext& ctx) {
  if (!obj.Has(key)) return true;
  return FieldTraits<T>::Load(out, obj.Get(key), ctx);
}

}  // namespace

RenderAssets::RenderAssets() {
  auto add = [this](const char* name, const char* shader, bool transparent) {
    auto m = std::make_shared<Material>();
    m->name = name;
    m->shader = shader;
    m->transparent = transparent;
    materials_[name] = m;
  };
  add("default", "lit", false);
  add("unlit", "unlit", false);
  add("particle", "particle", true);
  add("shadow", "shadow", true);
  add("sky", "sky", false);
}

RenderAssets::~RenderAssets() = default;

bool RenderAssets::AddMaterials(std::string_view jsonText, std::string* error,
                                const std::string& file) {
  auto doc = AssetDocument::Parse(file, jsonText, error);
  if (!doc) return false;
  ParseContext ctx;
  AssetValue root = doc->Root();
  if (!root.IsObject() || !root.Get("materials").IsObject()) {
    *error = file + ": expected {\"materials\": {name: material}}";
    return false;
  }
  if (!CheckKeys(root, {"materials"}, ctx)) return *error = ctx.error, false;
  AssetValue list = root.Get("materials");
  for (const std::string& name : list.Keys()) {
    AssetValue v = list.Get(name);
    if (!v.IsObject()) return *error = v.Where() + ": expected a material object", false;
    if (!CheckKeys(v,
                   {"shader", "color", "texture", "transparent", "additive", "curved", "fog",
                    "doubleSided", "floats", "colors"},
                   ctx))
      return *error = ctx.error, false;
    auto m = std::make_shared<Material>();
    m->name = name;
    Color color;
    std::string texture;
    bool ok = Optional(v, "shader", m->shader, ctx) && Optional(v, "color", color, ctx) &&
              Optional(v, "texture", texture, ctx) &&
              Optional(v, "transparent", m->transparent, ctx) &&
              Optional(v, "additive", m->additive, ctx) && Optional(v, "curved", m->curved, ctx) &&
              Optional(v, "fog", m->fog, ctx) && Optional(v, "doubleSided", m->doubleSided, ctx);
    if (!ok) return *error = ctx.error, false;
    static const char* kShaders[] = {"lit", "unlit", "sky", "particle", "shadow"};
    if (std::none_of(std::begin(kShaders), std::end(kShaders),
                     [&](const char* s) { return m->shader == s; }))
      return *error = v.Get("shader").Where() + ": unknown shader \"" + m->shader + "\"", false;
    m->SetColor(color);
    if (!texture.empty()) {
      if (texture.rfind("generated:", 0) == 0) {
        m->texture = MakeGeneratedTexture(texture.substr(10));
        if (!m->texture)
          return *error = v.Get("texture").Where() + ": unknown generated texture", false;
      } else {
        std::string path = (fs::path(directory_) / texture).string();
        std::ifstream in(path, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
        Image img;
        std::string why;
        if (!in || !DecodePicture(bytes.data(), bytes.size(), 4096, 4096, &img, &why))
          return *error = v.Get("texture").Where() + ": " + path + ": " +
                          (why.empty() ? "cannot read" : why),
                 false;
        m->texture = Texture::FromImage(std::move(img));
      }
    }
    if (v.Has("floats")) {
      AssetValue f = v.Get("floats");
      if (!f.IsObject()) return *error = f.Where() + ": expected {name: number}", false;
      for (const std::string& key : f.Keys()) {
        float x = 0;
        if (!FieldTraits<float>::Load(x, f.Get(key), ctx)) return *error = ctx.error, false;
        m->SetFloat(key, x);
      }
    }
    if (v.Has("colors")) {
      AssetValue c = v.Get("colors");
      if (!c.IsObject()) return *error = c.Where() + ": expected {name: colour}", false;
      for (const std::string& key : c.Keys()) {
        Color x;
        if (!FieldTraits<Color>::Load(x, c.Get(key), ctx)) return *error = ctx.error, false;
        m->SetColor(key, x);
      }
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
  models_.erase(name);
  return Build(name, error);
}

void RenderAssets::AddModel(const std::string& name, ModelRef model) {
  models_[name] = model;
}
void RenderAssets::AddMaterial(const std::string& name, MaterialRef material) {
  materials_[name] = material;
}

bool RenderAssets::Build(const std::string& name, std::string* error) {
  if (models_.count(name)) return true;
  auto src = sources_.find(name);
  if (src == sources_.end()) return *error = "no model called \"" + name + "\"", false;
  if (std::find(building_.begin(), building_.end(), name) != building_.end())
    return *error = "model \"" + name + "\" contains itself", false;
  building_.push_back(name);
  struct Pop {
    std::vector<std::string>& v;
    ~Pop() { v.pop_back(); }
  } pop{building_};

  ParseContext ctx;
  AssetValue root = src->second->doc->Root();
  if (!root.IsObject()) return *error = root.Where() + ": expected a model object", false;
  if (!CheckKeys(root, {"material", "parts"}, ctx)) return *error = ctx.error, false;
  std::string defaultMaterial = "default";
  if (!Optional(root, "material", defaultMaterial, ctx)) return *error = ctx.error, false;
  AssetValue parts = root.Get("parts");
  if (!parts.IsArray()) return *error = root.Where() + ": a model needs a list of \"parts\"", false;

  // Parts are merged per material, in the order materials first appear.
  std::vector<std::pair<MaterialRef, MeshData>> merged;
  auto meshFor = [&merged](const MaterialRef& m) -> MeshData& {
    for (auto& [mat, mesh] : merged)
      if (mat == m) return mesh;
    merged.emplace_back(m, MeshData{});
    return merged.back().second;
  };
  auto resolveMaterial = [&](const AssetValue& at, const std::string& matName) -> MaterialRef {
    MaterialRef m = FindMaterial(matName);
    if (!m) ctx.Fail(at, "no material called \"" + matName + "\"");
    return m;
  };

  for (size_t i = 0; i < parts.Size(); ++i) {
    AssetValue p = parts.At(i);
    if (!p.IsObject()) return *error = p.Where() + ": expected a part object", false;
    if (!CheckKeys(
            p,
            {"shape", "model", "size", "radius", "radiusTop", "height", "bevel", "segments",
             "rings", "uvScale", "color", "material", "position", "rotation", "scale", "repeat"},
            ctx))
      return *error = ctx.error, false;
    Vec3 position, rotation, scale = Vec3::One();
    Color color;
    std::string materialName = defaultMaterial;
    bool ok = Optional(p, "position", position, ctx) && Optional(p, "rotation", rotation, ctx) &&
              Optional(p, "scale", scale, ctx) && Optional(p, "color", color, ctx) &&
              Optional(p, "material", materialName, ctx);
    if (!ok) return *error = ctx.error, false;
    int count = 1;
    Vec3 step;
    if (p.Has("repeat")) {
      AssetValue r = p.Get("repeat");
      if (!r.IsObject() || !CheckKeys(r, {"count", "step"}, ctx) ||
          !Optional(r, "count", count, ctx) || !Optional(r, "step", step, ctx))
        return *error =
                   ctx.error.empty() ? r.Where() + ": expected {\"count\", \"step\"}" : ctx.error,
               false;
      if (count < 1 || count > 1000)
        return *error = r.Get("count").Where() + ": count must be 1 to 1000", false;
    }

    if (p.Has("model") == p.Has("shape"))
      return *error = p.Where() + ": a part has either a \"shape\" or a \"model\"", false;
    for (int k = 0; k < count; ++k) {
      Mat4 m = Mat4::TRS(position + step * static_cast<float>(k), Quat::FromEuler(rotation), scale);
      if (p.Has("model")) {
        std::string sub;
        if (!FieldTraits<std::string>::Load(sub, p.Get("model"), ctx))
          return *error = ctx.error, false;
        std::string why;
        if (!Build(sub, &why)) return *error = p.Get("model").Where() + ": " + why, false;
        const ModelRef& inner = models_.at(sub);
        // An explicit material on an included model replaces all of its own.
        MaterialRef over =
            p.Has("material") ? resolveMaterial(p.Get("material"), materialName) : nullptr;
        if (ctx.Failed()) return *error = ctx.error, false;
        for (const SubMesh& s : inner->parts)
          meshFor(over ? over : s.material).Append(s.mesh, m, color);
        continue;
      }
      std::string shapeName;
      PrimitiveParams prim;
      if (!FieldTraits<std::string>::Load(shapeName, p.Get("shape"), ctx))
        return *error = ctx.error, false;
      if (!ParsePrimitiveShape(shapeName, &prim.shape))
        return *error = p.Get("shape").Where() + ": unknown shape \"" + shapeName + "\"", false;
      ok = Optional(p, "size", prim.size, ctx) && Optional(p, "radius", prim.radius, ctx) &&
           Optional(p, "radiusTop", prim.radiusTop, ctx) &&
           Optional(p, "height", prim.height, ctx) && Optional(p, "bevel", prim.bevel, ctx) &&
           Optional(p, "segments", prim.segments, ctx) && Optional(p, "rings", prim.rings, ctx) &&
           Optional(p, "uvScale", prim.uvScale, ctx);
      if (!ok) return *error = ctx.error, false;
      if (prim.segments < 3 || prim.segments > 64)
        return *error = p.Where() + ": segments must be 3 to 64", false;
      MaterialRef mat = resolveMaterial(p.Has("material") ? p.Get("material") : root, materialName);
      if (!mat) return *error = ctx.error, false;
      meshFor(mat).Append(MakePrimitive(prim, color), m);
    }
  }
  auto model = std::make_shared<Model>();
  model->name = name;
  for (auto& [mat, mesh] : merged) {
    mesh.SubdivideForBend();
    mesh.Weld();
    model->parts.push_back(SubMesh{std::move(mesh), mat, nullptr});
  }
  model->Finish();
  models_[name] = model;
  return true;
}

bool RenderAssets::LoadDirectory(const std::string& assetDir, std::string* error) {
  fs::path dir = fs::path(assetDir) / "models";
  directory_ = dir.string();
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return true;  // a game without models is still a game
  auto readAll = [](const fs::path& path, std::string* text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    text->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
  };
  std::string text;
  fs::path materials = dir / "materials.json";
  if (fs::exists(materials, ec)) {
    if (!readAll(materials, &text)) return *error = materials.string() + ": cannot read", false;
    if (!AddMaterials(text, error, materials.string())) return false;
  }
  return LoadModelDirectory(dir.string(), "", error);
}

bool RenderAssets::LoadModelDirectory(const std::string& dirName, const std::string& namePrefix,
                                      std::string* error) {
  fs::path dir(dirName);
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return *error = dirName + ": no such model folder", false;
  // Read every file before building any, so includes resolve in any order.
  std::vector<fs::path> files;
  for (auto& entry : fs::recursive_directory_iterator(dir))
    if (entry.is_regular_file() && entry.path().extension() == ".json" &&
        entry.path().filename() != "materials.json")
      files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  std::vector<std::string> names;
  for (const fs::path& file : files) {
    std::string name = namePrefix + fs::relative(file, dir).replace_extension().generic_string();
    auto doc = AssetDocument::ParseFile(file.string(), error);
    if (!doc) return false;
    sources_[name] = std::make_unique<Source>(Source{doc});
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

void RenderAssets::RegisterAssetKinds(AssetLibrary& library) const {
  library.RegisterAssetKind("model", [this](std::string_view name) -> const void* {
    auto it = models_.find(name);
    return it == models_.end() ? nullptr : &it->second;
  });
  library.RegisterAssetKind("material", [this](std::string_view name) -> const void* {
    auto it = materials_.find(name);
    return it == materials_.end() ? nullptr : &it->second;
  });
}

}  // namespace md
