/*
 * Checks that saves made inside a FlushOnce scope reach the file in one flush, by counting
 * flushes, reading the file's text and launching again.
 */
#include <gtest/gtest.h>

#include "state/modules.h"
#include "state/save_load_data.h"
#include "tests/support/save_fixture.h"

namespace md::test {
namespace {

using FlushOnce = SaveFixture;

TEST_F(FlushOnce, WritesInsideAScopeReachTheFileTogetherAtItsEnd) {
  Launch();  // the install's own cipher key
  const int before = SaveLoadData::FlushCount();
  {
    SaveLoadData::FlushOnce outer;
    Modules::totalCoin = 120;
    Modules::SaveCoin();
    {
      SaveLoadData::FlushOnce inner;  // nested scopes flush with the outermost
      Modules::totalKey = 3;
      Modules::SaveKey();
    }
    // The inner scope has ended by now, yet the count hasn't moved: only the outermost end
    // flushes.
    EXPECT_EQ(SaveLoadData::FlushCount(), before);
    EXPECT_EQ(FileText().find("SaveCoin"), std::string::npos) << "nothing on disk before the end";
  }
  // One flush covers both saves; a scope without any save adds none.
  EXPECT_EQ(SaveLoadData::FlushCount(), before + 1);
  { SaveLoadData::FlushOnce nothingWritten; }
  EXPECT_EQ(SaveLoadData::FlushCount(), before + 1);
  Launch();
  EXPECT_EQ(Modules::totalCoin, 120);
  EXPECT_EQ(Modules::totalKey, 3);
}

TEST_F(FlushOnce, AStoredMomentIsOneFlush) {
  const int before = SaveLoadData::FlushCount();
  Modules::SaveNewDateTime("GetKey");
  EXPECT_EQ(SaveLoadData::FlushCount(), before + 1);
  // Reopened first, so that the stored moment is read back after a fresh open.
  Reopen();
  const LocalDateTime back = Modules::LoadOldDateTime("GetKey");
  EXPECT_EQ(back.year, today.year);
  EXPECT_EQ(back.hour, today.hour);
  EXPECT_EQ(back.minute, today.minute);
}

}  // namespace
}  // namespace md::test
