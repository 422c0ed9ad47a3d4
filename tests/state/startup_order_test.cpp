#include "tests/support/save_fixture.h"
#include "state/load_data_game.h"

namespace md::test {
namespace {

struct StartupOrder : SaveFixture {
  // One launch: a fresh store over the same file and the start-up component.
  void Start() {
    ResetSavedRecord();
    Reopen();
    GameObject* o = engine.CreateObject("startup");
    o->AddComponent<LoadDataGame>();
    engine.Destroy(o);
    engine.RunFrame(100);
  }
  int Stamp(const char* key) { return SaveLoadData::LoadInt(key, -1); }
};

TEST_F(StartupOrder, FirstLaunchStampsTheRewardTimersOnceAndCountsLaunches) {
  Start();
  EXPECT_EQ(Modules::totalUseGame, 1);
  EXPECT_EQ(Stamp("GetSkisYear"), 2024);
  EXPECT_EQ(Stamp("GetKeyMinute"), 30);
  EXPECT_EQ(Modules::LoadOldDateTime("GetSkis").day, 17);

  today = {2025, 1, 2, 3, 4, 5};
  Start();
  EXPECT_EQ(Modules::totalUseGame, 2);
  EXPECT_EQ(Stamp("GetSkisYear"), 2024) << "only the first launch stamps";
  EXPECT_EQ(Modules::totalKey, 0) << "the saved state was loaded (fresh install: no keys)";
}

TEST_F(StartupOrder, TheLaunchCountStopsAtAThousand) {
  SaveLoadData::SaveInt("SaveTotalUseGame", 999);
  Start();
  EXPECT_EQ(Modules::totalUseGame, 1000);
  Start();
  EXPECT_EQ(Modules::totalUseGame, 1000);
  EXPECT_EQ(SaveLoadData::LoadInt("SaveTotalUseGame", 0), 1000);
  // A damaged count is capped as it is read: no overflow on the next launch.
  SaveLoadData::SaveInt("SaveTotalUseGame", 2147483647);
  Start();
  EXPECT_EQ(Modules::totalUseGame, 1000);
}

TEST_F(StartupOrder, AMissingStoredDateReadsAsNow) {
  LocalDateTime t = Modules::LoadOldDateTime("Nothing");
  EXPECT_EQ(t.year, today.year);
  EXPECT_EQ(t.second, today.second);
}

}  // namespace
}  // namespace md::test
