/*
 * Builds a rolling road from pooled segments and moves it past the origin. LateUpdate drives it:
 * it scrolls the laid segments, drops the oldest and calls AddNewTerrain for the next, then turns
 * the distance into score. listShowTerrain holds the laid segments in laying order, runCodeTerrain
 * the next code, and runFront the direction, 1 for normal running and -1 while a bonus road is
 * shown backwards. ResetTerrain, SetNewScene and SetBonusScene each clear the road and lay it
 * afresh; Start must run first, since they rely on the show counts it saves.
 */
#include "world/terrain_controller.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/text_display.h"
#include "platform/physics/physics_world.h"
#include "state/modules.h"
#include "state/score_rounding.h"
#include "world/terrain_information.h"
#include "world/world_counters.h"

namespace md {

namespace {

TerrainInformation* InfoOf(GameObject* segment) {
  return segment ? segment->GetComponent<TerrainInformation>() : nullptr;
}

float LengthOf(GameObject* segment) {
  TerrainInformation* info = InfoOf(segment);
  return info ? info->lengthTerrain : 0;
}

float ZOf(GameObject* segment) {
  return segment->GetTransform().Position().z;
}

void MoveZ(GameObject* segment, float dz) {
  Vec3 p = segment->GetTransform().Position();
  p.z += dz;
  segment->GetTransform().SetPosition(p);
}

}  // namespace

std::string ScoreDigits(double score) {
  std::string digits = std::to_string(RoundHalfToEven(score));
  // 1234 becomes 0001234; a number of seven digits or more is left as it is.
  if (digits.size() < 7) digits.insert(0, 7 - digits.size(), '0');
  return digits;
}

void TerrainController::Describe(TypeBuilder<TerrainController>& t) {
  // UpdateSpeedMap and UpdateSpeedBack are scheduled by these names, so a rename has to reach
  // CallLater and CancelCall too.
  t.Field("indexScenesNow", &TerrainController::indexScenesNow)
      .Field("listIndexScenesNormal", &TerrainController::listIndexScenesNormal)
      .Field("listIndexScenesBonus", &TerrainController::listIndexScenesBonus)
      .Field("maxShowTerrainFront", &TerrainController::maxShowTerrainFront)
      .Field("maxShowTerrainBack", &TerrainController::maxShowTerrainBack)
      .Field("numEditSpeed", &TerrainController::numEditSpeed)
      .Field("timeChangeSpeed", &TerrainController::timeChangeSpeed)
      .Field("stepSpeedMove", &TerrainController::stepSpeedMove)
      .Field("destanShowMore", &TerrainController::destanShowMore)
      .Field("poolTerrains", &TerrainController::poolTerrains)
      .Field("oldSpeedGame", &TerrainController::oldSpeedGame)
      .Field("distanEffect", &TerrainController::distanEffect)
      .Field("speedEffect", &TerrainController::speedEffect)
      .Field("pointBySpeed", &TerrainController::pointBySpeed)
      .Field("effectAvatar", &TerrainController::effectAvatar)
      .Field("containEffectAvatar", &TerrainController::containEffectAvatar)
      .Field("startRunOnStart", &TerrainController::startRunOnStart)
      .Field("listSceneLooks", &TerrainController::listSceneLooks)
      .Operation("UpdateSpeedMap", &TerrainController::UpdateSpeedMap)
      .Operation("UpdateSpeedBack", &TerrainController::UpdateSpeedBack)
      .Operation("ResetTerrain", &TerrainController::ResetTerrain)
      .Operation("SetBonusScene", &TerrainController::SetBonusScene);
}

void TerrainController::Start() {
  if (GameObject* pool = Modules::poolTerrains.Get())
    if (auto* build = pool->GetComponent<CreatePoolTerrains>()) poolTerrains = build;
  originMaxShowFront = maxShowTerrainFront;
  originMaxShowBack = maxShowTerrainBack;
  if (startRunOnStart) {
    ResetTerrain();
    Modules::statusGame = StatusGame::play;
  }
}

// ---- Scenes and copies --------------------------------------------------------

const std::vector<std::string>* TerrainController::Codes(int scene) const {
  CreatePoolTerrains* pool = poolTerrains.Get();
  if (!pool || scene < 0 || scene >= static_cast<int>(pool->listSceneTerrain.size()))
    return nullptr;
  return &pool->listSceneTerrain[static_cast<size_t>(scene)].listTerrain;
}

const std::vector<ObjectRef>* TerrainController::Uses(int scene) const {
  CreatePoolTerrains* pool = poolTerrains.Get();
  if (!pool || scene < 0 || scene >= static_cast<int>(pool->listUseTerrain.size())) return nullptr;
  return &pool->listUseTerrain[static_cast<size_t>(scene)].listTerrain;
}

bool TerrainController::IsNormalScene(int scene) const {
  return std::find(listIndexScenesNormal.begin(), listIndexScenesNormal.end(), scene) !=
         listIndexScenesNormal.end();
}

bool TerrainController::Tutorial() const {
  return Modules::gameGuide == "YES";
}

// Whether the copy at `position` will be laid for its own code before one
// laid now at `next` is recycled: the next `count` positions, counted round
// the end of the list (or of the tutorial's first codes) as laying does.
bool TerrainController::IsUpcoming(int position, int next, int count) const {
  const std::vector<ObjectRef>* uses = Uses(indexScenesNow);
  int size = uses ? static_cast<int>(uses->size()) : 0;
  // The tutorial repeats only the first maxShowTerrainFront codes, so copies past them are not
  // counted as upcoming.
  int cycle = Tutorial() ? std::min(maxShowTerrainFront, size) : size;
  if (cycle <= 0 || position >= cycle) return false;
  // The extra cycle makes a negative remainder positive. With 10 codes, next 8 and count 4,
  // position 1 is 3 ahead and so upcoming, while position 2 is 4 ahead and free.
  int ahead = ((position - next) % cycle + cycle) % cycle;
  return ahead < count;
}

// An idle copy of `code` that laying will not need for its own position while
// this one is laid. The alternative search keeps the order of positions
// before `next`, then those after the laying window; `searchAll` also looks
// inside the window, for when the segment's own copy is busy.
GameObject* TerrainController::FreeCopy(const std::vector<ObjectRef>& uses,
                                        const std::vector<std::string>& codes,
                                        const std::string& code, int next, bool searchAll) const {
  int size = static_cast<int>(uses.size());
  auto usable = [&](int p) -> GameObject* {
    GameObject* copy = uses[static_cast<size_t>(p)].Get();
    if (!copy || copy->ActiveSelf()) return nullptr;
    TerrainInformation* info = InfoOf(copy);
    // A copy without its own information goes by the code listed at the same position, so uses and
    // codes must run in parallel; AddNewTerrain checks their sizes.
    const std::string& copyCode = info ? info->codeTerrain : codes[static_cast<size_t>(p)];
    if (copyCode != code || IsUpcoming(p, next, maxShowTerrainFront)) return nullptr;
    return copy;
  };
  for (int p = 0; p < next && p < size; ++p)
    if (GameObject* copy = usable(p)) return copy;
  for (int p = searchAll ? next : next + maxShowTerrainFront; p < size; ++p)
    if (GameObject* copy = usable(p)) return copy;
  return nullptr;
}

GameObject* TerrainController::ChooseAlternative(GameObject* base,
                                                 const std::vector<ObjectRef>& uses,
                                                 const std::vector<std::string>& codes, int next) {
  TerrainInformation* info = InfoOf(base);
  static const std::vector<std::string> kNone;
  const std::vector<std::string>& alts = info ? info->listTerrainRan : kNone;
  // Stays -1 when no alternative is chosen, and the base segment is returned.
  int pick = -1;
  if (!listCodeTerrain.empty()) {
    // A saved track is being restored: its next code is consumed even when
    // it is not an alternative here.
    size_t cut = listCodeTerrain.find(';');
    // From A;B;C this takes A and leaves B;C; the last code leaves the list empty, and the next
    // call draws at random again.
    std::string first = listCodeTerrain.substr(0, cut);
    listCodeTerrain = cut == std::string::npos ? std::string() : listCodeTerrain.substr(cut + 1);
    auto it = std::find(alts.begin(), alts.end(), first);
    if (it != alts.end()) pick = static_cast<int>(it - alts.begin());
  } else {
    Random& random = GetEngine().GetRandom();
    int r = random.Range(0, 100);
    if (info && r < info->percentRan && !alts.empty())
      pick = random.Range(0, static_cast<int>(alts.size()));
  }
  if (pick < 0) return base;
  GameObject* alternative = FreeCopy(uses, codes, alts[static_cast<size_t>(pick)], next, false);
  return alternative ? alternative : base;
}

// ---- Laying -------------------------------------------------------------------

void TerrainController::AddNewTerrain(bool handleSafe) {
  const std::vector<std::string>* codes = Codes(indexScenesNow);
  const std::vector<ObjectRef>* uses = Uses(indexScenesNow);
  // A scene's copies exist once the pool has built the whole scene.
  if (!codes || !uses || uses->empty() || uses->size() != codes->size()) return;
  int size = static_cast<int>(uses->size());
  if (runCodeTerrain < size) {
    if (runCodeTerrain < 0) {
      // The bonus scene has been laid backwards down to its first code: turn
      // and run it forward from the code after the laid ones.
      runCodeTerrain = static_cast<int>(listShowTerrain.size());
      // After backward laying the list ends with code 0; reversed, it starts there. Codes 3, 2, 1,
      // 0 become 0, 1, 2, 3, and laying goes on with code 4, the size of the list.
      std::reverse(listShowTerrain.begin(), listShowTerrain.end());
      CancelCall("UpdateSpeedBack");
      // The speed saved by SetBonusScene replaces the backward one, once its ramp is cancelled.
      Modules::speedGame = oldSpeedGame;
      Modules::startBonusRoad = true;
      runFront = 1;
      // Lays the segment this call was asked for; the index is no longer negative, so the call
      // does not come back here.
      AddNewTerrain(handleSafe);
      Modules::ShowMessageBonusRoad(2);  // the road is coming: its banner
      return;
    }
  } else {
    if (Modules::useBonus) return;  // the bonus road ends with its last code
    runCodeTerrain = 0;
  }
  if (Tutorial() && runCodeTerrain >= maxShowTerrainFront) runCodeTerrain = 0;

  int next = runCodeTerrain;
  GameObject* segment = (*uses)[static_cast<size_t>(next)].Get();
  // Only forward laying uses alternatives; a backward bonus road keeps its own codes.
  if (runFront >= 1) segment = ChooseAlternative(segment, *uses, *codes, next);
  if (!segment || segment->ActiveSelf()) {
    // The segment's own copy is laid already (a replacement taken earlier):
    // laying it again would move it and leave a hole in the road.
    segment = FreeCopy(*uses, *codes, (*codes)[static_cast<size_t>(next)], next, true);
  }
  if (segment) {
    // The first segment of an empty road sits at pointCodeTerrain; later ones are placed edge to
    // edge with the last. With the last centred at 40, lengths 30 and 20 put the new centre at 40
    // + 15 + 10 = 65 going forward and at 15 going backward.
    float z = pointCodeTerrain;
    if (!listShowTerrain.empty()) {
      GameObject* last = listShowTerrain.back().Get();
      if (last)
        z = ZOf(last) + static_cast<float>(runFront) * 0.5f * LengthOf(last) +
            static_cast<float>(runFront) * 0.5f * LengthOf(segment);
    }
    segment->GetTransform().SetPosition({0, 0, z});
    segment->SetActive(true);
    if (TerrainInformation* info = InfoOf(segment)) info->Restart(handleSafe);
    listShowTerrain.push_back(segment->Ref());
    ++segmentsLaid;
  } else {
    LogOnce(LogLevel::kWarning, "track-no-free-copy",
            "track: no free copy of \"" + (*codes)[static_cast<size_t>(next)] + "\" to lay");
  }
  // Moves on even if nothing was laid, so a code without a free copy is skipped instead of
  // blocking the road.
  runCodeTerrain += runFront >= 1 ? 1 : -1;
}

void TerrainController::ClearTrack() {
  // Hidden segments count as idle copies again and can be laid at once.
  for (const ObjectRef& ref : listShowTerrain)
    if (GameObject* segment = ref.Get()) segment->SetActive(false);
  listShowTerrain.clear();
}

void TerrainController::RestoreOrigins() {
  maxShowTerrainFront = originMaxShowFront;
  maxShowTerrainBack = originMaxShowBack;
}

void TerrainController::ResetTerrain() {
  // Both may be pending from an earlier run; a second UpdateSpeedMap chain would raise the speed
  // twice as often.
  CancelCall("UpdateSpeedBack");
  CancelCall("UpdateSpeedMap");
  oldIndexScenesNow = -1;
  if (GameObject* city = Modules::panelFakeCity.Get()) city->SetActive(true);
  RestoreOrigins();
  indexScenesNow = Modules::indexTypeTerrain;
  runCodeTerrain = Modules::indexRunTerrain;
  pointCodeTerrain = Modules::pointRunTerrain;
  listCodeTerrain = Modules::listCodeTerrain;
  // A saved point is only trusted on a normal scene and inside its code list;
  // otherwise the road starts from the first normal scene's first code.
  const std::vector<std::string>* codes = Codes(indexScenesNow);
  if (!IsNormalScene(indexScenesNow) || !codes || runCodeTerrain < 0 ||
      runCodeTerrain >= static_cast<int>(codes->size())) {
    // A normal scene with an unusable code index is kept and starts from its first code; only a
    // scene that is not normal is replaced.
    if (!IsNormalScene(indexScenesNow))
      indexScenesNow = listIndexScenesNormal.empty() ? 0 : listIndexScenesNormal.front();
    runCodeTerrain = 0;
    pointCodeTerrain = 0;
    listCodeTerrain.clear();
  }
  runFront = 1;
  ClearTrack();
  segmentsLaid = 0;
  fellThroughRoad = 0;
  WorldCounters::Reset();
  topSpeedGame = Modules::speedGame;
  distanceRun = 0;
  // -1 differs from a starting score of 0, so the first text is written.
  lastScoreShown_ = -1;
  feetBelowRoad_ = false;
  // A call may lay nothing, so the tries are limited: for 5 segments at most 10. The first segment
  // passes false to Restart, the others true.
  for (int tries = 0; static_cast<int>(listShowTerrain.size()) < maxShowTerrainFront &&
                      tries < 2 * maxShowTerrainFront;
       ++tries)
    AddNewTerrain(!listShowTerrain.empty());
  CallLater("UpdateSpeedMap", timeChangeSpeed);
}

void TerrainController::SetNewScene(int indexScene) {
  if (GameObject* city = Modules::panelFakeCity.Get()) city->SetActive(true);
  RestoreOrigins();
  runFront = 1;
  int current = indexScenesNow;
  ClearTrack();
  int scene = indexScene;
  // A scene remembered by SetBonusScene wins over the argument, once: after a bonus road the run
  // returns to it.
  if (oldIndexScenesNow != -1) {
    scene = oldIndexScenesNow;
    oldIndexScenesNow = -1;
  }
  if (scene < 0) {
    // The loop below draws until it finds a different scene, so it would never end if there were
    // none.
    bool another = std::any_of(listIndexScenesNormal.begin(), listIndexScenesNormal.end(),
                               [current](int s) { return s != current; });
    if (another) {
      Random& random = GetEngine().GetRandom();
      do {
        scene = listIndexScenesNormal[static_cast<size_t>(
            random.Range(0, static_cast<int>(listIndexScenesNormal.size())))];
      } while (scene == current);
    } else {
      scene = current;
    }
  }
  indexScenesNow = scene;
  pointCodeTerrain = 0;
  listCodeTerrain.clear();
  for (int i = 0; i < maxShowTerrainFront; ++i) AddNewTerrain(true);
}

void TerrainController::SetBonusScene() {
  // Without a bonus scene there is no bonus road to lay: nothing to do.
  if (listIndexScenesBonus.empty()) return;
  if (GameObject* city = Modules::panelFakeCity.Get()) city->SetActive(false);
  // Counted from the saved values, so repeated bonus roads do not add up.
  maxShowTerrainFront = originMaxShowFront + 1;
  maxShowTerrainBack = originMaxShowBack + 1;
  // Saved before the stop; AddNewTerrain gives it back when the road turns.
  oldSpeedGame = Modules::speedGame;
  Modules::speedGame = 0;
  runFront = -1;
  ClearTrack();
  oldIndexScenesNow = indexScenesNow;
  Random& random = GetEngine().GetRandom();
  indexScenesNow = listIndexScenesBonus[static_cast<size_t>(
      random.Range(0, static_cast<int>(listIndexScenesBonus.size())))];
  const std::vector<std::string>* codes = Codes(indexScenesNow);
  // Laying starts from the last code and goes down, so the road is first shown in reverse.
  runCodeTerrain = codes ? static_cast<int>(codes->size()) - 1 : 0;
  pointCodeTerrain = 0;
  listCodeTerrain.clear();
  for (int i = 0; i < maxShowTerrainBack; ++i) AddNewTerrain(true);
  CallLater("UpdateSpeedBack", Modules::timeShowChest);
}

// ---- Speed ------------------------------------------------------------------------

void TerrainController::UpdateSpeedMap() {
  if (Modules::statusGame == StatusGame::play) {
    // The cap is tested before adding, so the speed can be up to one step over it until the next
    // call, which cuts it back and ends the chain. ResetTerrain starts a new one. Outside play the
    // chain keeps ticking without adding.
    if (Modules::speedGame > Modules::maxSpeedGame) {
      Modules::speedGame = Modules::maxSpeedGame;
      return;
    }
    Modules::speedGame += stepSpeedMove;
  }
  CallLater("UpdateSpeedMap", timeChangeSpeed);
}

// Works in steps of 0.75 every 0.25 s: from 0 it takes 14 calls to pass 10, ending at 10.5.
void TerrainController::UpdateSpeedBack() {
  Modules::speedGame += 0.75f;
  if (Modules::speedGame < 10) CallLater("UpdateSpeedBack", 0.25f);
}

// ---- The track point ----------------------------------------------------------------

// The top of the road straight below `from` (searched from `rise` above it),
// skipping the runner's own colliders.
bool TerrainController::RoadBelow(Vec3 from, float rise, float* top) const {
  auto* physics = GetEngine().GetService<PhysicsWorld>();
  if (!physics) return false;
  const GameObject* runner = Modules::mainCharacter.Get();
  Ray ray;
  ray.origin = {from.x, from.y + rise, from.z};
  ray.direction = {0, -1, 0};
  // Adding rise keeps the reach at 50 below the given point, however high the ray starts.
  ray.maxDistance = rise + 50;
  ray.mask = GetEngine().Layers().Mask({"KVT-Terrain"});
  ray.ignore = runner;
  RaycastHit hit;
  // Without a hit top is left untouched, so callers must test the result first.
  if (!physics->Raycast(ray, &hit)) return false;
  *top = hit.point.y;
  return true;
}

float TerrainController::GroundHeight() const {
  const GameObject* runner = Modules::mainCharacter.Get();
  float top = 0;
  return RoadBelow(runner ? runner->GetTransform().Position() : Vec3{}, 1, &top) ? top : 0;
}

void TerrainController::GetListCodeTerrainNow() {
  // Appends to what is already there; GetPointRunTerrain clears the string before calling. Three
  // segments give A;B;C, the form ChooseAlternative takes apart.
  for (const ObjectRef& ref : listShowTerrain) {
    TerrainInformation* info = InfoOf(ref.Get());
    if (!info) continue;
    if (!listCodeTerrain.empty()) listCodeTerrain += ';';
    listCodeTerrain += info->codeTerrain;
  }
}

Vec4 TerrainController::GetPointRunTerrain() {
  // A point on the bonus road is never saved: scene 0 code 0 would otherwise
  // replace the last normal stretch.
  if (!IsNormalScene(indexScenesNow)) return {0, -1, 0, 0};
  float x = static_cast<float>(indexScenesNow);
  float g = GroundHeight();
  // runCodeTerrain is the next code to lay, so stepping back by the number shown gives the first
  // visible one: 7 with 5 shown gives 2. With 10 codes, 2 gives -3, which wraps to 7.
  int y = runCodeTerrain - maxShowTerrainFront;
  listCodeTerrain.clear();
  const std::vector<ObjectRef>* uses = Uses(indexScenesNow);
  if (y < 0) y += Tutorial() ? maxShowTerrainFront : (uses ? static_cast<int>(uses->size()) : 0);
  if (listShowTerrain.size() >= 2) {
    TerrainInformation* first = InfoOf(listShowTerrain[0].Get());
    TerrainInformation* second = InfoOf(listShowTerrain[1].Get());
    if (first && second) {
      // True once the second segment's near edge is less than destanShowMore ahead of z 0: with
      // length 40 and destanShowMore 5, below z 25.
      bool secondClose =
          ZOf(listShowTerrain[1].Get()) < 0.5f * second->lengthTerrain + destanShowMore;
      // The first segment is nearly past and the second lacks supportMenu, so the first is
      // reported at z 0 instead of where it has got to.
      if (first->supportMenu && !second->supportMenu && secondClose) {
        GetListCodeTerrainNow();
        return {x, static_cast<float>(y), 0, 0};
      }
      if (!first->supportMenu) {
        // Steps back to the nearest earlier code with supportMenu, without wrapping; the min keeps
        // p inside the list. If there is none, the index is -1, which ResetTerrain does not accept
        // as a starting point.
        for (int p = std::min(y, uses ? static_cast<int>(uses->size()) : 0) - 1; p >= 0; --p)
          if (TerrainInformation* info = InfoOf((*uses)[static_cast<size_t>(p)].Get());
              info && info->supportMenu)
            return {x, static_cast<float>(p), 0, 0};
        return {x, -1, 0, 0};
      }
    }
  }
  float z = 0;
  if (!listShowTerrain.empty()) {
    if (GameObject* first = listShowTerrain[0].Get()) z = ZOf(first);
    GetListCodeTerrainNow();
  }
  return {x, static_cast<float>(y), z, g};
}

// ---- The late pass ----------------------------------------------------------------

void TerrainController::CrashSlide() {
  if (Modules::statusGame != StatusGame::over || Modules::runGameOverEffect) return;
  if (listShowTerrain.empty() || !listShowTerrain[0].Get()) return;
  if (!Modules::getPointFirst) {
    Modules::getPointFirst = true;
    pointFirst = ZOf(listShowTerrain[0].Get());
  }
  for (const ObjectRef& ref : listShowTerrain)
    if (GameObject* segment = ref.Get()) MoveZ(segment, speedEffect);
  if (ZOf(listShowTerrain[0].Get()) > pointFirst + distanEffect) Modules::runGameOverEffect = true;
}

float TerrainController::ScrollAndRecycle() {
  if (Modules::statusGame != StatusGame::play && Modules::statusGame != StatusGame::bonusEffect)
    return 0;
  if (GameObject* bonus = Modules::panelBGEffectBonus.Get();
      bonus && bonus->ActiveInHierarchy() && !Modules::runAffterDownBonus)
    return 0;
  if (listShowTerrain.empty()) return 0;
  float step = numEditSpeed * Modules::speedGame * Modules::speedAddMoreUse *
               GetEngine().GetClock().DeltaTime();
  float dz = -static_cast<float>(runFront) * step;
  for (const ObjectRef& ref : listShowTerrain)
    if (GameObject* segment = ref.Get()) MoveZ(segment, dz);

  GameObject* first = listShowTerrain.front().Get();
  GameObject* last = listShowTerrain.back().Get();
  bool recycle = false;
  // Forward, the oldest segment goes when its far edge is destanShowMore behind z 0: with length
  // 40 and destanShowMore 5, at z -25. Backward, the trigger is the newest segment's centre
  // reaching -destanShowMore, when more road is needed behind it. A lost segment also triggers it.
  if (runFront >= 1)
    recycle = !first || ZOf(first) <= -0.5f * LengthOf(first) - destanShowMore;
  else
    recycle = !last || ZOf(last) >= -destanShowMore;
  if (recycle) {
    if (first) first->SetActive(false);
    // In both directions the front of the list is the oldest segment and so the one to drop.
    listShowTerrain.erase(listShowTerrain.begin());
    AddNewTerrain(true);
  }
  return step;
}

void TerrainController::ScoreStep(float step) {
  // Neither the tutorial nor the backward bonus road earns points.
  if (Tutorial() || runFront < 0) return;
  Modules::scorePlayer += step * pointBySpeed * static_cast<float>(Modules::xPointPlayer);
  if (GameObject* panel = Modules::panelHighScoreNow.Get(); panel && panel->ActiveInHierarchy())
    UpdateRivalIndicator();
  int64_t shown = RoundHalfToEven(Modules::scorePlayer);
  // The text changes only with the rounded number: going from 41.6 to 42.3 still shows 42 and
  // writes nothing.
  if (shown == lastScoreShown_) return;
  lastScoreShown_ = shown;
  if (GameObject* text = Modules::textScorePlay.Get())
    if (auto* display = text->GetComponent<TextDisplay>())
      display->SetText(ScoreDigits(Modules::scorePlayer));
}

// Counts each time the runner's feet sink more than a unit below the top of
// the road under it: the road has let it through.
void TerrainController::CheckFeetOnRoad() {
  GameObject* runner = Modules::mainCharacter.Get();
  if (!runner || Modules::statusGame != StatusGame::play) return;
  Vec3 feet = runner->GetTransform().Position();
  float top = 0;
  // Starting 50 units up finds a road that is already above the feet; a ray from the feet would
  // start beneath it and miss.
  bool below = RoadBelow(feet, 50, &top) && top - feet.y > 1;
  if (below && !feetBelowRoad_) ++fellThroughRoad;
  feetBelowRoad_ = below;
}

void TerrainController::ShowSceneLook() {
  // Runs through the looks only when the scene has changed. Index i of the list belongs to scene
  // i, so a scene beyond the list switches them all off.
  if (lookShown_ == indexScenesNow || listSceneLooks.empty()) return;
  lookShown_ = indexScenesNow;
  for (size_t i = 0; i < listSceneLooks.size(); ++i)
    if (GameObject* look = listSceneLooks[i].Get()) look->SetActive(static_cast<int>(i) == indexScenesNow);
}

void TerrainController::LateUpdate() {
  ShowSceneLook();
  CrashSlide();
  float step = ScrollAndRecycle();
  // The step is 0 while the road is held, so neither distance nor score grows; the backward bonus
  // road adds no distance either.
  if (step > 0) {
    if (runFront >= 1) distanceRun += step;
    ScoreStep(step);
  }
  if (Modules::statusGame == StatusGame::play)
    topSpeedGame = std::max(topSpeedGame, Modules::speedGame);
  CheckFeetOnRoad();
}

}  // namespace md
