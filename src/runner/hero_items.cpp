// What the runner does with pick-ups: the trigger that collects them, the
// effect of every kind, the hoverboard called on demand, the models worn on
// the bones, the running styles the power-ups select, the flights' lane snap,
// speed-up and wide collider, and the removals when a power-up ends.
#include "runner/hero_controller.h"

#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/text_display.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/render/particle_system.h"
#include "platform/ui/ui_picture.h"
#include "runner/barrier_information.h"
#include "runner/item_functions.h"
#include "runner/item_information.h"
#include "runner/skis_controller.h"
#include "state/item_panel.h"
#include "state/modules.h"
#include "state/track_point_source.h"

#include "runner/hero_controller_internal.h"

namespace md {

using namespace hero_detail;

namespace {

// The camera during the balloon flight: higher and further back, so the
// balloon (11 units tall over the runner) is seen whole with the city below
// rather than filling the screen.
constexpr Vec3 kBalloonCameraLift{0, 6, -12};

const SpriteRef& IconItem(size_t index) {
  // The empty sprite is static because the function returns a reference, which must stay valid
  // after the call. An index past the end of the list gives this empty sprite.
  static const SpriteRef none;
  return index < Modules::listIconItem.size() ? Modules::listIconItem[index] : none;
}

void ShowText(const ObjectRef& ref, std::string text) {
  if (GameObject* o = ref.Get())
    if (auto* display = o->GetComponent<TextDisplay>()) display->SetText(std::move(text));
}

PickupEffects* Effects() {
  // Null when the pool or its effects component is missing. Callers test for it, and the pick-up
  // then works without the visual effect.
  GameObject* pool = Modules::poolOthers.Get();
  return pool ? pool->GetComponent<PickupEffects>() : nullptr;
}

Multiplier CurrentMultiplier() {
  // The multiplier lives in three separate Modules fields. It is copied out here, changed through
  // Multiplier's own methods and written back by Store; a change that is not stored has no effect
  // on the run.
  return {Modules::xPointPlayer, Modules::numberXpoint, Modules::useXPoint};
}

void Store(const Multiplier& m) {
  Modules::xPointPlayer = m.value;
  Modules::numberXpoint = m.boost;
  Modules::useXPoint = m.boosted;
}

// The hoverboard model the runner rides: the one the pages gave it, else the
// saved board's template.
GameObject* BoardTemplate(const ObjectRef& mySkis) {
  // A board set on the runner wins over the saved one. Null means neither was found, and UseSkis
  // then runs the power-up without a visible board.
  if (GameObject* board = mySkis.Get()) return board;
  for (const ObjectRef& ref : Modules::listSkisUse)
    if (GameObject* t = ref.Get())
      if (auto* skis = t->GetComponent<SkisController>(); skis && skis->idSkis == Modules::codeSkisUse)
        return t;
  return nullptr;
}

}  // namespace

// ---- Collecting ----------------------------------------------------------------------

void HeroController::OnTriggerEnter(Collider& other) {
  // Items touched outside normal play, such as during the balloon flight, are left uncollected.
  if (onlyShowMenu > 0 || !InPlay()) return;
  GameObject& o = other.Object();
  auto* item = o.GetComponent<ItemInformation>();
  if (!item) return;
  // Kind and position are copied first because the item is reset and may be switched off before
  // they are last used.
  const TypeItems k = item->typeItem;
  const Vec3 at = o.GetTransform().Position();
  switch (k) {
    case TypeItems::trampoline:
    case TypeItems::roadBonus:
      // The runner is set on the pad's x and height, since the launch that follows starts from
      // here. Its z stays 0, as the track moves and the runner does not.
      SetPosition({at.x, at.y, 0});
      break;
    case TypeItems::balloon:
      if (PickupEffects* effects = Effects()) effects->PlayEffectEatItems(at);
      TakeBalloon(o);
      // Returns before the common ending, so the reset and hiding below do not apply to the
      // balloon; TakeBalloon deals with the pick-up itself.
      return;
    case TypeItems::challenge:
      // RunFunctionItem receives only the kind, so the letter and its index travel through these
      // two fields and must be set before that call.
      valueChallenge = item->valueText;
      indexChallenge = item->indexText;
      break;
    case TypeItems::nextGate:
      if (GameObject* follow = item->pointFllow.Get()) {
        // The gate belongs to a pooled segment: it is lent to the camera and
        // given back when the camera returns to the runner.
        itemCameraParent = o.Parent() ? o.Parent()->Ref() : ObjectRef();
        // The local place is read before the gate is detached, because afterwards it would no
        // longer be relative to the segment.
        itemCameraPlace = o.GetTransform().LocalPosition();
        o.SetParent(nullptr, true);
        itemCamera = o.Ref();
        if (camera_) {
          camera_->SetObjectFollow(follow);
          camera_->timeFollow = 0.5f;
        }
        // The runner gets the camera back after 2 seconds through the operation of this name.
        CallLater("SetBackObjectFollow", 2);
      } else {
        // A gate without a camera point falls to the default case, so touching it changes nothing.
        RunFunctionItem(k, at.x, false);
      }
      return;
    case TypeItems::startTunner:
      // The start mark forbids the hoverbike and the end mark allows it again. Both stay in place
      // and play no effect.
      Modules::SetAllowHoverbike(false);
      return;
    case TypeItems::endTunner:
      Modules::SetAllowHoverbike(true);
      return;
    default:
      break;
  }
  if (k == TypeItems::coin) {
    // Pulled by a magnet (the pull counts it) or already taken.
    GameObject* first = o.Child(0);
    // A coin whose first child is hidden counts as taken. Without this test a coin on its way to
    // the magnet would be counted by the pull and again by the touch.
    if (item->attracted || (first && !first->ActiveSelf())) return;
    if (PickupEffects* effects = Effects()) effects->PlayEffectEatCoins(at);
  } else if (PickupEffects* effects = Effects()) {
    effects->PlayEffectEatItems(at);
  }
  item->ResetItem();
  // Launch pads stay visible under the runner, while other items vanish when taken.
  if (k != TypeItems::trampoline && k != TypeItems::roadBonus) o.SetActive(false);
  RunFunctionItem(k, at.x, false);
}

void HeroController::RunFunctionItem(TypeItems codeItem, float pointXItems, bool useBuy) {
  // Serves both pick-ups and bought items. The x matters only to the kinds that put the runner on
  // a lane, and `useBuy` only to the score booster.
  switch (codeItem) {
    case TypeItems::coin:
      ++Modules::coinPlayer;
      ShowText(Modules::textCoinPlay, std::to_string(Modules::coinPlayer));
      break;
    // Stock changes are saved at once, so quitting mid-run loses nothing.
    case TypeItems::key:
      ++Modules::totalKey;
      Modules::SaveKey();
      break;
    case TypeItems::hoverboard:
      Modules::totalSkis = StockAfterPickup(Modules::totalSkis, Modules::maxHoverboard);
      Modules::SaveSkis();
      break;
    case TypeItems::headStart:
      Modules::totalHeadStart = StockAfterPickup(Modules::totalHeadStart, Modules::maxHeadstart);
      Modules::SaveHeadStart();
      break;
    case TypeItems::scoreBooster:
      // A bought booster raises the multiplier at once, whereas one picked up on the track goes
      // into stock.
      if (useBuy) {
        Multiplier m = CurrentMultiplier();
        m.Buy();
        Store(m);
        Modules::ShowPanelEffectAddPoint(1, {}, Modules::containEffectAddPoint.Get(), 0.3f);
        // The text changes after 0.3 seconds, the same time given to the panel effect, so the new
        // number appears with it.
        CallLater("UpdateXPoint", 0.3f);
      } else {
        Modules::totalScoreBooster =
            StockAfterPickup(Modules::totalScoreBooster, Modules::maxScorebooster);
        Modules::SaveScoreBooster();
      }
      break;
    case TypeItems::mysteryBox:
      ++Modules::totalMysteryBox;
      break;
    case TypeItems::sneaker:
      // The shoes are attached only if the power-up is not yet running. A second pair renews the
      // panel and is counted, but adds no second set of models.
      if (!Modules::usePower) {
        AttachModel(Modules::itemShoeLeft, "ShoeLeft");
        AttachModel(Modules::itemShoeRight, "ShoeRight");
      }
      Modules::usePower = true;
      Modules::SetPanelShowItem(TypeItems::sneaker, IconItem(1));
      CountPowerUp("Power");
      break;
    case TypeItems::magnet:
      // The magnet flag must be tested before it is set, or the model would not be attached on the
      // first pick-up.
      if (!Modules::useMagnet) AttachModel(Modules::itemMagnet, "Magnet");
      Modules::useMagnet = true;
      Modules::SetPanelShowItem(TypeItems::magnet, IconItem(2));
      SetAniAddMagnet();
      CountPowerUp("Magnet");
      break;
    case TypeItems::jetpack:
      if (!Modules::useRocket) AttachModel(Modules::itemRocket, "Rocket");
      // The lane snap comes first, so the flight starts from the centre of the item's lane and not
      // from the middle of a lane change. The hoverbike below follows the same order.
      SetLaneFollowItem(pointXItems);
      Modules::distanceEnemy = 2;
      Modules::useRocket = true;
      Modules::SetPanelShowItem(TypeItems::jetpack, IconItem(3));
      CreateEffectItemFly(1);
      SetAniAddRocket();
      JumpHero();
      CountPowerUp("Rocket");
      break;
    case TypeItems::trampoline:
      SetLaneFollowItem(pointXItems);
      Modules::distanceEnemy = 2;
      // The trampoline has no HUD panel and no model of its own, and its speed-up is three
      // quarters of the other flights' speed-up.
      Modules::useJumper = true;
      CreateEffectItemFly(0.75f);
      SetAniAddJumper();
      JumpHero();
      CountPowerUp("Jumper");
      break;
    case TypeItems::hoverbike:
      if (!Modules::useCable) AttachModel(Modules::itemCable, "Cable");
      SetLaneFollowItem(pointXItems);
      Modules::distanceEnemy = 2;
      Modules::useCable = true;
      Modules::SetPanelShowItem(TypeItems::hoverbike, IconItem(5));
      CreateEffectItemFly(1);
      SetAniAddCable();
      JumpHero();
      CountPowerUp("Cable");
      break;
    case TypeItems::xpoint: {
      Multiplier m = CurrentMultiplier();
      // If Boost refuses, the multiplier and its text stay as they are. The panel is still shown
      // again and the pick-up counted, so taking a second one renews the time without raising the
      // factor twice.
      if (m.Boost()) {
        Store(m);
        Modules::ShowPanelEffectAddPoint(m.boost, {}, Modules::containEffectAddPoint.Get(), 0.3f);
        CallLater("UpdateXPoint", 0.3f);
      }
      Modules::useXPoint = true;
      Modules::SetPanelShowItem(TypeItems::xpoint, IconItem(4));
      CountPowerUp("XPoint");
      break;
    }
    case TypeItems::missions:
      ++Modules::runItemMissions;
      // The count grows by one at a time, so equality pays the reward once, on the item that
      // completes the mission. Further items no longer match.
      if (Modules::runItemMissions == Modules::totalItemMissions) {
        // The record becomes today's completed one (saved, panel hidden,
        // counted), then the reward is paid.
        Modules::CompleteMissions();
        Modules::BonusMissionsChallenge(Modules::indexBonusMissions, "", Modules::totalBonusMissions,
                                        {});
      } else if (!Modules::dataMissionsUse.empty()) {
        Modules::UpdateValueMissions();
        if (GameObject* panel = Modules::panelMissions.Get()) panel->SetActive(true);
      }
      break;
    case TypeItems::challenge: {
      const int collected = static_cast<int>(Modules::listTextColect.size());
      const int required = static_cast<int>(Modules::listTextRequire.size());
      // Letters that do not count are ignored entirely: nothing is added and no panel opens. The
      // size is taken before the letter is added, so the check sees only the letters already held.
      if (!LetterCounts(indexChallenge, collected, required)) break;
      Modules::listTextColect.push_back(valueChallenge);
      // With five letters required, the fifth brings the list to 5 and completes the challenge.
      // Earlier letters only show progress, in a panel that hides itself after 2 seconds.
      if (static_cast<int>(Modules::listTextColect.size()) == required) {
        Modules::CompleteChallenge();
        Modules::BonusMissionsChallenge(Modules::indexBonusChallenge, "",
                                        Modules::totalBonusChallenge, {});
      } else if (!Modules::dataChallengeUse.empty()) {
        Modules::UpdateValueChallenge();
        if (GameObject* panel = Modules::panelChallenge.Get()) panel->SetActive(true);
        CallLater("AudoHideChallenge", 2);
      }
      break;
    }
    case TypeItems::balloon:
      SetLaneFollowItem(pointXItems);
      // Any flight speed-up and wide box end here, and ResetStatus stops a jump or stumble under
      // way, so nothing but the balloon moves the runner afterwards.
      RemoveEffectItemFly();
      ResetStatus();
      Modules::distanceEnemy = 2;
      // This status must be set before other code asks for a running style: PlayStyle holds back
      // while it is in force, and RunMoveHero drops side moves.
      Modules::statusGame = StatusGame::flyScene;
      SetAniAddBalloon();
      // The flag keeps the lift from being given to the camera a second time while it is already
      // raised.
      if (camera_ && !balloonCamera_) {
        camera_->UpdateDeltaPoint(kBalloonCameraLift);
        balloonCamera_ = true;
      }
      if (GameObject* pool = Modules::poolOthers.Get())
        if (auto* air = pool->GetComponent<AirItemsPool>()) air->ResetAllItems();
      break;
    case TypeItems::roadBonus:
      SetLaneFollowItem(pointXItems);
      Modules::distanceEnemy = 2;
      // The bonus flag and the status are both set before JumpHero, which takes its kind of launch
      // from them.
      Modules::useBonus = true;
      Modules::SetAllowHoverbike(false);
      Modules::statusGame = StatusGame::bonusEffect;
      Modules::runAffterDownBonus = false;
      SetAniAddBonus();
      JumpHero();  // in this status, the launch over the cover
      break;
    case TypeItems::boxBonus: {
      // A box is the bonus road's own: elsewhere it is nothing.
      if (!Modules::useBonus) break;
      Modules::PlayAudioClipFree(Modules::audioEatBonusBox, false);
      // One draw picks both the reward and its amount, so the same `kind` has to go to both calls.
      const int kind = GetEngine().GetRandom().Range(1, 5);
      Modules::BonusMissionsChallenge(kind, "", BonusBoxAmount(kind), {});
      ++counters.bonusBoxes;
      // Reaching a box also ends the bonus road, with reason 2, so the box is counted before the
      // runner is taken off it.
      SetDownBonusRoad(2);
      break;
    }
    default:
      // Gates do nothing here.
      break;
  }
}

// ---- The hoverboard on demand --------------------------------------------------------------

void HeroController::UseSkis() {
  // A board is refused on the bonus road, in a flight, while one is already worn, or with none in
  // stock. Nothing is spent in these cases.
  if (!InPlay() || Modules::useBonus || Modules::useSkis || FlightActive() || Modules::totalSkis < 1)
    return;
  if (Tutorial()) {
    // In the tutorial the board works only at steps 4 and 5, so an early press cannot use one up
    // before it is asked for.
    if (Modules::stepGuide != 4 && Modules::stepGuide != 5) return;
    if (Modules::stepGuide == 4) {
      Modules::stepGuide = 5;
      // The head start is the tutorial's last step only where its button
      // is on the HUD to be pressed.
      if (Modules::totalHeadStart < 1 || !Modules::containButtonBuy.Get()) {
        ShowGuide(AllLanguages::playBeginMove, {0, 0, 0}, false);
        // From here Tutorial() is false and normal rules apply. It is saved at once, and the
        // closing text stays for a second before RemoveGuide hides the panel.
        Modules::gameGuide = "NO";
        Modules::SaveGameGuide();
        CallLater("RemoveGuide", 1);
      } else {
        // The tutorial goes on to the head start, so the hoverbike has to be allowed here; the
        // ceiling probe does nothing during the tutorial.
        Modules::SetAllowHoverbike(true);
        ShowGuide(AllLanguages::playUseHoverbike, {0, 0, 0}, false);
        if (GameObject* panel = Modules::panelGameGuide.Get())
          if (GameObject* icon = Modules::GetChildObject(panel, "IconItemBuy"))
            if (auto* picture = icon->GetComponent<UiPicture>()) picture->SetEnabled(true);
      }
    }
  }
  Modules::PlayAudioClipFree(Modules::audioUpSkis, false);
  Modules::SetPanelShowItem(TypeItems::hoverboard, IconItem(0));
  Modules::useSkis = true;
  // Stock cannot fall below zero here, since the first test requires at least one board.
  --Modules::totalSkis;
  Modules::SaveSkis();
  if (GameObject* board = BoardTemplate(mySkis))
    if (GameObject* worn = Modules::SetModelUseItem(&Object(), codeBody, board, "Skis", true))
      skisNow = worn->Ref();
  // Only the two ground styles change to their board versions. The lines do not chain: a runner
  // turned into runSkis by the first does not match the second.
  if (typeAniRun == TypeAniRun::runNormal) typeAniRun = TypeAniRun::runSkis;
  if (typeAniRun == TypeAniRun::runMagnet) typeAniRun = TypeAniRun::runSkisMagnet;
  if (aniCallSkis) {
    // The call clip plays once over the new style. Without such a clip the slowdown is lifted and
    // the board's running style starts directly.
    PlayOnce(aniCallSkis, TypeAniRun::callSkis, 1);
  } else {
    RemoveSpeedSlow();
    PlayStyle();
  }
  ResetDown(false, false);
  CountPowerUp("Skis");
}

// ---- Lanes, speed and the multiplier text ---------------------------------------------------

void HeroController::SetLaneFollowItem(float pointItems) {
  // A lane change under way would pull the flight off its lane.
  SnapToLane(LaneOfItem(pointItems));
}

void HeroController::CreateEffectItemFly(float speedMore) {
  // The factor scales the shared flight speed: 1 for the jetpack and hoverbike, 0.75 for the
  // trampoline. It replaces the earlier value, so flights do not add up.
  Modules::speedAddMoreUse = Modules::speedAddUseRocket * speedMore;
  if (GameObject* par = Modules::parSpeedFly.Get()) {
    par->SetActive(true);
    if (auto* particles = par->GetComponent<ParticleSystem>()) particles->Play();
  }
  // A wider box collects more of the air trail.
  if (GameObject* col = myCollider.Get()) {
    Vec3 s = col->GetTransform().LocalScale();
    // The width is taken from the original scale, so a second flight on top of the first still
    // gives 2 for an original of 1, and not 4.
    s.x = 2 * originScaleX;
    col->GetTransform().SetLocalScale(s);
  }
}

void HeroController::RemoveEffectItemFly() {
  // Undoes all three parts of CreateEffectItemFly: speed, particles and box width. Calling it with
  // no flight under way just writes the normal values again, which is why resets can call it
  // freely.
  Modules::speedAddMoreUse = 1;
  if (GameObject* par = Modules::parSpeedFly.Get())
    if (auto* particles = par->GetComponent<ParticleSystem>()) particles->Stop();
  if (GameObject* col = myCollider.Get()) {
    Vec3 s = col->GetTransform().LocalScale();
    s.x = originScaleX;
    col->GetTransform().SetLocalScale(s);
  }
}

void HeroController::UpdateXPoint() {
  // A multiplier of 5 is shown as "x5".
  ShowText(Modules::textXPointPlay, "x" + std::to_string(Modules::xPointPlayer));
}

void HeroController::AudoHideChallenge() {
  if (GameObject* panel = Modules::panelChallenge.Get()) panel->SetActive(false);
}

// ---- Removals ----------------------------------------------------------------------------------

void HeroController::RemoveSkisItem(bool setAni) {
  // Clearing the flag also lets Update forget a spent board. The hidden-board handle goes too, so
  // a flight ending later has no removed board to bring back. With `setAni` false the running
  // style is left to the caller.
  Modules::useSkis = false;
  Modules::RemoveModelUseItem(&Object(), "Skis");
  skisNow = {};
  skisHide = {};
  if (setAni) SetAniRemoveSkis();
}

void HeroController::RemovePowerItem() {
  // The sneakers have no running style of their own, so unlike the other removals this one needs
  // no animation step.
  Modules::usePower = false;
  Modules::RemoveModelUseItem(&Object(), "ShoeLeft");
  Modules::RemoveModelUseItem(&Object(), "ShoeRight");
}

void HeroController::RemoveMagnetItem(bool setAni) {
  Modules::useMagnet = false;
  Modules::RemoveModelUseItem(&Object(), "Magnet");
  if (setAni) SetAniRemoveMagnet();
}

void HeroController::RemoveRocketItem(bool setAni) {
  Modules::useRocket = false;
  Modules::RemoveModelUseItem(&Object(), "Rocket");
  // The fall clip is chosen from the style still in force, so the style must not be changed before
  // this call.
  if (setAni) SetAniRemoveJumperRocketCable();
  RemoveEffectItemFly();
}

void HeroController::RemoveJumperItem(bool setAni) {
  // The trampoline's removal differs from the other two flights only in having no model to take
  // off.
  Modules::useJumper = false;
  if (setAni) SetAniRemoveJumperRocketCable();
  RemoveEffectItemFly();
}

void HeroController::RemoveCableItem(bool setAni) {
  Modules::useCable = false;
  Modules::RemoveModelUseItem(&Object(), "Cable");
  if (setAni) SetAniRemoveJumperRocketCable();
  RemoveEffectItemFly();
}

void HeroController::RemoveXPointItem() {
  // The boost is ended only if one is in force, as ending it twice would take it off the
  // multiplier twice.
  if (Modules::useXPoint) {
    Multiplier m = CurrentMultiplier();
    m.EndBoost();
    Store(m);
    UpdateXPoint();
  }
  Modules::useXPoint = false;
}

void HeroController::RemoveProgress(TypeItems codeItem) {
  GameObject* contain = Modules::containMesItems.Get();
  if (!contain) return;
  // Panels are matched by item code, and the search does not stop at the first match, so
  // duplicates are closed as well.
  for (GameObject* child : contain->Children())
    if (auto* panel = child->GetComponent<ItemPanel>(); panel && panel->CodeItem() == codeItem)
      panel->RemovePanel(true);
}

bool HeroController::PanelShows(TypeItems codeItem) const {
  GameObject* contain = Modules::containMesItems.Get();
  if (!contain) return false;
  for (GameObject* child : contain->Children())
    if (auto* panel = child->GetComponent<ItemPanel>(); panel && panel->CodeItem() == codeItem)
      return true;
  return false;
}

void HeroController::ResetItemUse() {
  // The run's main character is cleaned if there is one, otherwise this runner itself.
  GameObject* runner = Modules::mainCharacter.Get();
  if (!runner) runner = &Object();
  // These names must match the ones used when the models were attached; a new worn model needs its
  // name added here, or it would stay on after a reset.
  for (const char* name : {"Skis", "ShoeLeft", "ShoeRight", "Magnet", "Rocket", "Parasol", "Cable"})
    Modules::RemoveModelUseItem(runner, name);
  skisNow = {};
  skisHide = {};
  if (Modules::useXPoint) {
    Multiplier m = CurrentMultiplier();
    m.EndBoost();
    Modules::xPointPlayer = m.value;
    UpdateXPoint();
  }
  EndBalloonFlight();
  // A revive can follow a crash taken mid-flight no longer (flights cannot
  // crash), but a hoverboard's wide box or a flight's speed must not outlive
  // the run that had them.
  RemoveEffectItemFly();
}

void HeroController::ClearTrackAround() {
  // This can be called before Start has fetched the physics world, so it is looked up on demand.
  if (!physics_) physics_ = GetEngine().GetService<PhysicsWorld>();
  if (!physics_) return;
  GameObject* runner = Modules::mainCharacter.Get();
  const Vec3 at = runner ? runner->GetTransform().Position() : Position();
  // The cleared radius grows with the game's speed, because a faster track brings the next
  // obstacle sooner. At a speed of 1.5 it reaches half as far again as at 1.
  physics_->OverlapSphere(at, Modules::rangeReborn * Modules::speedGame, overlapScratch_);
  for (Collider* c : overlapScratch_) {
    GameObject& o = c->Object();
    if (auto* b = o.GetComponent<BarrierInformation>()) {
      GameObject* root = b->parentBarrier.Get();
      // A collider without a barrier root, or one marked to stay, is left alone; a floor or wall
      // marked this way keeps its place.
      if (!root || b->neverDestroy) continue;
      // The barrier's controller lives with the track, above the runner; it
      // answers to its reset by name.
      for (size_t i = 0; i < root->ComponentSlots(); ++i)
        if (Component* comp = root->ComponentAt(i)) {
          const TypeInfo& type = comp->GetType();
          // A negative index means the component has no such operation. A root may be met through
          // several of its colliders, so ResetBarrier has to bear being called more than once.
          if (int op = type.FindOperation("ResetBarrier"); op >= 0)
            type.operations[static_cast<size_t>(op)].call(*comp);
        }
      root->SetActive(false);
    } else if (auto* item = o.GetComponent<ItemInformation>()) {
      // Gates and tunnel marks steer the camera and the hoverbike permission, so they must survive
      // the clearing.
      if (item->typeItem == TypeItems::nextGate || item->typeItem == TypeItems::startTunner ||
          item->typeItem == TypeItems::endTunner)
        continue;
      item->ResetItem();
      o.SetActive(false);
    }
  }
}

// ---- Running styles ------------------------------------------------------------------------------

void HeroController::PlayStyle() {
  // A balloon flight plays its own clips from the climb-in to the landing,
  // and only those lead it on: a style changed meanwhile (a magnet running
  // out) waits for the landing's return to the run, or the flight would
  // stall with the runner on the ground.
  if (Modules::statusGame == StatusGame::flyScene) return;
  // A style with no clip leaves the current animation playing.
  if (const AnimationClipRef* clip = RunClipOf(typeAniRun); clip && *clip)
    CallAniNew(*clip, typeAniRun, true, 1, Modules::moreSpeedAni, Modules::maxSpeedAni);
}

void HeroController::SetAniAddMagnet() {
  TypeAniRun next = typeAniRun;
  // Each style moves to its magnet version. The trampoline has none and stays as it is; when its
  // bounce ends, SetAniAfterFall reads useMagnet and picks the magnet run then.
  switch (typeAniRun) {
    case TypeAniRun::runNormal: next = TypeAniRun::runMagnet; break;
    case TypeAniRun::runSkis: next = TypeAniRun::runSkisMagnet; break;
    case TypeAniRun::runRocket: next = TypeAniRun::runRocketMagnet; break;
    case TypeAniRun::runCable: next = TypeAniRun::runCableMagnet; break;
    default: break;
  }
  // Comparing first means that renewing the magnet does not start the running clip over from its
  // beginning.
  if (next != typeAniRun) {
    typeAniRun = next;
    PlayStyle();
  }
  ResetDown(false, false);
}

void HeroController::SetAniRemoveMagnet() {
  TypeAniRun next = typeAniRun;
  // The exact reverse of the pairs in SetAniAddMagnet. A new style with a magnet version needs an
  // entry in both.
  switch (typeAniRun) {
    case TypeAniRun::runMagnet: next = TypeAniRun::runNormal; break;
    case TypeAniRun::runSkisMagnet: next = TypeAniRun::runSkis; break;
    case TypeAniRun::runRocketMagnet: next = TypeAniRun::runRocket; break;
    case TypeAniRun::runCableMagnet: next = TypeAniRun::runCable; break;
    default: break;
  }
  if (next != typeAniRun) {
    typeAniRun = next;
    PlayStyle();
  }
  ResetDown(false, false);
}

void HeroController::SetAniRemoveSkis() {
  TypeAniRun next = typeAniRun;
  // Both tests read the old style, so a board with a magnet becomes the magnet run and does not
  // fall through to the normal one.
  if (typeAniRun == TypeAniRun::runSkisMagnet) next = TypeAniRun::runMagnet;
  if (typeAniRun == TypeAniRun::runSkis) next = TypeAniRun::runNormal;
  if (next != typeAniRun) {
    typeAniRun = next;
    PlayStyle();
  }
  ResetDown(false, false);
}

void HeroController::HideSkisForFlight() {
  // The board is hidden, not removed, and useSkis stays set. The handle changes only when a board
  // was really hidden, so a flight begun during another flight keeps the first one's handle.
  if (GameObject* board = Modules::HideModelUseItem(&Object(), "Skis")) skisHide = board->Ref();
}

void HeroController::SetAniAddRocket() {
  // The flights exclude one another, so the hoverbike's panel is closed before the jetpack takes
  // over. The test further down then clears a cable flag that is still set.
  RemoveProgress(TypeItems::hoverbike);
  HideSkisForFlight();
  if (Modules::useCable) {
    Modules::useCable = false;
    Modules::RemoveModelUseItem(&Object(), "Cable");
  }
  Modules::useJumper = false;
  // The style is built from the flag and not from the old style, which may be any ground or flight
  // style at this point.
  typeAniRun = Modules::useMagnet ? TypeAniRun::runRocketMagnet : TypeAniRun::runRocket;
  PlayStyle();
}

void HeroController::SetAniAddCable() {
  // Same takeover as the jetpack's, with the two roles exchanged.
  RemoveProgress(TypeItems::jetpack);
  HideSkisForFlight();
  if (Modules::useRocket) {
    Modules::useRocket = false;
    Modules::RemoveModelUseItem(&Object(), "Rocket");
  }
  Modules::useJumper = false;
  typeAniRun = Modules::useMagnet ? TypeAniRun::runCableMagnet : TypeAniRun::runCable;
  PlayStyle();
}

void HeroController::SetAniAddJumper() {
  RemoveProgress(TypeItems::jetpack);
  RemoveProgress(TypeItems::hoverbike);
  HideSkisForFlight();
  const bool flying = Modules::useCable || Modules::useRocket;
  // False keeps the ended flight from playing its fall clip and choosing a ground style, as the
  // bounce sets its own right below.
  if (Modules::useCable) RemoveCableItem(false);
  if (Modules::useRocket) RemoveRocketItem(false);
  // Those removals put the track back to its normal speed and box; the
  // bounce keeps its own.
  if (flying) CreateEffectItemFly(0.75f);
  typeAniRun = TypeAniRun::runJumper;
  if (aniRunJumper) PlayOnce(aniRunJumper, TypeAniRun::runJumper, 1);
  ResetDown(false, false);
}

void HeroController::SetAniRemoveJumperRocketCable() {
  const AnimationClipRef* clip = nullptr;
  TypeAniRun kind = TypeAniRun::fallRocket;
  // The style tells which flight has ended, and with it the fall clip. From any other style no
  // clip plays and only the style is worked out again.
  switch (typeAniRun) {
    case TypeAniRun::runRocket:
    case TypeAniRun::runRocketMagnet:
      clip = &aniFallRocket;
      break;
    case TypeAniRun::runJumper:
      clip = &aniFallJumper;
      kind = TypeAniRun::fallJumper;
      break;
    case TypeAniRun::runCable:
    case TypeAniRun::runCableMagnet:
      clip = &aniFallCable;
      kind = TypeAniRun::fallCable;
      break;
    default:
      break;
  }
  if (clip && *clip) PlayOnce(*clip, kind, 1);
  // The style is replaced only after the clip has been chosen from it. It is not played here: the
  // fall clip runs first.
  SetAniAfterFall();
}

void HeroController::SetAniAfterFall() {
  // The ground style is rebuilt from the flags, so a board or magnet that ended during the flight
  // is not brought back, and a magnet gained in the air is kept.
  if (Modules::useSkis)
    typeAniRun = Modules::useMagnet ? TypeAniRun::runSkisMagnet : TypeAniRun::runSkis;
  else
    typeAniRun = Modules::useMagnet ? TypeAniRun::runMagnet : TypeAniRun::runNormal;
}

// ---- Models --------------------------------------------------------------------------------------

void HeroController::AttachModel(const ObjectRef& model, const char* name) {
  // A template that is not set is skipped, so the power-up still works but shows no model.
  if (GameObject* source = model.Get()) Modules::SetModelUseItem(&Object(), codeBody, source, name, true);
}

}  // namespace md
