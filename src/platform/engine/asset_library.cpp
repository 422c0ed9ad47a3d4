/*
 * Builds object trees from JSON documents and keeps them by name as templates and scenes. Each
 * file gets its own Loader, which works in two passes: BuildObject creates the objects and
 * components while references are queued through DeferReference, then ResolveReferences binds them
 * once the whole tree exists. Templates are built on demand: a Loader that meets a template name
 * calls BuildTemplate, which may start another Loader, with building_ as the shared stack that
 * stops cycles. LoadDirectory parses every template before building one, and builds them all
 * before the scenes.
 */
#include "platform/engine/asset_library.h"

#include <algorithm>

#include "platform/engine/asset_files.h"
#include "platform/engine/engine.h"

namespace md {

namespace fs = std::filesystem;

struct AssetLibrary::Source {
  std::shared_ptr<AssetDocument> doc;
  bool isScene = false;
};

// Builds the object tree of one file and binds its references.
class AssetLibrary::Loader : public AssetLoadContext {
 public:
  Loader(AssetLibrary& library, bool isScene) : library_(library), isScene_(isScene) {}

  // Only queues the binding, since the path may name an object that comes later in the file.
  void DeferReference(const AssetValue& at,
                      std::function<bool(GameObject*, std::string*)> bind) override {
    pending_.push_back({at, std::move(bind)});
  }
  const void* FindAsset(std::string_view kind, std::string_view name) override {
    return library_.FindAsset(kind, name);
  }

  void AddRoot(GameObject* root) { roots_.push_back(root); }

  // Builds one node and, by recursion, its children. Null means a fault was recorded in this
  // loader; objects made before the fault are not removed here.
  GameObject* BuildObject(const AssetValue& node, GameObject* parent,
                          const std::string& fallbackName) {
    if (!node.IsObject())
      return Fail(node, "expected an object, found " + node.TypeName()), nullptr;
    if (!CheckKeys(node,
                   {"name", "active", "layer", "tag", "position", "rotation", "scale", "components",
                    "children", "template"},
                   *this))
      return nullptr;

    Engine& engine = library_.engine_;
    GameObject* object = nullptr;
    bool isInstance = node.Has("template");
    if (isInstance) {
      AssetValue t = node.Get("template");
      if (!t.IsString()) return Fail(t, "expected a template name"), nullptr;
      GameObject* source = UseTemplate(t, t.AsString());
      if (!source) return nullptr;
      // UseTemplate returns a finished template, references bound, so the copy starts complete and
      // the keys below override only the copy.
      object = engine.InstantiateAsTemplate(*source, parent);
    } else {
      object = engine.CreateTemplateObject(fallbackName, parent);
    }

    if (node.Has("name")) {
      AssetValue n = node.Get("name");
      if (!n.IsString()) return Fail(n, "expected a text"), nullptr;
      object->SetName(n.AsString());
    }
    if (node.Has("active")) {
      bool active = true;
      if (!FieldTraits<bool>::Load(active, node.Get("active"), *this)) return nullptr;
      // Assigns the stored flag itself instead of calling a method on the object, as is done for
      // enabled_ in LoadComponents.
      object->activeSelf_ = active;
    }
    if (node.Has("layer")) {
      AssetValue l = node.Get("layer");
      if (!l.IsString()) return Fail(l, "expected a layer name"), nullptr;
      int layer = engine.Layers().Add(l.AsString());
      if (layer < 0) return Fail(l, "too many layers"), nullptr;
      object->SetLayer(layer);
    }
    if (node.Has("tag")) {
      AssetValue t = node.Get("tag");
      if (!t.IsString()) return Fail(t, "expected a text"), nullptr;
      object->SetTag(t.AsString());
    }
    Transform& tr = object->GetTransform();
    // Reused for all three keys; a key that is not given leaves the transform as it was created or
    // copied.
    Vec3 v;
    if (node.Has("position")) {
      if (!FieldTraits<Vec3>::Load(v, node.Get("position"), *this)) return nullptr;
      tr.SetLocalPosition(v);
    }
    if (node.Has("rotation")) {
      if (!FieldTraits<Vec3>::Load(v, node.Get("rotation"), *this)) return nullptr;
      tr.SetLocalEulerAngles(v);
    }
    if (node.Has("scale")) {
      if (!FieldTraits<Vec3>::Load(v, node.Get("scale"), *this)) return nullptr;
      tr.SetLocalScale(v);
    }
    if (node.Has("components") && !LoadComponents(node.Get("components"), *object, isInstance))
      return nullptr;
    if (node.Has("children")) {
      AssetValue children = node.Get("children");
      if (!children.IsArray()) return Fail(children, "expected a list of objects"), nullptr;
      // In an instance these are added to the children the copy already has.
      for (size_t i = 0; i < children.Size(); ++i)
        if (!BuildObject(children.At(i), object, "Object")) return nullptr;
    }
    return object;
  }

