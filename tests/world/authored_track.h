// The game's own track content, loaded the way the program loads it but
// without the rest of the game: the models, the segment templates, the pool
// of the loading screen and the track controller of the game scene (each
// lifted out of its scene file). Used by the content test and the benchmark.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/audio/clip_library.h"
#include "platform/engine/engine.h"
#include "platform/physics/physics_world.h"
#include "platform/render/model.h"
#include "platform/render/render_system.h"
#include "state/modules.h"
#include "world/create_pool_terrains.h"
#include "world/terrain_controller.h"
#include "world/track_content.h"
#include "world/world_types.h"

namespace md::test {

struct AuthoredTrack {
  RenderAssets render;
  ClipLibrary clips;
  Engine engine{1};
  TrackContent content;

  static std::string Read(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  // The scene file's root object called `name`, with only the component of
  // type `type` when one is given.
  static nlohmann::json Lift(const std::string& scene, const std::string& name,
                             const std::string& type) {
    nlohmann::json d = nlohmann::json::parse(
        Read(std::filesystem::path(MD_ASSET_DIR) / "scenes" / (scene + ".json")));
    for (auto& o : d["objects"])
      if (o.value("name", "") == name) {
        if (type.empty()) return o;
        nlohmann::json kept = {{"name", name}, {"components", nlohmann::json::array()}};
        for (auto& c : o["components"])
          if (c["type"] == type) {
            // The scene's looks are other objects of the scene, not lifted here.
            c.erase("listSceneLooks");
            // Nor is its main page, which starts the runs: the track does.
            if (type == "TerrainController") c["startRunOnStart"] = true;
            kept["components"].push_back(c);
          }
        return kept;
      }
    return nullptr;
  }

  bool Load(std::string* error) {
    namespace fs = std::filesystem;
    RegisterRenderTypes(engine.Types());
    RegisterPhysicsTypes(engine.Types());
    RegisterWorldTypes(engine.Types());
    if (!render.LoadDirectory(MD_ASSET_DIR, error)) return false;
    render.RegisterAssetKinds(engine.Assets());
    if (!clips.LoadDirectory(std::string(MD_ASSET_DIR) + "/sounds", error)) return false;
    clips.RegisterWith(engine.Assets());
    fs::path templates = fs::path(MD_ASSET_DIR) / "templates";
    for (auto& entry : fs::recursive_directory_iterator(templates / "track"))
      if (entry.path().extension() == ".json") {
        std::string name =
            fs::relative(entry.path(), templates).replace_extension().generic_string();
        if (!engine.Assets().AddTemplate(name, Read(entry.path()), error)) return false;
      }
    nlohmann::json loading = {{"objects", {Lift("Loading", "PoolTerrains", "")}}};
    nlohmann::json game = {{"objects", {Lift("MainGame", "MainCamera", "TerrainController")}}};
    return engine.Assets().AddScene("Loading", loading.dump(), error) &&
           engine.Assets().AddScene("MainGame", game.dump(), error) &&
           CheckTrackContent(engine.Assets(), &content, error);
  }

  // Opens the loading screen, builds the pool one copy per physics step and
  // returns the steps it took; then opens the game scene.
  int BuildPoolAndOpenGame() {
    engine.LoadScene("Loading");
    engine.RunFrame(0);
    GameObject* poolObject = engine.Find("PoolTerrains");
    Modules::poolTerrains = poolObject;
    pool = poolObject->GetComponent<CreatePoolTerrains>();
    pool->CallStart();
    int steps = 0;
    while (!pool->Finished() && steps < 10000) {
      engine.RunFrame(engine.GetClock().FixedStepTicks());
      ++steps;
    }
    engine.LoadScene("MainGame");
    engine.RunFrame(0);  // the scene opens at the end of this frame
    engine.RunFrame(0);  // and its components start in the next
    track = engine.Find("MainCamera")->GetComponent<TerrainController>();
    return steps;
  }

  CreatePoolTerrains* pool = nullptr;
  TerrainController* track = nullptr;
};

}  // namespace md::test
