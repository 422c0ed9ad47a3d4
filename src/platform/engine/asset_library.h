// The template library and the scene list, loaded from JSON under assets/.
//
//   assets/templates/<name>.json   one object tree; its name is the path below
//                                  templates/ without ".json" ("ui/button")
//   assets/scenes/<name>.json      {"objects": [ object, ... ]}
//
// An object is
//   { "name": "Coin", "active": true, "layer": "Default", "tag": "Untagged",
//     "position": [x, y, z], "rotation": [x, y, z] (Euler degrees), "scale": [x, y, z],
//     "components": [ { "type": "TypeName", "enabled": true, <fields> } ],
//     "children": [ object, ... ] }
// or an instance of a template, { "template": "name", ... }, whose other keys
// override the copy: placement, name, activity, extra children, and components
// (a listed type that the copy already has gets the listed fields, otherwise it
// is added).
//
// References in fields are paths from the root of the file's tree
// ("Body/Hand", "." for the root; in a scene the first step names a root
// object), or {"template": "name"}. Everything is checked at load: an unknown
// component or field, a value of the wrong type or a reference to nothing is
// an error naming the file and the JSON path.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace md {

class AssetDocument;
class Engine;
class GameObject;

class AssetLibrary {
 public:
  explicit AssetLibrary(Engine& engine);
  ~AssetLibrary();

  // Loads every template and scene under `assetDir`. On the first fault,
  // returns false and sets `error` to one line naming the file: the JSON path,
  // line and column of a bad value, or the system's reason when a file or
  // folder cannot be read.
  bool LoadDirectory(const std::string& assetDir, std::string* error);
  bool AddTemplate(std::string name, std::string_view jsonText, std::string* error);
  bool AddScene(std::string name, std::string_view jsonText, std::string* error);

  GameObject* FindTemplate(std::string_view name) const;
  // The root objects of a scene (template objects), or null when unknown.
  const std::vector<GameObject*>* FindScene(std::string_view name) const;
  std::vector<std::string> TemplateNames() const;
  std::vector<std::string> SceneNames() const;
  const std::string& Directory() const { return directory_; }

  // Named assets of other kinds (clips, sprites, fonts...) that fields may
  // reference as "kind:name"; each layer registers a lookup for its kind.
  using AssetLookup = std::function<const void*(std::string_view name)>;
  void RegisterAssetKind(std::string kind, AssetLookup lookup);
  const void* FindAsset(std::string_view kind, std::string_view name) const;

 private:
  struct Source;
  class Loader;
  // `inside` becomes true when the fault lies within the template's own file.
  bool BuildTemplate(const std::string& name, std::string* error, bool* inside = nullptr);
  bool AddSceneDocument(std::string name, const AssetDocument& doc, std::string* error);

  Engine& engine_;
  std::string directory_;
  std::map<std::string, std::unique_ptr<Source>, std::less<>> sources_;  // parsed, not built
  std::map<std::string, GameObject*, std::less<>> templates_;
  std::map<std::string, std::vector<GameObject*>, std::less<>> scenes_;
  std::map<std::string, AssetLookup, std::less<>> kinds_;
  std::vector<std::string> building_;  // templates being built, to catch cycles
};

}  // namespace md
