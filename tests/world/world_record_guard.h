// The shared record's fields that barriers, pick-ups and the scenery read,
// put back as the test found them, and a one-step frame for components that
// work per physics step.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/clock.h"
#include "state/modules.h"
#include "tests/support/modules_fixture.h"
#include "world/world_counters.h"

namespace md::test {

// Snapshots a set of static Modules fields on construction and writes them back on destruction, so
// a test can change them freely. The fixture below holds one such guard, then sets a known
// starting state, steps the engine and places a runner. Values are copied, but three object
// pointers are cleared rather than restored. A field added to the snapshot also needs its line in
// the destructor.
struct WorldRecordGuard {
  StatusGame statusGame = Modules::statusGame;
  std::string gameGuide = Modules::gameGuide;
  bool useBonus = Modules::useBonus, useRocket = Modules::useRocket, useCable = Modules::useCable,
       useJumper = Modules::useJumper, useMagnet = Modules::useMagnet, usePower = Modules::usePower;
  float speedGame = Modules::speedGame;
  int reducedEffect = Modules::reducedEffect, coinPlayer = Modules::coinPlayer;
  int indexItemMissions = Modules::indexItemMissions;
  std::string dataMissionsUse = Modules::dataMissionsUse,
              dataChallengeUse = Modules::dataChallengeUse;
  std::vector<std::string> listTextRequire = Modules::listTextRequire,
                           listTextColect = Modules::listTextColect;
  std::vector<ListMissionsClass> listMissions = Modules::listMissions;
  std::vector<ListChallengeClass> listChallenge = Modules::listChallenge;

  ~WorldRecordGuard() {
    Modules::statusGame = statusGame;
    Modules::gameGuide = gameGuide;
    Modules::useBonus = useBonus;
    Modules::useRocket = useRocket;
    Modules::useCable = useCable;
    Modules::useJumper = useJumper;
    Modules::useMagnet = useMagnet;
    Modules::usePower = usePower;
    Modules::speedGame = speedGame;
    Modules::reducedEffect = reducedEffect;
    Modules::coinPlayer = coinPlayer;
    Modules::indexItemMissions = indexItemMissions;
    Modules::dataMissionsUse = dataMissionsUse;
    Modules::dataChallengeUse = dataChallengeUse;
    Modules::listTextRequire = listTextRequire;
    Modules::listTextColect = listTextColect;
    Modules::listMissions = listMissions;
    Modules::listChallenge = listChallenge;
    // These pointers were never saved, so whatever they held before the test is lost and the next
    // user starts from null.
    Modules::mainCharacter = nullptr;
    Modules::poolOthers = nullptr;
    Modules::textCoinPlay = nullptr;
    WorldCounters::Reset();
  }
};

struct WorldFixture : ModulesFixture {
  WorldFixture() {
    // Members are initialised before this body runs, so guard has already copied the old values.
    // Coins, missions, challenges and the text lists keep what they held; a test that depends on
    // them sets them itself.
    Modules::gameGuide = "NO";
    Modules::statusGame = StatusGame::play;
    Modules::useBonus = Modules::useRocket = Modules::useCable = false;
    Modules::useJumper = Modules::useMagnet = Modules::usePower = false;
    Modules::speedGame = 1;
    Modules::reducedEffect = 0;
    WorldCounters::Reset();
  }

  // One frame that holds exactly one physics step.
  void Step(int count = 1) {
    // Step(3) runs three frames of one fixed step each, not one long frame; zero or less runs
    // none.
    for (int i = 0; i < count; ++i) engine.RunFrame(engine.GetClock().FixedStepTicks());
  }

  // The runner as the world sees it: a scene object at a place.
  GameObject* AddRunner(Vec3 at = {0, 0, 0}) {
    GameObject* hero = engine.CreateObject("Hero");
    hero->GetTransform().SetPosition(at);
    // A second call repoints this to the newer runner.
    Modules::mainCharacter = hero;
    return hero;
  }

  // Destroyed before the ModulesFixture base, so the record is put back first.
  WorldRecordGuard guard;
};

}  // namespace md::test
