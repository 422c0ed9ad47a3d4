/*
 * Exercises the Modules helpers on small object trees built in a test engine: finding children,
 * fitting items to a hero's bones, hiding renderers, setting layers, parsing numbers and showing
 * the points panel. Modules holds shared state such as mainCharacter and panelEffectAddPoint,
 * which tests set before calling a helper. Destroyed objects are watched through ObjectRef, which
 * reads false once its object is gone, so those tests run frames before they look.
 */
#include <climits>

#include "tests/support/modules_fixture.h"
#include "platform/engine/renderer.h"
#include "platform/engine/text_display.h"
#include "state/item_add_hero.h"

namespace md::test {
namespace {

using ModulesHelpers = ModulesFixture;

TEST_F(ModulesHelpers, GetChildObjectSearchesDepthFirstPreOrder) {
  GameObject* root = engine.CreateObject("Root");
  GameObject* first = engine.CreateObject("First", root);
  // Two objects share the name "Target", one deeper but in the first branch, one shallower but
  // later. A breadth-first search would return the wrong one.
  GameObject* deep = engine.CreateObject("Target", engine.CreateObject("Inner", first));
  GameObject* later = engine.CreateObject("Target", root);
  EXPECT_EQ(Modules::GetChildObject(root, "Target"), deep) << "a grandchild before a later sibling";
  EXPECT_EQ(Modules::GetChildObject(root, "First"), first);
  EXPECT_EQ(Modules::GetChildObject(root, "Root"), nullptr) << "never the object itself";
  EXPECT_EQ(Modules::GetChildObject(root, "None"), nullptr);
  EXPECT_EQ(Modules::GetChildObject(nullptr, "Target"), nullptr);
  (void)later;
}

// Adds a hero with the chain Body, ArmR, HandR and a "magnet" template with two entries: "001"
// names the bone HandR, "002" a bone the hero doesn't have.
struct ItemFixture : ModulesFixture {
  ItemFixture() {
    engine.Types().Register<ItemAddHero>();
    std::string error;
    EXPECT_TRUE(engine.Assets().AddTemplate("magnet", R"({
        "scale": [2, 2, 2],
        "components": [{"type": "ItemAddHero", "setupItem": [
            {"codeBody": "001", "nameBoneAdd": "HandR", "localPoint": [0, 0.5, 0],
             "localAngle": [0, 90, 0], "localScale": [1, 3, 0.5]},
            {"codeBody": "002", "nameBoneAdd": "NoSuchBone"}]}]})",
                                            &error))
        << error;
    hero = engine.CreateObject("Hero");
    GameObject* arm = engine.CreateObject("ArmR", engine.CreateObject("Body", hero));
    hand = engine.CreateObject("HandR", arm);
    // The hand is off the origin, so an item placed without regard to its bone would show a
    // different local position.
    hand->GetTransform().SetLocalPosition({1, 2, 3});
  }
  GameObject* Magnet() { return engine.Assets().FindTemplate("magnet"); }
  GameObject* hero = nullptr;
  GameObject* hand = nullptr;
};

TEST_F(ItemFixture, SetModelUseItemFitsTheCopyToTheBone) {
  GameObject* item = Modules::SetModelUseItem(hero, "001", Magnet(), "itemMagnet", true);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->Parent(), hand);
  EXPECT_EQ(item->Name(), "itemMagnet");
  EXPECT_TRUE(item->ActiveInHierarchy());
  EXPECT_EQ(item->GetTransform().LocalPosition(), (Vec3{0, 0.5f, 0}));
  EXPECT_EQ(item->GetTransform().LocalEulerAngles(), (Vec3{0, 90, 0}));
  // Multiplied axis by axis: 2 * 1, 2 * 3 and 2 * 0.5 give 2, 6 and 1.
  EXPECT_EQ(item->GetTransform().LocalScale(), (Vec3{2, 6, 1}));  // its own scale times the entry's

  EXPECT_EQ(Modules::HideModelUseItem(hero, "itemMagnet"), item);
  EXPECT_FALSE(item->ActiveSelf());
  ObjectRef ref = item;
  Modules::RemoveModelUseItem(hero, "itemMagnet");
  // The reference is checked only after a frame has run, which gives the engine time to carry out
  // the removal.
  engine.RunFrame(100);
  EXPECT_FALSE(ref);
  Modules::RemoveModelUseItem(hero, "itemMagnet");  // already gone: nothing happens
  EXPECT_EQ(Modules::HideModelUseItem(hero, "itemMagnet"), nullptr);
}

