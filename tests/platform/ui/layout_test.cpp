/*
 * Checks the numbers the UI layout arrives at: where anchors, pivots, scales, turns and stacking
 * groups put a rectangle, and when a label is shaped again or shrunk. The first two tests call the
 * arithmetic directly on a bare RectTransform or UiCanvas. The others hang objects on the
 * fixture's 480 by 800 canvas, build it with Frame(), and read the result back from the stored
 * rectangles, the vertex list or the layout counters. Those results belong to the latest build, so
 * a changed object needs another Frame() before it is checked.
 */
#include <algorithm>
#include <cmath>

#include "platform/ui/ui_layout_group.h"
#include "platform/ui/ui_picture.h"
#include "platform/ui/ui_text.h"
#include "ui_fixture.h"

namespace md {
namespace {

// Rectangles are x, y, width and height, with y counted upward. The size is the span between the
// anchors plus sizeDelta, and the pivot lands on the anchor moved by the position. For "pivot at
// right" the anchor is at x 480, the position moves it to 475, and a pivot of 1 puts the left edge
// at 475 - 60 = 415. For "stretched with margins" the width is 480 - 40 = 440, which leaves 20 on
// either side.
TEST(RectTransform, PlacesByAnchorsPivotPositionAndSize) {
  const UiRect parent{0, 0, 480, 800};
  struct Case {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, position, size;
    UiRect expected;
  };
  const Case cases[] = {
      {"centred point",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0, 0},
       {100, 50},
       {190, 375, 100, 50}},
      {"top-left corner", {0, 1}, {0, 1}, {0, 1}, {10, -20}, {100, 50}, {10, 730, 100, 50}},
      {"stretched with margins",
       {0, 0},
       {1, 1},
       {0.5f, 0.5f},
       {0, 0},
       {-40, -100},
       {20, 50, 440, 700}},
      {"bottom strip", {0, 0}, {1, 0}, {0.5f, 0}, {0, 30}, {0, 80}, {0, 30, 480, 80}},
      {"pivot at right", {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-5, 0}, {60, 60}, {415, 370, 60, 60}},
  };
  for (const Case& c : cases) {
    RectTransform rt;
    rt.anchorMin = c.anchorMin;
    rt.anchorMax = c.anchorMax;
    rt.pivot = c.pivot;
    rt.anchoredPosition = c.position;
    rt.sizeDelta = c.size;
    EXPECT_EQ(rt.RectIn(parent), c.expected) << c.name;
  }
}

// The reference is 480 by 800. A window of 540 by 960 asks for 1.125 by its width and 1.2 by its
// height, and the default match gives their geometric mean, about 1.162.
TEST(UiCanvasScale, FollowsTheWindowFromTheReference) {
  UiCanvas canvas;
  EXPECT_FLOAT_EQ(canvas.ScaleFor(480, 800), 1);
  EXPECT_FLOAT_EQ(canvas.ScaleFor(540, 900), 1.125f);
  EXPECT_NEAR(canvas.ScaleFor(540, 960), std::sqrt(1.125f * 1.2f), 1e-5f);  // a blend of both sides
  EXPECT_FLOAT_EQ(canvas.ScaleFor(960, 1600), 2);
  // A match of 0 follows the width alone, 960 / 480 = 2, and a match of 1 the height alone, 800 /
  // 800 = 1.
  canvas.match = 0;
  EXPECT_FLOAT_EQ(canvas.ScaleFor(960, 800), 2);
  canvas.match = 1;
  EXPECT_FLOAT_EQ(canvas.ScaleFor(960, 800), 1);
}

TEST_F(UiFixture, CanvasFillsTheWindowAndChildrenFollowItsScale) {
  ui.SetScreenSize(960, 1600);
  GameObject* box = Rect("Box", nullptr, {240, 400}, {100, 100});
  Frame();
  auto* rt = box->GetComponent<RectTransform>();
  // LastRect() stays in canvas units whatever the window, while LastScreenRect() is in pixels,
  // here doubled by the canvas scale of 2.
  EXPECT_EQ(rt->LastRect(), (UiRect{190, 350, 100, 100}));
  EXPECT_EQ(rt->LastScreenRect(), (UiRect{380, 700, 200, 200}));
  EXPECT_EQ(canvas->GetComponent<RectTransform>()->LastRect(), (UiRect{0, 0, 480, 800}));
}

TEST_F(UiFixture, ScaledObjectsGrowAboutTheirPivot) {
  GameObject* box = Rect("Dialog", nullptr, {240, 400}, {200, 100});
  box->GetTransform().SetLocalScale({0.5f, 0.5f, 1});
  GameObject* child = Rect("Child", box, {0, 0}, {20, 20});  // at the dialog's bottom-left
  Frame();
  EXPECT_EQ(box->GetComponent<RectTransform>()->LastScreenRect(), (UiRect{190, 375, 100, 50}));
  // The parent's scale reaches both the child's place and its size: its centre sits on the
  // shrunken dialog's corner (190, 375) and its 20 units become 10, so it starts at (185, 370).
  EXPECT_EQ(child->GetComponent<RectTransform>()->LastScreenRect(), (UiRect{185, 370, 10, 10}));
}

TEST_F(UiFixture, ATurnedPictureTurnsAboutItsPivotCounterClockwise) {
  // A bar 100 wide and 20 high, turned a quarter: it stands 20 wide and 100
  // high about the same centre (a tutorial arrow turned from left to down).
  GameObject* bar = Rect("Bar", nullptr, {240, 400}, {100, 20});
  bar->AddComponent<UiPicture>();
  bar->GetTransform().SetLocalEulerAngles({0, 0, 90});
  Frame();
  float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
  // The bar is the only thing drawn, so the extremes of the whole vertex list are its bounds.
  for (const UiVertex& v : ui.Vertices()) {
    minX = std::min(minX, v.x), maxX = std::max(maxX, v.x);
    minY = std::min(minY, v.y), maxY = std::max(maxY, v.y);
  }
  EXPECT_NEAR(maxX - minX, 20, 0.01f);
  EXPECT_NEAR(maxY - minY, 100, 0.01f);
  EXPECT_NEAR((minX + maxX) / 2, 240, 0.01f);
  EXPECT_NEAR((minY + maxY) / 2, 400, 0.01f);
  // Which way it turned: the bar's left end (its first corner) goes down.
  bar->GetTransform().SetLocalEulerAngles({0, 0, 0});
  Frame();
  // Held as a copy, because the next Frame() builds the vertices anew.
  const UiVertex flatFirst = ui.Vertices().front();
  bar->GetTransform().SetLocalEulerAngles({0, 0, 90});
  Frame();
  const UiVertex turnedFirst = ui.Vertices().front();
  // The bounds above would be the same for a turn either way, so the signs are checked here. A
  // quarter turn counter-clockwise takes an offset (ax, ay) from the pivot to (-ay, ax): a corner
  // at (-50, -10) goes to (10, -50), below the centre.
  const float ax = flatFirst.x - 240, ay = flatFirst.y - 400;
  EXPECT_NEAR(turnedFirst.x - 240, -ay, 0.01f);
  EXPECT_NEAR(turnedFirst.y - 400, ax, 0.01f);
}

TEST_F(UiFixture, LayoutGroupsStackChildrenAndFitTheirContent) {
  GameObject* column = Rect("Column", nullptr, {240, 400}, {200, 100});
  auto* v = column->AddComponent<UiVerticalLayout>();
  v->padding = {10, 10, 5, 5};
  v->spacing = 4;
  v->fitContent = true;
  v->childControlWidth = v->childForceExpandWidth = true;
  GameObject* a = Rect("A", column, {}, {50, 30});
  // Tall on purpose: if the inactive child were counted, its 500 and one more spacing would show
  // in the column's height.
  GameObject* hidden = Rect("Hidden", column, {}, {50, 500});
  hidden->SetActive(false);
  GameObject* b = Rect("B", column, {}, {50, 40});
  Frame();
  const UiRect col = column->GetComponent<RectTransform>()->LastRect();
  // Padding, A, one spacing, B and padding make 84, which replaces the authored height of 100
  // because fitContent is set.
  EXPECT_FLOAT_EQ(col.height, 5 + 30 + 4 + 40 + 5);
  const UiRect ra = a->GetComponent<RectTransform>()->LastRect();
  const UiRect rb = b->GetComponent<RectTransform>()->LastRect();
  EXPECT_FLOAT_EQ(ra.Top(), col.Top() - 5);
  EXPECT_FLOAT_EQ(ra.x, col.x + 10);
  // The column's 200 less 10 of padding on each side. The child's own width of 50 is overridden.
  EXPECT_FLOAT_EQ(ra.width, 180);  // expanded across
  EXPECT_FLOAT_EQ(rb.Top(), ra.y - 4);
  EXPECT_FLOAT_EQ(rb.height, 40);

  GameObject* row = Rect("Row", nullptr, {240, 100}, {300, 50});
  auto* h = row->AddComponent<UiHorizontalLayout>();
  h->childAlignment = 4;  // middle centre
  h->spacing = 10;
  GameObject* c = Rect("C", row, {}, {40, 20});
  GameObject* d = Rect("D", row, {}, {60, 30});
  Frame();
  const UiRect rr = row->GetComponent<RectTransform>()->LastRect();
  const UiRect rc = c->GetComponent<RectTransform>()->LastRect();
  const UiRect rd = d->GetComponent<RectTransform>()->LastRect();
  // The children and their gap take 40 + 10 + 60 = 110 of the row's 300, and half of the remaining
  // 190 goes on the left.
  EXPECT_FLOAT_EQ(rc.x, rr.x + (300 - 110) / 2.0f);
  EXPECT_FLOAT_EQ(rd.x, rc.Right() + 10);
  EXPECT_FLOAT_EQ(rc.y + rc.height / 2, rr.y + rr.height / 2);
}

TEST_F(UiFixture, AnUnchangedLabelIsNotLaidOutAgain) {
  GameObject* label = Rect("Label", nullptr, {240, 400}, {300, 100});
  auto* text = label->AddComponent<UiText>();
  text->text = "Tap to play";
  Frame();
  EXPECT_EQ(text->LayoutsMade(), 1);
  size_t vertices = ui.VertexCount();
  // Four vertices a letter. The two spaces in the text draw nothing.
  EXPECT_EQ(vertices, 4u * 9);  // nine inked letters
  // LayoutsMade() belongs to this label, while this count is not tied to one, so it is compared
  // with its own earlier value instead of a fixed number.
  int64_t layouts = LayoutCount();
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_EQ(LayoutCount(), layouts);
  EXPECT_EQ(ui.VertexCount(), vertices);
  text->SetText("PLAY");
  Frame();
  EXPECT_EQ(text->LayoutsMade(), 2);
  label->GetComponent<RectTransform>()->anchoredPosition = {100, 100};  // moving needs no layout
  Frame();
  EXPECT_EQ(text->LayoutsMade(), 2);
}

TEST_F(UiFixture, ALabelWithAMinimumSizeShrinksToFitItsBoxAndNoFurther) {
  struct Case {
    const char* text;
    bool wrap;
    float minSize;
    bool shrinks;      // drawn below its font size
    bool atMinimum;    // and all the way down to the minimum
  } cases[] = {
      {"PLAY", false, 12, false, false},             // fits as it is
      {"HERAUSFORDERUNG", false, 12, true, false},   // one long word, one line
      {"EINSTELLUNGEN", true, 12, true, false},      // would break mid-word
      {"Tap to play and run", true, 12, false, false},  // wraps between words
      {"HERAUSFORDERUNGHERAUSFORDERUNG", false, 20, true, true},  // never fits: stops at min
      {"HERAUSFORDERUNG", false, 0, false, false},   // no minimum: never shrinks
  };
  for (const Case& c : cases) {
    GameObject* label = Rect("Label", nullptr, {240, 400}, {160, 70});
    auto* text = label->AddComponent<UiText>();
    text->text = c.text;
    text->fontSize = 24;
    text->wrap = c.wrap;
    text->minFontSize = c.minSize;
    Frame();
    // The label's box size is passed here so that the layout examined is the one for the rectangle
    // just drawn.
    const TextLayout& layout = text->Layout(160, 70);
    EXPECT_EQ(text->ShownFontSize() < 24, c.shrinks) << c.text;
    // A text that is still too wide at the minimum stays at that size, so its width is not held to
    // the box below.
    if (c.atMinimum) {
      EXPECT_FLOAT_EQ(text->ShownFontSize(), c.minSize) << c.text;
    }
    // The half unit over 160 is tolerance. A single line also shows that the wrapping case shrank
    // instead of breaking its word.
    if (c.shrinks && !c.atMinimum) {
      EXPECT_LE(layout.width, 160.5f) << c.text;
      EXPECT_EQ(layout.lines.size(), 1u) << c.text;  // the word is whole
    }
    engine.Destroy(label);
  }
}

}  // namespace
}  // namespace md
