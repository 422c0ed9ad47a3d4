// Once warmed up, a UI frame allocates nothing: not the engine's frame with
// the widgets' late updates, not the layout pass over a page of layout
// groups, labels, pictures, buttons and a scrolling list, even while the
// list scrolls, a bar fills and a button is held down. Unchanged labels are
// not shaped again.
#include <string>

#include "platform/text/text_layout.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_canvas_group.h"
#include "platform/ui/ui_effects.h"
#include "platform/ui/ui_layout_group.h"
#include "platform/ui/ui_picture.h"
#include "platform/ui/ui_scroll_view.h"
#include "platform/ui/ui_slider.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_text.h"
#include "tests/support/counting_allocator.h"
#include "ui_fixture.h"

namespace md {
namespace {

class UiFrameAllocation : public UiFixture {
 protected:
  UiFrameAllocation() {
    ui.SetScreenSize(540, 960);
    // World objects beside the UI, as in a run.
    for (int i = 0; i < 50; ++i) engine.CreateObject("Scenery");

    GameObject* column = Rect("Column", canvas, {240, 600}, {400, 300});
    auto* v = column->AddComponent<UiVerticalLayout>();
    v->padding = {10, 10, 10, 10};
    v->spacing = 6;
    v->childControlWidth = v->childForceExpandWidth = true;
    Label(Rect("Title", column, {}, {0, 40}), "Missions <color=#FFD000>3</color>");
    GameObject* row = Rect("Buttons", column, {}, {0, 60});
    auto* h = row->AddComponent<UiHorizontalLayout>();
    h->spacing = 8;
    h->childControlWidth = h->childForceExpandWidth = true;
    for (const char* name : {"Play", "Shop", "Me"}) {
      GameObject* b = Rect(name, row, {}, {0, 60});
      b->AddComponent<UiPicture>()->color = {0.2f, 0.5f, 0.9f, 1};
      b->AddComponent<Gradient>();
      b->AddComponent<UiButton>();
      Label(Rect("Label", b, {50, 30}, {100, 60}), name);
    }
    bar = Rect("Bar", column, {}, {0, 20})->AddComponent<UiPicture>();
    bar->fillMethod = static_cast<int>(FillMethod::kHorizontal);
    GameObject* clock = Rect("Clock", column, {}, {0, 40});
    clockFill = clock->AddComponent<UiPicture>();
    clockFill->fillMethod = static_cast<int>(FillMethod::kRadial);
    GameObject* volume = Rect("Volume", column, {}, {0, 20});
    volume->AddComponent<UiPicture>();
    slider = volume->AddComponent<UiSlider>();
    GameObject* fill = Rect("Fill", volume, {}, {0, 0});
    fill->AddComponent<UiPicture>();
    slider->fillRect = fill;

    GameObject* view = Rect("List", canvas, {240, 250}, {400, 300});
    view->AddComponent<UiPicture>();
    view->AddComponent<UiMask>();
    scroll = view->AddComponent<UiScrollView>();
    scroll->movementType = UiScrollView::kClamped;
    GameObject* content = engine.CreateObject("Content", view);
    auto* crt = content->AddComponent<RectTransform>();
    crt->anchorMin = crt->anchorMax = crt->pivot = {0, 1};
    crt->sizeDelta = {400, 0};
    auto* list = content->AddComponent<UiVerticalLayout>();
    list->fitContent = true;
    list->spacing = 4;
    list->childControlWidth = list->childForceExpandWidth = true;
    scroll->content = content;
    for (int i = 0; i < 12; ++i) {
      GameObject* item = Rect("Item", content, {}, {0, 70});
      item->AddComponent<UiPicture>()->color = {1, 1, 1, 0.8f};
      item->AddComponent<UiButton>();
      Label(Rect("Name", item, {150, 35}, {280, 60}), "Player " + std::to_string(i));
    }

    GameObject* toast = Rect("Toast", canvas, {240, 60}, {300, 50});
    toast->AddComponent<UiCanvasGroup>()->alpha = 0.5f;
    Label(Rect("Text", toast, {150, 25}, {300, 50}), "Сохранено · Đã lưu");
  }

  void Label(GameObject* o, std::string text) {
    auto* t = o->AddComponent<UiText>();
    t->text = std::move(text);
    t->fontSize = 20;
    t->alignment = 4;
  }

  // One frame of a page in use: the list scrolls, the bar fills, the clock
  // runs down and the slider moves.
  void FrameInUse(int i) {
    float t = static_cast<float>(i % 60) / 60.0f;
    bar->fillAmount = t;
    clockFill->fillAmount = 1 - t;
    slider->SetValue(t);
    scroll->SetNormalizedPosition({0, t});
    engine.RunFrameSeconds(1.0 / 60);
    Frame();
  }

  UiPicture* bar = nullptr;
  UiPicture* clockFill = nullptr;
  UiSlider* slider = nullptr;
  UiScrollView* scroll = nullptr;
};

TEST_F(UiFrameAllocation, WarmFramesAllocateNothing) {
  FrameInUse(0);
  // A button held down, so its pressed tint is part of every frame.
  UiRect play = engine.Find("Play")->GetComponent<RectTransform>()->LastScreenRect();
  ASSERT_TRUE(ui.HandlePointer({0, {play.x + 5, play.y + 5}, PointerPhase::kBegan}));
  ASSERT_TRUE(engine.Find("Play")->GetComponent<UiButton>()->IsPressed());
  for (int i = 1; i < 5; ++i) FrameInUse(i);
  const size_t vertices = ui.VertexCount();
  const int64_t layouts = LayoutCount();
  const long before = test::AllocationCount();
  ASSERT_GT(before, 0) << "the counting allocator is not in use";
  for (int i = 5; i < 125; ++i) FrameInUse(i);
  EXPECT_EQ(test::AllocationCount() - before, 0);
  EXPECT_EQ(LayoutCount(), layouts) << "an unchanged label was shaped again";
  EXPECT_GT(vertices, 4u * 60);  // the page really was built
}

}  // namespace
}  // namespace md
