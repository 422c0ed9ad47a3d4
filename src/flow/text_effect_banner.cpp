/*
 * Fills in and plays the banners that announce the bonus road or a race's outcome. ShowBanner
 * picks texts and colours from the message type, with winLose choosing between the two-line layout
 * and the result layout, and then starts the run state on the animator. When that state sends
 * kDoneEvent, OnAnimationEvent decides whether the banner hides or stays. That decision reads the
 * type from Modules::oldTypeMessage, because the banner does not store the one it was given.
 */
#include "flow/text_effect_banner.h"

#include "localisation/lang_text.h"
#include "platform/animation/animator.h"
#include "platform/engine/engine.h"
#include "platform/ui/ui_effects.h"
#include "platform/ui/ui_text.h"
#include "state/modules.h"

namespace md {

namespace {

const Color kWin = Color::FromBytes(0, 255, 0, 255);
const Color kLose = Color::FromBytes(255, 0, 0, 255);
const Color kBonusRoad = Color::FromBytes(255, 150, 0, 255);

// The banner's text in the language's font, its gradient ending in `end` at the bottom.
void Line(GameObject* label, const LangList& list, const Color* end) {
  if (!label) return;
  SetLangText(label, list);
  // The gradient is optional, and only its bottom colour changes; the top keeps its own.
  if (end)
    if (auto* gradient = label->GetComponent<Gradient>()) gradient->colorBottom = *end;
}

}  // namespace

void TextEffectBanner::Describe(TypeBuilder<TextEffectBanner>& t) {
  t.Field("winLose", &TextEffectBanner::winLose)
      .Field("textTop", &TextEffectBanner::textTop)
      .Field("textBottom", &TextEffectBanner::textBottom)
      .Field("textBonusTitle", &TextEffectBanner::textBonusTitle)
      .Field("textBonusValue", &TextEffectBanner::textBonusValue)
      .Field("runState", &TextEffectBanner::runState);
}

void TextEffectBanner::ShowBanner(int typeMessage, std::string_view textTitle, int valueBonus,
                                  bool bonusLine) {
  if (!winLose) {
    // Type 0 is a win, 1 a loss and any other value the bonus road. The choices are lasting
    // objects, so the references copy nothing and &end stays valid for both lines.
    const Color& end = typeMessage == 0 ? kWin : typeMessage == 1 ? kLose : kBonusRoad;
    const LangList& top = typeMessage == 0   ? AllLanguages::playWinTop
                          : typeMessage == 1 ? AllLanguages::playLoseTop
                                             : AllLanguages::playBonus;
    const LangList& bottom = typeMessage == 0   ? AllLanguages::playWinDown
                             : typeMessage == 1 ? AllLanguages::playLoseDown
                                                : AllLanguages::playRoad;
    Line(textTop.Get(), top, &end);
    Line(textBottom.Get(), bottom, &end);
  } else {
    // Only a win or a loss names itself; another kind keeps the last title.
    if (typeMessage == 1) Line(textTop.Get(), AllLanguages::playYouLose, &kLose);
    if (typeMessage == 0) Line(textTop.Get(), AllLanguages::playYouWin, &kWin);
    // Passes the title's current text through SetLangText once more, which also covers the case
    // where neither type matched and the old title stays.
    if (GameObject* top = textTop.Get())
      if (auto* label = top->GetComponent<UiText>()) SetLangText(label, label->text);
    // Both lines are switched on every call, so a bonus shown earlier does not linger when
    // bonusLine is false.
    for (const ObjectRef* line : {&textBonusTitle, &textBonusValue})
      if (GameObject* o = line->Get()) o->SetActive(bonusLine);
    if (bonusLine) {
      if (GameObject* o = textBonusTitle.Get())
        SetLangText(o->GetComponent<UiText>(), std::string(textTitle));
      // A valueBonus of 50 gives "+50 " followed by the word for coins in the current language.
      if (GameObject* o = textBonusValue.Get())
        SetLangText(o->GetComponent<UiText>(), "+" + std::to_string(valueBonus) + " " +
                                                   AllLanguages::playCoins[Modules::indexLanguage]);
    }
  }
  if (auto* animator = Object().GetComponent<Animator>()) animator->Play(runState);
}

void TextEffectBanner::OnAnimationEvent(std::string_view name) {
  // A race's outcome stays up until the run is reset; the bonus road's
  // banner only announces and goes.
  if (name != kDoneEvent || winLose) return;
  // Types 0 and 1 are a race's outcome and stay visible; any other type hides the banner here.
  if (Modules::oldTypeMessage != 0 && Modules::oldTypeMessage != 1) Object().SetActive(false);
}

}  // namespace md
