/*
 * Runs the mystery-box page as a loop of two states. CallStart puts a closed box on show, a tap
 * bursts it and schedules CreateItemBonus, and that call draws, pays and shows the prize; the next
 * tap either starts over with another box or leaves the page. TapScene reads openDone to tell the
 * two kinds of tap apart, while allowTap refuses taps during the burst. The prize's text index,
 * kind and paid amount are kept so that Update can write its texts again when the language
 * changes.
 */
#include "collection/page_open_mystery_box.h"

#include <algorithm>
#include <cmath>

#include "collection/mystery_box_prizes.h"
#include "localisation/lang_text.h"
#include "platform/animation/animator.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/ui/ui_text.h"
#include "state/modules.h"
#include "state/show_result_page.h"
#include "world/item_bonus_information.h"

namespace md {

namespace {

UiText* TextOf(const ObjectRef& ref) {
  GameObject* o = ref.Get();
  return o ? o->GetComponent<UiText>() : nullptr;
}

// Clears the trigger before setting it, so one left over from an earlier box does not linger. A
// null object, or one with no Animator, is passed over.
void Trigger(GameObject* o, const char* trigger) {
  if (!o) return;
  if (auto* animator = o->GetComponent<Animator>()) {
    animator->ResetTrigger(trigger);
    animator->SetTrigger(trigger);
  }
}

// Clears the handle along with the object, so dropping twice, or dropping a handle that was never
// filled, does nothing.
void Drop(Engine& engine, ObjectRef& ref) {
  if (GameObject* o = ref.Get()) engine.Destroy(o);
  ref = ObjectRef();
}

}  // namespace

void PageOpenMysteryBox::Describe(TypeBuilder<PageOpenMysteryBox>& t) {
  t.Field("listItemBonus", &PageOpenMysteryBox::listItemBonus)
      .Field("containItemBonus", &PageOpenMysteryBox::containItemBonus)
      .Field("mysteryBox", &PageOpenMysteryBox::mysteryBox)
      .Field("effectAura", &PageOpenMysteryBox::effectAura)
      .Field("effectExplosion", &PageOpenMysteryBox::effectExplosion)
      .Field("parentBox", &PageOpenMysteryBox::parentBox)
      .Field("textKey", &PageOpenMysteryBox::textKey)
      .Field("textCoin", &PageOpenMysteryBox::textCoin)
      .Field("textBox", &PageOpenMysteryBox::textBox)
      .Field("textStatus", &PageOpenMysteryBox::textStatus)
      .Field("textTitleItem", &PageOpenMysteryBox::textTitleItem)
      .Field("textNoteItem", &PageOpenMysteryBox::textNoteItem)
      .Field("timeCreateItem", &PageOpenMysteryBox::timeCreateItem)
      .Operation("CallStart", &PageOpenMysteryBox::CallStart)
      .Operation("TapScene", &PageOpenMysteryBox::TapScene)
      .Operation("CreateItemBonus", &PageOpenMysteryBox::CreateItemBonus)
      .Operation("AllowClickTap", &PageOpenMysteryBox::AllowClickTap);
}

// Tries parentBox, then the parent of the prize container, and last the parent of this component's
// own object.
GameObject* PageOpenMysteryBox::BoxParent() const {
  if (GameObject* p = parentBox.Get()) return p;
  GameObject* prize = containItemBonus.Get();
  return prize ? prize->Parent() : Object().Parent();
}

void PageOpenMysteryBox::ShowCounts() {
  SetLangText(TextOf(textKey), std::to_string(Modules::totalKey));
  SetLangText(TextOf(textCoin), std::to_string(Modules::totalCoin));
}

// Also runs between boxes, called from TapScene. The pending calls are cancelled first: a
// CreateItemBonus left from the box before would otherwise pay a prize while the new box is still
// closed.
void PageOpenMysteryBox::CallStart() {
  Engine& engine = GetEngine();
  CancelAllCalls();
  openDone = false;
  allowTap = true;
  // -1 means that no prize is on show, which makes ShowPrizeTexts return early if the language
  // changes while the box is closed.
  prize_ = -1;
  language_ = Modules::indexLanguage;
  ShowCounts();
  SetLangText(TextOf(textBox), std::to_string(Modules::totalMysteryBox));
  GameObject* parent = BoxParent();
  // The aura first, so that it glows behind the box.
  Drop(engine, effectAuraUse);
  if (GameObject* aura = effectAura.Get())
    effectAuraUse = ObjectRef(engine.Instantiate(*aura, parent));
  Drop(engine, mysteryBoxUse);
  if (GameObject* box = mysteryBox.Get())
    mysteryBoxUse = ObjectRef(engine.Instantiate(*box, parent));
  Drop(engine, itemBonus);
  if (GameObject* o = textTitleItem.Get()) o->SetActive(false);
  if (GameObject* o = textNoteItem.Get()) o->SetActive(false);
  SetLangText(textStatus.Get(), AllLanguages::otherTapOpen, LangFont::kB);
}

// One entry for both taps and the back key. With openDone set the tap moves on from a prize;
// otherwise it opens the closed box.
void PageOpenMysteryBox::TapScene() {
  if (!allowTap) return;
  if (openDone) {
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    if (Modules::totalMysteryBox > 0) {
      CallStart();
      return;
    }
    // No box left: back to the page that sent the player. The page hides
    // itself in every case, even when the next page is missing.
    allowTap = false;
    // Just "ShopItems" leads to the shop; with any other value, an empty one included, the
    // achievements page is next.
    const ObjectRef& next = Modules::nextPageOpenBox == "ShopItems" ? Modules::containShopItem
                                                                    : Modules::containAchievement;
    ShowResultPage(next, Modules::containOpenBox);
    // The comparison keeps the page visible in case the next page is this very object.
    if (GameObject* page = Modules::containOpenBox.Get(); page && page != next.Get())
      page->SetActive(false);
    return;
  }
  // Stays false until AllowClickTap, so a second tap during the burst cannot schedule a second
  // prize for the same box.
  allowTap = false;
  Modules::PlayAudioClipFree(Modules::audioOpenBox, false);
  if (GameObject* box = mysteryBoxUse.Get()) {
    Trigger(box, "TriOpen");
    GetEngine().Destroy(box, 0.4f);
  }
  if (GameObject* burst = effectExplosion.Get()) {
    GameObject* copy = GetEngine().Instantiate(*burst, BoxParent());
    copy->GetTransform().SetLocalPosition({0, 0, 0});
    copy->GetTransform().SetLocalEulerAngles({0, 0, 0});
    GetEngine().Destroy(copy, 1.5f);
  }
  // timeCreateItem has to stay below the 1 second of the next call. With its default of 0.5 the
  // prize is out and openDone is true half a second before taps count again, so the next tap is
  // read as "continue".
  CallLater("CreateItemBonus", timeCreateItem);
  CallLater("AllowClickTap", 1.0f);
}

// The prize is paid and the box is taken off the count in this one call, so a box whose call was
// cancelled by CallStart costs nothing and pays nothing.
void PageOpenMysteryBox::CreateItemBonus() {
  Engine& engine = GetEngine();
  Trigger(effectAuraUse.Get(), "TriOpen");
  const MysteryPrize prize = PrizeForDraw(engine.GetRandom().Range(0, 100));
  const auto slot = static_cast<size_t>(prize);
  Drop(engine, itemBonus);
  // The prize's number is its position in listItemBonus. If the list is too short or the entry is
  // empty, no model appears, but the prize is still paid, with an amount of 1.
  GameObject* source = slot < listItemBonus.size() ? listItemBonus[slot].Get() : nullptr;
  const ItemBonusInformation* info =
      source ? source->GetComponent<ItemBonusInformation>() : nullptr;
  if (source) {
    GameObject* shown =
        engine.Instantiate(*source, containItemBonus.Get() ? containItemBonus.Get() : BoxParent());
    shown->GetTransform().SetLocalPosition({0, 0, 0});
    shown->GetTransform().SetLocalEulerAngles({0, 0, 0});
    itemBonus = ObjectRef(shown);
  }
  Trigger(containItemBonus.Get(), "TriOpen");
  // valueItem holds the range of the amount, x to y. The draw is a float rounded to the nearest
  // whole number, so 143.6 from a range of 100 to 200 pays 144.
  const float low = info ? info->valueItem.x : 1, high = info ? info->valueItem.y : 1;
  const int amount = static_cast<int>(std::lround(engine.GetRandom().Range(low, high)));
  const int paid = PayPrize(prize, amount);
  ShowCounts();
  // Two numbers are kept because they can differ: prize_ picks the row in the text tables and
  // comes from the template's indexInfo when there is one, while prizeKind_ is the drawn prize
  // that PrizeTitle needs.
  prize_ = info ? info->indexInfo : static_cast<int>(slot);
  paid_ = paid;
  prizeKind_ = static_cast<int>(prize);
  ShowPrizeTexts();
  // The count on screen is not written here but by the next CallStart: with 2 boxes it reads 2
  // while the first is opened, then 1.
  Modules::totalMysteryBox = std::max(Modules::totalMysteryBox - 1, 0);
  ++MysteryBoxPaid::boxesOpened;
  SetLangText(textStatus.Get(), AllLanguages::otherTapContinue, LangFont::kB);
  openDone = true;
}

// Works from the stored values alone, so it can run again at a language change without drawing or
// paying anew.
void PageOpenMysteryBox::ShowPrizeTexts() {
  if (prize_ < 0) return;
  const int language = Modules::indexLanguage;
  if (GameObject* o = textTitleItem.Get()) {
    o->SetActive(true);
    SetLangText(o->GetComponent<UiText>(),
                PrizeTitle(static_cast<MysteryPrize>(prizeKind_), paid_,
                           AllLanguages::otherNameItemBonus[prize_][language]));
  }
  if (GameObject* o = textNoteItem.Get()) {
    o->SetActive(true);
    SetLangText(o->GetComponent<UiText>(), AllLanguages::otherInfoItemBonus[prize_][language],
                LangFont::kB);
  }
}

void PageOpenMysteryBox::AllowClickTap() {
  allowTap = true;
}

// Compares languages each frame, since nothing tells the page of a change; the status line must
// match the state the box is in.
void PageOpenMysteryBox::Update() {
  if (language_ != Modules::indexLanguage) {
    language_ = Modules::indexLanguage;
    SetLangText(textStatus.Get(),
                openDone ? AllLanguages::otherTapContinue : AllLanguages::otherTapOpen,
                LangFont::kB);
    ShowPrizeTexts();
  }
  const auto* input = GetEngine().GetService<Input>();
  if (input && input->GetKeyDown(InputKey::kBack)) TapScene();
}

}  // namespace md