TEST_F(ItemFixture, SetModelUseItemAttachesNothingWithoutAnEntryOrABone) {
  // The three calls fail for different reasons: no entry for the code, an entry whose bone is
  // missing, and no template. The live count shows that no half-finished copy stays behind.
  size_t before = engine.Objects().LiveCount();
  EXPECT_EQ(Modules::SetModelUseItem(hero, "999", Magnet(), "x", true), nullptr);
  EXPECT_EQ(Modules::SetModelUseItem(hero, "002", Magnet(), "x", true), nullptr);
  EXPECT_EQ(Modules::SetModelUseItem(hero, "001", nullptr, "x", true), nullptr);
  EXPECT_EQ(engine.Objects().LiveCount(), before);
}

class Mesh : public Renderer {
  MD_COMPONENT(Mesh)
};

TEST_F(ModulesHelpers, SetAllRendererSkipsNamedSubtrees) {
  GameObject* root = engine.CreateObject("Hero");
  GameObject* body = engine.CreateObject("Body", root);
  GameObject* board = engine.CreateObject("Board", root);
  GameObject* underBoard = engine.CreateObject("Deck", board);
  std::vector<Renderer*> r;
  // Pushed in tree order, so r[0] to r[3] are root, body, board and deck.
  for (GameObject* o : {root, body, board, underBoard}) r.push_back(o->AddComponent<Mesh>());
  Modules::SetAllRenderer(root, {"Board"}, false);
  EXPECT_FALSE(r[0]->visible);
  EXPECT_FALSE(r[1]->visible);
  // The skip covers the named object itself and what lies below it, so the deck stays visible
  // though its own name isn't listed.
  EXPECT_TRUE(r[2]->visible);
  EXPECT_TRUE(r[3]->visible);
}

TEST_F(ModulesHelpers, SetLayerWithAndWithoutChildren) {
  GameObject* root = engine.CreateObject("root");
  GameObject* child = engine.CreateObject("child", root);
  int hero = engine.Layers().Find("KVT-Hero");
  Modules::SetLayer(root, "KVT-Hero", false);
  EXPECT_EQ(root->Layer(), hero);
  EXPECT_EQ(child->Layer(), 0);
  Modules::SetLayer(root, "KVT-Hero", true);
  EXPECT_EQ(child->Layer(), hero);
  // An unknown layer name changes nothing; the root keeps the layer it had.
  Modules::SetLayer(root, "No such layer", true);
  EXPECT_EQ(root->Layer(), hero);
}

TEST(IntParseFast, DigitsAndDefinedResultsForAnythingElse) {
  struct Case {
    const char* text;
    int value;
  };
  const Case cases[] = {{"", 0}, {"007", 7}, {"12500", 12500}, {"2147483647", INT_MAX}};
  for (const Case& c : cases) EXPECT_EQ(Modules::IntParseFast(c.text), c.value) << c.text;
  // Out of range and stray characters: defined values (modulo 2^32), no overflow trap.
  EXPECT_EQ(Modules::IntParseFast("4294967296"), 0);
  // 2^31 is one past INT_MAX and wraps to INT_MIN, just as 2^32 above wraps to 0.
  EXPECT_EQ(Modules::IntParseFast("2147483648"), INT_MIN);
  // Stray characters go through the digit arithmetic unchecked: 1 * 10 + (97 - 48) = 59.
  EXPECT_EQ(Modules::IntParseFast("1a"), 10 + ('a' - '0'));
  // No value is expected from these two calls; they only have to run to the end.
  Modules::IntParseFast(std::string(1000, '9'));
  Modules::IntParseFast("-5");
}

TEST(SecondsToTimePerFrame, RoundsUpWithoutFloatErrorAddingAStep) {
  struct Case {
    float seconds, step;
    int steps;
  };
  // 0.02f is slightly less than 0.02, so 5 / 0.02f comes out a hair above 250 and plain rounding
  // up would give 251. Real remainders must still count: 0.021 / 0.02 = 1.05 gives 2 steps.
  const Case cases[] = {{5, 0.02f, 250}, {5, 0.03f, 167}, {0, 0.02f, 0},     {0.01f, 0.02f, 1},
                        {0.021f, 0.02f, 2}, {10, 0.02f, 500}, {13, 0.02f, 650}, {1.5f, 0.02f, 75},
                        // A hair over a whole number of steps is one more step, however long.
                        {10.0005f, 0.02f, 501}, {1000, 0.02f, 50000}, {1000.01f, 0.02f, 50001},
                        {3600, 0.02f, 180000}};
  for (const Case& c : cases)
    EXPECT_EQ(Modules::SecondsToTimePerFrame(c.seconds, c.step), c.steps)
        << c.seconds << " s at " << c.step;
}

