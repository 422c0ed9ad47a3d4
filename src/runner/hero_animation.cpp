// How the runner starts its clips, which clip belongs to each action and running
// style, and the return to the run clip when a one-shot clip ends.
#include "runner/hero_controller.h"

#include <cmath>

#include "localisation/all_languages.h"
#include "platform/animation/animator.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/text_display.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/contact.h"
#include "platform/physics/physics_body.h"
#include "platform/physics/physics_world.h"
#include "runner/barrier_information.h"
#include "runner/bonus_trap.h"
#include "runner/item_information.h"
#include "runner/shadow_fixed.h"
#include "state/modules.h"

#include "runner/hero_controller_internal.h"

namespace md {

using namespace hero_detail;

// ---- Animation control ------------------------------------------------------------------------

void HeroController::CallAniNew(const AnimationClipRef& aniClip, TypeAniRun typeAni, bool loopAni,
                                float speedMore, float speedAdd, float maxSpeed) {
  // A missing player or an empty clip leaves both the playing clip and mesAniRunNow as they were,
  // so a kind is recorded here only together with a clip that is started.
  ClipPlayer* player = aniHero.Get();
  if (!player || !aniClip) return;
  mesAniRunNow = typeAni;
  PlayClipFromStart(*player, aniClip, AniSpeed(numSpeedAni, speedMore, speedAdd, maxSpeed),
                    loopAni ? WrapMode::kLoop : WrapMode::kOnce);
}

// Unlike CallAniNew this leaves mesAniRunNow alone and takes the speed as given, without
// numSpeedAni. The caller gets the play time worked out from the clip's length and speed, or 0
// when there is nothing to play.
float HeroController::CallAniMenu(const AnimationClipRef& aniClip, float speedAni, bool loopAni) {
  ClipPlayer* player = aniHero.Get();
  if (!player || !aniClip) return 0;
  float length = 0;
  if (ClipPlayer::ClipState* s = player->AddClip(aniClip)) {
    s->speed = speedAni;
    s->wrap = loopAni ? WrapMode::kLoop : WrapMode::kOnce;
    length = s->Length();
  }
  player->Play(aniClip);
  return MenuPlayTime(length, speedAni);
}

// Picks what follows a finished clip from the game status. Each branch waits for Playing() to turn
// false, so calling this while a clip still runs changes nothing.
void HeroController::ReturnRunBasic() {
  const StatusGame s = Modules::statusGame;
  if (s == StatusGame::over && statusHero == StatusHero::fallB && !Playing()) {
    // The status stays over and the clip stays finished on later calls, so the panel's own active
    // flag is what keeps the sound and the camera reset to a single time.
    if (GameObject* crack = Modules::panelCrackGlass.Get(); crack && !crack->ActiveSelf()) {
      crack->SetActive(true);
      Modules::PlayAudioClipFree(Modules::audioBrokenGlass, false);
      if (camera_) camera_->timeFollow = camera_->originTimeFollow;
    }
    return;
  }
  if (s == StatusGame::flyScene && !Playing()) {
    // The balloon's clips lead from one step of the flight to the next: the
    // climb-in to the take-off, the landing back to the run.
    if (mesAniRunNow == TypeAniRun::balloonUp) {
      // Set here as well as in CallAniNew, which leaves the kind alone when aniDriver is empty.
      // Otherwise the next call would still find balloonUp and start FlyBalloon again.
      mesAniRunNow = TypeAniRun::balloonDriver;
      CallAniNew(aniDriver, TypeAniRun::balloonDriver, true, 1, 0, -1);
      FlyBalloon();
    } else if (mesAniRunNow == TypeAniRun::balloonDown) {
      Modules::statusGame = StatusGame::play;
      SetReturnRunBasic(false);
    }
    return;
  }
  if (s == StatusGame::play && !IsRunKind(mesAniRunNow) && !Playing()) SetReturnRunBasic(true);
}

// With autoReturn the clip ended by itself, and its kind must allow the return. Without it an
// event such as a landing forces the return whatever is playing. ResetDown runs before either test
// and ends the call when it returns true.
void HeroController::SetReturnRunBasic(bool autoReturn) {
  if (ResetDown(true, true) || overBonusRoad) return;
  if (autoReturn && !CheckAniAllowReturnRun()) return;
  // Calling a board ends in a board run even if typeAniRun is not a board style: runNormal gives
  // runSkis here, and only runSkisMagnet keeps its magnet clip. This path also lifts a stumble's
  // slowdown, and it returns before the hidden board and AutoControlLast are handled.
  if (mesAniRunNow == TypeAniRun::callSkis) {
    const TypeAniRun style =
        typeAniRun == TypeAniRun::runSkisMagnet ? TypeAniRun::runSkisMagnet : TypeAniRun::runSkis;
    // The pointer needs no null test because RunClipOf has a case for both possible styles.
    CallAniNew(*RunClipOf(style), style, true, 1, Modules::moreSpeedAni, Modules::maxSpeedAni);
    RemoveSpeedSlow();
    statusHero = StatusHero::run;
    return;
  }
  // A style without a run clip keeps the current clip, but the runner's status below still becomes
  // run.
  if (const AnimationClipRef* clip = RunClipOf(typeAniRun))
    CallAniNew(*clip, typeAniRun, true, 1, Modules::moreSpeedAni, Modules::maxSpeedAni);
  // A board hidden during a flight comes back with the board's run clip.
  if (typeAniRun == TypeAniRun::runSkis || typeAniRun == TypeAniRun::runSkisMagnet)
    if (GameObject* board = skisHide.Get()) {
      board->SetActive(true);
      // Cleared so that later returns to the run do not switch the same board on again.
      skisHide = {};
    }
  statusHero = StatusHero::run;
  AutoControlLast();
}

// The pointer refers to this controller's own field, so it follows a clip that is replaced later.
// Null means the style has no run clip; a listed style whose clip is unset gives a valid pointer
// to an empty clip, which CallAniNew ignores.
const AnimationClipRef* HeroController::RunClipOf(TypeAniRun style) const {
  switch (style) {
    case TypeAniRun::runNormal:
      return &aniRunNormal;
    case TypeAniRun::runMagnet:
      return &aniRunMagnet;
    case TypeAniRun::runSkis:
      return &aniRunSkis;
    case TypeAniRun::runSkisMagnet:
      return &aniRunSkisMagnet;
    case TypeAniRun::runRocket:
      return &aniRunRocket;
    case TypeAniRun::runRocketMagnet:
      return &aniRunRocketMagnet;
    case TypeAniRun::runCable:
      return &aniRunCable;
    case TypeAniRun::runCableMagnet:
      return &aniRunCableMagnet;
    case TypeAniRun::runJumper:
      return &aniRunJumper;
    default:
      return nullptr;
  }
}

// This check and the four below ask about the clip kind now playing, not the running style in
// typeAniRun. They share QueryKind, so the rules for a kind, a flight and a board in use stay in
// one place.
bool HeroController::CheckAniRunBasic() const {
  return QueryKind(mesAniRunNow, FlightActive(), Modules::useSkis).runBasic;
}
bool HeroController::CheckAniAllowReturnRun() const {
  return QueryKind(mesAniRunNow, FlightActive(), Modules::useSkis).allowReturnRun;
}
bool HeroController::CheckAniAllowJump() const {
  return QueryKind(mesAniRunNow, FlightActive(), Modules::useSkis).allowJump;
}
bool HeroController::CheckAniAllowDown() const {
  return QueryKind(mesAniRunNow, FlightActive(), Modules::useSkis).allowDown;
}
bool HeroController::CheckAniAllowSkis() const {
  return QueryKind(mesAniRunNow, FlightActive(), Modules::useSkis).allowSkis;
}

// Passes 0 and -1 where the run loops pass moreSpeedAni and maxSpeedAni, so those two tunings do
// not touch once clips.
void HeroController::PlayOnce(const AnimationClipRef& clip, TypeAniRun kind, float speedFactor) {
  CallAniNew(clip, kind, false, speedFactor, 0, -1);
}

// An empty list gives the shared empty clip, which CallAniNew ignores. With three clips the index
// is 0, 1 or 2, which relies on the integer Range leaving out its upper bound.
const AnimationClipRef& HeroController::Pick(const std::vector<AnimationClipRef>& list) {
  if (list.empty()) return none_;
  return list[static_cast<size_t>(GetEngine().GetRandom().Range(0, static_cast<int>(list.size())))];
}

void HeroController::PlaySideClip(bool left) {
  const AnimationClipRef* clip = nullptr;
  TypeAniRun kind = TypeAniRun::none;
  // Left and right kinds are laid out in the same order, 8 apart.
  const int side =
      left ? 0 : KindValue(TypeAniRun::moveNormalRight) - KindValue(TypeAniRun::moveNormalLeft);
  // For a right move moveSkisLeft plus 8 becomes moveSkisRight; for a left move the offset is 0. A
  // kind inserted into only one of the two groups would shift these results.
  auto kindAt = [&](TypeAniRun leftKind) {
    return static_cast<TypeAniRun>(KindValue(leftKind) + side);
  };
  switch (typeAniRun) {
    case TypeAniRun::runNormal:
      clip = left ? &aniLeftNormal : &aniRightNormal;
      kind = kindAt(TypeAniRun::moveNormalLeft);
      break;
    case TypeAniRun::runMagnet:
      clip = left ? &aniLeftMagnet : &aniRightMagnet;
      kind = kindAt(TypeAniRun::moveMagnetLeft);
      break;
    case TypeAniRun::runSkis:
      clip = left ? &aniLeftSkis : &aniRightSkis;
      kind = kindAt(TypeAniRun::moveSkisLeft);
      break;
    case TypeAniRun::runSkisMagnet:
      clip = left ? &aniLeftSkisMagnet : &aniRightSkisMagnet;
      kind = kindAt(TypeAniRun::moveSkisMagnetLeft);
      break;
    case TypeAniRun::runRocket:
      clip = left ? &aniLeftRocket : &aniRightRocket;
      kind = kindAt(TypeAniRun::moveRocketLeft);
      break;
    case TypeAniRun::runRocketMagnet:
      clip = left ? &aniLeftRocketMagnet : &aniRightRocketMagnet;
      kind = kindAt(TypeAniRun::moveRocketMagnetLeft);
      break;
    case TypeAniRun::runCable:
      // The address stays valid because Pick returns a reference to a list element or to none_,
      // not to a temporary.
      clip = &Pick(left ? aniLeftCable : aniRightCable);
      kind = kindAt(TypeAniRun::moveCableLeft);
      break;
    case TypeAniRun::runCableMagnet:
      clip = &Pick(left ? aniLeftCableMagnet : aniRightCableMagnet);
      kind = kindAt(TypeAniRun::moveCableMagnetLeft);
      break;
    default:
      // Styles without side clips, such as runJumper, keep the clip they are playing.
      return;
  }
  // At a base speed of 3 the factor gives 2.25, the same speed the gallery uses for side clips.
  PlayOnce(*clip, kind, 0.75f);
}

// On foot, power jumps loop and so do not finish by themselves; the landing contact brings the run
// back through SetReturnRunBasic(false). The other jumps play once. At a base speed of 3 the
// factor 2 gives 6 and 1.75 gives 5.25. Styles not listed start no jump clip.
void HeroController::PlayJumpClip() {
  const bool power = Modules::usePower;
  switch (typeAniRun) {
    case TypeAniRun::runNormal:
      if (power)
        CallAniNew(Pick(aniJumpPower), TypeAniRun::jumpPower, true, 2, 0, -1);
      else
        PlayOnce(Pick(aniJumpNormal), TypeAniRun::jumpNormal, 1.75f);
      break;
    case TypeAniRun::runMagnet:
      if (power)
        CallAniNew(Pick(aniJumpMagnetPower), TypeAniRun::jumpMagnetPower, true, 2, 0, -1);
      else
        PlayOnce(Pick(aniJumpMagnet), TypeAniRun::jumpMagnet, 1.75f);
      break;
    case TypeAniRun::runSkis:
      if (power)
        PlayOnce(Pick(aniJumpSkisPower), TypeAniRun::jumpSkisPower, 1.75f);
      else
        PlayOnce(Pick(aniJumpSkis), TypeAniRun::jumpSkis, 1.75f);
      break;
    case TypeAniRun::runSkisMagnet:
      if (power)
        PlayOnce(Pick(aniJumpSkisMagnetPower), TypeAniRun::jumpSkisMagnetPower, 1.75f);
      else
        PlayOnce(Pick(aniJumpSkisMagnet), TypeAniRun::jumpSkisMagnet, 1.75f);
      break;
    default:
      break;
  }
}

// Starts only the clip and leaves isDown to the caller. Rocket, cable and jumper styles have no
// roll, so their current clip goes on.
void HeroController::PlayRollClip() {
  switch (typeAniRun) {
    case TypeAniRun::runNormal:
      PlayOnce(Pick(aniDownNormal), TypeAniRun::downNormal, 1);
      break;
    case TypeAniRun::runMagnet:
      PlayOnce(Pick(aniDownMagnet), TypeAniRun::downMagnet, 1);
      break;
    case TypeAniRun::runSkis:
      PlayOnce(Pick(aniDownSkis), TypeAniRun::downSkis, 1);
      break;
    case TypeAniRun::runSkisMagnet:
      PlayOnce(Pick(aniDownSkisMagnet), TypeAniRun::downSkisMagnet, 1);
      break;
    default:
      break;
  }
}

}  // namespace md
