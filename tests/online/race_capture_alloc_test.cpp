// Its own binary: the counting allocator counts every allocation of the process.
#include <gtest/gtest.h>

#include "online/send_view_enemy_new.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "state/modules.h"
#include "tests/support/counting_allocator.h"

namespace md::test {
namespace {

// The streamer must be writing and the live view on before the captures count for anything.
TEST(LiveCapture, AWarmedCaptureAllocatesNothing) {
  Engine engine;
  auto* streamer = engine.CreateObject("PreSyncServer(Clone)")->AddComponent<SendViewEnemyNew>();
  streamer->isWriting = true;
  streamer->CallStart();
  Modules::startViewOnline = true;
  // The first captures may allocate while their buffers grow, so they run before the count is
  // taken; the 50 after them must reuse what is there.
  for (int i = 0; i < 3; ++i) streamer->CaptureView();
  ASSERT_TRUE(streamer->StatusSend());
  const long before = AllocationCount();
  for (int i = 0; i < 50; ++i) streamer->CaptureView();
  EXPECT_EQ(AllocationCount() - before, 0);
  EXPECT_FALSE(streamer->ByteImage().empty());
  Modules::startViewOnline = false;
}

}  // namespace
}  // namespace md::test
