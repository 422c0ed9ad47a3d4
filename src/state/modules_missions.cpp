// The mission and daily-challenge counters of a run and their HUD panels.
// The records come from the score server (through the dialogs) or from the
// save store; either way they pass the shared record rules before anything
// here splits them, so a field read below is always there and in range.
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/split_text.h"
#include "platform/http/daily_records.h"
#include "platform/http/utf8_text.h"
#include "platform/ui/ui_picture.h"
#include "platform/ui/ui_text.h"
#include "state/mission_counters.h"
#include "state/modules.h"
#include "state/template_rows.h"

namespace md {

namespace {

// The letters of the word still to collect, and the ones already taken.
const Color kLetterToCollect = Color::FromBytes(0, 40, 70, 255);
const Color kLetterCollected = Color::FromBytes(255, 235, 4, 255);
constexpr const char* kLetterElement = "Text";
constexpr const char* kLetterCopy = "Letter";

int Field(const std::vector<std::string_view>& fields, size_t i) {
  return Modules::IntParseFast(fields[i]);
}

// A saved record that no longer passes (written by an older game, or edited)
// is dropped rather than run: nothing below would know what to do with it.
bool KeepRunning(std::string& record, bool valid, void (*save)()) {
  if (record.empty()) return false;
  if (valid) return true;
  record.clear();
  save();
  return false;
}

// The running record becomes today's completed one: refused by the next
// fetch until a new day, both saved, and the HUD panel hidden.
void Complete(bool& newDay, std::string& old, std::string& use, void (*saveOld)(),
              void (*saveUse)(), const ObjectRef& panel, int& completed) {
  newDay = false;
  old = use;
  saveOld();
  use.clear();
  saveUse();
  if (GameObject* p = panel.Get()) p->SetActive(false);
  ++completed;
}

}  // namespace

bool Modules::IsMissionRecordValid(std::string_view record) {
  return IsValidMissionRecord(record, static_cast<int>(listMissions.size()));
}

bool Modules::IsChallengeRecordValid(std::string_view record) {
  return IsValidChallengeRecord(record);
}

void Modules::ResetMissions() {
  if (!KeepRunning(dataMissionsUse, IsMissionRecordValid(dataMissionsUse), &SaveDataMissions))
    return;
  const std::vector<std::string_view> f = SplitText(dataMissionsUse, ';');
  indexItemMissions = Field(f, 2);
  totalItemMissions = Field(f, 3);
  indexBonusMissions = Field(f, 4);
  totalBonusMissions = Field(f, 5);
  runItemMissions = 0;
}

void Modules::ResetChallenge() {
  if (!KeepRunning(dataChallengeUse, IsChallengeRecordValid(dataChallengeUse), &SaveDataChallenge))
    return;
  const std::vector<std::string_view> f = SplitText(dataChallengeUse, ';');
  // A letter is a code point, so a word in any script spells letter by letter.
  listTextRequire = SplitCodePoints(f[2]);
  listTextColect.clear();
  indexBonusChallenge = Field(f, 3);
  const std::vector<std::string_view> range = SplitText(f[4], ',');
  const int low = Modules::IntParseFast(range[0]);
  const int high = Modules::IntParseFast(range[1]);
  // The high end is never drawn; an empty range pays its low end.
  totalBonusChallenge = engine ? engine->GetRandom().Range(low, high) : low;
}

void Modules::UpdateValueMissions() {
  GameObject* panel = panelMissions.Get();
  if (!panel) return;
  if (GameObject* icon = panel->FindChild("IconMissions"))
    if (auto* picture = icon->GetComponent<UiPicture>())
      if (indexItemMissions >= 0 && indexItemMissions < static_cast<int>(listMissions.size()))
        picture->SetSprite(listMissions[static_cast<size_t>(indexItemMissions)].icon);
  GameObject* outer = panel->FindChild("TextMissions");
  GameObject* inner = outer ? outer->FindChild("TextMissions") : nullptr;
  if (auto* text = inner ? inner->GetComponent<TextDisplay>() : nullptr)
    text->SetText(std::to_string(runItemMissions) + "/" + std::to_string(totalItemMissions));
}

void Modules::UpdateValueChallenge() {
  GameObject* panel = panelChallenge.Get();
  GameObject* content = panel ? panel->FindChild("Content") : nullptr;
  if (!content) return;
  GameObject* first = content->FindChild(kLetterElement);
  if (!engine) return;
  ClearRowCopies(*engine, content, first);
  if (!first) return;
  for (size_t i = 0; i < listTextRequire.size(); ++i) {
    GameObject* element = i == 0 ? first : AddRowCopy(*engine, *first, kLetterCopy, i);
    if (auto* text = element->GetComponent<UiText>()) {
      text->SetText(listTextRequire[i]);
      text->color = i < listTextColect.size() ? kLetterCollected : kLetterToCollect;
    } else if (auto* display = element->GetComponent<TextDisplay>()) {
      display->SetText(listTextRequire[i]);
    }
  }
}

void Modules::CompleteMissions() {
  Complete(newMissions, dataMissionsOld, dataMissionsUse, &SaveDataMissionsOld, &SaveDataMissions,
           panelMissions, MissionCounters::missionsCompleted);
}

void Modules::CompleteChallenge() {
  Complete(newChallenge, dataChallengeOld, dataChallengeUse, &SaveDataChallengeOld,
           &SaveDataChallenge, panelChallenge, MissionCounters::challengesCompleted);
}

}  // namespace md
