/*
 * Runs the collection page: two tabs of row items, a large model of the chosen character, and a
 * button that buys or selects. CallStart copies the saved choice into the page and opens the
 * character tab; PhysicsStep then fills the row item by item. A tap on an item changes only the
 * page's own choice, and CoinClick is what hands that choice to ChooseOrBuy. The board tab has no
 * model of its own but poses the character model left by ShowChosenHero, so that has to run first.
 */
#include "collection/page_construct_hero.h"

#include <algorithm>

#include "collection/change_image_click.h"
#include "collection/list_character_use.h"
#include "state/page_links.h"
#include "world/scenery_effects.h"
#include "localisation/all_languages.h"
#include "localisation/lang_text.h"
#include "platform/audio/sound_player.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_picture.h"
#include "platform/ui/ui_text.h"
#include "runner/hero_controller.h"
#include "runner/skis_controller.h"
#include "state/modules.h"
#include "world/scenery_effects.h"

namespace md {

namespace {

UiText* TextOf(const ObjectRef& ref) {
  GameObject* o = ref.Get();
  return o ? o->GetComponent<UiText>() : nullptr;
}

void SetText(const ObjectRef& ref, const std::string& text, LangFont font) {
  if (UiText* t = TextOf(ref)) SetLangText(t, text, font);
}

const std::vector<ObjectRef>& ListOf(CollectionKind kind) {
  return kind == CollectionKind::kHero ? Modules::listHeroUse : Modules::listSkisUse;
}

// Gives an empty string for a missing entry or one without the expected component.
std::string CodeOf(CollectionKind kind, GameObject* entry) {
  if (!entry) return {};
  if (kind == CollectionKind::kHero) {
    auto* hero = entry->GetComponent<HeroModel>();
    return hero ? hero->idHero : std::string();
  }
  auto* skis = entry->GetComponent<SkisController>();
  return skis ? skis->idSkis : std::string();
}

// The first match wins. The index is a position in the Modules list, and the voice clips and
// scroll values are looked up with it.
int IndexOf(CollectionKind kind, std::string_view code) {
  const std::vector<ObjectRef>& list = ListOf(kind);
  for (size_t i = 0; i < list.size(); ++i)
    if (CodeOf(kind, list[i].Get()) == code) return static_cast<int>(i);
  return -1;
}

// The description's first line without its label ("Name: Max" → "Max"): the
// item's caption in the row.
std::string NameFrom(const std::string& description) {
  // Without a line break, find gives npos and substr takes the whole text.
  std::string line = description.substr(0, description.find('\n'));
  // The label ends at the language's colon: ":" (a blank may follow) or
  // the full-width one of Japanese and Chinese.
  for (std::string_view colon : {"\xEF\xBC\x9A", ":"}) {
    // The full-width colon takes three bytes in UTF-8, so the label is skipped by colon.size() and
    // not by one. In "Name: Max" the colon is at 4, the start moves from 5 past the blank to 6,
    // and "Max" is left. A line with neither colon is returned whole.
    size_t at = line.find(colon);
    if (at == std::string::npos) continue;
    size_t start = at + colon.size();
    while (start < line.size() && line[start] == ' ') ++start;
    return line.substr(start);
  }
  return line;
}

// Returns the texts for all languages; the caller picks one with Modules::indexLanguage. An entry
// without its component falls back to note 0.
const LangList& DescriptionOf(CollectionKind kind, GameObject* entry) {
  int note = 0;
  if (kind == CollectionKind::kHero) {
    if (auto* hero = entry ? entry->GetComponent<HeroModel>() : nullptr) note = hero->noteHero;
    return AllLanguages::heroInfoHero[note];
  }
  if (auto* skis = entry ? entry->GetComponent<SkisController>() : nullptr) note = skis->noteSkis;
  return AllLanguages::heroInfoHoverboard[note];
}

SpriteRef SaleOf(CollectionKind kind, GameObject* entry) {
  if (!entry) return nullptr;
  if (kind == CollectionKind::kHero) {
    auto* hero = entry->GetComponent<HeroModel>();
    return hero ? hero->iconSale : nullptr;
  }
  auto* skis = entry->GetComponent<SkisController>();
  return skis ? skis->iconSale : nullptr;
}

void ShowBadge(GameObject* badge, const SpriteRef& sale) {
  auto* picture = badge ? badge->GetComponent<UiPicture>() : nullptr;
  if (!picture) return;
  picture->SetSprite(sale);
  // An item without a sale icon keeps its badge object active but fully transparent, so the
  // picture does not show as a blank block.
  picture->color.a = sale ? 1.0f : 0.0f;
}

}  // namespace

// The operation names ButtonBuyHeroClick and ButtonBuySkisClick lead to TabHeroClick and
// TabSkisClick, while the methods that bear those names take a playAudio flag. RestoreHeroButton
// and RestoreSkisButton are also passed as strings to CallLater in CoinClick, so a rename has to
// be made in both places.
void PageConstructHero::Describe(TypeBuilder<PageConstructHero>& t) {
  t.Field("container", &PageConstructHero::container)
      .Field("textKey", &PageConstructHero::textKey)
      .Field("textCoin", &PageConstructHero::textCoin)
      .Field("textHighScore", &PageConstructHero::textHighScore)
      .Field("panelBuyHero", &PageConstructHero::panelBuyHero)
      .Field("panelBuySkis", &PageConstructHero::panelBuySkis)
      .Field("textValueHero", &PageConstructHero::textValueHero)
      .Field("textValueSkis", &PageConstructHero::textValueSkis)
      .Field("textNoteHero", &PageConstructHero::textNoteHero)
      .Field("textNoteSkis", &PageConstructHero::textNoteSkis)
      .Field("contentHero", &PageConstructHero::contentHero)
      .Field("contentSkis", &PageConstructHero::contentSkis)
      .Field("itemTempHero", &PageConstructHero::itemTempHero)
      .Field("itemTempSkis", &PageConstructHero::itemTempSkis)
      .Field("showParent", &PageConstructHero::showParent)
      .Field("pointShowHero", &PageConstructHero::pointShowHero)
      .Field("scaleShowHero", &PageConstructHero::scaleShowHero)
      .Field("pointShowSkis", &PageConstructHero::pointShowSkis)
      .Field("scaleShowSkis", &PageConstructHero::scaleShowSkis)
      .Field("pointShowThumHero", &PageConstructHero::pointShowThumHero)
      .Field("scaleShowThumHero", &PageConstructHero::scaleShowThumHero)
      .Field("pointShowThumSkis", &PageConstructHero::pointShowThumSkis)
      .Field("scaleShowThumSkis", &PageConstructHero::scaleShowThumSkis)
      .Field("colorError", &PageConstructHero::colorError)
      .Field("valueScrollHero", &PageConstructHero::valueScrollHero)
      .Field("valueScrollSkis", &PageConstructHero::valueScrollSkis)
      .Field("audioHero", &PageConstructHero::audioHero)
      .Field("iconHeroSale", &PageConstructHero::iconHeroSale)
      .Field("iconSkisSale", &PageConstructHero::iconSkisSale)
      .Field("textCharactersA", &PageConstructHero::textCharactersA)
      .Field("textCharactersB", &PageConstructHero::textCharactersB)
      .Field("textHoverboardA", &PageConstructHero::textHoverboardA)
      .Field("textHoverboardB", &PageConstructHero::textHoverboardB)
      .Field("textPlay", &PageConstructHero::textPlay)
      .Operation("CallStart", &PageConstructHero::CallStart)
      .Operation("ButtonBuyHeroClick", &PageConstructHero::TabHeroClick)
      .Operation("ButtonBuySkisClick", &PageConstructHero::TabSkisClick)
      .Operation("ButtonCoinHeroClick", &PageConstructHero::ButtonCoinHeroClick)
      .Operation("ButtonCoinSkisClick", &PageConstructHero::ButtonCoinSkisClick)
      .Operation("ButtonPlayClick", &PageConstructHero::ButtonPlayClick)
      .Operation("ButtonGoHomeClick", &PageConstructHero::ButtonGoHomeClick)
      .Operation("ButtonRankClick", &PageConstructHero::ButtonRankClick)
      .Operation("RestoreHeroButton", &PageConstructHero::RestoreHeroButton)
      .Operation("RestoreSkisButton", &PageConstructHero::RestoreSkisButton);
}

void PageConstructHero::OnCreate() {
  // The first page with a container claims the shared reference; a later one leaves it alone while
  // it is still set. The play, home and rank buttons leave the page through this reference.
  if (!Modules::containHeroConstruct.Get() && container.Get()) Modules::containHeroConstruct = container;
}

void PageConstructHero::ChangeAllLanguage() {
  const int lang = Modules::indexLanguage;
  SetText(textCharactersA, AllLanguages::heroCharacters[lang], LangFont::kA);
  SetText(textCharactersB, AllLanguages::heroCharacters[lang], LangFont::kA);
  SetText(textHoverboardA, AllLanguages::heroHoverboard[lang], LangFont::kA);
  SetText(textHoverboardB, AllLanguages::heroHoverboard[lang], LangFont::kA);
  SetText(textPlay, AllLanguages::menuPlay[lang], LangFont::kA);
}

void PageConstructHero::CallStart() {
  ChangeAllLanguage();
  // These are the normal label colours that RestoreButton puts back after the error colour.
  if (UiText* t = TextOf(textValueHero)) colorOriginButBuyHero_ = t->color;
  if (UiText* t = TextOf(textValueSkis)) colorOriginButBuySkis_ = t->color;
  if (UiText* t = TextOf(textKey)) t->text = std::to_string(Modules::totalKey);
  if (UiText* t = TextOf(textCoin)) t->text = std::to_string(Modules::totalCoin);
  // The page works on copies, so browsing the rows does not change the saved choice. They have to
  // be set before the tab opens, because both the model and the row highlight are looked up by
  // them.
  codeHeroChoose_ = Modules::codeHeroUse;
  codeSkisChoose_ = Modules::codeSkisUse;
  if (GameObject* high = textHighScore.Get())
    if (auto* effect = high->GetComponent<EffectUpScore>()) effect->StartEffect(Modules::totalScore);
  // Opens the character tab without the button sound, since the player tapped no tab.
  ButtonBuyHeroClick(false);
}

void PageConstructHero::ButtonBuyHeroClick(bool playAudio) {
  if (playAudio) Modules::PlayAudioClipFree(Modules::audioButton, false);
  if (GameObject* p = panelBuyHero.Get()) p->SetActive(true);
  if (GameObject* p = panelBuySkis.Get()) p->SetActive(false);
  StartRow(CollectionKind::kHero);
  ShowChosenHero();
}

void PageConstructHero::ButtonBuySkisClick(bool playAudio) {
  if (playAudio) Modules::PlayAudioClipFree(Modules::audioButton, false);
  if (GameObject* p = panelBuyHero.Get()) p->SetActive(false);
  if (GameObject* p = panelBuySkis.Get()) p->SetActive(true);
  // The board row is built from scratch on each visit to the tab, while the character model on
  // show is kept as the rider.
  StartRow(CollectionKind::kSkis);
  ShowChosenSkis();
}

// Clears the row and restarts the loading from entry 0, also when an earlier load was still under
// way. The items themselves are made later by PhysicsStep.
void PageConstructHero::StartRow(CollectionKind kind) {
  const bool hero = kind == CollectionKind::kHero;
  if (GameObject* content = (hero ? contentHero : contentSkis).Get())
    for (GameObject* child : content->Children()) GetEngine().Destroy(child);
  (hero ? mesLoadListHero_ : mesLoadListSkis_) = true;
  (hero ? runLoadListHero_ : runLoadListSkis_) = 0;
}

// Each loading row gains at most one item per step, which spreads the cost of instantiating the
// models. A row of 8 valid entries is finished in 8 steps.
void PageConstructHero::PhysicsStep() {
  if (mesLoadListHero_) BuildRowItem(CollectionKind::kHero);
  if (mesLoadListSkis_) BuildRowItem(CollectionKind::kSkis);
}

// The two flags are references, so changing loading or run here changes the fields of the chosen
// kind.
void PageConstructHero::BuildRowItem(CollectionKind kind) {
  const bool hero = kind == CollectionKind::kHero;
  bool& loading = hero ? mesLoadListHero_ : mesLoadListSkis_;
  int& run = hero ? runLoadListHero_ : runLoadListSkis_;
  const std::vector<ObjectRef>& list = ListOf(kind);
  GameObject* content = (hero ? contentHero : contentSkis).Get();
  GameObject* itemTemplate = (hero ? itemTempHero : itemTempSkis).Get();
  // Without a parent or a template no item can ever be made, so the loading is ended instead of
  // being tried again each step.
  if (!content || !itemTemplate) {
    loading = false;
    return;
  }
  if (run < static_cast<int>(list.size())) {
    GameObject* entry = list[static_cast<size_t>(run)].Get();
    // The counter moves on before the null test, so an empty entry costs one step and is then
    // passed over. The index still counts it, which keeps it in line with the list.
    const int index = run++;
    if (!entry) return;
    Engine& engine = GetEngine();
    GameObject* item = engine.Instantiate(*itemTemplate, content);
    item->SetActive(true);
    const std::string code = CodeOf(kind, entry);
    auto* click = item->GetComponent<ChangeImageClick>();
    if (click) click->codeObject = code;
    if (GameObject* name = Modules::GetChildObject(item, "Name"))
      if (auto* t = name->GetComponent<UiText>())
        SetLangText(t, NameFrom(DescriptionOf(kind, entry)[Modules::indexLanguage]), LangFont::kA);

    // The thumbnail is a full copy of the character or board template, parented to the item, so
    // clearing the row takes it away as well.
    GameObject* thumb = engine.Instantiate(*entry, item);
    thumb->SetName("Thumbnail");
    Transform& tt = thumb->GetTransform();
    tt.SetLocalPosition(hero ? pointShowThumHero : pointShowThumSkis);
    tt.SetLocalScale(hero ? scaleShowThumHero : scaleShowThumSkis);
    if (hero) {
      tt.SetLocalEulerAngles({0, 180, 0});
      // A character is put into its menu state and idles in a loop.
      if (auto* controller = thumb->GetComponent<HeroController>()) {
        controller->SetupShowMenu(2);
        controller->CallAniMenu(controller->aniIdleMenu, 1, true);
      }
    } else {
      const Vec3 angle{50, -215, -10};
      tt.SetLocalEulerAngles(angle);
      auto* turner = thumb->AddComponent<RotateZModels>();
      // The turner gets the same tilt as the transform, so both start from one angle.
      turner->originAngle = angle;
    }
    if (!item->Children().empty()) ShowBadge(item->Children().front(), SaleOf(kind, entry));
    if (click) {
      // Has to be set before the look is chosen below: Look reaches the model only through this
      // reference, to change its layer and start or stop its turning.
      click->thumbnail = ObjectRef(thumb);
      // The position of the chosen item is remembered here for the scrolling at the end.
      if (code == (hero ? codeHeroChoose_ : codeSkisChoose_)) {
        click->OpenImageFront();
        (hero ? indexChooseHero_ : indexChooseSkis_) = index;
      } else {
        click->CloseImageFront();
      }
    }
    // The last item falls through, so the row is scrolled in the same step that completes it.
    if (run < static_cast<int>(list.size())) return;
  }
  // The whole row is there: bring the chosen item into view.
  loading = false;
  const std::vector<float>& scroll = hero ? valueScrollHero : valueScrollSkis;
  const int chosen = hero ? indexChooseHero_ : indexChooseSkis_;
  // The scroll values are given by hand in list order. A chosen index without a value leaves the
  // row where it is, and only x is changed.
  if (chosen >= 0 && chosen < static_cast<int>(scroll.size()))
    if (auto* rt = content->GetComponent<RectTransform>())
      rt->anchoredPosition = {scroll[static_cast<size_t>(chosen)], rt->anchoredPosition.y};
}

// Goes through the items already built and sets both looks, so the formerly chosen item is cleared
// without being remembered. Items still to be built get their look in BuildRowItem from the same
// choice.
void PageConstructHero::Highlight(CollectionKind kind, std::string_view code) {
  GameObject* content = (kind == CollectionKind::kHero ? contentHero : contentSkis).Get();
  if (!content) return;
  for (GameObject* item : content->Children())
    if (auto* click = item->GetComponent<ChangeImageClick>()) {
      if (click->codeObject == code)
        click->OpenImageFront();
      else
        click->CloseImageFront();
    }
}

// Nothing is bought or saved here. The code is a view into the tapped item's codeObject, so that
// item has to stay alive until Highlight has run; rebuilding the row in between would leave the
// view dangling.
void PageConstructHero::ButtonHeroClick(std::string_view code) {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  codeHeroChoose_ = std::string(code);
  ShowChosenHero();
  Highlight(CollectionKind::kHero, code);
}

// The rider stays the same object and only its board and pose change. As for characters, the row
// must not be rebuilt before Highlight has used the code.
void PageConstructHero::ButtonSkisClick(std::string_view code) {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  codeSkisChoose_ = std::string(code);
  ShowChosenSkis();
  Highlight(CollectionKind::kSkis, code);
}

// The kind is read from the entry itself: with a HeroModel it is a character, otherwise it is
// treated as a board. A null entry gives no sale icon, which hides the badge.
void PageConstructHero::SetBadge(const ObjectRef& badge, GameObject* entry) {
  ShowBadge(badge.Get(), SaleOf(entry && entry->GetComponent<HeroModel>() ? CollectionKind::kHero
                                                                          : CollectionKind::kSkis,
                                entry));
}

// Writes the label and also stores it, because the "not enough" message replaces the label for a
// while and RestoreButton needs the text back. An unknown code gives an empty label.
void PageConstructHero::WriteButton(CollectionKind kind, std::string_view code) {
  const bool hero = kind == CollectionKind::kHero;
  const int lang = Modules::indexLanguage;
  std::string text;
  switch (StateOf(kind, code)) {
    case ButtonState::kSelected: text = AllLanguages::heroSelected[lang]; break;
    case ButtonState::kUnlocked: text = AllLanguages::heroUnlocked[lang]; break;
    case ButtonState::kPrice: text = std::to_string(PriceOf(kind, code)); break;
    case ButtonState::kUnknown: break;
  }
  SetText(hero ? textValueHero : textValueSkis, text, LangFont::kA);
  (hero ? valueOriginButBuyHero_ : valueOriginButBuySkis_) = text;
}

void PageConstructHero::ShowChosenHero() {
  // The old model goes first, even when the new code is in no list. In that case nothing is shown,
  // and CoinClick refuses to sell a board.
  if (GameObject* old = heroChooseShow_.Get()) GetEngine().Destroy(old);
  heroChooseShow_ = nullptr;
  const int index = IndexOf(CollectionKind::kHero, codeHeroChoose_);
  if (index < 0) return;
  GameObject* entry = Modules::listHeroUse[static_cast<size_t>(index)].Get();
  // The container serves as parent when no separate one is set for the model.
  GameObject* parent = showParent.Get() ? showParent.Get() : container.Get();
  GameObject* model = GetEngine().Instantiate(*entry, parent);
  Transform& t = model->GetTransform();
  t.SetLocalPosition(pointShowHero);
  t.SetLocalScale(scaleShowHero);
  t.SetLocalEulerAngles({0, 180, 0});
  // The model gets its own layer, with its children, apart from the thumbnails that Look moves
  // between "Default" and "KVT-Night".
  Modules::SetLayer(model, "KVT-Hero", true);
  if (auto* controller = model->GetComponent<HeroController>()) {
    controller->SetupShowMenu(2);
    controller->CallAniMenu(controller->aniIdleMenu, 1, true);
  }
  // Kept both for the next call, which destroys this model, and for ShowChosenSkis, which uses it
  // as the rider.
  heroChooseShow_ = ObjectRef(model);
  SetBadge(iconHeroSale, entry);
  SetText(textNoteHero, DescriptionOf(CollectionKind::kHero, entry)[Modules::indexLanguage], LangFont::kB);
  WriteButton(CollectionKind::kHero, codeHeroChoose_);
  // A character with no clip at its index stays silent; the rest of the page is already up to date
  // by then.
  if (index < static_cast<int>(audioHero.size()) && audioHero[static_cast<size_t>(index)])
    if (auto* voice = Object().GetComponent<SoundPlayer>()) {
      voice->clip = audioHero[static_cast<size_t>(index)];
      voice->Play();
    }
}

// The texts and the button are written before the rider is needed, so they are right even when no
// character is on show.
void PageConstructHero::ShowChosenSkis() {
  const int index = IndexOf(CollectionKind::kSkis, codeSkisChoose_);
  if (index < 0) return;
  GameObject* entry = Modules::listSkisUse[static_cast<size_t>(index)].Get();
  SetBadge(iconSkisSale, entry);
  SetText(textNoteSkis, DescriptionOf(CollectionKind::kSkis, entry)[Modules::indexLanguage], LangFont::kB);
  WriteButton(CollectionKind::kSkis, codeSkisChoose_);
  // No character shown (its code is in no list): the board has no rider.
  GameObject* model = heroChooseShow_.Get();
  if (!model) return;
  Transform& t = model->GetTransform();
  // This overwrites the standing pose of the shared model. Going back to the character tab needs
  // no undo, as ShowChosenHero makes a fresh model.
  t.SetLocalPosition(pointShowSkis);
  t.SetLocalScale(scaleShowSkis);
  t.SetLocalEulerAngles({20, 180, 0});
  auto* hero = model->GetComponent<HeroController>();
  if (!hero) return;
  // The board is assigned before the menu setup and the riding animation are called on the rider.
  hero->mySkis = ObjectRef(entry);
  hero->SetupShowMenu(2);
  hero->CallAniMenu(hero->aniRunSkis, 1, true);
  // The same rider is used for one board after another, so the previous board is taken off before
  // the new one is put on.
  Modules::RemoveModelUseItem(model, "Skis");
  // The board is attached after ShowChosenHero set the layer of the model, so it has to be given
  // that layer separately.
  if (GameObject* board = Modules::SetModelUseItem(model, hero->codeBody, entry, "Skis", true))
    Modules::SetLayer(board, "KVT-Hero", true);
  for (const ObjectRef& part : hero->listObjectHide)
    if (GameObject* o = part.Get()) o->SetActive(false);
}

// The one button serves for buying and for choosing; ChooseOrBuy decides which by ownership. With
// 300 coins and a price of 500 the label changes to the message, and after the delay RestoreButton
// writes "500" again.
void PageConstructHero::CoinClick(CollectionKind kind) {
  const bool hero = kind == CollectionKind::kHero;
  // While the message is up, further taps of this kind are ignored, so no second restore is
  // queued.
  if (hero ? showErrorHero_ : showErrorSkis_) return;
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  const std::string& code = hero ? codeHeroChoose_ : codeSkisChoose_;
  // Only what the page shows can be bought: a code in no list, or a board
  // with no rider shown, changes nothing.
  if (IndexOf(kind, code) < 0 || (!hero && !heroChooseShow_.Get())) return;
  const int lang = Modules::indexLanguage;
  switch (ChooseOrBuy(kind, code)) {
    case ChooseResult::kNotEnough:
      SetText(hero ? textValueHero : textValueSkis, AllLanguages::heroNotEnough[lang], LangFont::kA);
      if (UiText* t = TextOf(hero ? textValueHero : textValueSkis)) t->color = colorError;
      (hero ? showErrorHero_ : showErrorSkis_) = true;
      // Started only after the flag is set; RestoreButton is what clears the flag and lets the
      // button react again.
      CallLater(hero ? "RestoreHeroButton" : "RestoreSkisButton", 1);
      return;
    case ChooseResult::kBought:
      // Only a purchase changes the coins, so the counter is refreshed here and the rest is shared
      // with plain choosing.
      if (UiText* t = TextOf(textCoin)) t->text = std::to_string(Modules::totalCoin);
      [[fallthrough]];
    case ChooseResult::kSelected:
      // The code is now the one in use, so StateOf gives kSelected and the label changes from the
      // price to the selected text.
      WriteButton(kind, code);
      // The main page rebuilds its runner with the new choice on return.
      Modules::statusGame = StatusGame::over;
      return;
    case ChooseResult::kUnknown:
      return;
  }
}

void PageConstructHero::ButtonCoinHeroClick() { CoinClick(CollectionKind::kHero); }
void PageConstructHero::ButtonCoinSkisClick() { CoinClick(CollectionKind::kSkis); }

// Uses the stored label and not a fixed one. If another item was chosen while the message was up,
// WriteButton has already stored that item's label, and this writes the same text again with the
// normal colour.
void PageConstructHero::RestoreButton(CollectionKind kind) {
  const bool hero = kind == CollectionKind::kHero;
  SetText(hero ? textValueHero : textValueSkis, hero ? valueOriginButBuyHero_ : valueOriginButBuySkis_,
          LangFont::kA);
  if (UiText* t = TextOf(hero ? textValueHero : textValueSkis))
    t->color = hero ? colorOriginButBuyHero_ : colorOriginButBuySkis_;
  (hero ? showErrorHero_ : showErrorSkis_) = false;
}

void PageConstructHero::ButtonPlayClick() {
  Modules::PlayAudioClipFree(Modules::audioTapPlay, false);
  // The flag is the difference between play and home: both leave by the same route, with true here
  // and false for home.
  BackToMainPage(Modules::containHeroConstruct.Get(), true);
}

void PageConstructHero::ButtonGoHomeClick() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  BackToMainPage(Modules::containHeroConstruct.Get(), false);
}

void PageConstructHero::ButtonRankClick() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  // The pages are switched before the achievement page is started.
  SwitchPage(Modules::containAchievement.Get(), Modules::containHeroConstruct.Get());
  StartPageOn(Modules::containAchievement.Get());
}

// Looked up once and kept; Update tests it for null before reading keys.
void PageConstructHero::Start() { input_ = GetEngine().GetService<Input>(); }

void PageConstructHero::Update() {
  // The back key takes the same path as the home button, sound included.
  if (input_ && input_->GetKeyDown(InputKey::kBack)) ButtonGoHomeClick();
}

}  // namespace md
