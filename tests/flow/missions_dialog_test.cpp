// The authored missions and daily-challenge dialogs against a scripted score
// server: what a first launch takes without a tap, what is refused, and what
// a completed record does until the next day.
#include <fstream>
#include <sstream>

#include "flow/challenge_controller.h"
#include "flow/missions_controller.h"
#include "flow/record_hud_panel.h"
#include "platform/engine/text_display.h"
#include "platform/ui/ui_types.h"
#include "state/mission_counters.h"
#include "tests/online/online_run_fixture.h"

namespace md::test {
namespace {

constexpr const char* kMissionsPath = "/GetMissions.php";
constexpr const char* kChallengePath = "/GetChallenge.php";
// Tests below read the fourth field back as the amount required, x10, and the last as the reward
// shown, x3. The third is the kind of token.
constexpr const char* kMission = "20240617;m01;2;10;1;3";
// The third field is the word to collect and the last holds two numbers in rising order.
constexpr const char* kChallenge = "20240617;c01;METRO;0;300,800";

// Instantiates both dialogs from the shipped templates, with the score server's replies set by
// each test.
struct RecordDialogs : OnlineRunFixture {
  RecordDialogs() {
    // The types come before AddTemplate, which has to recognise the components named in the JSON.
    RegisterUiTypes(engine.Types());
    RegisterMissionsTypes(engine.Types());
    for (const char* name : {"missions_dialog", "challenge_dialog"}) {
      std::ifstream in(std::string(MD_ASSET_DIR) + "/templates/ui/missions/" + name + ".json");
      std::stringstream text;
      text << in.rdbuf();
      std::string error;
      EXPECT_TRUE(engine.Assets().AddTemplate(name, text.str(), &error)) << error;
    }
    missions = engine.Instantiate(*engine.Assets().FindTemplate("missions_dialog"))
                   ->GetComponent<MissionsController>();
    challenge = engine.Instantiate(*engine.Assets().FindTemplate("challenge_dialog"))
                    ->GetComponent<ChallengeController>();
    // Four entries give the indexes 0 to 3; the refused reply with token kind 4 lies just past
    // them.
    Modules::listMissions.assign(4, {});
    Launch();
    MissionCounters::Reset();
  }
  // The records, flags and counters are static, so whatever a test accepted is wiped here or the
  // next test would start with a mission running.
  ~RecordDialogs() override {
    Modules::listMissions.clear();
    for (std::string* s :
         {&Modules::dataMissionsUse, &Modules::dataMissionsNew, &Modules::dataMissionsOld,
          &Modules::dataChallengeUse, &Modules::dataChallengeNew, &Modules::dataChallengeOld})
      s->clear();
    Modules::autoGetMissions = Modules::autoGetChallenge = true;
    Modules::newMissions = Modules::newChallenge = false;
    MissionCounters::Reset();
  }
  // A new start of the game on a day that is (or is not) new.
  void Launch(bool newDay = false) {
    // Only the flags change; the records in Modules stay, as the tests of a second launch need.
    Modules::autoGetMissions = Modules::autoGetChallenge = true;
    Modules::newMissions = Modules::newChallenge = newDay;
  }
  // The menu's refresh, until the fetch has its reply.
  void Refresh(RecordOfferDialog* dialog) {
    dialog->StartShowMessage(false);
    // One frame runs before Fetching() is first asked, then the server is pumped until the reply
    // is in. A fatal failure here ends only this helper, not the test that called it.
    Frames(1);
    ASSERT_TRUE(Pump([&] { return !dialog->Fetching(); }));
  }
  // Reads the text the player would see. The object names are the template's own hierarchy and
  // have to change together with it.
  static std::string Label(RecordOfferDialog* dialog, const char* name) {
    GameObject* content =
        dialog->Object().FindChild("MessageBox")->FindChild("Frame")->FindChild("Content");
    return content->FindChild(name)->GetComponent<TextDisplay>()->GetText();
  }
  static bool NoContent(RecordOfferDialog* dialog) {
    return dialog->Object()
        .FindChild("MessageBox")
        ->FindChild("Frame")
        ->FindChild("NoContent")
        ->ActiveSelf();
  }
  MissionsController* missions = nullptr;
  ChallengeController* challenge = nullptr;
};

// With the automatic flags set by Launch and no earlier record, a valid reply goes straight into
// use, is saved and is counted, all without a button.
TEST_F(RecordDialogs, AFirstLaunchTakesTodaysRecordsWithoutATap) {
  server.Reply(kMissionsPath, kMission);
  server.Reply(kChallengePath, kChallenge);
  Refresh(missions);
  Refresh(challenge);
  EXPECT_EQ(Modules::dataMissionsUse, kMission);
  EXPECT_EQ(Modules::dataChallengeUse, kChallenge);
  EXPECT_TRUE(missions->ShowsCancel());
  EXPECT_FALSE(NoContent(missions));
  EXPECT_EQ(Modules::totalItemMissions, 10) << "the run values are reset from it";
  // METRO has five letters.
  EXPECT_EQ(Modules::listTextRequire.size(), 5u);
  EXPECT_EQ(SaveLoadData::LoadData("SaveDataMissions", true), kMission);
  EXPECT_EQ(MissionCounters::missionsAccepted, 1);
  EXPECT_EQ(MissionCounters::challengesAccepted, 1);
  EXPECT_EQ(Label(missions, "NumRequire"), "x10");
  EXPECT_EQ(Label(missions, "NumResult"), "x3");
  EXPECT_EQ(Label(challenge, "ValueText"), "METRO");

  // Back at the menu with the mission running: shown, nothing fetched.
  const int fetches = server.Hits(kMissionsPath);
  // The count of requests is compared and not the data, because a needless fetch would bring back
  // the same record and go unseen.
  missions->StartShowMessage(false);
  Frames(5);
  EXPECT_EQ(server.Hits(kMissionsPath), fetches);
  EXPECT_TRUE(missions->ShowsCancel());
}

TEST_F(RecordDialogs, RepliesThatAreNoRecordLeaveTheNoContentState) {
  // In order: the word null, nothing at all, one field too few, one too many, an unknown kind, an
  // amount of zero, and a fifth field of 5 where the valid record has 1.
  for (const char* reply : {"null", "", "20240617;m01;2;10;1", "20240617;m01;2;10;1;3;4",
                            "20240617;m01;4;10;1;3",  // a token kind the game has not
                            "20240617;m01;2;0;1;3", "20240617;m01;2;10;5;3"}) {
    server.Reply(kMissionsPath, reply);
    Refresh(missions);
    EXPECT_TRUE(NoContent(missions)) << reply;
    EXPECT_EQ(Modules::dataMissionsUse, "") << reply;
  }
  // The faults are an extra field, a byte that is never valid in UTF-8, numbers in falling order,
  // and one number where two are needed. The escape ends before the T, which is no hex digit.
  for (const char* reply : {"20240617;c01;METRO;0;300,800;x", "20240617;c01;ME\xFFTRO;0;300,800",
                            "20240617;c01;METRO;0;800,300", "20240617;c01;METRO;0;300"}) {
    server.Reply(kChallengePath, reply);
    Refresh(challenge);
    EXPECT_TRUE(NoContent(challenge)) << reply;
    EXPECT_EQ(Modules::dataChallengeUse, "") << reply;
  }
  // The counters are reset only with the fixture, so this covers all the replies above.
  EXPECT_EQ(MissionCounters::missionsAccepted + MissionCounters::challengesAccepted, 0);
}

// The server gives the same record throughout; the second refusal and the later acceptance come
// from the game's own state alone.
TEST_F(RecordDialogs, ACompletedMissionIsNotOfferedAgainUntilTheNextDay) {
  server.Reply(kMissionsPath, kMission);
  Refresh(missions);
  Modules::CompleteMissions();  // the run's last token
  Refresh(missions);
  EXPECT_TRUE(NoContent(missions)) << "the same day: No missions";
  EXPECT_EQ(Modules::dataMissionsUse, "");

  // The date inside the record does not change, so it is the new-day flag that lets a completed
  // mission be taken again.
  Launch(/*newDay=*/true);
  Refresh(missions);
  EXPECT_EQ(Modules::dataMissionsUse, kMission) << "a new day offers it again";
}

// One button serves both ways: it cancels while a record is in use and applies the offer
// otherwise. An accepted record is held in dataMissionsUse, an offered one in dataMissionsNew.
TEST_F(RecordDialogs, CancellingRefetchesAndTheSameRecordComesBackAsAnOffer) {
  server.Reply(kMissionsPath, kMission);
  Refresh(missions);
  ASSERT_TRUE(missions->ShowsCancel());
  missions->ButtonApplyCancelClick();
  EXPECT_EQ(SaveLoadData::LoadData("SaveDataMissions", true), "") << "the cancel is saved";
  // Nothing reopens the dialog here; the cancel starts the fetch itself.
  Frames(1);
  ASSERT_TRUE(Pump([&] { return !missions->Fetching(); }));
  EXPECT_EQ(Modules::dataMissionsUse, "") << "never completed, so offered, not taken";
  EXPECT_EQ(Modules::dataMissionsNew, kMission);
  EXPECT_FALSE(missions->ShowsCancel());
  EXPECT_FALSE(NoContent(missions));
  missions->ButtonApplyCancelClick();  // apply
  EXPECT_EQ(Modules::dataMissionsUse, kMission);
  EXPECT_TRUE(missions->ShowsCancel());
  // One for the automatic acceptance and one for the apply; the cancel takes nothing off.
  EXPECT_EQ(MissionCounters::missionsAccepted, 2);
}

// A panel may claim its slot in Modules only when the slot is empty, so that the main page's
// choice is not overwritten by a later instance.
TEST_F(RecordDialogs, AHudPanelBecomesTheRecordsPanelOnlyWhenNoneIsNamed) {
  std::string error;
  for (const char* name : {"missions_panel", "challenge_panel"}) {
    std::ifstream in(std::string(MD_ASSET_DIR) + "/templates/ui/missions/" + name + ".json");
    std::stringstream text;
    text << in.rdbuf();
    ASSERT_TRUE(engine.Assets().AddTemplate(name, text.str(), &error)) << error;
  }
  const struct {
    const char* name;
    // A reference, so that assigning through p.slot changes the field in Modules itself; the const
    // on p does not reach through it.
    ObjectRef& slot;
  } panels[] = {{"missions_panel", Modules::panelMissions},
                {"challenge_panel", Modules::panelChallenge}};
  for (const auto& p : panels) {
    GameObject* named = engine.CreateObject("TheMainPagesPanel");
    p.slot = named;
    engine.Instantiate(*engine.Assets().FindTemplate(p.name));
    EXPECT_EQ(p.slot.Get(), named) << p.name << ": the main page's own panel stays";
    p.slot = nullptr;
    GameObject* ours = engine.Instantiate(*engine.Assets().FindTemplate(p.name));
    EXPECT_EQ(p.slot.Get(), ours) << p.name;
    EXPECT_FALSE(ours->ActiveSelf()) << p.name << ": hidden until play shows it";
    // The fixture's destructor does not clear these two slots, so destroying the panel also leaves
    // them empty for the next test.
    engine.Destroy(ours);
    Frames(1);
    EXPECT_EQ(p.slot.Get(), nullptr) << p.name << ": a panel that goes leaves the slot";
  }
}

}  // namespace
}  // namespace md::test
