/*
 * Hands the authored icons, fonts, lists and sounds of one scene object over to the static records
 * Modules and AllLanguages, where other code can reach them without a reference to this object.
 * Describe exposes the fields for authoring and Start copies them across. A single macro list
 * names the sound clips for both steps. Start also keeps the holder alive and sets the engine's
 * frame rate.
 */
#include "flow/list_resources_game.h"

#include "localisation/all_languages.h"
#include "localisation/lang_text.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "state/modules.h"

namespace md {

namespace resource_fields {
// The table is built on the first call and kept in a static, so the returned reference stays valid
// for later callers.
const std::vector<FieldInfo>& MissionFields() {
  static const std::vector<FieldInfo> fields = [] {
    std::vector<FieldInfo> f;
    FieldListBuilder<ListMissionsClass>(f)
        .Field("icon", &ListMissionsClass::icon)
        .Field("model", &ListMissionsClass::model);
    return f;
  }();
  return fields;
}

const std::vector<FieldInfo>& ChallengeFields() {
  static const std::vector<FieldInfo> fields = [] {
    std::vector<FieldInfo> f;
    FieldListBuilder<ListChallengeClass>(f)
        .Field("value", &ListChallengeClass::value)
        .Field("model", &ListChallengeClass::model);
    return f;
  }();
  return fields;
}
}  // namespace resource_fields

// The clips in one place, so the description and the hand-over cannot drift apart.
// clang-format off
#define MD_RESOURCE_CLIPS(X)                                                                   \
  X(audioBackgrond) X(audioRoadBonus) X(audioButton) X(audioTapPlay) X(audioOpenBox)           \
  X(audioSwipeMove) X(audioSwipeUp) X(audioSwipeDown) X(audioUpSkis) X(audioCollider)          \
  X(audioColliderDie) X(audioSurprise) X(audioShowMessage) X(audioRocket) X(audioCable)        \
  X(audioTrapoline) X(audioBrokenGlass) X(audioParReborn) X(audioParColSkis) X(audioBonusText) \
  X(audioEatBonusBox) X(audioPoStart) X(audioPoNear) X(audioPoFar)
// clang-format on

void ListResourcesGame::Describe(TypeBuilder<ListResourcesGame>& t) {
  using R = ListResourcesGame;
  t.Field("listIconLang", &R::listIconLang)
      .Field("listFontLangA", &R::listFontLangA)
      .Field("listFontLangB", &R::listFontLangB)
      .Field("listIconItem", &R::listIconItem)
      .Field("listIconBonus", &R::listIconBonus)
      .Field("listMissions", &R::listMissions)
      .Field("listChallenge", &R::listChallenge)
      .Field("iconHeadStart", &R::iconHeadStart)
      .Field("iconScoreBooster", &R::iconScoreBooster)
      .Field("iconAvatarNull", &R::iconAvatarNull)
      .Field("textWaitAMoment", &R::textWaitAMoment)
      .Field("audioSource", &R::audioSource);
// Each clip name becomes both the text key and the member, so audioButton expands to
// t.Field("audioButton", &R::audioButton). Renaming a member therefore renames its authored key as
// well.
#define MD_DESCRIBE_CLIP(name) t.Field(#name, &R::name);
  MD_RESOURCE_CLIPS(MD_DESCRIBE_CLIP)
#undef MD_DESCRIBE_CLIP
}

// The language fonts are handed over before the waiting text is written further down, so they are
// in place by then.
void ListResourcesGame::Start() {
  AllLanguages::listIconLang = listIconLang;
  AllLanguages::listFontLangA = listFontLangA;
  AllLanguages::listFontLangB = listFontLangB;

  // The pictures, players and clips themselves are shared; only the lists of
  // handles are the record's own.
  Modules::listIconItem = listIconItem;
  Modules::listIconBonus = listIconBonus;
  Modules::listMissions = listMissions;
  Modules::listChallenge = listChallenge;
  Modules::iconHeadStart = iconHeadStart;
  Modules::iconScoreBooster = iconScoreBooster;
  Modules::iconAvatarNull = iconAvatarNull;
  Modules::audioSource = audioSource;
// Expands to lines such as Modules::audioButton = audioButton, so Modules needs a member of the
// same name for every clip in the list.
#define MD_HAND_OVER_CLIP(name) Modules::name = name;
  MD_RESOURCE_CLIPS(MD_HAND_OVER_CLIP)
#undef MD_HAND_OVER_CLIP

  SetLangText(textWaitAMoment.Get(), AllLanguages::menuWaitMoment, LangFont::kB);

  // The run reset reaches the rival-list loader through the holder, and the
  // one-shot players live on it: it stays for the whole game.
  if (!Modules::listResources) Modules::listResources = &Object();
  // The record above is filled only while empty, so a later holder does not displace the first.
  // Only a holder without a parent is asked to stay across loads here.
  if (!Object().Parent()) GetEngine().KeepOnLoad(&Object());

  // These settings belong to the whole engine, not to this object.
  EngineSettings& settings = GetEngine().Settings();
  settings.targetFrameRate = 60;
  settings.vSyncCount = 0;
}

}  // namespace md
