// The collection page: every character and hoverboard in a scrolling row,
// the chosen one large with its description, and one button that shows the
// price, "SELECTED" or "UNLOCKED" and buys or chooses. It sits on the
// "MainCamera" child of its container (Modules::containHeroConstruct), whose
// camera draws the large model, and opens with CallStart.
//
// The rows are built one item per physics step, so opening a tab never
// copies the whole list of models in one frame.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "collection/collection_rules.h"
#include "platform/audio/audio_clip.h"
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "state/result_page.h"

namespace md {

class PageConstructHero : public Component, public ResultPage {
  MD_COMPONENT(PageConstructHero)

 public:
  ObjectRef container;  // becomes Modules::containHeroConstruct when none is named
  ObjectRef textKey, textCoin, textHighScore;
  ObjectRef panelBuyHero, panelBuySkis;
  ObjectRef textValueHero, textValueSkis, textNoteHero, textNoteSkis;
  ObjectRef contentHero, contentSkis;
  ObjectRef itemTempHero, itemTempSkis;
  ObjectRef showParent;  // where the large model goes (null: the container)
  Vec3 pointShowHero{0, 0, 0}, scaleShowHero{1, 1, 1};
  Vec3 pointShowSkis{0, 0, 0}, scaleShowSkis{1, 1, 1};
  Vec3 pointShowThumHero{0, -40, 0}, scaleShowThumHero{30, 30, 30};
  Vec3 pointShowThumSkis{0, -40, 0}, scaleShowThumSkis{30, 30, 30};
  Color colorError{1, 0, 0, 1};
  std::vector<float> valueScrollHero, valueScrollSkis;
  std::vector<AudioClipRef> audioHero;
  ObjectRef iconHeroSale, iconSkisSale;
  ObjectRef textCharactersA, textCharactersB, textHoverboardA, textHoverboardB, textPlay;

  static void Describe(TypeBuilder<PageConstructHero>& t);

  void OnCreate() override;
  void Start() override;
  void Update() override;
  void PhysicsStep() override;

  void CallStart() override;
  void ButtonBuyHeroClick(bool playAudio);
  void ButtonBuySkisClick(bool playAudio);
  void ButtonHeroClick(std::string_view code);
  void ButtonSkisClick(std::string_view code);
  void ButtonCoinHeroClick();
  void ButtonCoinSkisClick();
  void ButtonPlayClick();
  void ButtonGoHomeClick();
  void ButtonRankClick();

  // Read by tests and the autopilot.
  const std::string& CodeHeroChoose() const { return codeHeroChoose_; }
  const std::string& CodeSkisChoose() const { return codeSkisChoose_; }
  GameObject* HeroShown() const { return heroChooseShow_.Get(); }
  bool RowBuilding(CollectionKind kind) const {
    return kind == CollectionKind::kHero ? mesLoadListHero_ : mesLoadListSkis_;
  }

 private:
  void ChangeAllLanguage();
  void StartRow(CollectionKind kind);
  void BuildRowItem(CollectionKind kind);
  void Highlight(CollectionKind kind, std::string_view code);
  void ShowChosenHero();
  void ShowChosenSkis();
  void WriteButton(CollectionKind kind, std::string_view code);
  void CoinClick(CollectionKind kind);
  void RestoreButton(CollectionKind kind);
  void TabHeroClick() { ButtonBuyHeroClick(true); }
  void TabSkisClick() { ButtonBuySkisClick(true); }
  void RestoreHeroButton() { RestoreButton(CollectionKind::kHero); }
  void RestoreSkisButton() { RestoreButton(CollectionKind::kSkis); }
  void SetBadge(const ObjectRef& badge, GameObject* entry);

  class Input* input_ = nullptr;  // the back key, read every frame
  ObjectRef heroChooseShow_;
  std::string codeHeroChoose_ = "001", codeSkisChoose_ = "001";
  int indexChooseHero_ = 0, indexChooseSkis_ = 0;
  bool mesLoadListHero_ = false, mesLoadListSkis_ = false;
  int runLoadListHero_ = 0, runLoadListSkis_ = 0;
  bool showErrorHero_ = false, showErrorSkis_ = false;
  Color colorOriginButBuyHero_{1, 1, 1, 1}, colorOriginButBuySkis_{1, 1, 1, 1};
  std::string valueOriginButBuyHero_ = "10000", valueOriginButBuySkis_ = "10000";
};

}  // namespace md
