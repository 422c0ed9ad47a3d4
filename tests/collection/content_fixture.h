// Loads the authored characters, chaser, boards, clips and gallery scene the
// way the program does, from a private copy of those assets (so a test may
// break one file without touching the real ones).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "collection/collection_types.h"
#include "platform/animation/animation_library.h"
#include "platform/animation/animation_types.h"
#include "platform/physics/physics_world.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/render/model.h"
#include "platform/render/render_system.h"
#include "runner/character_models.h"
#include "runner/hero_model.h"
#include "runner/runner_dressing_types.h"
#include "state/item_add_hero.h"
#include "world/enemy_controller.h"

namespace md::test {

namespace fs = std::filesystem;

inline std::string ReadText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
inline void WriteText(const fs::path& p, const std::string& text) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << text;
}

struct ContentFixture : ::testing::Test {
  ContentFixture() {
    SetLogLevel(LogLevel::kError);
    // Unique per run: the same test may run at once in another checkout.
    std::string pattern = (fs::temp_directory_path() / "md-content-XXXXXX").string();
    dir = ::mkdtemp(pattern.data()) ? fs::path(pattern) : fs::path();
    const fs::path src = MD_ASSET_DIR;
    for (const char* sub :
         {"clips", "characters/models", "templates/characters", "templates/hoverboards"}) {
      fs::create_directories(dir / sub);
      fs::copy(src / sub, dir / sub, fs::copy_options::recursive);
    }
    fs::create_directories(dir / "scenes");
    fs::copy_file(src / "scenes/gallery.json", dir / "scenes/gallery.json");
  }
  ~ContentFixture() override { fs::remove_all(dir); }

  // Everything the program loads for these assets, in its order.
  struct Loaded {
    AnimationLibrary clips;
    RenderAssets render;
    Engine engine;
  };
  std::unique_ptr<Loaded> Load(std::string* error) {
    auto l = std::make_unique<Loaded>();
    Engine& engine = l->engine;
    RegisterAnimationTypes(engine.Types());
    RegisterPhysicsTypes(engine.Types());  // the runner's box
    RegisterRunnerDressingTypes(engine.Types());
    RegisterCollectionTypes(engine.Types());
    RegisterRenderTypes(engine.Types());
    engine.Types().Register<ItemAddHero>();
    engine.Types().Register<EnemyController>();  // the chaser's template
    engine.SetService<AnimationLibrary>(&l->clips);
    if (!l->clips.LoadDirectory(dir.string(), error) ||
        !l->render.LoadDirectory(dir.string(), error) ||
        !LoadCharacterModels(l->render, dir.string(), error))
      return nullptr;
    l->clips.RegisterAssetKinds(engine.Assets());
    l->render.RegisterAssetKinds(engine.Assets());
    if (!engine.Assets().LoadDirectory(dir.string(), error) ||
        !CheckCharacterTemplates(engine.Assets(), error))
      return nullptr;
    return l;
  }

  fs::path dir;
};

}  // namespace md::test
