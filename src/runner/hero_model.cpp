/*
 * Ties the animation clips of the playable characters and the chaser to their clip players, and
 * checks that character templates carry the clips they need. For the hero, two tables of names and
 * member pointers drive the field registration, the gathering of clips and the check, so these
 * three stay in step. When a model is created, its clips are handed to its player;
 * PlayClipFromStart later starts one from the beginning. The template check goes through the asset
 * library and stops at the first problem, with a message that names the template.
 */
#include "runner/hero_model.h"

#include <algorithm>

#include "platform/engine/asset_library.h"
#include "platform/engine/game_object.h"

namespace md {

namespace {

using Clip = AnimationClipRef HeroModel::*;
using ClipList = std::vector<AnimationClipRef> HeroModel::*;

// One single clip of HeroModel. An empty slot is reported by CheckHeroClips if required is true;
// the other slots may stay empty.
struct ClipSlot {
  const char* name;
  Clip member;
  bool required;
};
// One list of interchangeable clips. It has no required flag because CheckHeroClips wants every
// list filled.
struct ListSlot {
  const char* name;
  ClipList member;
};

// Builds the name from the member itself, so the two can't drift apart: MD_SLOT(aniMoveUp, true)
// becomes { "aniMoveUp", &HeroModel::aniMoveUp, true }. Renaming a member therefore also renames
// its registered field.
#define MD_SLOT(n, req) \
  { #n, &HeroModel::n, req }
// A new single clip needs a row here; without one it is not registered, not added to the player
// and not checked. Row order decides which empty slot is reported first.
const ClipSlot kClipSlots[] = {
    MD_SLOT(aniRunNormal, true),
    MD_SLOT(aniRunMagnet, true),
    MD_SLOT(aniRunSkis, true),
    MD_SLOT(aniRunSkisMagnet, true),
    MD_SLOT(aniRunRocket, true),
    MD_SLOT(aniRunRocketMagnet, true),
    MD_SLOT(aniRunJumper, true),
    MD_SLOT(aniRunCable, true),
    MD_SLOT(aniRunCableMagnet, true),
    MD_SLOT(aniRunBonus, true),
    MD_SLOT(aniMoveUp, true),
    MD_SLOT(aniMoveDown, true),
    MD_SLOT(aniDriver, true),
    MD_SLOT(aniLeftNormal, false),
    MD_SLOT(aniRightNormal, false),
    MD_SLOT(aniLeftMagnet, false),
    MD_SLOT(aniRightMagnet, false),
    MD_SLOT(aniLeftRocket, false),
    MD_SLOT(aniRightRocket, false),
    MD_SLOT(aniLeftRocketMagnet, false),
    MD_SLOT(aniRightRocketMagnet, false),
    MD_SLOT(aniLeftSkis, false),
    MD_SLOT(aniRightSkis, false),
    MD_SLOT(aniLeftSkisMagnet, false),
    MD_SLOT(aniRightSkisMagnet, false),
    MD_SLOT(aniLeftSkisWall, false),
    MD_SLOT(aniRightSkisWall, false),
    MD_SLOT(aniLeftSkisWallMagnet, false),
    MD_SLOT(aniRightSkisWallMagnet, false),
    MD_SLOT(aniFallNormal, false),
    MD_SLOT(aniFallMagnet, false),
    MD_SLOT(aniFallSkis, false),
    MD_SLOT(aniFallSkisMagnet, false),
    MD_SLOT(aniFallRocket, false),
    MD_SLOT(aniFallJumper, false),
    MD_SLOT(aniFallCable, false),
    MD_SLOT(aniDieFront, false),
    MD_SLOT(aniDieBack, false),
    MD_SLOT(aniDieBackScene, false),
    MD_SLOT(aniDieCatch, false),
    MD_SLOT(aniIdleMenu, false),
    MD_SLOT(aniActionMenu, false),
    MD_SLOT(aniOhNoMenu, false),
    MD_SLOT(aniSideLeft, false),
    MD_SLOT(aniSideRight, false),
    MD_SLOT(aniCallSkis, false),
};
#undef MD_SLOT

#define MD_LIST(n) \
  { #n, &HeroModel::n }
const ListSlot kListSlots[] = {
    MD_LIST(aniJumpPower),       MD_LIST(aniJumpMagnetPower),
    MD_LIST(aniJumpSkisPower),   MD_LIST(aniJumpSkisMagnetPower),
    MD_LIST(aniJumpNormal),      MD_LIST(aniJumpMagnet),
    MD_LIST(aniJumpSkis),        MD_LIST(aniJumpSkisMagnet),
    MD_LIST(aniDownNormal),      MD_LIST(aniDownMagnet),
    MD_LIST(aniDownSkis),        MD_LIST(aniDownSkisMagnet),
    MD_LIST(aniLeftCable),       MD_LIST(aniRightCable),
    MD_LIST(aniLeftCableMagnet), MD_LIST(aniRightCableMagnet),
};
#undef MD_LIST

}  // namespace

void HeroModel::Describe(TypeBuilder<HeroModel>& t) {
  t.Field("idHero", &HeroModel::idHero)
      .Field("codeBody", &HeroModel::codeBody)
      .Field("costHero", &HeroModel::costHero)
      .Field("noteHero", &HeroModel::noteHero)
      .Field("iconSale", &HeroModel::iconSale)
      .Field("listObjectHide", &HeroModel::listObjectHide)
      .Field("mySkis", &HeroModel::mySkis)
      .Field("modelIdelStun", &HeroModel::modelIdelStun)
      .Field("modelIdelWin", &HeroModel::modelIdelWin)
      .Field("modelIdelLose", &HeroModel::modelIdelLose)
      .Field("aniHero", &HeroModel::aniHero);
  // The clip fields come from the tables, so a new clip needs no extra line in this method.
  for (const ClipSlot& s : kClipSlots) t.Field(s.name, s.member);
  for (const ListSlot& s : kListSlots) t.Field(s.name, s.member);
}

// Reads the clip fields as they are at this moment, so they must be filled in before. Without a
// player nothing happens.
void HeroModel::OnCreate() {
  if (ClipPlayer* player = aniHero.Get())
    for (const AnimationClipRef& c : AllClips()) player->AddClip(c);
}

// Returns the clips in order of first appearance, single slots before lists.
std::vector<AnimationClipRef> HeroModel::AllClips() const {
  std::vector<AnimationClipRef> all;
  auto add = [&](const AnimationClipRef& c) {
    // Skips empty references and repeats. A clip used for both aniRunNormal and aniRunSkis is
    // returned once, so the player gets it once.
    if (c && std::find(all.begin(), all.end(), c) == all.end()) all.push_back(c);
  };
  for (const ClipSlot& s : kClipSlots) add(this->*s.member);
  for (const ListSlot& s : kListSlots)
    for (const AnimationClipRef& c : this->*s.member) add(c);
  return all;
}

void EnemyModel::Describe(TypeBuilder<EnemyModel>& t) {
  t.Field("aniEnemy", &EnemyModel::aniEnemy)
      .Field("aniRun", &EnemyModel::aniRun)
      .Field("aniJump", &EnemyModel::aniJump)
      .Field("aniFall", &EnemyModel::aniFall)
      .Field("aniStan", &EnemyModel::aniStan)
      .Field("aniAttack", &EnemyModel::aniAttack)
      .Field("aniIdleStart", &EnemyModel::aniIdleStart);
}

// Passes on all six clips as they are, with no filter for empty or repeated ones as in AllClips;
// CheckEnemyClips is the place that rejects empty slots.
void EnemyModel::OnCreate() {
  if (ClipPlayer* player = aniEnemy.Get())
    for (const AnimationClipRef* c :
         {&aniRun, &aniJump, &aniFall, &aniStan, &aniAttack, &aniIdleStart})
      player->AddClip(*c);
}

void PlayClipFromStart(ClipPlayer& player, const AnimationClipRef& clip, float speed, WrapMode wrap) {
  // Speed, time and wrap are set before Play, so the clip starts with them. If AddClip returns no
  // state, these settings are skipped and Play is still called.
  if (ClipPlayer::ClipState* s = player.AddClip(clip)) {
    s->speed = speed;
    // Rewinds the clip, so a repeated call starts it over instead of going on from where it was.
    s->time = 0;
    s->wrap = wrap;
  }
  player.Play(clip);
}

// Returns false at the first problem and describes it in error, which must not be null. On success
// error is left untouched.
bool CheckHeroClips(const HeroModel& hero, std::string_view characterName, std::string* error) {
  auto fail = [&](std::string_view what) {
    *error = "character \"" + std::string(characterName) + "\" (" + hero.idHero +
             "): " + std::string(what);
    return false;
  };
  if (!hero.aniHero) return fail("aniHero names no clip player");
  for (const ClipSlot& s : kClipSlots)
    if (s.required && !(hero.*s.member))
      return fail(std::string("the clip slot ") + s.name + " is empty");
  // Lists are held to a stricter rule than slots: each needs at least one entry, and a single
  // empty entry fails the whole list.
  for (const ListSlot& s : kListSlots) {
    const auto& list = hero.*s.member;
    if (list.empty()) return fail(std::string("the variant list ") + s.name + " is empty");
    for (const AnimationClipRef& c : list)
      if (!c) return fail(std::string("the variant list ") + s.name + " holds an empty entry");
  }
  return true;
}

// Same contract as CheckHeroClips, but all six clips are required.
bool CheckEnemyClips(const EnemyModel& enemy, std::string_view name, std::string* error) {
  auto fail = [&](std::string_view what) {
    *error = "chaser \"" + std::string(name) + "\": " + std::string(what);
    return false;
  };
  if (!enemy.aniEnemy) return fail("aniEnemy names no clip player");
  // Holds pointers to the clips, so nothing is copied, and pairs each with the name used in the
  // message.
  const std::pair<const char*, const AnimationClipRef*> slots[] = {
      {"aniRun", &enemy.aniRun},       {"aniJump", &enemy.aniJump},
      {"aniFall", &enemy.aniFall},     {"aniStan", &enemy.aniStan},
      {"aniAttack", &enemy.aniAttack}, {"aniIdleStart", &enemy.aniIdleStart}};
  for (auto& [slot, clip] : slots)
    if (!*clip) return fail(std::string("the clip slot ") + slot + " is empty");
  return true;
}

bool CheckCharacterTemplates(const AssetLibrary& assets, std::string* error) {
  for (const std::string& name : assets.TemplateNames()) {
    GameObject* root = assets.FindTemplate(name);
    // A name that yields no root object is passed over and does not count as an error.
    if (!root) continue;
    std::string why;
    // Only components on the root object are looked at. A template with neither model passes, and
    // one with both has the hero checked first.
    if (auto* hero = root->GetComponent<HeroModel>();
        hero && !CheckHeroClips(*hero, root->Name(), &why))
      return *error = "templates/" + name + ".json: " + why, false;
    if (auto* enemy = root->GetComponent<EnemyModel>();
        enemy && !CheckEnemyClips(*enemy, root->Name(), &why))
      return *error = "templates/" + name + ".json: " + why, false;
  }
  return true;
}

}  // namespace md
