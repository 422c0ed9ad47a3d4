/*
 * Fills the shop page from the shared totals in Modules, flips between its two panels and leads
 * back to the main page or on to the ranking page. Opening goes through CallStart, which settles a
 * pending box first and then writes the labels, coins, keys and score. The page keeps no copy of
 * those totals, so a later change shows only when an update method runs again or a row writes the
 * label itself. Buying is left to the rows' own buttons. Null references are skipped throughout.
 */
#include "store/page_shop_items.h"

#include "state/pending_box.h"
#include "localisation/all_languages.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/ui/ui_text.h"
#include "state/modules.h"
#include "state/page_links.h"
#include "store/store_text.h"
#include "store/shop_rows.h"
#include "world/scenery_effects.h"

namespace md {

// These strings are the names by which the fields and button operations are known outside the
// class, so renaming a member need not change them. input_ is left out because Start fetches it.
void PageShopItems::Describe(TypeBuilder<PageShopItems>& t) {
  t.Field("container", &PageShopItems::container)
      .Field("textKey", &PageShopItems::textKey)
      .Field("textCoin", &PageShopItems::textCoin)
      .Field("textHighScore", &PageShopItems::textHighScore)
      .Field("panelBuyItem", &PageShopItems::panelBuyItem)
      .Field("panelUpgrades", &PageShopItems::panelUpgrades)
      .Field("textBuyItemA", &PageShopItems::textBuyItemA)
      .Field("textBuyItemB", &PageShopItems::textBuyItemB)
      .Field("textUpgradeA", &PageShopItems::textUpgradeA)
      .Field("textUpgradeB", &PageShopItems::textUpgradeB)
      .Field("textSingleUse", &PageShopItems::textSingleUse)
      .Field("textPlay", &PageShopItems::textPlay)
      .Field("textBuy", &PageShopItems::textBuy)
      .Field("textHoverboard", &PageShopItems::textHoverboard)
      .Field("textHoverboardNote", &PageShopItems::textHoverboardNote)
      .Field("textChestBox", &PageShopItems::textChestBox)
      .Field("textChestBoxNote", &PageShopItems::textChestBoxNote)
      .Field("textHeadStart", &PageShopItems::textHeadStart)
      .Field("textHeadStartNote", &PageShopItems::textHeadStartNote)
      .Field("textScoreBooster", &PageShopItems::textScoreBooster)
      .Field("textScoreBoosterNote", &PageShopItems::textScoreBoosterNote)
      .Field("textJetpack", &PageShopItems::textJetpack)
      .Field("textJetpackNote", &PageShopItems::textJetpackNote)
      .Field("textSuperSneaker", &PageShopItems::textSuperSneaker)
      .Field("textSuperSneakerNote", &PageShopItems::textSuperSneakerNote)
      .Field("textMagnet", &PageShopItems::textMagnet)
      .Field("textMagnetNote", &PageShopItems::textMagnetNote)
      .Field("textMultiplier", &PageShopItems::textMultiplier)
      .Field("textMultiplierNote", &PageShopItems::textMultiplierNote)
      .Field("textHoverbike", &PageShopItems::textHoverbike)
      .Field("textHoverbikeNote", &PageShopItems::textHoverbikeNote)
      .Field("textHoverboardU", &PageShopItems::textHoverboardU)
      .Field("textHoverboardUNote", &PageShopItems::textHoverboardUNote)
      .Field("listSingleItems", &PageShopItems::listSingleItems)
      .Operation("CallStart", &PageShopItems::CallStart)
      .Operation("ButtonBuyItemClick", &PageShopItems::ButtonBuyItemClick)
      .Operation("ButtonUpgradesClick", &PageShopItems::ButtonUpgradesClick)
      .Operation("ButtonPlayClick", &PageShopItems::ButtonPlayClick)
      .Operation("ButtonGoHomeClick", &PageShopItems::ButtonGoHomeClick)
      .Operation("ButtonRankClick", &PageShopItems::ButtonRankClick)
      .Operation("ChangeAllLanguage", &PageShopItems::ChangeAllLanguage);
}

// Fills the shared reference only while it is empty, so a container named earlier wins. Find and
// the buttons that leave the page depend on this reference.
void PageShopItems::OnCreate() {
  if (!Modules::containShopItem.Get() && container.Get()) Modules::containShopItem = container;
}

// The page component sits on the camera child, not on the container itself. A missing container,
// child or component ends in null, so callers must test the result.
PageShopItems* PageShopItems::Find() {
  GameObject* c = Modules::containShopItem.Get();
  GameObject* camera = c ? Modules::GetChildObject(c, "MainCamera") : nullptr;
  return camera ? camera->GetComponent<PageShopItems>() : nullptr;
}

void PageShopItems::CallStart() {
  // Back from the box page after its prize: the box bought here is paid for
  // and opened, so it is no longer pending (the prize's save clears it too).
  if (Modules::nextPageOpenBox == "ShopItems") PendingBox::Clear();
  // Runs on each opening, since the language and the totals may have changed while another page
  // was showing.
  ChangeAllLanguage();
  UpdateCoins();
  UpdateKeys();
  // The score goes to the label's effect component instead of being written as text here; a label
  // without that component is left as it was.
  if (GameObject* high = textHighScore.Get())
    if (auto* effect = high->GetComponent<EffectUpScore>()) effect->StartEffect(Modules::totalScore);
}

void PageShopItems::UpdateCoins() {
  if (UiText* t = TextOn(textCoin)) t->text = std::to_string(Modules::totalCoin);
}

void PageShopItems::UpdateKeys() {
  if (UiText* t = TextOn(textKey)) t->text = std::to_string(Modules::totalKey);
}

// The chosen tab is held only in the panels' active flags, so this handler and ButtonUpgradesClick
// each set both. CallStart does not reset them.
void PageShopItems::ButtonBuyItemClick() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  if (GameObject* p = panelBuyItem.Get()) p->SetActive(true);
  if (GameObject* p = panelUpgrades.Get()) p->SetActive(false);
}

