/*
 * Drives widgets through the fixture and checks what a player would see: typed text, panels
 * settling into a stack, gradients, partly filled pictures, dialogs and disabled buttons. Input
 * goes in through Tap() and the UI system's text and key calls, and results are read from the
 * components or from the vertices that Frame() builds. Motion comes from elsewhere: dialogs
 * advance with engine frames, and the panel bodies are stepped by hand.
 */
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_dialog.h"
#include "platform/ui/ui_effects.h"
#include "platform/ui/ui_input_field.h"
#include "platform/ui/ui_panel_body.h"
#include "platform/ui/ui_picture.h"
#include "platform/ui/ui_text.h"
#include "ui_fixture.h"

namespace md {
namespace {

// Records whether the field has asked for text input, so the test can tie that to gaining and
// losing the focus.
class FakeTextHost : public UiTextInputHost {
 public:
  void StartTextInput() override { on = true; }
  void StopTextInput() override { on = false; }
  bool on = false;
};

TEST_F(UiFixture, InputFieldTakesCommittedTextAndOnlyShowsComposition) {
  FakeTextHost host;
  ui.SetTextInputHost(&host);
  GameObject* o = Rect("Name", nullptr, {240, 400}, {300, 60});
  o->AddComponent<UiPicture>();
  auto* field = o->AddComponent<UiInputField>();
  GameObject* label = Rect("Label", o, {150, 30}, {300, 60});
  auto* text = label->AddComponent<UiText>();
  field->textComponent = label;
  field->characterLimit = 6;
  std::string ended;
  field->AddEndEditListener([&](const std::string& t) { ended = t; });
  Frame();

  ui.TextInput("ignored");  // nothing focused yet
  Tap({240, 400});
  ASSERT_TRUE(field->IsFocused());
  EXPECT_TRUE(host.on);
  ui.TextInput("Ki");
  ui.TextEditing("き");  // an input method composing
  // The composed character appears in the label but not in the field's own text. That the text is
  // just "Ki" also shows the earlier unfocused input was dropped.
  EXPECT_EQ(field->text, "Ki");
  EXPECT_EQ(text->GetText(), "Kiき");
  ui.KeyBackspace();  // the input method's, not the field's
  EXPECT_EQ(field->text, "Ki");
  // Two characters are in already, so four more fit: both kana, "<" and "b". The limit counts
  // characters and not bytes, as each kana takes three bytes in UTF-8.
  ui.TextInput("きき<b>\n!");  // committed; the line break is dropped; limit 6
  EXPECT_EQ(field->text, "Kiきき<b");
  EXPECT_EQ(text->GetText(), "Kiきき<b");
  // With rich text on, typed angle brackets could be read as markup instead of being shown.
  EXPECT_FALSE(text->richText);
  ui.KeyBackspace();
  EXPECT_EQ(field->text, "Kiきき<");
  ui.KeyReturn();
  EXPECT_EQ(ended, "Kiきき<");
  EXPECT_FALSE(field->IsFocused());
  EXPECT_FALSE(host.on);

  Tap({240, 400});
  EXPECT_TRUE(field->IsFocused());
  // The field covers x 90 to 390 and y 370 to 430, so this point is well outside it.
  Tap({10, 10});  // a press elsewhere ends the editing
  EXPECT_FALSE(field->IsFocused());
}

TEST_F(UiFixture, PanelBodiesFallAndStackInTheirContainer) {
  GameObject* box = Rect("Container", nullptr, {240, 400}, {200, 400});  // y 200..600
  std::vector<UiPanelBody*> bodies;
  for (int i = 0; i < 3; ++i) {
    // The centres are 60 apart and the panels 40 high, so they start with gaps of 20 and have to
    // fall to touch.
    GameObject* p = Rect("Panel", box, {100, 300.0f + 60 * static_cast<float>(i)}, {80, 40});
    bodies.push_back(p->AddComponent<UiPanelBody>());
  }
  Frame();
  bodies[2]->AddForce({0, 600}, true);  // pushed up first
  // Six seconds in steps of 0.02. The bodies take turns within each step, so they move together
  // and can land on one another.
  for (int step = 0; step < 300; ++step)
    for (UiPanelBody* b : bodies) b->Step(0.02f);
  Frame();
  std::vector<float> bottoms;
  for (UiPanelBody* b : bodies) {
    EXPECT_TRUE(b->Resting());
    bottoms.push_back(b->Object().GetComponent<RectTransform>()->LastRect().y);
  }
  // Sorted because the test asks for a proper stack, not for which panel ends up where. From the
  // floor at 200 each bottom is one panel height of 40 above the last.
  std::sort(bottoms.begin(), bottoms.end());
  EXPECT_NEAR(bottoms[0], 200, 0.5f);
  EXPECT_NEAR(bottoms[1], 240, 0.5f);
  EXPECT_NEAR(bottoms[2], 280, 0.5f);
}

TEST_F(UiFixture, GradientColoursByHeight) {
  GameObject* o = Rect("Banner", nullptr, {240, 400}, {100, 100});  // y 350..450
  o->AddComponent<UiPicture>();
  auto* g = o->AddComponent<Gradient>();
  g->colorTop = {1, 1, 0, 1};
  g->colorBottom = {1, 0, 0, 1};
  Frame();
  // One quad has vertices at the bottom and top edges alone, so comparing with the middle height
  // of 400 tells the two apart.
  ASSERT_EQ(ui.VertexCount(), 4u);
  for (const UiVertex& v : ui.Vertices()) EXPECT_FLOAT_EQ(v.color.g, v.y > 400 ? 1 : 0);
  g->offset = 0.5f;  // the blend starts half-way up
  Frame();
  // Starting half-way up leaves room for half of the blend, so the top edge reaches 0.5 instead of
  // 1.
  for (const UiVertex& v : ui.Vertices()) EXPECT_FLOAT_EQ(v.color.g, v.y > 400 ? 0.5f : 0);
}

TEST_F(UiFixture, PictureFillsShowPartOfTheRectangle) {
  GameObject* o = Rect("Timer", nullptr, {240, 400}, {100, 100});
  auto* pic = o->AddComponent<UiPicture>();
  struct Case {
    int method, origin;
    float amount;
    UiRect bounds;
  };
  // Method 1 fills along x and 2 along y, with the origin choosing the end it starts from. A
  // quarter filled from the right begins at 190 + 75 = 265. Method 3 sweeps round the centre, so
  // its quarter covers the upper right part.
  const Case cases[] = {
      {1, 0, 0.25f, {190, 350, 25, 100}}, {1, 1, 0.25f, {265, 350, 25, 100}},
      {2, 0, 0.5f, {190, 350, 100, 50}},  {2, 1, 0.5f, {190, 400, 100, 50}},
      {3, 0, 0.25f, {240, 400, 50, 50}},  // a quarter turn from the top, clockwise
  };
  for (const Case& c : cases) {
    pic->fillMethod = c.method;
    pic->fillOrigin = c.origin;
    pic->fillAmount = c.amount;
    Frame();
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const UiVertex& v : ui.Vertices()) {
      x0 = std::min(x0, v.x);
      y0 = std::min(y0, v.y);
      x1 = std::max(x1, v.x);
      y1 = std::max(y1, v.y);
    }
    EXPECT_NEAR(x0, c.bounds.x, 0.01f) << c.method;
    EXPECT_NEAR(y0, c.bounds.y, 0.01f) << c.method;
    EXPECT_NEAR(x1, c.bounds.Right(), 0.01f) << c.method;
    EXPECT_NEAR(y1, c.bounds.Top(), 0.01f) << c.method;
  }
  // An empty fill gives no vertices at all, not a quad of zero size. The method is still the last
  // case's, the sweep.
  pic->fillAmount = 0;
  Frame();
  EXPECT_EQ(ui.VertexCount(), 0u);
}

TEST_F(UiFixture, DialogsOpenAndCloseByTheirTriggers) {
  GameObject* dialog = Rect("SaveMe", nullptr, {240, 400}, {300, 200});
  dialog->AddComponent<UiDialog>();
  dialog->SetActive(false);
  engine.RunFrameSeconds(1.0 / 60);

  OpenDialog(dialog);
  EXPECT_TRUE(dialog->ActiveSelf());
  // Half a second of frames, enough for the opening to finish at full scale.
  for (int i = 0; i < 30; ++i) engine.RunFrameSeconds(1.0 / 60);
  EXPECT_FLOAT_EQ(dialog->GetTransform().LocalScale().x, 1);

  CloseDialog(dialog);
  EXPECT_TRUE(dialog->ActiveSelf());  // until the closing ends
  // With the time scale at 0 the scaled game time stands still, so the closing has to run on
  // unscaled time to end.
  engine.GetClock().SetTimeScale(0);  // dialogs close while the game is paused
  for (int i = 0; i < 30; ++i) engine.RunFrameSeconds(1.0 / 60);
  EXPECT_FALSE(dialog->ActiveSelf());

  GameObject* plain = Rect("Plain", nullptr, {0, 0}, {10, 10});
  CloseDialog(plain);  // without a dialog component: at once
  EXPECT_FALSE(plain->ActiveSelf());
}

TEST_F(UiFixture, ButtonStatusSwitchesTheButtonAndItsColours) {
  GameObject* o = Rect("Pause", nullptr, {240, 400}, {100, 50});
  auto* bg = o->AddComponent<UiPicture>();
  auto* button = o->AddComponent<UiButton>();
  GameObject* label = Rect("Text", o, {50, 25}, {100, 50});
  auto* text = label->AddComponent<UiText>();
  auto* status = o->AddComponent<ButtonStatus>();
  status->background = o;
  status->text = label;
  status->disableColorBackground = {0.2f, 0.2f, 0.2f, 1};
  status->disableColorText = {0.5f, 0.5f, 0.5f, 1};
  int clicks = 0;
  button->AddClickListener([&] { ++clicks; });

  status->Disable();
  Frame();
  EXPECT_FALSE(button->interactable);
  // The status takes objects, not components, and finds the picture and the label's text on them.
  EXPECT_EQ(bg->color, status->disableColorBackground);
  EXPECT_EQ(text->color, status->disableColorText);
  Tap({240, 400});
  EXPECT_EQ(clicks, 0);

  status->Enable();
  EXPECT_TRUE(button->interactable);
  // The enabled colour is not set by this test, so the button must return to the status's own
  // value.
  EXPECT_EQ(bg->color, status->enableColorBackground);
  Tap({240, 400});
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace md
