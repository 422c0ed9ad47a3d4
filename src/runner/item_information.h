// The pick-up record on every pick-up object (its object carries the trigger
// collider; the visible parts are its children). Laying the segment calls
// CallStart, which decides whether the pick-up shows; collecting or clearing
// it calls ResetItem. Every physics step an armed pick-up spins its model,
// hides once it is behind the runner and reveals its hidden coins as they
// come near.
//
// It lives with the runner, which reads it on contact; the track (a higher
// layer) lays it. The two small interfaces below are what the record needs
// from that higher layer: starting a replacement that may be a barrier, and
// the pooled pick-up effects.
#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "state/item_types.h"
#include "state/modules.h"

namespace md {

// Anything laying a segment arms: barrier controllers and pick-up records.
class ArmedOnLay {
 public:
  virtual ~ArmedOnLay() = default;
  virtual void CallStart() = 0;
};

// The pooled pick-up effects, on Modules::poolOthers.
class PickupEffects {
 public:
  virtual ~PickupEffects() = default;
  virtual void PlayEffectCoin(GameObject* parent) = 0;
  virtual void PlayEffectEatCoins(Vec3 position) = 0;
  virtual void PlayEffectEatItems(Vec3 position) = 0;
};

class ItemInformation : public Component, public ArmedOnLay {
  MD_COMPONENT(ItemInformation)

 public:
  TypeItems typeItem = TypeItems::coin;
  int percentShow = 100;
  ObjectRef objectOther;    // shown in its place when it is not shown
  ObjectRef pointFllow;     // for nextGate: what the camera follows
  ObjectRef meshShow;       // the visible model, spinning about y
  float speedRotate = 50;   // degrees per second
  bool heightItem = false;  // floats in the air lane
  // State.
  std::string valueText;  // for challenge: the letter carried
  int indexText = -1;     // for challenge: its place in the word
  bool checkShowItems = false;
  bool startNow = false;  // armed
  bool attracted = false;  // a magnet is pulling it (its MoveToMagnet is running)

  // Run: one bit per kind shown since the run began, for the run report.
  static inline uint32_t kindsShown = 0;

  static void Describe(TypeBuilder<ItemInformation>& t) {
    t.Field("typeItem", &ItemInformation::typeItem)
        .Field("percentShow", &ItemInformation::percentShow)
        .Field("objectOther", &ItemInformation::objectOther)
        .Field("pointFllow", &ItemInformation::pointFllow)
        .Field("meshShow", &ItemInformation::meshShow)
        .Field("speedRotate", &ItemInformation::speedRotate)
        .Field("heightItem", &ItemInformation::heightItem)
        .Operation("CallStart", &ItemInformation::CallStart)
        .Operation("ResetItem", &ItemInformation::ResetItem);
  }

  // Starts a replacement: a barrier's or pick-up's own arming when it has
  // one, else each child pick-up's (a holder of a coin row).
  static void StartReplacement(GameObject& other) {
    other.SetActive(true);
    if (auto* armed = other.GetComponent<ArmedOnLay>()) {
      armed->CallStart();
      return;
    }
    for (GameObject* child : other.Children()) {
      child->SetActive(true);
      if (auto* item = child->GetComponent<ItemInformation>()) item->CallStart();
    }
  }

  void CallStart() override {
    GameObject& self = Object();
    auto hide = [&self] { self.SetActive(false); };
    if (Modules::gameGuide == "YES") return hide();
    switch (Modules::statusGame) {
      case StatusGame::play:
        break;
      case StatusGame::bonusEffect:
        if (Modules::useBonus) break;
        [[fallthrough]];
      case StatusGame::menu:
      case StatusGame::start:
      case StatusGame::flyScene:
        if (self.GetTransform().Position().z > Modules::rangeTakeOff) break;
        return hide();
      default:
        return hide();
    }
    if ((Modules::useRocket || Modules::useCable) && !heightItem) return hide();
    if (typeItem == TypeItems::missions && Modules::dataMissionsUse.empty()) return hide();
    if (typeItem == TypeItems::challenge && Modules::dataChallengeUse.empty()) return hide();
    if (GetEngine().GetRandom().Range(0, 100) >= percentShow) {
      if (GameObject* other = objectOther.Get()) StartReplacement(*other);
      return hide();
    }
    if (typeItem == TypeItems::coin || heightItem) {
      for (GameObject* child : self.Children()) child->SetActive(false);
      checkShowItems = true;
    }
    if (typeItem == TypeItems::challenge && !ShowChallengeModel()) return hide();
    // The index comes from the score server, so an index past the list hides
    // the token rather than reading beyond it.
    if (typeItem == TypeItems::missions && !ShowMissionModel()) return hide();
    startNow = true;
    kindsShown |= 1u << static_cast<int>(typeItem);
  }

  void ResetItem() {
    startNow = false;
    if (GameObject* mesh = meshShow.Get()) mesh->GetTransform().SetLocalEulerAngles({0, 0, 0});
  }

  void PhysicsStep() override {
    if (!startNow) return;
    GameObject& self = Object();
    if (GameObject* mesh = meshShow.Get(); mesh && mesh->ActiveInHierarchy()) {
      Transform& t = mesh->GetTransform();
      Vec3 e = t.LocalEulerAngles();
      e.y += speedRotate * GetEngine().GetClock().FixedStep();
      if (e.y >= 360) e.y -= 360;
      t.SetLocalEulerAngles(e);
    }
    float z = self.GetTransform().Position().z;
    if (Modules::statusGame == StatusGame::play && z <= -Modules::rangeHireBack) {
      self.SetActive(false);
      return;
    }
    if (!checkShowItems || attracted) return;
    if (typeItem != TypeItems::coin && !heightItem) return;
    bool flying = Modules::useRocket || Modules::useCable;
    if (heightItem ? !(Modules::useJumper || flying) : flying) return;
    GameObject* hero = Modules::mainCharacter.Get();
    float heroZ = hero ? hero->GetTransform().Position().z : 0;
    if (z > Modules::rangeShowCoin || z <= heroZ) return;
    if (Modules::reducedEffect <= 1 && Modules::statusGame == StatusGame::play)
      if (GameObject* others = Modules::poolOthers.Get())
        if (auto* effects = others->GetComponent<PickupEffects>()) effects->PlayEffectCoin(&self);
    for (GameObject* child : self.Children()) child->SetActive(true);
    checkShowItems = false;
  }

 private:
  void ReplaceMesh(const GameObject& model) {
    if (GameObject* old = meshShow.Get()) GetEngine().Destroy(old);
    GameObject* mesh = GetEngine().Instantiate(model, &Object());
    mesh->GetTransform().SetLocalPosition({0, 0, 0});
    meshShow = mesh->Ref();
  }

  bool ShowChallengeModel() {
    indexText = static_cast<int>(Modules::listTextColect.size());
    if (indexText >= static_cast<int>(Modules::listTextRequire.size())) return false;
    valueText = Modules::listTextRequire[static_cast<size_t>(indexText)];
    for (const auto& entry : Modules::listChallenge) {
      if (entry.value != valueText) continue;
      const GameObject* model = entry.model.Get();
      if (!model) return false;
      ReplaceMesh(*model);
      return true;
    }
    return false;
  }

  bool ShowMissionModel() {
    int index = Modules::indexItemMissions;
    if (index < 0 || index >= static_cast<int>(Modules::listMissions.size())) return false;
    const GameObject* model = Modules::listMissions[static_cast<size_t>(index)].model.Get();
    if (!model) return false;
    ReplaceMesh(*model);
    return true;
  }
};

}  // namespace md
