// A small track without asset files: segment templates made in code (a code,
// a length, alternatives, whether the menu may stand on it), a pool built
// from scene code lists, and a track controller on a camera. The shared
// record's fields the track reads and writes are put back after each test.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/engine/clock.h"
#include "tests/support/modules_fixture.h"
#include "world/create_pool_terrains.h"
#include "runner/item_information.h"
#include "world/terrain_controller.h"
#include "world/terrain_information.h"

namespace md::test {

struct SegmentLayout {
  std::string code;
  float length = 10;
  std::vector<std::string> alternatives = {};
  int percentRan = 0;
  bool supportMenu = true;
};

// The record fields the track touches, as the test found them.
struct TrackRecordGuard {
  StatusGame statusGame = Modules::statusGame;
  float speedGame = Modules::speedGame, maxSpeedGame = Modules::maxSpeedGame,
        speedAddMoreUse = Modules::speedAddMoreUse, scorePlayer = Modules::scorePlayer;
  int xPointPlayer = Modules::xPointPlayer;
  std::string gameGuide = Modules::gameGuide;
  bool useBonus = Modules::useBonus, startBonusRoad = Modules::startBonusRoad,
       runAffterDownBonus = Modules::runAffterDownBonus,
       runGameOverEffect = Modules::runGameOverEffect, getPointFirst = Modules::getPointFirst;
  int indexTypeTerrain = Modules::indexTypeTerrain, indexRunTerrain = Modules::indexRunTerrain;
  float pointRunTerrain = Modules::pointRunTerrain, pointHeroTerrain = Modules::pointHeroTerrain;
  std::string listCodeTerrain = Modules::listCodeTerrain;
  int reducedEffect = Modules::reducedEffect;

  ~TrackRecordGuard() {
    Modules::statusGame = statusGame;
    Modules::speedGame = speedGame;
    Modules::maxSpeedGame = maxSpeedGame;
    Modules::speedAddMoreUse = speedAddMoreUse;
    Modules::scorePlayer = scorePlayer;
    Modules::xPointPlayer = xPointPlayer;
    Modules::gameGuide = gameGuide;
    Modules::useBonus = useBonus;
    Modules::startBonusRoad = startBonusRoad;
    Modules::runAffterDownBonus = runAffterDownBonus;
    Modules::runGameOverEffect = runGameOverEffect;
    Modules::getPointFirst = getPointFirst;
    Modules::indexTypeTerrain = indexTypeTerrain;
    Modules::indexRunTerrain = indexRunTerrain;
    Modules::pointRunTerrain = pointRunTerrain;
    Modules::pointHeroTerrain = pointHeroTerrain;
    Modules::listCodeTerrain = listCodeTerrain;
    Modules::reducedEffect = reducedEffect;
    Modules::poolTerrains = nullptr;
    Modules::textScorePlay = nullptr;
    Modules::panelFakeCity = nullptr;
    Modules::panelBGEffectBonus = nullptr;
    Modules::mainCharacter = nullptr;
  }
};

struct TrackFixture : ModulesFixture {
  static constexpr int64_t kFrameTicks = Clock::kTicksPerSecond / 60;

  TrackFixture() {
    Modules::gameGuide = "NO";
    Modules::statusGame = StatusGame::menu;
    Modules::speedGame = 1;
    Modules::speedAddMoreUse = 1;
    Modules::scorePlayer = 0;
    Modules::xPointPlayer = 1;
    Modules::indexTypeTerrain = 0;
    Modules::indexRunTerrain = 0;
    Modules::pointRunTerrain = 0;
    Modules::listCodeTerrain.clear();
  }

  GameObject* AddTemplate(const SegmentLayout& layout) {
    GameObject* t = engine.CreateTemplateObject("Segment" + layout.code, nullptr);
    auto* info = t->AddComponent<TerrainInformation>();
    info->codeTerrain = layout.code;
    info->lengthTerrain = layout.length;
    info->listTerrainRan = layout.alternatives;
    info->percentRan = layout.percentRan;
    info->supportMenu = layout.supportMenu;
    templates[layout.code] = t;
    return t;
  }

  // A pool over the templates made so far, with one code list per scene,
  // built at once (as the loading screen would over as many steps).
  CreatePoolTerrains* BuildPool(const std::vector<std::vector<std::string>>& scenes) {
    poolObject = engine.CreateObject("PoolTerrains");
    pool = poolObject->AddComponent<CreatePoolTerrains>();
    for (auto& [code, t] : templates) pool->listTypeTerrain.push_back(t->Ref());
    for (const auto& codes : scenes) pool->listSceneTerrain.emplace_back(codes);
    pool->CallStart();
    while (pool->BuildNext()) {
    }
    Modules::poolTerrains = poolObject;
    return pool;
  }

  // The controller on a camera, started by one frame in the menu.
  TerrainController* AddTrack(std::vector<int> normal, std::vector<int> bonus = {},
                              float numEditSpeed = 6) {
    GameObject* camera = engine.CreateObject("MainCamera");
    track = camera->AddComponent<TerrainController>();
    track->listIndexScenesNormal = std::move(normal);
    track->listIndexScenesBonus = std::move(bonus);
    track->numEditSpeed = numEditSpeed;
    engine.RunFrame(kFrameTicks);
    return track;
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) engine.RunFrame(kFrameTicks);
  }

  // The codes of the laid segments, in laying order.
  std::vector<std::string> LaidCodes() const {
    std::vector<std::string> codes;
    for (const ObjectRef& ref : track->listShowTerrain)
      codes.push_back(ref.Get()->GetComponent<TerrainInformation>()->codeTerrain);
    return codes;
  }

  // Where every laid segment's ends meet the next one's, the road is whole.
  void ExpectContiguous() const {
    for (size_t i = 1; i < track->listShowTerrain.size(); ++i) {
      GameObject* a = track->listShowTerrain[i - 1].Get();
      GameObject* b = track->listShowTerrain[i].Get();
      float gap = b->GetTransform().Position().z - a->GetTransform().Position().z;
      float expected = static_cast<float>(track->runFront) * 0.5f *
                       (a->GetComponent<TerrainInformation>()->lengthTerrain +
                        b->GetComponent<TerrainInformation>()->lengthTerrain);
      EXPECT_NEAR(gap, expected, 1e-3f) << "between laid segments " << i - 1 << " and " << i;
    }
  }

  // No pooled copy is laid twice.
  void ExpectDistinctCopies() const {
    for (size_t i = 0; i < track->listShowTerrain.size(); ++i)
      for (size_t j = i + 1; j < track->listShowTerrain.size(); ++j)
        EXPECT_NE(track->listShowTerrain[i].Get(), track->listShowTerrain[j].Get())
            << "copy laid at " << i << " and " << j;
  }

  TrackRecordGuard guard;
  std::map<std::string, GameObject*> templates;
  GameObject* poolObject = nullptr;
  CreatePoolTerrains* pool = nullptr;
  TerrainController* track = nullptr;
};

}  // namespace md::test
