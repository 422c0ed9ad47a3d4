// What a character template carries as content: its identity for the
// collection page, the pose models the result pages show, and its clip player
// with one clip per action and lists of variants. The runner's controller
// derives from this component (or finds it on the same object) and starts the
// clips; nothing here decides when.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/animation_clip.h"
#include "platform/animation/clip_player.h"
#include "platform/engine/component.h"
#include "platform/render/sprite_assets.h"

namespace md {

class AssetLibrary;

class HeroModel : public Component {
  MD_COMPONENT(HeroModel)

 public:
  // Identity, read by the collection and result pages.
  std::string idHero = "001";
  std::string codeBody = "N01";
  float costHero = 10000;
  int noteHero = 0;
  SpriteRef iconSale;  // a badge on the item, or none
  std::vector<ObjectRef> listObjectHide;  // hidden while shown riding a hoverboard
  ObjectRef mySkis;                       // set by the pages
  ObjectRef modelIdelStun, modelIdelWin, modelIdelLose;

  // The clip player and the animation set.
  ComponentRef<ClipPlayer> aniHero;
  AnimationClipRef aniRunNormal, aniRunMagnet, aniRunSkis, aniRunSkisMagnet, aniRunRocket,
      aniRunRocketMagnet, aniRunJumper, aniRunCable, aniRunCableMagnet, aniRunBonus;
  AnimationClipRef aniLeftNormal, aniRightNormal, aniLeftMagnet, aniRightMagnet, aniLeftRocket,
      aniRightRocket, aniLeftRocketMagnet, aniRightRocketMagnet, aniLeftSkis, aniRightSkis,
      aniLeftSkisMagnet, aniRightSkisMagnet, aniLeftSkisWall, aniRightSkisWall,
      aniLeftSkisWallMagnet, aniRightSkisWallMagnet;
  AnimationClipRef aniFallNormal, aniFallMagnet, aniFallSkis, aniFallSkisMagnet, aniFallRocket,
      aniFallJumper, aniFallCable;
  AnimationClipRef aniDieFront, aniDieBack, aniDieBackScene, aniDieCatch;
  AnimationClipRef aniMoveUp, aniMoveDown, aniDriver;
  AnimationClipRef aniIdleMenu, aniActionMenu, aniOhNoMenu, aniSideLeft, aniSideRight, aniCallSkis;
  std::vector<AnimationClipRef> aniJumpPower, aniJumpMagnetPower, aniJumpSkisPower,
      aniJumpSkisMagnetPower, aniJumpNormal, aniJumpMagnet, aniJumpSkis, aniJumpSkisMagnet,
      aniDownNormal, aniDownMagnet, aniDownSkis, aniDownSkisMagnet, aniLeftCable, aniRightCable,
      aniLeftCableMagnet, aniRightCableMagnet;

  // Gives the clip player a state for every clip of the set, so that clips
  // can be looked up by name from the first frame.
  void OnCreate() override;

  static void Describe(TypeBuilder<HeroModel>& t);

  // Every clip of the set, variants included, each once (for galleries and
  // for filling a clip player up front).
  std::vector<AnimationClipRef> AllClips() const;
};

// The chaser's clip player and clips; the chaser's controller derives from it.
class EnemyModel : public Component {
  MD_COMPONENT(EnemyModel)

 public:
  ComponentRef<ClipPlayer> aniEnemy;
  AnimationClipRef aniRun, aniJump, aniFall, aniStan, aniAttack, aniIdleStart;

  void OnCreate() override;

  static void Describe(TypeBuilder<EnemyModel>& t);
};

// Starts `clip` on `player` from its beginning at `speed` (times the clip's
// own), looping or once: how the runner and the chaser start their clips.
void PlayClipFromStart(ClipPlayer& player, const AnimationClipRef& clip, float speed, WrapMode wrap);

// The clips a character cannot run without: the balloon's climb, drive and
// landing (the game would wait in the balloon state for ever), every run clip,
// and at least one clip in every variant list. The clips the runner only
// plays "if the character has it" stay optional. On a fault returns false and
// names the character and the slot.
bool CheckHeroClips(const HeroModel& hero, std::string_view characterName, std::string* error);
bool CheckEnemyClips(const EnemyModel& enemy, std::string_view name, std::string* error);
// Runs both checks over every template of the library (templates that carry
// a HeroModel or EnemyModel, or a component derived from them).
bool CheckCharacterTemplates(const AssetLibrary& assets, std::string* error);

}  // namespace md
