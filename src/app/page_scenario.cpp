#include "app/page_scenario.h"

#include "app/social_scenarios.h"
#include "collection/page_construct_hero.h"
#include "flow/list_resources_game.h"
#include "flow/page_main_game.h"
#include "localisation/all_languages.h"
#include "localisation/message_setting.h"
#include "online/message_find_opponent.h"
#include "online/network_magnager.h"
#include "online/race_lobby.h"
#include "platform/adverts/adverts.h"
#include "platform/engine/engine.h"
#include "platform/ui/ui_dialog.h"
#include "state/main_page_control.h"
#include "state/modules.h"
#include "store/page_shop_items.h"
#include "store/store_pages.h"

namespace md {

namespace {

constexpr std::string_view kPrefix = "page:";
bool registryMade_ = false;

// page:online opens the quick match as the menu's ONLINE button does;
// page:lobby opens the race lobby on a connection to the race server;
// page:room then makes a room from it (named by the lobby's saved room name)
// and shows the room dialog.
bool OpenQuickMatch() {
  NetworkMagnager* manager = FindNetworkManager();
  if (MessageFindOpponent* dialog = manager ? manager->FindOpponentDialog() : nullptr) {
    OpenDialog(&dialog->Object());
    dialog->CallStart();
  }
  return true;
}

bool OpenRaceDialog(bool room) {
  NetworkMagnager* manager = FindNetworkManager();
  RoomsClient* client = manager ? manager->Client() : nullptr;
  GameObject* box = manager ? manager->messageNetworkBox.Get() : nullptr;
  auto* lobby = box ? box->GetComponent<MessageNetwork>() : nullptr;
  if (!client || !lobby) return true;  // nothing to show: the run goes on
  client->Connect(NetworkMagnager::kGameVersion);
  if (!box->ActiveSelf()) {
    OpenDialog(box);
    lobby->CallStart();
  }
  if (!room) return true;
  if (!client->InLobby()) return false;
  lobby->ButtonCreateRoom();
  return true;
}

}  // namespace

bool IsPageScenario(std::string_view scenario) { return scenario.starts_with(kPrefix); }

bool OpenPageScenario(Engine& engine, std::string_view scenario) {
  if (engine.SceneName() != "MainGame" || !StorePages::freeRewards.Get()) return false;
  // Without the loading screen the character registry is not there yet: the
  // loading scene's own one is brought in (it hands Modules the lists when
  // it starts, so the page opens a frame later).
  if (Modules::listHeroUse.empty()) {
    if (!registryMade_)
      if (const std::vector<GameObject*>* loading = engine.Assets().FindScene("Loading"))
        for (GameObject* root : *loading)
          if (root->Name() == "Registry") {
            engine.Instantiate(*root);
            registryMade_ = true;
          }
    if (registryMade_) return false;
  }
  const std::string_view page = scenario.substr(kPrefix.size());
  if (page == "shop" || page == "upgrades") {
    if (!StorePages::OpenShop()) return false;
    if (page == "upgrades")
      if (PageShopItems* shop = PageShopItems::Find()) shop->ButtonUpgradesClick();
    return true;
  }
  if (page == "characters" || page == "hoverboards") {
    if (!StorePages::OpenCollection()) return false;
    if (page == "hoverboards") {
      GameObject* c = Modules::containHeroConstruct.Get();
      GameObject* camera = c ? Modules::GetChildObject(c, "MainCamera") : nullptr;
      if (auto* collection = camera ? camera->GetComponent<PageConstructHero>() : nullptr)
        collection->ButtonBuySkisClick(false);
    }
    return true;
  }
  if (page == "online") return OpenQuickMatch();
  if (page == "lobby" || page == "room") return OpenRaceDialog(page == "room");
  if (page == "getKeys") return StorePages::OpenFreeReward(FreeReward::kKey);
  if (page == "getSkis") return StorePages::OpenFreeReward(FreeReward::kSkis);
  if (IsSocialPage(page)) return OpenSocialPage(engine, page);
  // The menu's dialogs: the settings (and the language list over them) and
  // the rate dialog; the clip viewer films its clip first (RecordScenario).
  if (page == "settings" || page == "languages" || page == "rate") {
    auto* main = dynamic_cast<PageMainGame*>(FindMainPage());
    if (!main || Modules::statusGame != StatusGame::menu) return false;
    // The flags come with the loading screen's resources, which this
    // scenario skips: taken from that scene as it is authored.
    if (AllLanguages::listIconLang.empty())
      if (const std::vector<GameObject*>* loading = engine.Assets().FindScene("Loading"))
        for (GameObject* root : *loading)
          if (auto* resources = root->GetComponent<ListResourcesGame>())
            AllLanguages::listIconLang = resources->listIconLang;
    if (page == "rate") {
      main->ButtonRateClick();
      return true;
    }
    main->ButtonSettingClick();
    if (page == "languages")
      if (GameObject* box = main->mesSetting.Get())
        if (auto* settings = box->GetComponent<MessageSetting>()) settings->ButtonLanguageClick();
    return true;
  }
  if (page == "clip") return true;
  if (page == "advert") {
    if (Adverts* ads = engine.GetService<Adverts>()) ads->ShowRewardedVideo("scenario", nullptr);
    return true;
  }
  return true;
}

}  // namespace md
