#include "world/create_pool_terrains.h"

#include "platform/engine/engine.h"
#include "world/terrain_information.h"

namespace md {

void CreatePoolTerrains::OnCreate() {
  // Only a root survives a scene load; the loading screen lifts a pool that
  // was authored under another object before keeping it.
  if (!Object().Parent()) GetEngine().KeepOnLoad(&Object());
}

void CreatePoolTerrains::CallStart() {
  indexI = 0;
  indexJ = 0;
  runTime = 0;
  totalObject = 0;
  listTerrainNow.clear();
  listUseTerrain.clear();
  for (const ListCodeTerrain& scene : listSceneTerrain)
    totalObject += static_cast<int>(scene.listTerrain.size());
  mesStart = true;
  CloseScenesDone();
}

float CreatePoolTerrains::GetPercent() {
  if (totalObject <= 0) return mesStart ? 1.0f : 0.0f;
  return static_cast<float>(runTime) / static_cast<float>(totalObject);
}

GameObject* CreatePoolTerrains::FindTemplate(const std::string& code) const {
  for (const ObjectRef& ref : listTypeTerrain) {
    GameObject* t = ref.Get();
    if (!t) continue;
    auto* info = t->GetComponent<TerrainInformation>();
    if (info && info->codeTerrain == code) return t;
  }
  return nullptr;
}

// Closes every scene whose codes are all built (an empty scene at once), so
// the next copy always has a code to build.
void CreatePoolTerrains::CloseScenesDone() {
  while (indexI < static_cast<int>(listSceneTerrain.size()) &&
         indexJ >=
             static_cast<int>(listSceneTerrain[static_cast<size_t>(indexI)].listTerrain.size())) {
    listUseTerrain.emplace_back(std::move(listTerrainNow));
    listTerrainNow.clear();
    indexJ = 0;
    ++indexI;
  }
}

bool CreatePoolTerrains::BuildNext() {
  if (!mesStart || runTime >= totalObject || indexI >= static_cast<int>(listSceneTerrain.size()))
    return false;
  const std::string& code =
      listSceneTerrain[static_cast<size_t>(indexI)].listTerrain[static_cast<size_t>(indexJ)];
  ObjectRef copy;
  if (GameObject* source = FindTemplate(code)) {
    GameObject* instance = GetEngine().Instantiate(*source, &Object());
    if (auto* info = instance->GetComponent<TerrainInformation>()) info->GetStart();
    instance->SetActive(false);
    copy = instance->Ref();
  }
  listTerrainNow.push_back(copy);
  ++runTime;
  ++indexJ;
  CloseScenesDone();
  return true;
}

void CreatePoolTerrains::PhysicsStep() {
  BuildNext();
}

}  // namespace md
