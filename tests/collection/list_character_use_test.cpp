/*
 * Checks how ListCharacterUse passes its character and board templates to the static lists in
 * Modules, where its static lookups find them by code. The component gets its lists while
 * inactive, hands them over once it is active and a frame has run, and its object stays alive when
 * another scene loads. The Modules lists outlive each engine, so the fixture empties them.
 */
#include <gtest/gtest.h>

#include "collection/collection_types.h"
#include "collection/list_character_use.h"
#include "platform/engine/engine.h"
#include "runner/hero_model.h"
#include "runner/runner_dressing_types.h"
#include "runner/skis_controller.h"
#include "state/modules.h"

namespace md::test {
namespace {

struct Registry : ::testing::Test {
  Registry() {
    // The component types are registered before a test adds any of them to an object.
    RegisterRunnerDressingTypes(engine.Types());
    RegisterCollectionTypes(engine.Types());
  }
  ~Registry() override {
    Modules::listHeroUse.clear();
    Modules::listSkisUse.clear();
  }
  // Makes a bare template with nothing but a code, which is all the lookups compare.
  GameObject* Hero(const char* name, const char* code) {
    GameObject* t = engine.CreateTemplateObject(name, nullptr);
    t->AddComponent<HeroModel>()->idHero = code;
    return t;
  }
  GameObject* Skis(const char* name, const char* code) {
    GameObject* t = engine.CreateTemplateObject(name, nullptr);
    t->AddComponent<SkisController>()->idSkis = code;
    return t;
  }
  Engine engine;
};

TEST_F(Registry, HandsItsListsOverInOrderAndFindsByCode) {
  GameObject* max = Hero("Max", "001");
  GameObject* stella = Hero("Stella", "002");
  GameObject* akio = Hero("Akio", "004");
  GameObject* tourister = Skis("Tourister", "001");
  GameObject* outspace = Skis("Outspace", "002");

  GameObject* reg = engine.CreateObject("Registry");
  // Inactive until both lists are filled, so the component cannot hand over empty ones.
  reg->SetActive(false);
  auto* list = reg->AddComponent<ListCharacterUse>();
  list->listHeroUse = {max, stella, akio};
  list->listSkisUse = {tourister, outspace};
  reg->SetActive(true);
  engine.RunFrameSeconds(1.0 / 60);

  ASSERT_EQ(Modules::listHeroUse.size(), 3u);
  EXPECT_EQ(Modules::listHeroUse[2].Get(), akio);
  EXPECT_EQ(ListCharacterUse::FindHero("001"), max) << "the starting character";
  EXPECT_EQ(ListCharacterUse::FindHero("002"), stella) << "the reward character";
  // The index is the place in the list, not a number taken from the code: "004" is third, so 2.
  EXPECT_EQ(ListCharacterUse::IndexOfHero("004"), 2);
  // An unknown code gives null and not some default character.
  EXPECT_EQ(ListCharacterUse::FindHero("003"), nullptr);
  EXPECT_EQ(ListCharacterUse::FindSkis("001"), tourister);
  EXPECT_EQ(ListCharacterUse::FindSkis("002"), outspace);
  EXPECT_EQ(ListCharacterUse::FindSkis("005"), nullptr);
}

TEST_F(Registry, SurvivesSceneLoads) {
  ASSERT_TRUE(engine.Assets().AddScene("next", R"({"objects": [{"name": "Other"}]})", nullptr));
  GameObject* reg = engine.CreateObject("Registry");
  reg->AddComponent<ListCharacterUse>();
  // Held as a reference, not a raw pointer, so it can be tested after the load even if the object
  // had been destroyed.
  ObjectRef kept = reg;
  ASSERT_TRUE(engine.LoadScene("next"));
  // The load takes effect during this frame; finding "Other" proves that the scene really changed
  // while the registry stayed.
  engine.RunFrameSeconds(1.0 / 60);
  EXPECT_TRUE(kept);
  EXPECT_TRUE(engine.Find("Other"));
}

}  // namespace
}  // namespace md::test