void PageShopItems::ButtonUpgradesClick() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  if (GameObject* p = panelBuyItem.Get()) p->SetActive(false);
  if (GameObject* p = panelUpgrades.Get()) p->SetActive(true);
}

void PageShopItems::ButtonPlayClick() {
  Modules::PlayAudioClipFree(Modules::audioTapPlay, false);
  BackToMainPage(Modules::containShopItem.Get(), true);
}

void PageShopItems::ButtonGoHomeClick() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  BackToMainPage(Modules::containShopItem.Get(), false);
}

void PageShopItems::ButtonRankClick() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  // The ranking page is shown and this one hidden before the start call, the same order StorePages
  // uses to open the shop.
  SwitchPage(Modules::containAchievement.Get(), Modules::containShopItem.Get());
  StartPageOn(Modules::containAchievement.Get());
}

void PageShopItems::Start() { input_ = GetEngine().GetService<Input>(); }

// The back key takes the same path as the home button, click sound included.
void PageShopItems::Update() {
  if (input_ && input_->GetKeyDown(InputKey::kBack)) ButtonGoHomeClick();
}

void PageShopItems::ChangeAllLanguage() {
  const int lang = Modules::indexLanguage;
  // a takes a whole list and writes in font A; b takes a finished string and writes in font B,
  // which lets the upgrade notes be joined from two texts.
  auto a = [&](const ObjectRef& ref, const LangList& list) { SetTextOn(ref, list[lang], false); };
  auto b = [&](const ObjectRef& ref, const std::string& text) { SetTextOn(ref, text, true); };
  a(textBuyItemA, AllLanguages::shopBuyItem);
  a(textBuyItemB, AllLanguages::shopBuyItem);
  a(textUpgradeA, AllLanguages::shopUpgrades);
  a(textUpgradeB, AllLanguages::shopUpgrades);
  a(textSingleUse, AllLanguages::shopSingleUse);
  a(textPlay, AllLanguages::menuPlay);
  for (const ObjectRef& buy : textBuy) a(buy, AllLanguages::shopButtonBuy);
  a(textHoverboard, AllLanguages::shopHoverboard);
  b(textHoverboardNote, AllLanguages::shopDetailHoverboard[lang]);
  a(textChestBox, AllLanguages::shopChestBox);
  b(textChestBoxNote, AllLanguages::shopDetailChestbox[lang]);
  a(textHeadStart, AllLanguages::shopHeadStart);
  b(textHeadStartNote, AllLanguages::shopDetailHeadstart[lang]);
  a(textScoreBooster, AllLanguages::shopScoreBooster);
  b(textScoreBoosterNote, AllLanguages::shopDetailScoreBooster[lang]);
  // An upgrade's note is "Increase time to use" and the upgrade's name.
  struct Upgrade {
    const ObjectRef& name;
    const ObjectRef& note;
    const LangList& list;
  };
  const Upgrade upgrades[] = {{textJetpack, textJetpackNote, AllLanguages::shopJetpack},
                              {textSuperSneaker, textSuperSneakerNote, AllLanguages::shopSneaker},
                              {textMagnet, textMagnetNote, AllLanguages::shopCoinMagnet},
                              {textMultiplier, textMultiplierNote, AllLanguages::shop2xMultiplier},
                              {textHoverbike, textHoverbikeNote, AllLanguages::shopHoverbike},
                              {textHoverboardU, textHoverboardUNote, AllLanguages::shopHoverboard}};
  for (const Upgrade& u : upgrades) {
    a(u.name, u.list);
    // For the magnet row the name label gets shopCoinMagnet, and the note gets shopDetailUpgrades,
    // a space and shopCoinMagnet again, both read at the same lang index.
    b(u.note, AllLanguages::shopDetailUpgrades[lang] + " " + u.list[lang]);
  }
  // The stock lines hold translated words too, so each row rebuilds its own from the current
  // stock. Rows without a BuyItemController are passed over.
  for (const ObjectRef& row : listSingleItems)
    if (GameObject* o = row.Get())
      if (auto* stock = o->GetComponentInChildren<BuyItemController>()) stock->LoadDataNow();
}

}  // namespace md
