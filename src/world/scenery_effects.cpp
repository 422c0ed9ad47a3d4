/*
 * Runs small, independent pieces of scenery and interface animation. They advance a little in each
 * Update or PhysicsStep, while the tile and the signal light also schedule their own named
 * operations for later. Several keep the look they started from, such as the tile's height, the
 * fog distances and the text's colour and size, so that it can be put back. They share no state
 * with each other beyond what they read from Modules.
 */
#include "world/scenery_effects.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/layers.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/contact.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/scene_environment.h"
#include "platform/ui/ui_picture.h"
#include "platform/ui/ui_text.h"
#include "state/modules.h"
#include "state/score_rounding.h"

namespace md {

// ---- Bonus-road tile ---------------------------------------------------------

void BonusRoadDown::Describe(TypeBuilder<BonusRoadDown>& t) {
  t.Field("parentTran", &BonusRoadDown::parentTran)
      .Field("timeFall", &BonusRoadDown::timeFall)
      .Field("timeDownStart", &BonusRoadDown::timeDownStart)
      .Field("timeDownEnd", &BonusRoadDown::timeDownEnd)
      .Field("timeDownTrap", &BonusRoadDown::timeDownTrap)
      .Field("speedDownStart", &BonusRoadDown::speedDownStart)
      .Field("speedDownEnd", &BonusRoadDown::speedDownEnd)
      .Field("speedDownTrap", &BonusRoadDown::speedDownTrap)
      .Field("percentPlay", &BonusRoadDown::percentPlay)
      .Operation("StartTrap", &BonusRoadDown::StartTrap);
}

void BonusRoadDown::OnEnable() {
  // hasRest_ is false until the tile first moves; before that there is no height to put back.
  if (GameObject* target = parentTran.Get(); target && hasRest_) {
    Transform& t = target->GetTransform();
    Vec3 p = t.LocalPosition();
    t.SetLocalPosition({p.x, restY_, p.z});
  }
  statusRun = false;
  // A fall still pending from the last enabling would drop the freshly laid tile.
  CancelCall("StartTrap");
  runStart = runEnd = runTrap = 0;
  startRunStart = startRunEnd = startRunTrap = false;
}

void BonusRoadDown::OnContactBegin(const Contact& contact) {
  GameObject* other = contact.other ? &contact.other->Object() : nullptr;
  Touch(other && other->Layer() == GetEngine().Layers().Find("KVT-Hero"));
}

// A percentPlay of 100 accepts every draw from 0 to 99, and 0 accepts none.
void BonusRoadDown::Touch(bool byRunner) {
  if (statusRun) return;
  // The chance is drawn for every contact, the runner's or not, so other
  // bodies change what the next contact draws.
  if (GetEngine().GetRandom().Range(0, 100) >= percentPlay || !byRunner) return;
  statusRun = true;
  runStart = 0;
  startRunStart = true;
}

void BonusRoadDown::Move(float dy) {
  if (GameObject* target = parentTran.Get()) {
    Transform& t = target->GetTransform();
    Vec3 p = t.LocalPosition();
    // The resting height is taken at the first move and not read again, so a tile that has already
    // dipped or fallen cannot pass its lower height off as the resting one.
    if (!hasRest_) {
      hasRest_ = true;
      restY_ = p.y;
    }
    p.y += dy;
    t.SetLocalPosition(p);
  }
}

// Runs at most one phase per frame. With the defaults the dip goes down 16 * 0.2 = 3.2 units and
// comes back up 8 * 0.4 = 3.2, give or take the last frame of each phase; the fall then covers
// about 70 * 2 = 140. The frame that ends a phase moves nothing.
void BonusRoadDown::Update() {
  float dt = GetEngine().GetClock().DeltaTime();
  if (startRunStart) {
    if (runStart < timeDownStart) {
      Move(-speedDownStart * dt);
      runStart += dt;
    } else {
      startRunStart = false;
      runEnd = 0;
      startRunEnd = true;
    }
  } else if (startRunEnd) {
    if (runEnd < timeDownEnd) {
      Move(speedDownEnd * dt);
      runEnd += dt;
    } else {
      startRunEnd = false;
      CallLater("StartTrap", GetEngine().GetRandom().Range(timeFall.min, timeFall.max));
    }
  } else if (startRunTrap) {
    if (runTrap < timeDownTrap) {
      Move(-speedDownTrap * dt);
      runTrap += dt;
    } else {
      startRunTrap = false;
    }
  }
}

void BonusRoadDown::StartTrap() {
  runTrap = 0;
  startRunTrap = true;
}

// ---- Height fog ------------------------------------------------------------------

void ChangeHeightFog::Describe(TypeBuilder<ChangeHeightFog>& t) {
  t.Field("maxHeight", &ChangeHeightFog::maxHeight)
      .Field("fogOrigin", &ChangeHeightFog::fogOrigin)
      .Field("fogMinValue", &ChangeHeightFog::fogMinValue)
      .Field("matBGFakeCity", &ChangeHeightFog::matBGFakeCity)
      .Field("colorOrigin", &ChangeHeightFog::colorOrigin)
      .Field("environment", &ChangeHeightFog::environment)
      .Operation("ResetValue", &ChangeHeightFog::ResetValue);
}

SceneEnvironment* ChangeHeightFog::Environment() {
  // Once found, the environment is kept, so the scene is searched again only when the reference is
  // empty.
  if (SceneEnvironment* e = environment.Get()) return e;
  for (GameObject* root : GetEngine().Roots())
    if (auto* e = root->GetComponentInChildren<SceneEnvironment>(false)) {
      environment = e;
      return e;
    }
  return nullptr;
}

void ChangeHeightFog::PhysicsStep() {
  GameObject* hero = Modules::mainCharacter.Get();
  if (!hero || Modules::statusGame != StatusGame::flyScene) return;
  // Share of the climb: at 25 of 50 units t is 0.5, so a fog of 70 to 130 becomes 35 to 65 and the
  // backdrop is half faded; at 40 the end would be 26 and is held at 30. A maxHeight of 0 counts
  // as fully climbed.
  float t = maxHeight > 0 ? hero->GetTransform().Position().y / maxHeight : 1;
  // The new scene laid during the flight may bring another look: the old
  // one gets its fog back and the new one is followed from its own.
  if (SceneEnvironment* now = SceneEnvironment::Active(GetEngine()); now && now != environment.Get()) {
    // Must come before Follow, which overwrites both the reference and the fog values that
    // ResetValue writes back.
    if (environment.Get()) ResetValue();
    Follow(now);
  }
  if (SceneEnvironment* e = Environment()) {
    e->fogStart = std::max(fogOrigin.x * (1 - t), fogMinValue.x);
    e->fogEnd = std::max(fogOrigin.y * (1 - t), fogMinValue.y);
  }
  if (matBGFakeCity)
    matBGFakeCity->SetColor({colorOrigin.r, colorOrigin.g, colorOrigin.b, std::max(1 - t, 0.0f)});
}

void ChangeHeightFog::Follow(SceneEnvironment* e) {
  environment = e;
  if (e) fogOrigin = {e->fogStart, e->fogEnd};
}

// Switch it on only while the scene's fog has its own values: whatever is read then becomes the
// fog that ResetValue restores.
void ChangeHeightFog::SetFogFollow(bool on) {
  if (on) {
    Follow(SceneEnvironment::Active(GetEngine()));
  } else {
    ResetValue();
  }
  SetEnabled(on);
}

void ChangeHeightFog::ResetValue() {
  if (SceneEnvironment* e = Environment()) {
    e->fogStart = fogOrigin.x;
    e->fogEnd = fogOrigin.y;
  }
  if (matBGFakeCity) matBGFakeCity->SetColor(colorOrigin);
}

// ---- Signal light ----------------------------------------------------------------

void ChangeLightFence::Describe(TypeBuilder<ChangeLightFence>& t) {
  t.Field("lightRed", &ChangeLightFence::lightRed)
      .Field("lightGreen", &ChangeLightFence::lightGreen)
      .Field("lightYellow", &ChangeLightFence::lightYellow)
      .Field("timeChange", &ChangeLightFence::timeChange)
      .Operation("UpdateNewLight", &ChangeLightFence::UpdateNewLight);
}

void ChangeLightFence::Start() {
  // Nothing is shown here: the mesh keeps the material it has until the first change, which goes
  // to green.
  lightRedNow = true;
  myMesh_ = Object().GetComponent<MeshRenderer>();
  CallLater("UpdateNewLight", GetEngine().GetRandom().Range(timeChange.min, timeChange.max));
}

void ChangeLightFence::Show(const MaterialRef& m) {
  if (myMesh_ && m) myMesh_->SetMaterial(m);
}

void ChangeLightFence::UpdateNewLight() {
  if (lightRedNow) {
    Show(lightGreen);
    lightRedNow = false;
    // Cleared here because it stays set through red; otherwise the next green would go straight to
    // red.
    lightYellowNow = false;
  } else if (lightYellow && !lightYellowNow) {
    Show(lightYellow);
    lightYellowNow = true;
  } else {
    Show(lightRed);
    lightRedNow = true;
  }
  CallLater("UpdateNewLight", GetEngine().GetRandom().Range(timeChange.min, timeChange.max));
}

// ---- Turning things --------------------------------------------------------------

void RotateSkyBox::Describe(TypeBuilder<RotateSkyBox>& t) {
  t.Field("myMatSky", &RotateSkyBox::myMatSky).Field("speed", &RotateSkyBox::speed);
}

void RotateSkyBox::Update() {
  if (Modules::reducedEffect > 1 || !myMatSky) return;
  // The angle comes from the clock, not from a running sum, so frames skipped while effects are
  // reduced leave no lag: at speed 1 it is 90 after 90 s.
  myMatSky->SetFloat("_Rotation", static_cast<float>(GetEngine().GetClock().Time()) * speed);
}

namespace {

void TurnAboutZ(Transform& t, float degrees) {
  Vec3 e = t.LocalEulerAngles();
  // Keeps the angle from growing without end: 350 plus 20 becomes 10. fmod keeps the sign, so -350
  // minus 20 becomes -10.
  e.z = std::fmod(e.z + degrees, 360.0f);
  t.SetLocalEulerAngles(e);
}

}  // namespace

void RotateZModels::Describe(TypeBuilder<RotateZModels>& t) {
  t.Field("speedRotate", &RotateZModels::speedRotate)
      .Field("startStatus", &RotateZModels::startStatus)
      .Field("originAngle", &RotateZModels::originAngle)
      .Operation("StartRotate", &RotateZModels::StartRotate)
      .Operation("StopRotate", &RotateZModels::StopRotate);
}

void RotateZModels::PhysicsStep() {
  if (startStatus)
    TurnAboutZ(Object().GetTransform(), speedRotate * GetEngine().GetClock().FixedStep());
}

void RotateZModels::StopRotate() {
  startStatus = false;
  // Goes to the set originAngle, not to the angle at which turning began.
  Object().GetTransform().SetLocalEulerAngles(originAngle);
}

void RotateQuads::Describe(TypeBuilder<RotateQuads>& t) {
  t.Field("speedRotate", &RotateQuads::speedRotate);
}

void RotateQuads::PhysicsStep() {
  TurnAboutZ(Object().GetTransform(), speedRotate * GetEngine().GetClock().FixedStep());
}

void RotateParticleSpeed::Describe(TypeBuilder<RotateParticleSpeed>& t) {
  t.Field("numChange", &RotateParticleSpeed::numChange);
}

float RotateParticleSpeed::AngleFor(int screenWidth, int screenHeight, float numChange) {
  // The whole-number quotient, not the ratio: 0 on any portrait screen.
  int q = screenHeight > 0 ? screenWidth / screenHeight : 0;
  // With numChange 15, portrait gives -135; 1920 by 1080 has a quotient of 1 and gives -135 + 25 =
  // -110; 2400 by 1080 has 2 and gives -85, held at -110.
  float a = (-120 - numChange) + numChange * static_cast<float>(q) * 1.6666666f;
  return std::clamp(a, -135.0f, -110.0f);
}

void RotateParticleSpeed::Update() {
  auto* input = GetEngine().GetService<Input>();
  if (!input) return;
  float a = AngleFor(input->ScreenWidth(), input->ScreenHeight(), numChange);
  Transform& t = Object().GetTransform();
  if (t.LocalEulerAngles().y != a) t.SetLocalEulerAngles({0, a, 0});
}

// ---- Count-up --------------------------------------------------------------------

void EffectUpScore::Describe(TypeBuilder<EffectUpScore>& t) {
  t.Field("timeEffect", &EffectUpScore::timeEffect)
      .Field("colorEffect", &EffectUpScore::colorEffect)
      .Field("addSizeFont", &EffectUpScore::addSizeFont);
}

UiText* EffectUpScore::Text() {
  // Looked up once, and before the first pulse, so that the saved colour and size are the text's
  // own and not those of a pulse.
  if (!looked_) {
    looked_ = true;
    myText_ = Object().GetComponent<UiText>();
    timeHalfEffect = timeEffect / 2;
    if (myText_) {
      oldColor = myText_->color;
      oldSize = myText_->fontSize;
    }
  }
  return myText_;
}

void EffectUpScore::Start() {
  Text();
}

void EffectUpScore::StartEffect(float score) {
  Text();
  // An authored count of fewer than two steps leaves no half to pulse over
  // (timeHalfEffect 0): the number is simply written, never divided by zero.
  float half = static_cast<float>(std::max(timeHalfEffect, 1));
  scoreNew = score;
  // With 10 steps, a score of 250 rises by 25 a step, and an addSizeFont of 5 adds 1 to the size
  // in each of 5 steps.
  stepScore = score / static_cast<float>(std::max(timeEffect, 1));
  stepColor = {(colorEffect.r - oldColor.r) / half, (colorEffect.g - oldColor.g) / half,
               (colorEffect.b - oldColor.b) / half, (colorEffect.a - oldColor.a) / half};
  stepSize = static_cast<float>(addSizeFont) / half;
  scoreRun = 0;
  runTime = 0;
  mesEffect = true;
  runUp = true;
}

// With timeHalfEffect 5, five steps swell, the sixth turns round, five shrink and the twelfth ends
// it. With timeEffect 10 the count reaches its total at about the tenth step, and min holds it
// there.
void EffectUpScore::PhysicsStep() {
  if (!mesEffect) return;
  UiText* text = Text();
  scoreRun += stepScore;
  if (text) text->SetText(std::to_string(RoundHalfToEven(std::min(scoreRun, scoreNew))));
  if (runTime < timeHalfEffect) {
    ++runTime;
    if (text) {
      float sign = runUp ? 1.0f : -1.0f;
      Color& c = text->color;
      c = {c.r + sign * stepColor.r, c.g + sign * stepColor.g, c.b + sign * stepColor.b,
           c.a + sign * stepColor.a};
      text->fontSize = static_cast<float>(RoundHalfToEven(text->fontSize + sign * stepSize));
    }
  } else if (runUp) {
    runUp = false;
    runTime = 0;
  } else {
    mesEffect = false;
    if (text) {
      // Rounding in each step can leave the size and colour slightly off, so the end writes the
      // saved values.
      text->SetText(std::to_string(RoundHalfToEven(scoreNew)));
      text->color = oldColor;
      text->fontSize = static_cast<float>(RoundHalfToEven(oldSize));
    }
  }
}

// ---- Scene helpers ---------------------------------------------------------------

void AutoDisableMe::Describe(TypeBuilder<AutoDisableMe>& t) {
  t.Field("imageCheck", &AutoDisableMe::imageCheck);
}

void AutoDisableMe::PhysicsStep() {
  if (UiPicture* picture = imageCheck.Get(); picture && picture->GetSprite())
    Object().SetActive(false);
}

void PlayAudioOnEnable::OnEnable() {
  if (Modules::audioBonusText) Modules::PlayAudioClipFree(Modules::audioBonusText, false);
}

}  // namespace md
