#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/autopilot_shop.h"
#include "state/economy.h"
#include "platform/adverts/adverts.h"
#include "platform/ui/ui_types.h"
#include "store/store_pages.h"
#include "store/store_types.h"
#include "tests/support/save_fixture.h"
#include "world/world_types.h"

namespace md::test {
namespace {

std::string Asset(const std::string& path) {
  std::ifstream in(std::string(MD_ASSET_DIR) + "/" + path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The authored shop page and free-reward dialogs, registered the way the game
// scene registers them, with the stand-in video and a clock the test moves.
struct ShopVisit : SaveFixture {
  // Types and the advert service go in before the templates are added and instantiated.
  ShopVisit() {
    Economy::Install(Economy::Defaults());
    Launch();
    RegisterUiTypes(engine.Types());
    RegisterWorldTypes(engine.Types());
    RegisterStoreTypes(engine.Types());
    engine.AddSystem(&ads);
    engine.SetService<Adverts>(&ads);
    std::string error;
    for (const char* name : {"ui/shop/shop_page", "ui/shop/free_rewards"})
      EXPECT_TRUE(engine.Assets().AddTemplate(name, Asset(std::string("templates/") + name + ".json"), &error))
          << error;
    GameObject* shop = engine.Instantiate(*engine.Assets().FindTemplate("ui/shop/shop_page"));
    shop->SetActive(false);
    GameObject* rewards = engine.Instantiate(*engine.Assets().FindTemplate("ui/shop/free_rewards"));
    GameObject* pages = engine.CreateObject("StorePages");
    // The object is off while its two references are filled in, so they are in place when it is
    // switched on.
    pages->SetActive(false);
    auto* registrar = pages->AddComponent<StorePages>();
    registrar->shop = ObjectRef(shop);
    registrar->rewards = ObjectRef(rewards);
    pages->SetActive(true);
    // Stamps both free rewards as just taken, so neither is ready until a test moves the clock on.
    Modules::SaveNewDateTime("GetKey");
    Modules::SaveNewDateTime("GetSkis");
    Modules::spentCoins = 0;
  }
  ~ShopVisit() override {
    // These statics outlive the fixture and would otherwise point to objects of an engine that is
    // gone.
    Modules::containShopItem = nullptr;
    Modules::containHeroConstruct = nullptr;
    StorePages::freeRewards = nullptr;
  }
  // Steps the visit a frame at a time; the frames it took.
  int Visit() {
    int frames = 0;
    // The limit is 3600 frames, one minute at 60 a second, so a bot that gets stuck ends in failed
    // checks, not in an endless loop.
    while (bot.Step(engine) && frames < 60 * 60) {
      engine.RunFrameSeconds(1.0 / 60);
      ++frames;
    }
    return frames;
  }

  StandInAdverts ads;
  AutopilotShop bot;
};

TEST_F(ShopVisit, WatchesReadyRewardsThroughThenBuysAHeadStartUnderItsCap) {
  today.second += 20;  // both free rewards are ready
  Modules::totalCoin = 2500;
  const int keys = Modules::totalKey, boards = Modules::totalSkis, heads = Modules::totalHeadStart;
  // Two videos of five seconds at 60 frames a second are 600 frames.
  EXPECT_GT(Visit(), 2 * 60 * 5);  // two whole videos
  EXPECT_EQ(bot.VideosWatched(), 2);
  EXPECT_EQ(Modules::totalKey, keys + 1);
  EXPECT_GT(Modules::totalSkis, boards);
  EXPECT_EQ(bot.Purchases(), 1);
  EXPECT_EQ(Modules::totalHeadStart, heads + 1);
  EXPECT_EQ(Modules::totalCoin, 500);
  EXPECT_EQ(Modules::spentCoins, 2000);
  EXPECT_FALSE(Modules::containShopItem.Get()->ActiveSelf());  // went back home
}

TEST_F(ShopVisit, WithTheStocksFullItBuysTheCheapestUpgradeAndWithNoCoinsNothing) {
  // With both stocks at their limits only upgrades are left to buy. The purchase below costs 1200
  // - 700 = 500 coins.
  Modules::totalHeadStart = Modules::maxHeadstart;
  Modules::totalScoreBooster = Modules::maxScorebooster;
  Modules::levelUpgradeRocket = 3;
  Modules::totalCoin = 1200;
  Visit();
  EXPECT_EQ(bot.VideosWatched(), 0);  // nothing was ready yet
  EXPECT_EQ(bot.Purchases(), 1);
  EXPECT_EQ(Modules::totalCoin, 700);
  EXPECT_EQ(Modules::levelUpgradePower, 1);

  bot.Reset();
  Modules::totalCoin = 10;
  Visit();
  // The count carries on over Reset, so a 1 here still means the first visit's purchase and none
  // since.
  EXPECT_EQ(bot.Purchases(), 1);
  EXPECT_EQ(Modules::totalCoin, 10);
}

}  // namespace
}  // namespace md::test
