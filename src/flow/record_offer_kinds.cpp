// The two dialogs' own fields, texts and requests; everything else is the
// shared dialog's.
#include "flow/challenge_controller.h"
#include "flow/missions_controller.h"
#include "online/score_client.h"
#include "online/score_requests.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/split_text.h"
#include "platform/ui/ui_picture.h"
#include "state/mission_counters.h"
#include "state/modules.h"

namespace md {

namespace {

// Number of fields in each kind's record, separated by ';'. The mission display reads up to f[5],
// so its count must not fall below 6.
constexpr int kMissionFields = 6;
constexpr int kChallengeFields = 5;

void SetPicture(const ObjectRef& ref, const SpriteRef& sprite) {
  if (GameObject* o = ref.Get())
    if (auto* picture = o->GetComponent<UiPicture>()) picture->SetSprite(sprite);
}

// Calls pick only when the engine has a ScoreClient. Otherwise the result is null, which
// FetchOffer treats as a failed load.
template <class Pick>
HttpRequestRef Send(Engine& engine, Pick pick) {
  auto* client = engine.GetService<ScoreClient>();
  return client ? pick(*client) : nullptr;
}

}  // namespace

// ---- Missions ---------------------------------------------------------------------------

RecordOfferDialog::Slots MissionsController::RecordSlots() const {
  // Filled by position, so the order must follow Slots. The first three members share one type, as
  // do the two flags and the two functions; a swap among them would compile and mix up the
  // records.
  return {&Modules::dataMissionsUse, &Modules::dataMissionsNew,         &Modules::dataMissionsOld,
          &Modules::newMissions,     &Modules::autoGetMissions,         &Modules::SaveDataMissions,
          &Modules::ResetMissions,   &MissionCounters::missionsAccepted};
}

RecordOfferDialog::Captions MissionsController::Texts() const {
  // Also by position: title, info, note, no-content. All four have the same type, so the compiler
  // would not notice a wrong order.
  return {&AllLanguages::menuMissions, &AllLanguages::menuTitleMissions,
          &AllLanguages::menuNoteMissions, &AllLanguages::menuNoMissions};
}

HttpRequestRef MissionsController::SendRequest() {
  return Send(GetEngine(), [](ScoreClient& c) { return c.GetMissions(); });
}

bool MissionsController::IsAcceptable(std::string_view reply) const {
  // The field count is tested first, so the record rules are asked only about text of the right
  // shape.
  return IsRecordOfFields(reply, kMissionFields) && Modules::IsMissionRecordValid(reply);
}

// Shows fields 2 to 5: required icon, required amount, reward icon, reward amount. With
// "0;0;1;50;2;100" the labels read "x50" and "x100", next to listMissions[1].icon and
// listIconBonus[2] if those entries exist.
void MissionsController::SetValueContent(const std::string& record) {
  const std::vector<std::string_view> f = SplitText(record, ';');
  if (f.size() != kMissionFields) return;
  // A negative number turns into a huge size_t, so the single comparison with size() rejects both
  // ends of the range and the previous picture stays.
  const auto kind = static_cast<size_t>(Modules::IntParseFast(f[2]));
  const auto reward = static_cast<size_t>(Modules::IntParseFast(f[4]));
  if (kind < Modules::listMissions.size())
    SetPicture(iconRequire, Modules::listMissions[kind].icon);
  SetLabel(numRequire.Get(), "x" + std::string(f[3]));
  if (reward < Modules::listIconBonus.size())
    SetPicture(iconResult, Modules::listIconBonus[reward]);
  SetLabel(numResult.Get(), "x" + std::string(f[5]));
}

// ---- Daily challenge ------------------------------------------------------------------------

RecordOfferDialog::Slots ChallengeController::RecordSlots() const {
  return {&Modules::dataChallengeUse, &Modules::dataChallengeNew,
          &Modules::dataChallengeOld, &Modules::newChallenge,
          &Modules::autoGetChallenge, &Modules::SaveDataChallenge,
          &Modules::ResetChallenge,   &MissionCounters::challengesAccepted};
}

RecordOfferDialog::Captions ChallengeController::Texts() const {
  return {&AllLanguages::menuChallenge, &AllLanguages::menuTitleChallenge,
          &AllLanguages::menuNoteChallenge, &AllLanguages::menuNoChallenge};
}

HttpRequestRef ChallengeController::SendRequest() {
  return Send(GetEngine(), [](ScoreClient& c) { return c.GetChallenge(); });
}

bool ChallengeController::IsAcceptable(std::string_view reply) const {
  return IsRecordOfFields(reply, kChallengeFields) && Modules::IsChallengeRecordValid(reply);
}

void ChallengeController::SetValueContent(const std::string& record) {
  const std::vector<std::string_view> f = SplitText(record, ';');
  // Only the third field is shown; a record with another field count leaves the label as it was.
  if (f.size() == kChallengeFields) SetLabel(textValueText.Get(), std::string(f[2]));
}

}  // namespace md