TEST_F(ModulesHelpers, SecondsToTimePerFrameUsesTheEnginesStep) {
  EXPECT_EQ(Modules::SecondsToTimePerFrame(5), 250);
  // The step is read from the clock at each call: 5 / 0.03 = 166.7, rounded up to 167.
  engine.GetClock().SetFixedStep(0.03f);
  EXPECT_EQ(Modules::SecondsToTimePerFrame(5), 167);
}

// Stands in for a real text component: the helper can write to it through TextDisplay, and the
// test reads the plain string.
class FakeText : public Component, public TextDisplay {
  MD_COMPONENT(FakeText)
 public:
  void SetText(std::string t) override { text = std::move(t); }
  const std::string& GetText() const override { return text; }
  std::string text;
};

TEST_F(ModulesHelpers, ShowPanelEffectAddPointShowsThePointsThenGoes) {
  GameObject* panel = engine.CreateObject("panelEffectAddPoint");
  // The text sits two levels down, so the helper has to search the panel's tree and not just its
  // direct children.
  engine.CreateObject("TextXPoint", engine.CreateObject("Frame", panel))->AddComponent<FakeText>();
  panel->SetActive(false);
  Modules::panelEffectAddPoint = panel;
  GameObject* parent = engine.CreateObject("containEffectAddPoint");
  // The parent is moved away from the origin to show that the given position is relative to it:
  // the panel's local position below is exactly (1, 2, 0).
  parent->GetTransform().SetLocalPosition({100, 0, 0});

  Modules::ShowPanelEffectAddPoint(50, {1, 2, 0}, parent, 1.0f);
  ASSERT_EQ(parent->ChildCount(), 1u);
  GameObject* shown = parent->Child(0);
  EXPECT_EQ(shown->GetTransform().LocalPosition(), (Vec3{1, 2, 0}));
  auto* text = Modules::GetChildObject(shown, "TextXPoint")->GetComponent<FakeText>();
  EXPECT_EQ(text->text, "+50");
  ObjectRef ref = shown;
  // With a duration of 1.0 the panel is still there after 59 frames and gone after the 60th.
  for (int i = 0; i < 59; ++i) engine.RunFrame(100);
  EXPECT_TRUE(ref);
  engine.RunFrame(100);
  EXPECT_FALSE(ref);
}

TEST_F(ModulesHelpers, SceneReferencesReadMissingOnceDestroyed) {
  Modules::mainCharacter = engine.CreateObject("Hero");
  EXPECT_TRUE(Modules::mainCharacter);
  // The shared reference must read as missing by itself after the object is destroyed; nothing
  // here clears it before the checks.
  engine.Destroy(Modules::mainCharacter.Get());
  engine.RunFrame(100);
  EXPECT_FALSE(Modules::mainCharacter);
  EXPECT_EQ(Modules::mainCharacter.Get(), nullptr);
  Modules::mainCharacter = nullptr;
}

// There is no fixture here: the values come from the shared Modules state, so tests run earlier in
// the same process must leave these defaults in place.
TEST(ModulesInitialValues, FreshRecord) {
  // A few values whose defaults other code depends on.
  EXPECT_EQ(Modules::totalKey, 10);
  EXPECT_EQ(Modules::totalSkis, 5);
  EXPECT_FLOAT_EQ(Modules::totalScore, 100);
  EXPECT_EQ(Modules::statusGame, StatusGame::menu);
  // Pins the number itself, so adding an enumerator ahead of stop fails here.
  EXPECT_EQ(static_cast<int>(StatusGame::stop), 7);
  EXPECT_EQ(Modules::listHeroUnlock, (std::vector<std::string>{"001"}));
  EXPECT_EQ(Modules::fbID, "Null");
  EXPECT_EQ(Modules::timeUseSkis, (RangeF{10, 12}));
  EXPECT_EQ(Modules::colorListLine, Color::FromBytes(235, 235, 235));
}

}  // namespace
}  // namespace md::test
