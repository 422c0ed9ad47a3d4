// The track controller, on the main camera (other parts find it there): keeps
// a few pooled segments laid ahead of the runner, scrolls them toward it in
// the late per-frame pass, recycles the one that has fallen far enough
// behind, ramps the game speed, switches scenes (the bonus scene is laid in
// reverse first), slides the track back after a crash, tells where the track
// stands so the next run starts on the same stretch, and adds the distance
// scrolled to the score.
//
// Modes (told by runFront and the scene kind):
//   normal scene   ResetTerrain, SetNewScene   forward
//   bonus reverse  SetBonusScene               backward, speed climbing from 0
//   bonus road     the reverse stage reaching the scene's first code; forward
//                  to the scene's last code, left by SetNewScene(-1)
//
// Lifetimes: authored fields are the scene's; the laying state lives until
// the next ResetTerrain / SetNewScene / SetBonusScene; the counters (run)
// start again with every ResetTerrain.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/math.h"
#include "platform/engine/routine.h"
#include "state/modules.h"
#include "runner/track_scenes.h"
#include "state/track_point_source.h"
#include "world/create_pool_terrains.h"

namespace md {

class TerrainInformation;

class TerrainController : public Component, public TrackPointSource, public TrackScenes {
  MD_COMPONENT(TerrainController)

 public:
  // Scenes.
  int indexScenesNow = 0;
  std::vector<int> listIndexScenesNormal;
  std::vector<int> listIndexScenesBonus;
  int maxShowTerrainFront = 4;                        // laid when a normal scene starts
  int maxShowTerrainBack = 4;                         // laid when a bonus scene starts
  int originMaxShowFront = 4, originMaxShowBack = 4;  // as configured, kept at start
  // Laying.
  int runFront = 1;                        // 1 forward along the code list, -1 in reverse
  std::vector<ObjectRef> listShowTerrain;  // laid, in laying order
  int runCodeTerrain = 0;                  // code position of the next segment to lay
  float pointCodeTerrain = 0;              // z of the first segment laid on an empty track
  std::string listCodeTerrain;             // codes still to restore, or the laid snapshot
  // Speed.
  float numEditSpeed = 0.75f;  // scroll factor
  float timeChangeSpeed = 3;
  float stepSpeedMove = 0.001f;
  float destanShowMore = 15;  // margin behind the runner before recycling
  ComponentRef<CreatePoolTerrains> poolTerrains;
  float oldSpeedGame = 1;
  int oldIndexScenesNow = -1;
  // Crash slide.
  float pointFirst = 0;
  float distanEffect = 3;
  float speedEffect = 0.25f;  // per frame
  // Score and the rival indicator.
  float pointBySpeed = 1;
  ObjectRef effectAvatar;         // template: children "Avatar" (picture), "TextHighScore" (text)
  ObjectRef containEffectAvatar;  // where its copies go
  float oldTimeEffect = -1;       // game time of the last target-passed effect
  float oldTimeLoad = -1;         // game time of the last picture download
  // Each scene's look (its light, fog and sky), by scene index: the current
  // scene's is shown, the others hidden.
  std::vector<ObjectRef> listSceneLooks;
  // Until the main page starts runs, the track starts one as soon as the game
  // scene opens.
  bool startRunOnStart = false;

  // Run counters for the run report.
  int segmentsLaid = 0;
  int fellThroughRoad = 0;
  float topSpeedGame = 0;
  float distanceRun = 0;

  static void Describe(TypeBuilder<TerrainController>& t);

  void Start() override;
  void LateUpdate() override;

  void ResetTerrain();
  void SetNewScene(int indexScene) override;
  void SetBonusScene() override;
  void AddNewTerrain(bool handleSafe);
  // (scene, code position, z, ground height) of where the track stands; a
  // code position below 0 means "nothing worth saving".
  Vec4 GetPointRunTerrain() override;
  const std::string& CodeListNow() const override { return listCodeTerrain; }
  void GetListCodeTerrainNow();
  void UpdateSpeedMap();
  void UpdateSpeedBack();
  // The rival indicator's step, when its panel shows: the points still
  // missing to the target, or, once it is reached, the passed effect and the
  // next rival.
  void UpdateRivalIndicator();
  void CreateEffectAvatar(const SpriteRef& picture, const std::string& name);
  // Downloads a rival's picture into the panel (http and https only).
  Routine LoadImage(std::string url);

  // The code list and the pooled copies of a scene, or null.
  const std::vector<std::string>* Codes(int scene) const;
  const std::vector<ObjectRef>* Uses(int scene) const;
  bool IsNormalScene(int scene) const;

 private:
  void ClearTrack();
  void RestoreOrigins();
  float ScrollAndRecycle();
  void CrashSlide();
  void ScoreStep(float step);
  void CheckFeetOnRoad();
  bool Tutorial() const;
  bool IsUpcoming(int position, int next, int count) const;
  GameObject* FreeCopy(const std::vector<ObjectRef>& uses, const std::vector<std::string>& codes,
                       const std::string& code, int next, bool searchAll) const;
  GameObject* ChooseAlternative(GameObject* base, const std::vector<ObjectRef>& uses,
                                const std::vector<std::string>& codes, int next);
  float GroundHeight() const;
  bool RoadBelow(Vec3 from, float rise, float* top) const;

  void ShowSceneLook();

  int64_t lastScoreShown_ = -1;
  int lookShown_ = -1;
  bool feetBelowRoad_ = false;
};

// How many rivals the three lists describe: they are walked together, so an
// entry without its partners in the other lists is never read.
size_t RivalsWalkable();
// Whether a picture address may be fetched: http or https only.
bool IsWebAddress(std::string_view url);

// The score as the HUD shows it: rounded, left-padded with "0" to seven
// digits (a longer number in full).
std::string ScoreDigits(double score);

}  // namespace md
