// Switching laid track pieces on and off happens every few frames in a run: a
// warmed-up activation, nested ones included, allocates nothing.
#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "tests/support/counting_allocator.h"

namespace md {
namespace {

// Switches another object along with its own, as a segment's parts do.
class SwitchesPartner : public Component {
  MD_COMPONENT(SwitchesPartner)
 public:
  void OnEnable() override {
    ++enables;
    if (GameObject* p = partner.Get()) p->SetActive(true);
  }
  void OnDisable() override {
    if (GameObject* p = partner.Get()) p->SetActive(false);
  }
  ObjectRef partner;
  int enables = 0;
};

TEST(ActivationAllocation, SwitchingObjectsOnAndOffAllocatesNothingOnceWarm) {
  Engine engine;
  GameObject* segment = engine.CreateObject("Segment");
  for (int i = 0; i < 20; ++i) engine.CreateObject("Part", engine.CreateObject("Group", segment));
  GameObject* partner = engine.CreateObject("Partner");
  engine.CreateObject("PartnerChild", partner);
  auto* hook = segment->AddComponent<SwitchesPartner>();
  hook->partner = partner;
  auto* partnerHook = partner->AddComponent<SwitchesPartner>();
  auto toggle = [&] {
    segment->SetActive(false);
    segment->SetActive(true);
  };
  for (int i = 0; i < 5; ++i) toggle();  // warm-up: the lists grow to the tree's size
  const long before = test::AllocationCount();
  ASSERT_GT(before, 0) << "the counting allocator is not in use";
  for (int i = 0; i < 100; ++i) toggle();
  EXPECT_EQ(test::AllocationCount() - before, 0);
  EXPECT_TRUE(partner->ActiveInHierarchy()) << "the nested switch took effect";
  EXPECT_EQ(partnerHook->enables, 106);
}

}  // namespace
}  // namespace md
