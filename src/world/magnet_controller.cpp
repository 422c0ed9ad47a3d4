/*
 * Searches for coins around a magnet and flies each one found to it until it is counted.
 * MagnetController's step filters the colliders it finds and hands suitable coins to SetupCoins,
 * which adds and fills a MoveToMagnet; from then on that component moves its coin on its own. The
 * coin's attracted flag links the two: set when a pull begins, it keeps later searches off the
 * coin, and DestroyMe clears it when the pull ends.
 */
#include "world/magnet_controller.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/text_display.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "runner/item_information.h"
#include "state/modules.h"

namespace md {

namespace {

constexpr float kSearchEvery = 0.1f;  // seconds of game time
constexpr float kBehindSideways = 0.5f;

}  // namespace

void MagnetController::Describe(TypeBuilder<MagnetController>& t) {
  t.Field("radiusMagnet", &MagnetController::radiusMagnet)
      .Field("speedMove", &MagnetController::speedMove)
      .Field("radiusEnd", &MagnetController::radiusEnd)
      .Field("typeMagnet", &MagnetController::typeMagnet);
}

void MagnetController::PhysicsStep() {
  float now = static_cast<float>(GetEngine().GetClock().Time());
  // The small allowance keeps rounding from costing a whole step: with steps of 0.02 s, the fifth
  // may read 0.09999 and still has to count as 0.1.
  if (now - oldTime < kSearchEvery - 1e-4f) return;
  oldTime = now;
  // The coin magnet outranks the sneakers, and both outrank the hoverboard.
  if (typeMagnet == TypeMagnet::sneaker && Modules::useMagnet) return;
  if (typeMagnet == TypeMagnet::hoverboard && (Modules::useMagnet || Modules::usePower)) return;
  auto* physics = GetEngine().GetService<PhysicsWorld>();
  if (!physics) return;
  physics->OverlapSphere(Object().GetTransform().Position(), radiusMagnet, found_);
  GameObject* hero = Modules::mainCharacter.Get();
  for (Collider* c : found_) {
    GameObject& coin = c->Object();
    auto* item = coin.GetComponent<ItemInformation>();
    if (!item || item->typeItem != TypeItems::coin || item->attracted) continue;
    GameObject* first = coin.Child(0);
    if (!first || !first->ActiveSelf()) continue;
    if (typeMagnet == TypeMagnet::magnet) {
      SetupCoins(&coin, &Object());
      continue;
    }
    if (!hero) continue;
    Vec3 h = hero->GetTransform().Position(), p = coin.GetTransform().Position();
    // Takes a coin that is behind, below and nearly in line: with the hero at (0, 2, 0), one at
    // (0.3, 0.5, -1) is drawn, but one at x 0.6 is not.
    if (std::fabs(p.x - h.x) < kBehindSideways && p.y < h.y && p.z < h.z) SetupCoins(&coin, hero);
  }
}

void MagnetController::SetupCoins(GameObject* coin, GameObject* follow) {
  if (!coin || !follow) return;
  auto* pull = coin->AddComponent<MoveToMagnet>();
  pull->myMagnet = follow->Ref();
  pull->speedMove = speedMove;
  pull->radiusEnd = radiusEnd;
  // Marked at once, so the next search (or the runner's trigger this step)
  // already sees the coin as taken.
  if (auto* item = coin->GetComponent<ItemInformation>()) item->attracted = true;
  if (auto* trigger = coin->GetComponent<Collider>()) trigger->SetEnabled(false);
}

void MoveToMagnet::Describe(TypeBuilder<MoveToMagnet>& t) {
  t.Field("myMagnet", &MoveToMagnet::myMagnet)
      .Field("speedMove", &MoveToMagnet::speedMove)
      .Field("radiusEnd", &MoveToMagnet::radiusEnd);
}

// Both Start and PhysicsStep call this, and begun_ lets only the first call through. A second pass
// would record the empty parent of the already detached coin and lose the way back.
void MoveToMagnet::Begin() {
  if (begun_) return;
  begun_ = true;
  GameObject& coin = Object();
  oldParent = coin.Parent() ? coin.Parent()->Ref() : ObjectRef();
  coin.SetParent(nullptr, true);
  if (auto* item = coin.GetComponent<ItemInformation>()) item->attracted = true;
  if (auto* trigger = coin.GetComponent<Collider>()) trigger->SetEnabled(false);
}

void MoveToMagnet::Start() {
  Begin();
}

void MoveToMagnet::PhysicsStep() {
  Begin();
  GameObject* magnet = myMagnet.Get();
  // A pull cut short by a lost magnet or the end of the game gives the coin back uncounted.
  if (!magnet || Modules::statusGame == StatusGame::over) return DestroyMe();
  Transform& t = Object().GetTransform();
  Vec3 to = magnet->GetTransform().Position() - t.Position();
  float d = Length(to);
  if (d > radiusEnd) {
    // Moves by speedMove but not past the magnet: with speed 0.1 and radiusEnd 0.1, a distance of
    // 0.25 becomes 0.15, then 0.05, and the next step counts the coin.
    t.SetPosition(t.Position() + to * (std::min(speedMove, d) / d));
    return;
  }
  if (GameObject* others = Modules::poolOthers.Get())
    if (auto* effects = others->GetComponent<PickupEffects>())
      effects->PlayEffectEatCoins(t.Position());
  ++Modules::coinPlayer;
  if (GameObject* text = Modules::textCoinPlay.Get())
    if (auto* display = text->GetComponent<TextDisplay>())
      display->SetText(std::to_string(Modules::coinPlayer));
  DestroyMe();
}

void MoveToMagnet::DestroyMe() {
  GameObject& coin = Object();
  GameObject* parent = oldParent.Get();
  coin.SetParent(parent, true);
  if (auto* trigger = coin.GetComponent<Collider>()) trigger->SetEnabled(true);
  if (auto* item = coin.GetComponent<ItemInformation>()) {
    item->attracted = false;
    item->ResetItem();
  }
  coin.SetActive(false);
  // Last, because the component must not be used once it has been removed.
  coin.RemoveComponent(this);
}

}  // namespace md
