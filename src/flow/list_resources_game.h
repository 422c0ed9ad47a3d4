// The resource holder: the authored lists the game shares (language fonts and
// flags, item and reward pictures, mission and challenge tokens, the one-shot
// sound players and every clip), handed to the shared record and the text
// table once, when it starts, before any text takes a font or a sound plays.
#pragma once

#include <vector>

#include "state/list_challenge_class.h"
#include "state/list_missions_class.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/sound_player.h"
#include "platform/engine/component.h"
#include "platform/render/sprite_assets.h"
#include "platform/text/font_field.h"

namespace md {

// The token records carry no description of their own (the flow folder knows
// nothing of loading), so the holder says how they are authored:
// {"icon": picture, "model": template} and {"value": letter, "model": template}.
namespace resource_fields {
const std::vector<FieldInfo>& MissionFields();
const std::vector<FieldInfo>& ChallengeFields();
inline bool LoadRecord(void* out, const AssetValue& v, LoadContext& ctx,
                       const std::vector<FieldInfo>& fields) {
  if (!v.IsObject()) return ctx.Fail(v, "expected an object, found " + v.TypeName()), false;
  return LoadFields(fields, out, v, ctx);
}
}  // namespace resource_fields

template <>
struct FieldTraits<ListMissionsClass> {
  static constexpr bool kHasRefs = true;
  static bool Load(ListMissionsClass& out, const AssetValue& v, LoadContext& ctx) {
    return resource_fields::LoadRecord(&out, v, ctx, resource_fields::MissionFields());
  }
  static void VisitRefs(ListMissionsClass& r, RefVisitor& visitor) { visitor.Visit(r.model); }
};

template <>
struct FieldTraits<ListChallengeClass> {
  static constexpr bool kHasRefs = true;
  static bool Load(ListChallengeClass& out, const AssetValue& v, LoadContext& ctx) {
    return resource_fields::LoadRecord(&out, v, ctx, resource_fields::ChallengeFields());
  }
  static void VisitRefs(ListChallengeClass& r, RefVisitor& visitor) { visitor.Visit(r.model); }
};

class ListResourcesGame : public Component {
  MD_COMPONENT(ListResourcesGame)

 public:
  std::vector<SpriteRef> listIconLang;
  std::vector<FontRef> listFontLangA, listFontLangB;
  std::vector<SpriteRef> listIconItem, listIconBonus;
  std::vector<ListMissionsClass> listMissions;
  std::vector<ListChallengeClass> listChallenge;
  SpriteRef iconHeadStart, iconScoreBooster, iconAvatarNull;
  ObjectRef textWaitAMoment;  // carries a UI text
  std::vector<ComponentRef<SoundPlayer>> audioSource;
  AudioClipRef audioBackgrond, audioRoadBonus, audioButton, audioTapPlay, audioOpenBox,
      audioSwipeMove, audioSwipeUp, audioSwipeDown, audioUpSkis, audioCollider, audioColliderDie,
      audioSurprise, audioShowMessage, audioRocket, audioCable, audioTrapoline, audioBrokenGlass,
      audioParReborn, audioParColSkis, audioBonusText, audioEatBonusBox, audioPoStart, audioPoNear,
      audioPoFar;

  static void Describe(TypeBuilder<ListResourcesGame>& t);

  void Start() override;
};

}  // namespace md
