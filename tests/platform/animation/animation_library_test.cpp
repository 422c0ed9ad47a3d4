/*
 * Checks how an AnimationLibrary takes sets of clips and controllers written as JSON. Sets go in
 * one by one through AddSet, and FinishControllers runs after the last of them, so a controller
 * can name a clip from a set that came later. The fault cases make the same two calls on broken
 * sets and look at the message left in the error string.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/animation/animation_library.h"

namespace md::test {
namespace {

TEST(AnimationLibrary, ControllersMayUseClipsOfAnySetAddedBeforeThemOrAfter) {
  AnimationLibrary lib;
  std::string error;
  ASSERT_TRUE(lib.AddSet(
      "a", R"({"controllers": {"c": {"states": [{"name": "S", "clip": "b/x"}]}}})", &error))
      << error;
  // Set "a" already names "b/x" before this set exists, so AddSet cannot treat an unknown clip as
  // a fault. A clip's full name is its set, a slash and its own name.
  ASSERT_TRUE(lib.AddSet("b", R"({"clips": {"x": {"length": 0.5, "wrap": "loop"}}})", &error))
      << error;
  ASSERT_TRUE(lib.FinishControllers(&error)) << error;
  auto c = lib.FindController("a/c");
  ASSERT_TRUE(c);
  // The JSON gives no "default", so the only state becomes the default.
  EXPECT_EQ(c->defaultState, "S");
  EXPECT_EQ(c->states[0].clip, lib.FindClip("b/x"));
  EXPECT_EQ(lib.FindClip("b/x")->wrap, WrapMode::kLoop);
}

TEST(AnimationLibrary, FaultsNameTheFileAndThePath) {
  struct Case {
    const char* json;
    const char* where;  // a piece of the message
  };
  const Case cases[] = {
      {R"({"clips": {"x": {"wrap": "loop"}}})", "needs a \"length\""},
      {R"({"clips": {"x": {"length": 1, "wrap": "twice"}}})", "/clips/x/wrap"},
      {R"({"clips": {"x": {"length": 1, "curves": {"Hips.position": [[0, 1, 2, 3], [0, 1, 2, 3]]}}}})",
       "key times must increase"},
      {R"({"clips": {"x": {"length": 1, "curves": {"Hips.position": [[0, 1, 2, 3], [1, 1]]}}}})",
       "same number of values"},
      {R"({"clips": {"x": {"length": 1, "curves": {"Hips.rotation": [[0, 1]]}}}})",
       "need 3 values"},
      {R"({"clips": {"x": {"length": 1, "curves": {"Hips.position": [[2, 1, 2, 3]]}}}})",
       "outside the clip's length"},
      {R"({"clips": {"x": {"length": 1, "events": [{"time": 3, "name": "E"}]}}})",
       "outside the clip's length"},
      {R"({"controllers": {"c": {"states": [{"name": "S", "clip": "nope"}]}}})",
       "no animation clip called \"nope\""},
      {R"({"controllers": {"c": {"states": [{"name": "S"}],
                                  "transitions": [{"from": "S", "to": "T", "trigger": "Go"}]}}})",
       "no state called \"T\""},
      {R"({"controllers": {"c": {"states": [{"name": "S"}], "transitions": [{"from": "*", "to": "S"}]}}})",
       "a trigger or an exit time"},
  };
  for (const Case& c : cases) {
    AnimationLibrary lib;
    std::string error;
    // The && skips FinishControllers once AddSet has failed, so a fault may come from either call
    // and the message checked is that of the first failure.
    bool ok = lib.AddSet("bad", c.json, &error) && lib.FinishControllers(&error);
    EXPECT_FALSE(ok) << c.json;
    EXPECT_NE(error.find("clips/bad.json"), std::string::npos) << error;
    EXPECT_NE(error.find(c.where), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace md::test
