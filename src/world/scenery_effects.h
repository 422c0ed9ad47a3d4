// Small self-contained scenery components: the falling bonus-road tile, the
// fog that thickens as the balloon climbs, the signal light, the spinning sky
// and models, the effect angle that suits the screen's shape, the count-up of
// a total on a text, and three one-line scene helpers.
#pragma once

#include <memory>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ranges.h"
#include "platform/render/material.h"
#include "runner/track_scenes.h"

namespace md {

class SceneEnvironment;
class MeshRenderer;
class UiText;
class UiPicture;

// A bonus-road tile: dips when the runner lands on it, springs back, waits,
// then falls away; the runner's ground probe reads a falling tile as no ground.
// Once per enabling, so a pooled segment's tiles react afresh when laid again.
class BonusRoadDown : public Component {
  MD_COMPONENT(BonusRoadDown)

 public:
  ObjectRef parentTran;  // what moves
  RangeF timeFall{0.1f, 0.5f};
  float timeDownStart = 0.2f, timeDownEnd = 0.4f, timeDownTrap = 2;
  float speedDownStart = 16, speedDownEnd = 8, speedDownTrap = 70;
  int percentPlay = 100;
  // State (one enabling).
  bool statusRun = false;
  float runStart = 0, runEnd = 0, runTrap = 0;
  bool startRunStart = false, startRunEnd = false, startRunTrap = false;

  static void Describe(TypeBuilder<BonusRoadDown>& t);

  void OnEnable() override;
  void OnContactBegin(const Contact& contact) override;
  void Update() override;
  void StartTrap();
  bool GetStatusTrap() const { return startRunTrap; }
  // The runner lands on the tile (what a contact from the runner's layer does).
  void Touch(bool byRunner);

 private:
  void Move(float dy);
  // Where parentTran rested before the tile first moved it: a tile that fell
  // is back there when its segment is laid again.
  bool hasRest_ = false;
  float restY_ = 0;
};

// During the balloon flight: the higher the runner, the nearer the fog and
// the fainter the city backdrop.
class ChangeHeightFog : public Component, public HeightFog {
  MD_COMPONENT(ChangeHeightFog)

 public:
  float maxHeight = 50;
  Vec2 fogOrigin{70, 130};
  Vec2 fogMinValue{0, 30};
  MaterialRef matBGFakeCity;
  Color colorOrigin{1, 1, 1, 1};
  ComponentRef<SceneEnvironment> environment;  // the scene's fog; found when not set

  static void Describe(TypeBuilder<ChangeHeightFog>& t);

  void PhysicsStep() override;
  void ResetValue();
  // Enabled while it follows the runner, starting from the fog of the look
  // in force; switched off with that look's fog given back.
  void SetFogFollow(bool on) override;

 private:
  SceneEnvironment* Environment();
  // Starts from `e`'s own fog (a scene change mid-flight brings another look).
  void Follow(SceneEnvironment* e);
};

// A signal light cycling green, yellow, red (green, red without yellow).
class ChangeLightFence : public Component {
  MD_COMPONENT(ChangeLightFence)

 public:
  MaterialRef lightRed, lightGreen, lightYellow;
  RangeF timeChange{5, 10};
  bool lightRedNow = true, lightYellowNow = false;

  static void Describe(TypeBuilder<ChangeLightFence>& t);

  void Start() override;
  void UpdateNewLight();

 private:
  void Show(const MaterialRef& m);
  MeshRenderer* myMesh_ = nullptr;
};

class RotateSkyBox : public Component {
  MD_COMPONENT(RotateSkyBox)

 public:
  MaterialRef myMatSky;
  float speed = 1;  // degrees per second

  static void Describe(TypeBuilder<RotateSkyBox>& t);
  void Update() override;
};

class RotateZModels : public Component {
  MD_COMPONENT(RotateZModels)

 public:
  float speedRotate = 100;
  bool startStatus = false;
  Vec3 originAngle;

  static void Describe(TypeBuilder<RotateZModels>& t);
  void PhysicsStep() override;
  void StartRotate() { startStatus = true; }
  void StopRotate();
};

class RotateQuads : public Component {
  MD_COMPONENT(RotateQuads)

 public:
  float speedRotate = 100;

  static void Describe(TypeBuilder<RotateQuads>& t);
  void PhysicsStep() override;
};

// Turns an effect to suit the screen: -135 degrees on portrait, -110 on landscape.
class RotateParticleSpeed : public Component {
  MD_COMPONENT(RotateParticleSpeed)

 public:
  float numChange = 15;

  static void Describe(TypeBuilder<RotateParticleSpeed>& t);
  void Update() override;
  static float AngleFor(int screenWidth, int screenHeight, float numChange);
};

// Counts a number up on a text while the text pulses in colour and size.
class EffectUpScore : public Component {
  MD_COMPONENT(EffectUpScore)

 public:
  int timeEffect = 10;  // steps of the count
  int runTime = 0;
  int timeHalfEffect = 5;
  Color colorEffect{1, 0.92f, 0.016f, 1};
  int addSizeFont = 5;
  bool mesEffect = false;
  Color oldColor{1, 1, 1, 1};
  float oldSize = 20;
  float stepScore = 0;
  Color stepColor{0, 0, 0, 0};
  float stepSize = 0;
  bool runUp = true;
  float scoreNew = 0, scoreRun = 0;

  static void Describe(TypeBuilder<EffectUpScore>& t);
  void Start() override;
  void PhysicsStep() override;
  void StartEffect(float score);

 private:
  UiText* Text();
  UiText* myText_ = nullptr;
  bool looked_ = false;
};

// Switches its object off, from the end of an animation.
class DisableMe : public Component {
  MD_COMPONENT(DisableMe)

 public:
  static void Describe(TypeBuilder<DisableMe>& t) {
    t.Operation("DisableObjects", &DisableMe::DisableObjects);
  }
  void DisableObjects() { Object().SetActive(false); }
};

// A placeholder that switches itself off once a downloaded picture is in place.
class AutoDisableMe : public Component {
  MD_COMPONENT(AutoDisableMe)

 public:
  ComponentRef<UiPicture> imageCheck;

  static void Describe(TypeBuilder<AutoDisableMe>& t);
  void PhysicsStep() override;
};

// Plays the bonus-text sound each time its object is switched on.
class PlayAudioOnEnable : public Component {
  MD_COMPONENT(PlayAudioOnEnable)

 public:
  static void Describe(TypeBuilder<PlayAudioOnEnable>&) {}
  void OnEnable() override;
};

}  // namespace md
