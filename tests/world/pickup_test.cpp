/*
 * Checks pick-ups from being laid to being collected or hidden: whether they show, when their
 * looks appear, how the air trail places them, how magnets pull them and how collection effects
 * are pooled. The fixtures stack: Pickups makes single items, AirTrail adds a controller with its
 * own pools, and Magnets adds physics and a runner. Game status and power-up flags pass through
 * the shared Modules record, so a test sets them first and then calls CallStart or runs frames
 * with Step. No road scrolls here, so distances change only where a test moves an item or calls
 * Scroll, or where a magnet pulls it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "platform/physics/box_shape.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/render/particle_system.h"
#include "tests/world/world_record_guard.h"
#include "world/high_items_controller.h"
#include "world/magnet_controller.h"
#include "world/play_particle.h"

namespace md::test {
namespace {

struct Pickups : WorldFixture {
  // A pick-up with two visible children, as a coin is authored.
  ItemInformation* AddItem(Vec3 at, TypeItems kind = TypeItems::coin, bool high = false) {
    GameObject* o = engine.CreateObject("Item");
    o->GetTransform().SetPosition(at);
    // The order matters: "Look" becomes child 0, the one that Revealed and the magnet tests check
    // or switch off.
    engine.CreateObject("Look", o);
    engine.CreateObject("Shine", o);
    // CallStart is left to the caller, because its outcome depends on the Modules flags and on
    // fields such as percentShow that a test sets after this returns.
    auto* item = o->AddComponent<ItemInformation>();
    item->typeItem = kind;
    item->heightItem = high;
    return item;
  }
  // Both signs must agree: the first child is visible and the item no longer has its
  // checkShowItems mark set.
  static bool Revealed(const ItemInformation* item) {
    return item->Object().Child(0)->ActiveSelf() && !item->checkShowItems;
  }
};

// Rows are filled by position, so one that expects hiding has to spell out every flag before the
// final value. A row that stops early keeps the defaults and therefore expects the item to be
// shown.
struct ShowCase {
  const char* name;
  StatusGame status;
  float z;
  TypeItems kind = TypeItems::coin;
  bool high = false, rocket = false, cable = false, mission = false, challenge = false;
  bool shown = true;
};

// Neighbouring rows pin the limits: at the start status an item at 30 stays hidden and one at 31
// shows. With the rocket on, a ground coin at 40 is hidden while a high coin at the same 40 shows.
TEST_F(Pickups, ShowsByStatusDistanceFlightAndRunningMissions) {
  const ShowCase cases[] = {
      {"play, near", StatusGame::play, 2},
      {"start at the take-off range", StatusGame::start, 30, TypeItems::key, false, false, false,
       false, false, false},
      {"start just past it", StatusGame::start, 31, TypeItems::key},
      {"menu near", StatusGame::menu, 10, TypeItems::coin, false, false, false, false, false,
       false},
      {"over", StatusGame::over, 60, TypeItems::coin, false, false, false, false, false, false},
      {"jetpack, ground coin", StatusGame::play, 40, TypeItems::coin, false, true, false, false,
       false, false},
      {"jetpack, air coin", StatusGame::play, 40, TypeItems::coin, true, true},
      {"hoverbike, ground box", StatusGame::play, 40, TypeItems::magnet, false, false, true, false,
       false, false},
      {"token, no mission", StatusGame::play, 40, TypeItems::missions, false, false, false, false,
       false, false},
      {"letter, no challenge", StatusGame::play, 40, TypeItems::challenge, false, false, false,
       false, false, false},
  };
  for (const ShowCase& c : cases) {
    // The flags are written for every row, so nothing carries over from the row before. No frame
    // runs in this loop, so the result is that of CallStart alone.
    Modules::statusGame = c.status;
    Modules::useRocket = c.rocket;
    Modules::useCable = c.cable;
    ItemInformation* item = AddItem({0, 0, c.z}, c.kind, c.high);
    item->CallStart();
    EXPECT_EQ(item->Object().ActiveSelf(), c.shown) << c.name;
    EXPECT_EQ(item->startNow, c.shown) << c.name;
  }
}

TEST_F(Pickups, NotShownGivesItsPlaceToTheReplacement) {
  ItemInformation* item = AddItem({0, 0, 40}, TypeItems::key);
  // A percentShow of 0 keeps the key hidden although it stands at a distance where it could
  // otherwise show; three rounds check that this holds on repeated calls.
  item->percentShow = 0;
  ItemInformation* other = AddItem({0, 0, 40}, TypeItems::magnet);
  other->Object().SetActive(false);
  item->objectOther = &other->Object();
  for (int i = 0; i < 3; ++i) {
    // The previous round left the key inactive, so it is switched on again, as it would be when
    // laid anew.
    item->Object().SetActive(true);
    item->CallStart();
    EXPECT_FALSE(item->Object().ActiveSelf());
    EXPECT_TRUE(other->Object().ActiveSelf());
    // The replacement has to be started within the same call, not just made active, as no frame
    // runs in between.
    EXPECT_TRUE(other->startNow);
  }
}

// The defaults describe a ground coin with no flight or bounce that is expected to be revealed, so
// only rows expecting hidden looks carry all the values.
struct RevealCase {
  const char* name;
  float z;
  bool high = false, rocket = false, jumper = false;
  bool revealed = true;
};

// Coins (and air pick-ups) keep their looks hidden until they come within
// 50 ahead of the runner, and only in the lane height the runner is in.
TEST_F(Pickups, RevealsHiddenLooksWhenNearInTheRunnersHeight) {
  AddRunner({0, 0, 0});
  const RevealCase cases[] = {
      {"ground coin within range", 50},
      {"ground coin beyond range", 50.5f, false, false, false, false},
      {"ground coin level with the runner", 0, false, false, false, false},
      {"ground coin during a flight", 20, false, true, false, false},
      {"air coin on the ground", 20, true, false, false, false},
      {"air coin on a bounce", 20, true, false, true},
      {"air coin in a flight", 20, true, true},
  };
  for (const RevealCase& c : cases) {
    // Cleared before CallStart because a flight would already stop a ground coin from being laid.
    // The row's flags are set only afterwards, so the step tests the reveal and not the laying.
    Modules::useRocket = false;
    Modules::useJumper = false;
    ItemInformation* item = AddItem({0, 0, c.z}, TypeItems::coin, c.high);
    item->CallStart();
    ASSERT_TRUE(item->startNow) << c.name;
    EXPECT_FALSE(item->Object().Child(0)->ActiveSelf()) << c.name << ": hidden when laid";
    Modules::useRocket = c.rocket;
    Modules::useJumper = c.jumper;
    Step();
    EXPECT_EQ(Revealed(item), c.revealed) << c.name;
    engine.Destroy(&item->Object());
  }
  // The last row leaves the rocket on, which would keep this ground coin from starting. At 10
  // ahead with no flight it would be revealed, so attracted is the only thing holding it back.
  Modules::useRocket = Modules::useJumper = false;
  ItemInformation* pulled = AddItem({0, 0, 10});
  pulled->CallStart();
  pulled->attracted = true;
  Step();
  EXPECT_FALSE(Revealed(pulled)) << "a coin on its way to a magnet stays as it is";
}

TEST_F(Pickups, HidesOnceBehindTheRunnerAndSpinsItsModel) {
  // Just inside the limit: at -9.9 the item survives a step, and at -10 it is hidden.
  ItemInformation* box = AddItem({0, 0, -9.9f}, TypeItems::magnet);
  box->meshShow = box->Object().Child(0);
  box->speedRotate = 50;
  box->CallStart();
  Step();
  EXPECT_TRUE(box->Object().ActiveSelf());
  // A speed of 50 turns the model by 1 degree in one step of 0.02 s. ResetItem must bring the
  // angle back to 0, so that a reused item does not start turned.
  EXPECT_NEAR(box->meshShow.Get()->GetTransform().LocalEulerAngles().y, 1.0f, 1e-4f);
  box->Object().GetTransform().SetPosition({0, 0, -10});
  Step();
  EXPECT_FALSE(box->Object().ActiveSelf());
  box->ResetItem();
  EXPECT_EQ(box->meshShow.Get()->GetTransform().LocalEulerAngles().y, 0);
}

// A letter shows the model of the next letter still to collect; an index
// beyond the word or the mission list (both come from the score server)
// hides the token instead of reading past the list.
TEST_F(Pickups, TokensShowTheModelTheirIndexNamesOrHide) {
  GameObject* modelA = engine.CreateTemplateObject("LetterA", nullptr);
  GameObject* modelB = engine.CreateTemplateObject("LetterB", nullptr);
  GameObject* token = engine.CreateTemplateObject("Token", nullptr);
  // The models are listed A, B while the word is B, A, so an item that used the letter's position
  // in the word as an index here would show the wrong model. With nothing collected the next
  // letter is B, and the model must be LetterB.
  Modules::listChallenge = {{"A", modelA->Ref()}, {"B", modelB->Ref()}};
  Modules::listTextRequire = {"B", "A"};
  Modules::listTextColect.clear();
  Modules::dataChallengeUse = "BA";
  Modules::dataMissionsUse = "1;2";
  Modules::listMissions = {{nullptr, token->Ref()}};

  ItemInformation* letter = AddItem({0, 0, 40}, TypeItems::challenge);
  letter->CallStart();
  ASSERT_TRUE(letter->startNow);
  EXPECT_EQ(letter->valueText, "B");
  EXPECT_EQ(letter->meshShow.Get()->Name(), "LetterB");
  Modules::listTextColect = {"B"};
  letter->CallStart();
  EXPECT_EQ(letter->indexText, 1);
  EXPECT_EQ(letter->meshShow.Get()->Name(), "LetterA") << "the following letter";
  // Two letters collected give index 2, one past the end of a two-letter word, so there is no
  // letter left to show.
  Modules::listTextColect = {"B", "A"};
  letter->CallStart();
  EXPECT_FALSE(letter->Object().ActiveSelf()) << "the word is complete";

  // The list holds one mission, so 0 is the only valid index; 1 is the first past the end and -1
  // lies below the start.
  for (auto [index, shown] : {std::pair{0, true}, {1, false}, {-1, false}}) {
    Modules::indexItemMissions = index;
    ItemInformation* item = AddItem({0, 0, 40}, TypeItems::missions);
    item->CallStart();
    EXPECT_EQ(item->Object().ActiveSelf(), shown) << "mission index " << index;
    if (shown) {
      EXPECT_EQ(item->meshShow.Get()->Name(), "Token");
    }
  }
}

// The air trail, scrolled by hand: each coin is placed once the previous one
// has moved `distance` toward the runner.
struct AirTrail : Pickups {
  AirTrail() {
    GameObject* pool = engine.CreateObject("PoolOthers");
    air = pool->AddComponent<HighItemsController>();
    air->rangeChange = {4, 6};  // lane runs of 4 or 5 coins, power-ups at the second
    for (int i = 0; i < 40; ++i) {
      ItemInformation* coin = AddItem({}, TypeItems::coin, true);
      coin->Object().SetActive(false);
      air->listCoins.push_back(coin->Object().Ref());
    }
    Modules::poolOthers = pool;
  }
  void AddPowerUps(std::initializer_list<TypeItems> kinds) {
    for (TypeItems kind : kinds) {
      ItemInformation* item = AddItem({}, kind, true);
      item->Object().SetActive(false);
      air->listItems.push_back(item->Object().Ref());
    }
  }
  // Moves everything in the air toward the runner.
  void Scroll(float dz) {
    // Both pools move together, which keeps power-ups beside the coins they were placed with.
    // Inactive items stay put, and every reference in the lists must point to a live object.
    for (auto* list : {&air->listCoins, &air->listItems})
      for (const ObjectRef& ref : *list)
        if (GameObject* o = ref.Get(); o->ActiveSelf()) o->GetTransform().Translate({0, 0, -dz});
  }
  // The x of every active pick-up standing where the trail places them.
  std::vector<float> AtFarEnd(const std::vector<ObjectRef>& list) const {
    // The exact comparison with farMaxItems works only between the Step that places an item and
    // the next Scroll; once scrolled, the item no longer matches.
    std::vector<float> xs;
    for (const ObjectRef& ref : list)
      if (GameObject* o = ref.Get();
          o->ActiveSelf() && o->GetTransform().Position().z == air->farMaxItems)
        xs.push_back(o->GetTransform().Position().x);
    return xs;
  }
  HighItemsController* air = nullptr;
};

TEST_F(AirTrail, ChangesLaneThroughTheMiddleAndPlacesPowerUpsBesideIt) {
  Modules::useJumper = true;
  AddPowerUps({TypeItems::magnet, TypeItems::jetpack, TypeItems::sneaker, TypeItems::hoverbike,
               TypeItems::xpoint, TypeItems::key});
  std::vector<float> trail;
  int powerUpSlots = 0;
  // Each round keeps one order: Step places, AtFarEnd reads what was placed, and Scroll then moves
  // it all by one spacing so the next coin becomes due.
  for (int step = 0; step < 60; ++step) {
    Step();
    std::vector<float> coins = AtFarEnd(air->listCoins);
    ASSERT_LE(coins.size(), 1u) << "one coin a step at most";
    if (!coins.empty()) trail.push_back(coins[0]);
    std::vector<float> ups = AtFarEnd(air->listItems);
    if (!ups.empty()) {
      ++powerUpSlots;
      ASSERT_EQ(ups.size(), 2u) << "a bounce places two, one in each lane without coins";
      // Lanes lie 5 apart, so dividing x by 5 turns -5, 0 and 5 into -1, 0 and 1, which can be
      // compared with indexLane.
      std::set<float> lanes{ups[0] / 5, ups[1] / 5};
      EXPECT_EQ(lanes.count(static_cast<float>(air->indexLane)), 0u);
      EXPECT_EQ(air->runCoinLane == 1 ? 0 : air->runCoinLane, 2) << "at the second coin of a run";
      // Free them again so every run can place two.
      for (const ObjectRef& ref : air->listItems) ref.Get()->SetActive(false);
    }
    Scroll(air->distance);
    // Coins that passed the runner go back to the pool.
    for (const ObjectRef& ref : air->listCoins)
      if (ref.Get()->GetTransform().Position().z < 0) ref.Get()->SetActive(false);
  }
  ASSERT_GT(trail.size(), 20u);
  EXPECT_EQ(trail[0], 0) << "the first coin of a flight is in the trail's lane";
  int changes = 0;
  // Only changes of x are judged. The sequence 0, 2.5, 5 passes, while 0 to 5 fails because
  // neither end is halfway, and 2.5 to -5 fails because the signs differ. Each coin newly at a
  // halfway place counts as one lane change.
  for (size_t i = 1; i < trail.size(); ++i) {
    float a = trail[i - 1], b = trail[i];
    if (a == b) continue;
    bool halfway = std::fabs(b) == 2.5f;
    bool fromHalfway = std::fabs(a) == 2.5f && std::fabs(b) == 5 && a * b > 0;
    bool halfwayToMiddle = std::fabs(a) == 2.5f && b == 0;
    EXPECT_TRUE(halfway || fromHalfway || halfwayToMiddle)
        << "coin " << i << " jumps from " << a << " to " << b;
    changes += halfway;
  }
  EXPECT_GE(changes, 3);
  EXPECT_GE(powerUpSlots, 3);
}

TEST_F(AirTrail, AnEmptyPoolPausesTheTrailAndALandingClearsIt) {
  Modules::useRocket = true;
  // Only the pool shrinks; the other 37 coins stay inactive in the scene, where the controller no
  // longer has them in its list.
  air->listCoins.resize(3);
  auto placed = [&] {
    int n = 0;
    for (const ObjectRef& ref : air->listCoins) n += ref.Get()->ActiveSelf();
    return n;
  };
  for (int i = 0; i < 10; ++i) {
    Step();
    Scroll(air->distance);
  }
  EXPECT_EQ(placed(), 3) << "all three in the air, the trail waits";
  // After ten scrolls the last coin placed is well past one spacing, so a single step is enough to
  // send the freed one out.
  air->listCoins[1].Get()->SetActive(false);
  Step();
  EXPECT_EQ(placed(), 3) << "the freed coin goes out again";
  Modules::useRocket = false;
  Step();
  EXPECT_EQ(placed(), 0);
  EXPECT_TRUE(air->lockAllItem);
}

struct Magnets : Pickups {
  Magnets() {
    // The world is handed over twice: as a service that other code can look up and as a system the
    // engine runs. It refers to the inherited engine, so it is built after it and destroyed before
    // it.
    engine.SetService<PhysicsWorld>(&physics);
    engine.AddSystem(&physics);
    hero = AddRunner({0, 0, 0});
  }
  // A revealed coin with a trigger, under a stand-in for its segment.
  ItemInformation* AddCoin(Vec3 at) {
    if (!segment) segment = engine.CreateObject("Segment");
    ItemInformation* coin = AddItem(at);
    coin->Object().SetParent(segment, true);
    auto* trigger = coin->Object().AddComponent<BoxCollider>();
    trigger->isTrigger = true;
    // The coin skips CallStart and is marked as started by hand, and its children are active from
    // creation, so it counts as revealed whatever the game status.
    coin->startNow = true;
    return coin;
  }
  MagnetController* AddMagnet(TypeMagnet type, GameObject* on) {
    auto* m = on->AddComponent<MagnetController>();
    m->typeMagnet = type;
    m->speedMove = 1;
    m->radiusEnd = 0.5f;
    return m;
  }
  PhysicsWorld physics{engine};
  GameObject* hero = nullptr;
  GameObject* segment = nullptr;
};

TEST_F(Magnets, APulledCoinCountsExactlyOnceAndGoesBackToItsSegment) {
  Modules::coinPlayer = 0;
  GameObject* magnetObject = engine.CreateObject("Magnet", hero);
  AddMagnet(TypeMagnet::magnet, magnetObject);
  ItemInformation* coin = AddCoin({0, 1, 6});
  ItemInformation* hidden = AddCoin({0, 1, 5});
  hidden->Object().Child(0)->SetActive(false);  // not revealed yet: left alone
  Step(6);                                      // the first search, 0.1 s in
  ASSERT_NE(coin->Object().GetComponent<MoveToMagnet>(), nullptr);
  EXPECT_EQ(coin->Object().Parent(), nullptr) << "no longer scrolls with the road";
  EXPECT_FALSE(coin->Object().GetComponent<Collider>()->Enabled())
      << "the runner cannot take it too";
  EXPECT_EQ(hidden->Object().GetComponent<MoveToMagnet>(), nullptr);
  Step(20);
  EXPECT_EQ(Modules::coinPlayer, 1);
  EXPECT_FALSE(coin->Object().ActiveSelf());
  EXPECT_EQ(coin->Object().Parent(), segment);
  EXPECT_TRUE(coin->Object().GetComponent<Collider>()->Enabled());
  EXPECT_FALSE(coin->startNow);
  Step(20);
  EXPECT_EQ(Modules::coinPlayer, 1) << "counted once";

  // The magnet ends before the next coin arrives: it goes back uncounted.
  ItemInformation* late = AddCoin({0, 1, 9.5f});
  Step(6);
  ASSERT_NE(late->Object().GetComponent<MoveToMagnet>(), nullptr);
  engine.Destroy(magnetObject);
  Step(2);
  EXPECT_EQ(Modules::coinPlayer, 1);
  EXPECT_FALSE(late->Object().ActiveSelf());
  EXPECT_EQ(late->Object().Parent(), segment);
  EXPECT_EQ(late->Object().GetComponent<MoveToMagnet>(), nullptr);
}

TEST_F(Magnets, SneakersAndHoverboardFetchOnlyJumpedCoinsAndYieldToTheMagnet) {
  // With the runner at height 3, a coin at height 1 and z -1 lies below and behind, as after a
  // jump. The other positions change only x or z to fall outside that.
  hero->GetTransform().SetPosition({0, 3, 0});
  struct Case {
    const char* name;
    TypeMagnet type;
    bool useMagnet, usePower;
    Vec3 coin;
    bool pulled;
  };
  const Case cases[] = {
      {"sneakers, coin jumped over", TypeMagnet::sneaker, false, false, {0, 1, -1}, true},
      {"sneakers, coin ahead", TypeMagnet::sneaker, false, false, {0, 1, 2}, false},
      {"sneakers, coin in the next lane", TypeMagnet::sneaker, false, false, {1, 1, -1}, false},
      {"sneakers under the coin magnet", TypeMagnet::sneaker, true, false, {0, 1, -1}, false},
      {"hoverboard, coin jumped over", TypeMagnet::hoverboard, false, false, {0, 1, -1}, true},
      {"hoverboard with sneakers on", TypeMagnet::hoverboard, false, true, {0, 1, -1}, false},
      {"hoverboard under the coin magnet", TypeMagnet::hoverboard, true, false, {0, 1, -1}, false},
  };
  for (const Case& c : cases) {
    Modules::useMagnet = c.useMagnet;
    Modules::usePower = c.usePower;
    GameObject* holder = engine.CreateObject("Pull", hero);
    AddMagnet(c.type, holder);
    ItemInformation* coin = AddCoin(c.coin);
    Step(6);
    // A coin this close may already have arrived within the six steps and been switched off, so
    // either a pull in progress or an inactive coin counts as pulled.
    EXPECT_EQ(
        coin->Object().GetComponent<MoveToMagnet>() != nullptr || !coin->Object().ActiveSelf(),
        c.pulled)
        << c.name;
    // Holder and coin both go before the next row, so that one row's magnet cannot pull another
    // row's coin.
    engine.Destroy(holder);
    engine.Destroy(&coin->Object());
    Step();
  }
}

}  // namespace
}  // namespace md::test

namespace md::test {
namespace {

// The collection effects come from a fixed pool: the first idle one plays
// where the pick-up was; with every one busy the effect is skipped.
TEST_F(AirTrail, CollectionEffectsUseTheFirstIdleOneAndSkipWhenAllAreBusy) {
  AddPlayers(4);
  std::vector<ParticleSystem*> bursts;
  for (int i = 0; i < 2; ++i) {
    GameObject* effect = engine.CreateObject("EatCoin");
    effect->AddComponent<PlayParticle>()->audioPlay = Clip("EatCoin", 0.1f);
    auto* burst = engine.CreateObject("Burst", effect)->AddComponent<ParticleSystem>();
    // Left playing, both effects would count as busy and the first call below would be skipped.
    burst->Stop(true);  // it played on being made
    bursts.push_back(burst);
    air->listParEatCoins.push_back(effect->Ref());
  }
  Step();
  air->PlayEffectEatCoins({1, 2, 3});
  EXPECT_TRUE(bursts[0]->IsPlaying());
  EXPECT_FALSE(bursts[1]->IsPlaying());
  EXPECT_EQ(air->listParEatCoins[0].Get()->GetTransform().Position().z, 3);
  // No frame runs between the calls, so the first burst is still playing and the second effect is
  // taken. The third call finds none idle, and the effects keep their places at z 3 and 6.
  air->PlayEffectEatCoins({4, 5, 6});
  EXPECT_TRUE(bursts[1]->IsPlaying());
  air->PlayEffectEatCoins({7, 8, 9});
  EXPECT_EQ(air->listParEatCoins[0].Get()->GetTransform().Position().z, 3) << "all busy: skipped";
  EXPECT_EQ(air->listParEatCoins[1].Get()->GetTransform().Position().z, 6);
}

}  // namespace
}  // namespace md::test
