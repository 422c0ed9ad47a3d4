// The UI keeps the canvases it found from frame to frame; whatever changes
// which canvases there are, where they sit or in what order they draw must
// show in the very next frame.
#include <functional>
#include <ostream>

#include "platform/ui/ui_picture.h"
#include "ui_fixture.h"

namespace md {
namespace {

constexpr Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1}, kWhite{1, 1, 1, 1};

class CanvasCache : public UiFixture {
 public:
  // Open to the table of changes below.
  using UiFixture::canvas;
  using UiFixture::engine;
  using UiFixture::Frame;

  // The fixture's canvas, then a plain root holding canvases A and B; each
  // draws a square of its own colour over the same point.
  void SetUp() override {
    Marker(canvas, kRed);
    holder = engine.CreateObject("Holder");
    a = Canvas("A", holder, kGreen);
    b = Canvas("B", holder, kBlue);
    Frame();
    ASSERT_EQ(TopColorAt(kProbe), kBlue);
  }

  GameObject* Canvas(const char* name, GameObject* parent, Color color) {
    GameObject* o = engine.CreateObject(name, parent);
    o->AddComponent<UiCanvas>();
    o->AddComponent<RectTransform>();
    Marker(o, color);
    return o;
  }
  void Marker(GameObject* parent, Color color) {
    Rect("Marker", parent, kProbe, {40, 40})->AddComponent<UiPicture>()->color = color;
  }
  // The colour of the last quad drawn over `p` (what shows on top), or
  // transparent when none is.
  Color TopColorAt(Vec2 p) const {
    Color top{0, 0, 0, 0};
    const auto& v = ui.Vertices();
    for (size_t q = 0; q + 3 < v.size(); q += 4)
      if (p.x >= v[q].x && p.x <= v[q + 2].x && p.y >= v[q].y && p.y <= v[q + 2].y)
        top = v[q].color;
    return top;
  }

  static constexpr Vec2 kProbe{100, 100};
  GameObject* holder = nullptr;
  GameObject* a = nullptr;
  GameObject* b = nullptr;
};

struct ChangeCase {
  const char* name;
  std::function<void(CanvasCache&)> change;
  Color onTop;
};

void PrintTo(const ChangeCase& c, std::ostream* os) {
  *os << c.name;
}

class CanvasChanges : public CanvasCache, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(CanvasChanges, ShowInTheNextFrame) {
  GetParam().change(*this);
  engine.RunFrameSeconds(1.0 / 60);  // destroys what was asked to go
  Frame();
  EXPECT_EQ(TopColorAt(kProbe), GetParam().onTop);
}

INSTANTIATE_TEST_SUITE_P(
    UiCanvas, CanvasChanges,
    ::testing::Values(
        ChangeCase{"Unchanged", [](CanvasCache&) {}, kBlue},
        ChangeCase{"Created", [](CanvasCache& f) { f.Canvas("C", nullptr, kWhite); }, kWhite},
        ChangeCase{"CreatedInactive",
                   [](CanvasCache& f) { f.Canvas("C", nullptr, kWhite)->SetActive(false); }, kBlue},
        ChangeCase{"Destroyed", [](CanvasCache& f) { f.engine.Destroy(f.b); }, kGreen},
        ChangeCase{"Deactivated", [](CanvasCache& f) { f.b->SetActive(false); }, kGreen},
        ChangeCase{"ParentDeactivated", [](CanvasCache& f) { f.holder->SetActive(false); }, kRed},
        ChangeCase{"Reactivated",
                   [](CanvasCache& f) {
                     f.holder->SetActive(false);
                     f.Frame();
                     f.holder->SetActive(true);
                   },
                   kBlue},
        ChangeCase{"CanvasDisabled",
                   [](CanvasCache& f) { f.b->GetComponent<UiCanvas>()->SetEnabled(false); },
                   kGreen},
        ChangeCase{"ComponentRemoved",
                   [](CanvasCache& f) { f.b->RemoveComponent(f.b->GetComponent<UiCanvas>()); },
                   kGreen},
        ChangeCase{"Reordered", [](CanvasCache& f) { f.b->SetSiblingIndex(0); }, kGreen},
        ChangeCase{"MovedUnderALaterRoot",
                   [](CanvasCache& f) { f.a->SetParent(f.engine.CreateObject("Later")); }, kGreen},
        ChangeCase{"RootMovedToTheEnd",
                   [](CanvasCache& f) {
                     f.canvas->SetParent(f.engine.CreateObject("Away"));
                     f.canvas->SetParent(nullptr);  // back among the roots, now the last
                   },
                   kRed},
        ChangeCase{"SortedAbove",
                   [](CanvasCache& f) { f.a->GetComponent<UiCanvas>()->sortOrder = 1; }, kGreen},
        ChangeCase{"SortedBelow",
                   [](CanvasCache& f) {
                     f.a->GetComponent<UiCanvas>()->sortOrder = -1;
                     f.b->GetComponent<UiCanvas>()->sortOrder = -1;
                   },
                   kRed}),
    [](const auto& info) { return info.param.name; });

TEST_F(CanvasCache, ACanvasMovedUnderAnotherDrawsInsideIt) {
  // Inside the fixture's canvas, B is a rectangle like any other; at the
  // scene's root it fills the window again.
  auto* rt = b->GetComponent<RectTransform>();
  rt->anchorMin = rt->anchorMax = {0, 0};
  rt->anchoredPosition = {300, 300};
  rt->sizeDelta = {100, 100};
  Vec2 nested{250 + kProbe.x, 250 + kProbe.y};
  b->SetParent(canvas);
  Frame();
  EXPECT_EQ(TopColorAt(nested), kBlue);
  EXPECT_EQ(TopColorAt(kProbe), kGreen);
  b->SetParent(nullptr);
  Frame();
  EXPECT_EQ(TopColorAt(kProbe), kBlue);
  EXPECT_EQ(TopColorAt(nested).a, 0);
}

TEST(UiCanvasEngines, EachUiDrawsOnlyItsOwnEnginesCanvases) {
  Engine first, second;
  UiSystem ui;
  ui.SetScreenSize(480, 800);
  for (Engine* e : {&first, &second}) e->CreateObject("Canvas")->AddComponent<UiCanvas>();
  GameObject* only = first.CreateObject("Box", first.Roots()[0]);
  only->AddComponent<RectTransform>();
  only->AddComponent<UiPicture>();
  ui.BuildFrame(second);
  EXPECT_EQ(ui.VertexCount(), 0u);
  ui.BuildFrame(first);
  EXPECT_EQ(ui.VertexCount(), 4u);
}

}  // namespace
}  // namespace md
