#include "platform/input/input.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_input_feed.h"
#include "platform/ui/ui_picture.h"
#include "platform/ui/ui_scroll_view.h"
#include "platform/ui/ui_slider.h"
#include "ui_fixture.h"

namespace md {
namespace {

// The run's touch area as the input layer will have it: a full-screen,
// invisible target that counts what reaches it.
class TouchArea : public Component, public UiPointerHandler {
  MD_COMPONENT(TouchArea)
 public:
  bool OnPointerDown(Vec2) override {
    ++presses;
    return true;
  }
  int presses = 0;
};

class PointerRouting : public UiFixture {
 protected:
  void SetUp() override {
    area = Rect("TouchArea", nullptr, {240, 400}, {480, 800});
    area->AddComponent<UiPicture>()->color = {0, 0, 0, 0};
    touches = area->AddComponent<TouchArea>();
    pause = Rect("Pause", nullptr, {440, 760}, {60, 60});
    pause->AddComponent<UiPicture>();
    button = pause->AddComponent<UiButton>();
    button->AddClickListener([this] { ++clicks; });
    Frame();
  }
  GameObject* area = nullptr;
  GameObject* pause = nullptr;
  TouchArea* touches = nullptr;
  UiButton* button = nullptr;
  int clicks = 0;
};

TEST_F(PointerRouting, AButtonOverTheTouchAreaTakesItsPress) {
  EXPECT_TRUE(Tap({440, 760}));
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(touches->presses, 0);

  EXPECT_TRUE(Tap({100, 100}));
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(touches->presses, 1);
}

TEST_F(PointerRouting, ClicksNeedTheReleaseOverTheButton) {
  Press({440, 760});
  Move({300, 500});
  Release({300, 500});
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(button->IsPressed());
}

TEST_F(PointerRouting, SwitchedOffButtonsStillShieldWhatIsUnder) {
  button->interactable = false;
  EXPECT_TRUE(Tap({440, 760}));
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(touches->presses, 0);
}

TEST_F(PointerRouting, NonTargetsAndHiddenObjectsLetPressesThrough) {
  GameObject* label = Rect("Label", pause, {30, 30}, {60, 60});
  label->AddComponent<UiPicture>()->raycastTarget = false;  // drawn over the button
  Frame();
  Tap({440, 760});
  EXPECT_EQ(clicks, 1);

  pause->SetActive(false);
  Frame();
  Tap({440, 760});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(touches->presses, 1);

  area->SetActive(false);
  Frame();
  EXPECT_FALSE(Tap({100, 100}));  // nothing of the UI there: the game's own
}

TEST_F(PointerRouting, ClicksCallAuthoredOperationsByName) {
  GameObject* target = engine.CreateObject("Target");
  auto* status = target->AddComponent<ButtonStatus>();  // has "Disable"
  target->AddComponent<UiButton>();
  button->onClick.push_back({target, "Disable"});
  Tap({440, 760});
  EXPECT_FALSE(target->GetComponent<UiButton>()->interactable);
  (void)status;
}

struct SliderCase {
  const char* name;
  int direction;
  bool whole;
  float max;
  float pressAt;  // fraction along x (or y) of the slider's rectangle
  float value;
};

TEST_F(UiFixture, SlidersTakeTheirValueFromThePointer) {
  const SliderCase cases[] = {
      {"left to right", 0, false, 1, 0.25f, 0.25f}, {"right to left", 1, false, 1, 0.25f, 0.75f},
      {"whole numbers", 0, true, 10, 0.28f, 3},     {"bottom to top", 2, false, 100, 0.5f, 50},
      {"past the end", 0, false, 1, 1.5f, 1},
  };
  for (const SliderCase& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* o = Rect("Slider", nullptr, {240, 400}, {200, 200});
    o->AddComponent<UiPicture>();
    auto* s = o->AddComponent<UiSlider>();
    s->direction = c.direction;
    s->wholeNumbers = c.whole;
    s->maxValue = c.max;
    Frame();
    float along = 140 + 200 * c.pressAt;
    Vec2 p = c.direction >= 2 ? Vec2{240, 300 + 200 * c.pressAt} : Vec2{along, 400};
    if (c.pressAt > 1) {
      Press({300, 400});
      Move(p);  // dragging past the end clamps
    } else {
      Press(p);
    }
    Release(p);
    EXPECT_NEAR(s->value, c.value, 1e-4f);
    engine.Destroy(o);
    engine.RunFrameSeconds(1.0 / 60);
  }
}

TEST_F(UiFixture, SliderTellsChangesAndMovesItsFill) {
  GameObject* o = Rect("Slider", nullptr, {240, 400}, {200, 20});
  auto* s = o->AddComponent<UiSlider>();
  GameObject* fill = Rect("Fill", o, {}, {0, 0});
  s->fillRect = fill;
  std::vector<float> seen;
  s->AddValueListener([&](float v) { seen.push_back(v); });
  s->SetValue(0.5f);
  s->SetValue(0.5f);
  s->SetValue(7);
  EXPECT_EQ(seen, (std::vector<float>{0.5f, 1}));
  s->SetValue(0.25f);
  Frame();
  EXPECT_FLOAT_EQ(fill->GetComponent<RectTransform>()->LastRect().width, 50);
}

class ScrollFixture : public UiFixture {
 protected:
  void SetUp() override {
    view = Rect("View", nullptr, {240, 400}, {200, 200});  // y 300..500
    view->AddComponent<UiPicture>();
    view->AddComponent<UiMask>();
    scroll = view->AddComponent<UiScrollView>();
    content = engine.CreateObject("Content", view);
    auto* rt = content->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = rt->pivot = {0, 1};
    rt->sizeDelta = {200, 600};
    scroll->content = content;
    item = Rect("Item", content, {100, 550}, {200, 100});
    item->AddComponent<UiPicture>();
    itemButton = item->AddComponent<UiButton>();
    Frame();
  }
  UiRect Content() const { return content->GetComponent<RectTransform>()->LastRect(); }
  void Drag(Vec2 from, Vec2 to) {
    engine.RunFrameSeconds(1.0 / 60);
    Press(from);
    for (int i = 1; i <= 10; ++i) {
      engine.RunFrameSeconds(1.0 / 60);
      Move(from + (to - from) * (i / 10.0f));
    }
    Release(to);
  }
  GameObject* view = nullptr;
  GameObject* content = nullptr;
  GameObject* item = nullptr;
  UiScrollView* scroll = nullptr;
  UiButton* itemButton = nullptr;
};

TEST_F(ScrollFixture, ClampedContentStopsAtTheEdges) {
  scroll->movementType = UiScrollView::kClamped;
  Drag({240, 400}, {240, 300});  // pulling the top edge down
  Frame();
  EXPECT_FLOAT_EQ(Content().Top(), 500);
  Drag({240, 350}, {240, 1000});  // far past the bottom
  Frame();
  EXPECT_FLOAT_EQ(Content().y, 300);
  EXPECT_NEAR(scroll->NormalizedPosition().y, 0, 1e-4f);
  EXPECT_EQ(itemButton->ClickCount(), 0);  // a drag is not a click
}

TEST_F(ScrollFixture, ElasticContentGivesWayAndSpringsBack) {
  scroll->movementType = UiScrollView::kElastic;
  Drag({240, 450}, {240, 250});
  Frame();
  float pulled = Content().Top();
  EXPECT_LT(pulled, 500);        // it gave way
  EXPECT_GT(pulled, 500 - 200);  // but less than the pull
  for (int i = 0; i < 120; ++i) {
    engine.RunFrameSeconds(1.0 / 60);
    Frame();
  }
  EXPECT_NEAR(Content().Top(), 500, 0.5f);
}

TEST_F(ScrollFixture, InertiaCarriesOnAndSlowsDown) {
  scroll->movementType = UiScrollView::kClamped;
  Drag({240, 320}, {240, 480});  // a quick upward flick
  float speed = scroll->Velocity().y;
  EXPECT_GT(speed, 100);
  float before = Content().y;
  engine.RunFrameSeconds(1.0 / 60);
  Frame();
  EXPECT_GT(Content().y, before);
  EXPECT_LT(scroll->Velocity().y, speed);
  scroll->SetNormalizedPosition({0, 1});
  Frame();
  EXPECT_FLOAT_EQ(Content().Top(), 500);
}

TEST_F(ScrollFixture, ChildrenOutsideTheViewCannotBePressed) {
  // The item sits at the content's top, which starts at the view's top.
  EXPECT_EQ(ui.TargetAt({240, 480}), item);
  scroll->SetNormalizedPosition({0, 0});  // scrolled to the end: the item is above the view
  Frame();
  EXPECT_NE(ui.TargetAt({240, 850}), item);  // drawn there, but clipped by the view
  Tap({240, 450});
  EXPECT_EQ(itemButton->ClickCount(), 0);
}

}  // namespace
}  // namespace md

namespace md {
namespace {

// Touches fed to the input layer reach the UI through the feed, as the mouse's do.
class PointerFromInput : public PointerRouting {
 protected:
  void Step() {
    input.FrameBegin(engine);
    feed.FrameBegin(engine);
  }
  Input input;
  UiInputFeed feed{ui, input};
};

TEST_F(PointerFromInput, ATapOnAButtonClicksItAndIsTheUisUntilItEnds) {
  input.FeedTouch(0, {440, 760}, TouchPhase::kBegan);
  Step();
  EXPECT_TRUE(feed.TakenByUi(0));
  EXPECT_TRUE(button->IsPressed());
  input.FeedTouch(0, {440, 760}, TouchPhase::kEnded);
  Step();
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(feed.TakenByUi(0));

  // A press on no button but the full-screen area: the area takes it too, a
  // cancelled touch lets go of it without a click.
  input.FeedTouch(2, {100, 100}, TouchPhase::kBegan);
  Step();
  EXPECT_EQ(touches->presses, 1);
  input.FeedTouch(2, {440, 760}, TouchPhase::kCanceled);
  Step();
  Step();
  EXPECT_FALSE(feed.TakenByUi(2));
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace md
