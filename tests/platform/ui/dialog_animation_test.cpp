// Dialogs driven by the game's own dialog animator: the clip scales and fades
// the whole dialog and its closing end deactivates it, on unscaled time.
#include <gtest/gtest.h>

#include "platform/animation/animation_library.h"
#include "platform/animation/animation_types.h"
#include "platform/engine/engine.h"
#include "platform/ui/ui_canvas_group.h"
#include "platform/ui/ui_dialog.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_types.h"

namespace md::test {
namespace {

// Builds the dialog inactive, so that OpenDialog is what activates it.
struct DialogAnimation : ::testing::Test {
  DialogAnimation() {
    std::string error;
    EXPECT_TRUE(animations.LoadDirectory(MD_ASSET_DIR, &error)) << error;
    // Asset kinds and component types are registered before the template that names them is added
    // and instantiated.
    animations.RegisterAssetKinds(engine.Assets());
    RegisterAnimationTypes(engine.Types());
    RegisterUiTypes(engine.Types());
    EXPECT_TRUE(engine.Assets().AddTemplate("box", R"({
        "active": false,
        "components": [{"type": "RectTransform"}, {"type": "UiCanvasGroup"}, {"type": "UiDialog"},
                       {"type": "Animator", "controller": "dialog/dialog"}]})",
                                            &error))
        << error;
    box = engine.Instantiate(*engine.Assets().FindTemplate("box"));
  }
  void RunSeconds(double s) {
    // Counts 60 frames to a second, rounded to the nearest: 0.05 s gives 3 frames and 1 s gives
    // 60. Without the 0.5, a product just under a whole number would lose a frame.
    for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) engine.RunFrame(100);
  }
  float Alpha() { return box->GetComponent<UiCanvasGroup>()->alpha; }
  float Scale() { return box->GetTransform().LocalScale().x; }

  // Declared before the engine and so destroyed after it, since this library registers its kinds
  // with the engine's assets.
  AnimationLibrary animations;
  Engine engine;
  GameObject* box = nullptr;
};

TEST_F(DialogAnimation, OpensAndClosesThroughItsAnimatorWhileTheGameIsPaused) {
  // At scale 0 anything on scaled time stands still, so the fades below can finish only on
  // unscaled time.
  engine.GetClock().SetTimeScale(0);  // a dialog over a paused game
  OpenDialog(box);
  EXPECT_TRUE(box->ActiveSelf());
  RunSeconds(0.05);
  EXPECT_LT(Alpha(), 1) << "fading in";
  RunSeconds(1);
  EXPECT_NEAR(Alpha(), 1, 1e-3);
  EXPECT_NEAR(Scale(), 1, 1e-3);

  CloseDialog(box);
  RunSeconds(0.05);
  EXPECT_TRUE(box->ActiveSelf()) << "still closing";
  RunSeconds(1);
  EXPECT_FALSE(box->ActiveSelf()) << "the closing clip's end deactivates the dialog";

  // Opening after a close must bring alpha back to 1, whatever value the closing clip left.
  OpenDialog(box);  // and it opens again from hidden
  RunSeconds(1);
  EXPECT_TRUE(box->ActiveSelf());
  EXPECT_NEAR(Alpha(), 1, 1e-3);
}

TEST(RectTransformCurves, AnchoredPositionIsAnAnimatedProperty) {
  Engine engine;
  auto* rt = engine.CreateObject("panel")->AddComponent<RectTransform>();
  const float values[2] = {12, -30};
  ASSERT_TRUE(rt->HasAnimatedProperty("anchoredPosition"));
  // Property names belong to a component: alpha is a field of the canvas group, so the rect
  // doesn't know it.
  EXPECT_FALSE(rt->HasAnimatedProperty("alpha"));
  rt->SetAnimatedProperty("anchoredPosition", values, 2);
  EXPECT_EQ(rt->anchoredPosition, (Vec2{12, -30}));
}

}  // namespace
}  // namespace md::test