  // Second pass, run after the roots are added. A template that has to be built here gets its own
  // Loader with its own queue, so pending_ does not grow while it is looped over.
  bool ResolveReferences() {
    for (Pending& p : pending_) {
      GameObject* target = nullptr;
      if (p.at.IsString()) {
        target = FindPath(p.at.AsString());
        if (!target) return Fail(p.at, "no object \"" + p.at.AsString() + "\" in this file"), false;
      } else if (p.at.IsObject() && p.at.Has("template") && p.at.Size() == 1 &&
                 p.at.Get("template").IsString()) {
        target = UseTemplate(p.at, p.at.Get("template").AsString());
        if (!target) return false;
      } else {
        return Fail(p.at, "expected a reference (a path or {\"template\": name}), found " +
                              p.at.TypeName()),
               false;
      }
      std::string why;
      if (!p.bind(target, &why)) return Fail(p.at, why), false;
    }
    return true;
  }

 private:
  struct Pending {
    AssetValue at;
    std::function<bool(GameObject*, std::string*)> bind;
  };

  // Template `name`, built if need be. A fault inside it already names its
  // own file and place, so it stands as it is rather than under `at`.
  GameObject* UseTemplate(const AssetValue& at, const std::string& name) {
    std::string why;
    bool inside = false;
    // Success means the name is in templates_, either from before or from this call, so at() finds
    // it.
    if (library_.BuildTemplate(name, &why, &inside)) return library_.templates_.at(name);
    if (inside)
      FailWith(why);
    else
      Fail(at, why);
    return nullptr;
  }

  bool LoadComponents(const AssetValue& list, GameObject& object, bool isInstance) {
    if (!list.IsArray()) return Fail(list, "expected a list of components"), false;
    for (size_t i = 0; i < list.Size(); ++i) {
      AssetValue c = list.At(i);
      if (!c.IsObject()) return Fail(c, "expected a component object"), false;
      AssetValue typeValue = c.Get("type");
      if (!typeValue.IsString()) return Fail(c, "a component needs a \"type\""), false;
      const TypeInfo* type = library_.engine_.Types().Find(typeValue.AsString());
      if (!type) return Fail(typeValue, "unknown component type \"" + typeValue.AsString() + "\""), false;

      Component* component = nullptr;
      // An instance reuses the first component of exactly the listed type, so listing a type twice
      // changes the same component twice. In a plain object each entry attaches a new one.
      if (isInstance)
        for (size_t s = 0; s < object.ComponentSlots() && !component; ++s)
          if (Component* existing = object.ComponentAt(s); existing && &existing->GetType() == type)
            component = existing;
      if (!component) {
        if (!type->create) return Fail(typeValue, type->name + " cannot be authored"), false;
        component = object.Attach(type->create());
      }
      if (c.Has("enabled")) {
        bool enabled = true;
        if (!FieldTraits<bool>::Load(enabled, c.Get("enabled"), *this)) return false;
        component->enabled_ = enabled;
      }
      // "type" and "enabled" were handled above and are passed along as keys that are not fields.
      if (!LoadFields(type->fields, component, c, *this, {"type", "enabled"})) return false;
    }
    return true;
  }

  // Walks the path one step per '/'. For "Body/Hand" start goes 0, 5, 10: the steps are "Body" and
  // "Hand", and 10 is past the length of 9, which ends the loop. An empty path, a doubled slash or
  // a trailing slash gives an empty step and so null.
  GameObject* FindPath(const std::string& path) const {
    if (roots_.empty()) return nullptr;
    // A scene can have several roots, so "." has no single object to mean there.
    if (path == ".") return isScene_ ? nullptr : roots_.front();
    size_t start = 0;
    GameObject* current = nullptr;
    while (start <= path.size()) {
      size_t end = path.find('/', start);
      if (end == std::string::npos) end = path.size();
      std::string_view step(path.data() + start, end - start);
      if (step.empty()) return nullptr;
      if (!current) {
        if (isScene_) {
          for (GameObject* r : roots_)
            if (r->Name() == step) current = r;
        } else {
          // A template's first step is looked up below the root, so the root's own name is not
          // part of the path.
          current = roots_.front()->FindChild(step);
        }
      } else {
        current = current->FindChild(step);
      }
      if (!current) return nullptr;
      start = end + 1;
    }
    return current;
  }

