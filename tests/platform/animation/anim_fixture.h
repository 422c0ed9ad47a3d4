// Small helpers shared by the animation tests: clips built from text, a rig
// of a few bones, and a component that records the animation events it gets.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/animation/animation_library.h"
#include "platform/animation/animation_types.h"
#include "platform/engine/engine.h"

namespace md::test {

class EventLog : public Component {
  MD_COMPONENT(EventLog)
 public:
  std::vector<std::string> events;
  void OnAnimationEvent(std::string_view name) override { events.emplace_back(name); }
  int Count(std::string_view name) const {
    int n = 0;
    for (const std::string& e : events) n += e == name;
    return n;
  }
};

struct AnimFixture : ::testing::Test {
  AnimFixture() { RegisterAnimationTypes(engine.Types()); }

  // Adds a set of clips and controllers; fails the test on a fault.
  void AddSet(const std::string& name, const std::string& json) {
    std::string error;
    ASSERT_TRUE(library.AddSet(name, json, &error)) << error;
    ASSERT_TRUE(library.FinishControllers(&error)) << error;
  }
  AnimationClipRef Clip(std::string_view name) {
    AnimationClipRef c = library.FindClip(name);
    EXPECT_TRUE(c) << "no clip " << name;
    return c;
  }
  // root -> Hips -> ArmL, with Hips at (0, 1, 0).
  GameObject* MakeRig() {
    GameObject* root = engine.CreateObject("Rig");
    GameObject* hips = engine.CreateObject("Hips", root);
    hips->GetTransform().SetLocalPosition({0, 1, 0});
    engine.CreateObject("ArmL", hips);
    return root;
  }
  static Vec3 Pos(GameObject* root, std::string_view bone) {
    return FindBone(root, bone)->GetTransform().LocalPosition();
  }
  static Vec3 Rot(GameObject* root, std::string_view bone) {
    return FindBone(root, bone)->GetTransform().LocalEulerAngles();
  }
  static GameObject* FindBone(GameObject* root, std::string_view bone) {
    GameObject* o = FindAnimatedObject(*root, bone);
    EXPECT_TRUE(o) << "no bone " << bone;
    return o;
  }

  Engine engine;
  AnimationLibrary library;
};

}  // namespace md::test
