/*
 * Checks the authored track data before it is used and reports the first problem as a readable
 * message. It finds the segment pool and the track controller in the scenes, resolves each code of
 * each pool scene to a template, and then tests the controller's scene lists against the pool. The
 * order matters: later steps index scenes and dereference templates that earlier steps have proved
 * to exist. The scene lists are handed to the caller only when every check has passed.
 */
#include "world/track_content.h"

#include <algorithm>

#include "platform/engine/asset_library.h"
#include "platform/engine/game_object.h"
#include "world/create_pool_terrains.h"
#include "world/terrain_controller.h"
#include "world/terrain_information.h"

namespace md {

namespace {

// Returns the first match in the order of the scene names and looks no further; `where` is written
// only on a hit.
template <class T>
T* FindInScenes(const AssetLibrary& assets, std::string* where) {
  for (const std::string& name : assets.SceneNames()) {
    const std::vector<GameObject*>* roots = assets.FindScene(name);
    if (!roots) continue;
    for (GameObject* root : *roots)
      if (T* found = root->GetComponentInChildren<T>()) {
        *where = "scene \"" + name + "\"";
        return found;
      }
  }
  return nullptr;
}

std::string SceneName(int index) {
  return "track scene " + std::to_string(index);
}

bool CheckTemplate(const TerrainInformation& info, const std::string& code, std::string* error) {
  // Written as a negated comparison so that a NaN length is rejected along with zero and negative
  // ones.
  if (!(info.lengthTerrain > 0)) {
    *error = "segment \"" + code + "\" has no length";
    return false;
  }
  // Uses the same collection as laying does, so the objects checked are those that will be
  // re-armed. Insteads are gathered but not tested, since laying only moves and hides them.
  std::vector<ObjectRef> displays, insteads;
  TerrainInformation::CollectObjects(info, displays, insteads);
  for (const ObjectRef& ref : displays)
    if (GameObject* o = ref.Get(); o && !TerrainInformation::IsArmable(*o)) {
      *error = "segment \"" + code + "\": display object \"" + o->Name() +
               "\" carries neither a barrier controller nor a pick-up record";
      return false;
    }
  return true;
}

}  // namespace

bool CheckTrackContent(const AssetLibrary& assets, TrackContent* content, std::string* error) {
  std::string poolWhere, trackWhere;
  CreatePoolTerrains* pool = FindInScenes<CreatePoolTerrains>(assets, &poolWhere);
  TerrainController* track = FindInScenes<TerrainController>(assets, &trackWhere);
  // Cleared before any return, so a failed check never leaves old scene lists behind. `content`
  // may be null; `error` must not be when a check fails.
  if (content) *content = {};
  // Having neither part is valid: the content has no track, and `content` stays at its defaults.
  // Having just one is an error.
  if (!pool && !track) return true;
  if (!pool || !track) {
    *error = std::string("the track needs a segment pool and a track controller; found only the ") +
             (pool ? "pool in " + poolWhere : "controller in " + trackWhere);
    return false;
  }
  int scenes = static_cast<int>(pool->listSceneTerrain.size());
  for (int i = 0; i < scenes; ++i) {
    const std::vector<std::string>& codes =
        pool->listSceneTerrain[static_cast<size_t>(i)].listTerrain;
    for (size_t j = 0; j < codes.size(); ++j) {
      GameObject* t = pool->FindTemplate(codes[j]);
      if (!t) {
        *error = SceneName(i) + ": code " + std::to_string(j) + " \"" + codes[j] +
                 "\" names no segment template";
        return false;
      }
      // The scene is put in front of the template's message, giving for example: track scene 2:
      // segment "A00" has no length.
      if (!CheckTemplate(*t->GetComponent<TerrainInformation>(), codes[j], error)) {
        *error = SceneName(i) + ": " + *error;
        return false;
      }
    }
  }
  const std::vector<int>& normal = track->listIndexScenesNormal;
  const std::vector<int>& bonus = track->listIndexScenesBonus;
  if (normal.size() < 2) {
    *error =
        "the track needs at least two normal scenes, since a new one is drawn until it differs";
    return false;
  }
  if (std::find(normal.begin(), normal.end(), 0) == normal.end()) {
    *error = SceneName(0) + " must be a normal scene: a fresh start lays it";
    return false;
  }
  // While `laid` copies lie on the road, the next code's own copy is free
  // only if the scene has more codes than are laid besides it.
  auto checkList = [&](const std::vector<int>& list, int laid, const char* kind) {
    for (int s : list) {
      // The range test must precede the lookup below, which casts the index to an unsigned type.
      if (s < 0 || s >= scenes) {
        *error = SceneName(s) + " is listed as a " + kind + " scene but the pool has " +
                 std::to_string(scenes) + " scenes";
        return false;
      }
      int size =
          static_cast<int>(pool->listSceneTerrain[static_cast<size_t>(s)].listTerrain.size());
      if (size < laid) {
        *error = SceneName(s) + " has " + std::to_string(size) + " codes; a " + kind +
                 " scene needs at least " + std::to_string(laid) +
                 " so that its next code's copy is free while the others are laid";
        return false;
      }
    }
    return true;
  };
  // A bonus scene is run in reverse and then forward, so the larger of the two counts applies,
  // plus one for the next code. With both at 4, a normal scene needs 4 codes and a bonus scene 5.
  if (!checkList(normal, track->maxShowTerrainFront, "normal") ||
      !checkList(bonus, std::max(track->maxShowTerrainFront, track->maxShowTerrainBack) + 1,
                 "bonus"))
    return false;
  // Scene 0 is known to exist here: it was required in the normal list, and that list has just
  // passed the range test. Its templates were resolved in the loop over all codes.
  const std::vector<std::string>& first = pool->listSceneTerrain[0].listTerrain;
  if (!pool->FindTemplate(first[0])->GetComponent<TerrainInformation>()->supportMenu) {
    *error = SceneName(0) + ": its code 0 \"" + first[0] + "\" must be allowed under the menu";
    return false;
  }
  if (content) {
    content->found = true;
    content->normalScenes = normal;
    content->bonusScenes = bonus;
  }
  return true;
}

}  // namespace md