  AssetLibrary& library_;
  // Affects only FindPath: how the first step is looked up and whether "." is allowed.
  bool isScene_;
  std::vector<GameObject*> roots_;
  std::vector<Pending> pending_;
};

AssetLibrary::AssetLibrary(Engine& engine) : engine_(engine) {}
AssetLibrary::~AssetLibrary() = default;

// Builds a template at most once; later calls return at the first line. `inside` is left alone
// when the name is unknown or cyclic, because those faults belong to the place that used the name.
bool AssetLibrary::BuildTemplate(const std::string& name, std::string* error, bool* inside) {
  if (templates_.count(name)) return true;
  auto source = sources_.find(name);
  if (source == sources_.end() || source->second->isScene) {
    *error = "no template called \"" + name + "\"";
    return false;
  }
  // The name stays on the stack while references are resolved too, so a {"template": ...}
  // reference leading back to a template under construction also ends here.
  if (std::find(building_.begin(), building_.end(), name) != building_.end()) {
    *error = "template \"" + name + "\" contains itself";
    return false;
  }
  building_.push_back(name);
  Loader loader(*this, false);
  // The root's fallback name is the last path step: "ui/button" gives "button".
  std::string stem = name.substr(name.find_last_of('/') + 1);
  GameObject* root = loader.BuildObject(source->second->doc->Root(), nullptr, stem);
  if (root) loader.AddRoot(root);
  bool ok = root && !loader.Failed() && loader.ResolveReferences();
  // Popped before the result is checked, so a failed build leaves the stack balanced.
  building_.pop_back();
  if (!ok) {
    *error = loader.Error();
    if (inside) *inside = true;
    return false;
  }
  templates_[name] = root;
  return true;
}

// Builds at once, so the templates it uses must have been added before; LoadDirectory has no such
// order.
bool AssetLibrary::AddTemplate(std::string name, std::string_view jsonText, std::string* error) {
  auto doc = AssetDocument::Parse("templates/" + name + ".json", jsonText, error);
  if (!doc) return false;
  sources_[name] = std::make_unique<Source>(Source{doc, false});
  return BuildTemplate(name, error);
}

bool AssetLibrary::AddScene(std::string name, std::string_view jsonText, std::string* error) {
  auto doc = AssetDocument::Parse("scenes/" + name + ".json", jsonText, error);
  return doc && AddSceneDocument(std::move(name), *doc, error);
}

// The scene is stored only when every object was built and every reference bound. A failure leaves
// scenes_ as it was.
bool AssetLibrary::AddSceneDocument(std::string name, const AssetDocument& doc,
                                    std::string* error) {
  AssetValue root = doc.Root();
  Loader loader(*this, true);
  if (!root.IsObject()) {
    loader.Fail(root, "expected {\"objects\": [...]}");
  } else if (CheckKeys(root, {"objects"}, loader)) {
    AssetValue objects = root.Get("objects");
    if (!objects.IsArray()) loader.Fail(objects, "expected a list of objects");
    std::vector<GameObject*> roots;
    for (size_t i = 0; !loader.Failed() && i < objects.Size(); ++i) {
      GameObject* o = loader.BuildObject(objects.At(i), nullptr, "Object");
      if (o) {
        roots.push_back(o);
        loader.AddRoot(o);
      }
    }
    if (!loader.Failed() && loader.ResolveReferences()) {
      scenes_[name] = std::move(roots);
      return true;
    }
  }
  *error = loader.Error();
  return false;
}

bool AssetLibrary::LoadDirectory(const std::string& assetDir, std::string* error) {
  directory_ = assetDir;
  if (!RequireAssetFolder(assetDir, "asset folder", error)) return false;
  // Read every file first so templates can refer to each other in any order.
  fs::path templatesDir = fs::path(assetDir) / "templates";
  std::vector<fs::path> files;
  if (!ListAssetFiles(templatesDir, ".json", true, &files, error)) return false;
  for (const fs::path& file : files) {
    auto doc = AssetDocument::ParseFile(file.string(), error);
    if (!doc) return false;
    sources_[AssetName(file, templatesDir)] = std::make_unique<Source>(Source{doc, false});
  }
  // Goes in name order; a template already built because an earlier one needed it returns at once.
  for (auto& [name, source] : sources_)
    if (!source->isScene && !BuildTemplate(name, error)) return false;

  fs::path scenesDir = fs::path(assetDir) / "scenes";
  // Not recursive, unlike the templates: a scene's name is just its file stem, without folders.
  if (!ListAssetFiles(scenesDir, ".json", false, &files, error)) return false;
  for (const fs::path& file : files) {
    // Parsed under the real file's name, so every fault names it.
    auto doc = AssetDocument::ParseFile(file.string(), error);
    if (!doc || !AddSceneDocument(file.stem().string(), *doc, error)) return false;
  }
  return true;
}

// The map's std::less<> lets a string_view be looked up without making a string.
GameObject* AssetLibrary::FindTemplate(std::string_view name) const {
  auto it = templates_.find(name);
  return it == templates_.end() ? nullptr : it->second;
}

const std::vector<GameObject*>* AssetLibrary::FindScene(std::string_view name) const {
  auto it = scenes_.find(name);
  return it == scenes_.end() ? nullptr : &it->second;
}

// Sorted by name, as the map is.
std::vector<std::string> AssetLibrary::TemplateNames() const {
  std::vector<std::string> names;
  for (auto& [name, root] : templates_) names.push_back(name);
  return names;
}

std::vector<std::string> AssetLibrary::SceneNames() const {
  std::vector<std::string> names;
  for (auto& [name, roots] : scenes_) names.push_back(name);
  return names;
}

void AssetLibrary::RegisterAssetKind(std::string kind, AssetLookup lookup) {
  kinds_[std::move(kind)] = std::move(lookup);
}

// Null for an unknown kind. The pointer carries no type, so the caller must know from `kind` what
// it points to.
const void* AssetLibrary::FindAsset(std::string_view kind, std::string_view name) const {
  auto it = kinds_.find(kind);
  return it == kinds_.end() ? nullptr : it->second(name);
}

}  // namespace md
