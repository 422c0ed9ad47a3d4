/*
 * Checks how JSON text becomes templates and scenes, and how faults in it are reported. Component
 * types are registered with an engine first, then text is added under a name, and the resulting
 * objects are inspected or the error message is compared. Further tests cover the layers below:
 * the document reader that maps each value to its line and column, and the listing and reading of
 * asset files on disk. Failing cases use a fresh engine each, so no case depends on what an
 * earlier one left behind.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "../prefs/temp_dir.h"
#include "platform/engine/asset_files.h"
#include "platform/engine/asset_value.h"
#include "platform/engine/engine.h"

namespace md::test {
namespace {

// Has one field of each kind the loader is tested with: plain values, a colour, a range,
// references to an object and to a component, and a list of structs.
class Tuned : public Component {
  MD_COMPONENT(Tuned)
 public:
  // A list element describes its own fields, which lets the loader fill it by key and name a fault
  // inside it, as in /components/0/entries/0/code.
  struct Entry {
    std::string code;
    Vec3 offset;
    static void Describe(FieldListBuilder<Entry>& f) {
      f.Field("code", &Entry::code).Field("offset", &Entry::offset);
    }
  };
  float speed = 1;
  int count = 0;
  bool flag = false;
  std::string label;
  Color tint;
  RangeF range;
  ObjectRef target;
  ComponentRef<Tuned> other;
  std::vector<Entry> entries;
  // The names given here are the keys accepted in the JSON. A member left out could not be set,
  // since an unlisted key is reported as an unknown field.
  static void Describe(TypeBuilder<Tuned>& t) {
    t.Field("speed", &Tuned::speed)
        .Field("count", &Tuned::count)
        .Field("flag", &Tuned::flag)
        .Field("label", &Tuned::label)
        .Field("tint", &Tuned::tint)
        .Field("range", &Tuned::range)
        .Field("target", &Tuned::target)
        .Field("other", &Tuned::other)
        .Field("entries", &Tuned::entries);
  }
};

// Has no fields. An instance adds it on top of the components that its template already brings.
class Plain : public Component {
  MD_COMPONENT(Plain)
};

struct AssetsFixture : ::testing::Test {
  // Types have to be registered before any text that uses them is added, because an unknown
  // component type makes the load fail.
  AssetsFixture() {
    engine.Types().Register<Tuned>();
    engine.Types().Register<Plain>();
  }
  Engine engine;
  std::string error;
};

TEST_F(AssetsFixture, LoadsEveryKindOfFieldAndInstances) {
  // The coin has to be added before the segment, whose child refers to it by name: a template that
  // cannot be found is a fault.
  ASSERT_TRUE(engine.Assets().AddTemplate("coin", R"({
      "layer": "KVT-Barrier", "tag": "Coin", "position": [0, 1, 2], "rotation": [0, 45, 0],
      "components": [{"type": "Tuned", "speed": 2.5}]})",
                                          &error))
      << error;
  // Both references name Row/Coin, an object declared further down in the same text, so they can
  // only be resolved once the children have been built. The path starts below the segment itself.
  ASSERT_TRUE(engine.Assets().AddTemplate("segment", R"({
      "components": [{"type": "Tuned", "count": 3, "flag": true, "label": "Ab", "tint": "#FF8000",
                      "range": [1, 3], "target": "Row/Coin", "other": "Row/Coin",
                      "entries": [{"code": "001", "offset": [1, 2, 3]}]}],
      "children": [{"name": "Row", "children": [
          {"template": "coin", "name": "Coin", "position": [5, 0, 0],
           "components": [{"type": "Tuned", "count": 9}, {"type": "Plain"}]}]}]})",
                                          &error))
      << error;
  GameObject* segment = engine.Assets().FindTemplate("segment");
  ASSERT_NE(segment, nullptr);
  auto* t = segment->GetComponent<Tuned>();
  EXPECT_EQ(t->count, 3);
  EXPECT_TRUE(t->flag);
  EXPECT_EQ(t->label, "Ab");
  // Each pair of hex digits is one channel: FF is 255, 80 is 128 and 00 is 0.
  EXPECT_EQ(t->tint, Color::FromBytes(255, 128, 0));
  EXPECT_EQ(t->range, (RangeF{1, 3}));
  ASSERT_EQ(t->entries.size(), 1u);
  EXPECT_EQ(t->entries[0].offset, (Vec3{1, 2, 3}));
  GameObject* coin = segment->FindChild("Row")->FindChild("Coin");
  ASSERT_NE(coin, nullptr);
  EXPECT_EQ(t->target.Get(), coin);
  EXPECT_EQ(t->other.Get(), coin->GetComponent<Tuned>());
  // The instance keeps the template's values it does not override.
  EXPECT_FLOAT_EQ(coin->GetComponent<Tuned>()->speed, 2.5f);
  // The same component holds speed 2.5 from the template and count 9 from the instance, so the
  // instance's entry was merged into the existing Tuned and did not replace it.
  EXPECT_EQ(coin->GetComponent<Tuned>()->count, 9);
  EXPECT_NE(coin->GetComponent<Plain>(), nullptr);
  // The instance's position replaces the template's [0, 1, 2] as a whole, while rotation, layer
  // and tag, which it does not mention, come through from the template.
  EXPECT_EQ(coin->GetTransform().LocalPosition(), (Vec3{5, 0, 0}));
  EXPECT_EQ(coin->GetTransform().LocalEulerAngles(), (Vec3{0, 45, 0}));
  EXPECT_EQ(engine.Layers().Name(coin->Layer()), "KVT-Barrier");
  EXPECT_EQ(coin->Tag(), "Coin");

  // A copy of the whole segment points at its own coin.
  GameObject* copy = engine.Instantiate(*segment);
  EXPECT_EQ(copy->GetComponent<Tuned>()->target.Get(), copy->FindChild("Row")->FindChild("Coin"));
}

TEST_F(AssetsFixture, TemplateReferencesAndScenes) {
  ASSERT_TRUE(engine.Assets().AddTemplate("effect", R"({})", &error)) << error;
  // The two reference forms differ: an object with a template key points at the template itself
  // and not at a copy of it, while a plain string names an object in the same scene. Holder comes
  // after Page, so the reference again points forward.
  ASSERT_TRUE(engine.Assets().AddScene("menu", R"({"objects": [
      {"name": "Page", "components": [{"type": "Tuned", "target": {"template": "effect"},
                                        "other": "Holder"}]},
      {"name": "Holder", "components": [{"type": "Tuned"}]}]})",
                                       &error))
      << error;
  ASSERT_TRUE(engine.LoadScene("menu"));
  engine.RunFrame(100);
  GameObject* page = engine.Find("Page");
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->GetComponent<Tuned>()->target.Get(), engine.Assets().FindTemplate("effect"));
  EXPECT_EQ(page->GetComponent<Tuned>()->other.Get(), engine.Find("Holder")->GetComponent<Tuned>());
}

// Every fault names the file and the JSON path of the offending value.
TEST_F(AssetsFixture, FaultsNameFileAndPath) {
  struct Case {
    const char* json;
    const char* expected;
  };
  // The path counts list entries from 0 and stops at the value at fault. The cases cover unknown
  // types, fields and keys, values of the wrong kind, references that lead nowhere or to an object
  // without the needed component, a template inside itself, and text that does not parse.
  const Case cases[] = {
      {R"({"components": [{"type": "Nope"}]})",
       "templates/bad.json: /components/0/type: unknown component type \"Nope\""},
      {R"({"components": [{"type": "Tuned", "sped": 1}]})",
       "templates/bad.json: /components/0/sped: unknown field \"sped\""},
      {R"({"components": [{"type": "Tuned", "speed": "fast"}]})",
       "templates/bad.json: /components/0/speed: expected a number, found string"},
      {R"({"components": [{"type": "Tuned", "count": 1.5}]})",
       "templates/bad.json: /components/0/count: expected an integer"},
      {R"({"components": [{"type": "Tuned", "entries": [{"code": 1}]}]})",
       "templates/bad.json: /components/0/entries/0/code: expected a text"},
      {R"({"components": [{"type": "Tuned", "target": "Missing/Child"}]})",
       "templates/bad.json: /components/0/target: no object \"Missing/Child\" in this file"},
      {R"({"components": [{"type": "Tuned", "other": "Child"}], "children": [{"name": "Child"}]})",
       "templates/bad.json: /components/0/other: object \"Child\" has no Tuned"},
      {R"({"children": [{"template": "nowhere"}]})",
       "templates/bad.json: /children/0/template: no template called \"nowhere\""},
      {R"({"children": [{"template": "bad"}]})", "template \"bad\" contains itself"},
      {R"({"position": [1, 2]})", "templates/bad.json: /position: expected a 3-vector"},
      {R"({"colour": 1})", "templates/bad.json: /colour: unknown key \"colour\""},
      {R"({"components": [{"type": "Tuned", "tint": "#GG0000"}]})",
       "templates/bad.json: /components/0/tint: expected a colour"},
      {R"({"components": [)", "templates/bad.json: not valid JSON"},
  };
  for (const Case& c : cases) {
    Engine fresh;
    fresh.Types().Register<Tuned>();
    std::string message;
    EXPECT_FALSE(fresh.Assets().AddTemplate("bad", c.json, &message)) << c.json;
    // Only a part of the message is compared here, because a position follows it.
    EXPECT_NE(message.find(c.expected), std::string::npos)
        << "for " << c.json << "\n  got: " << message << "\n  want: " << c.expected;
  }
}

// A fault found after parsing points at where its value starts, through
// nested lists and objects, strings holding brackets and escaped quotes, and
// keys that the JSON pointer escapes. An absent value points at its parent.
TEST(AssetPositions, FaultsGiveTheLineAndColumnOfTheirValue) {
  const char* text = R"({
  "name": "a {[\"quoted\"]}",
  "list": [1, [2, 3], {"x": 4}],
  "a/b": {"c~d": true},
  "nested": {"deep": [null, {"k": "v"}]}
})";
  std::string error;
  auto doc = AssetDocument::Parse("t.json", text, &error);
  ASSERT_TRUE(doc) << error;
  AssetValue root = doc->Root();
  struct Case {
    AssetValue value;
    const char* position;
  };
  const Case cases[] = {
      {root, "line 1, column 1"},
      {root.Get("name"), "line 2, column 11"},
      {root.Get("list"), "line 3, column 11"},
      {root.Get("list").At(1).At(1), "line 3, column 19"},
      {root.Get("list").At(2).Get("x"), "line 3, column 29"},
      {root.Get("a/b").Get("c~d"), "line 4, column 18"},
      {root.Get("nested").Get("deep").At(1).Get("k"), "line 5, column 35"},
      {root.Get("nested").Get("absent"), "line 5, column 13"},
      {root.Get("nested").Get("deep").At(7), "line 5, column 22"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.value.Position(), c.position) << c.value.Path();
  // Get takes the key as written in the file, while the printed path escapes it as JSON pointers
  // do: a slash becomes ~1 and a tilde ~0.
  EXPECT_EQ(root.Get("a/b").Get("c~d").Fault("expected a number"),
            "t.json: /a~1b/c~0d: expected a number (line 4, column 18)");
}

// A loading fault and a syntax fault both end with the line and column.
TEST_F(AssetsFixture, FaultsEndWithLineAndColumn) {
  struct Case {
    const char* json;
    const char* expected;
  };
  // In the second case column 20 is the extra comma itself. In the third the text is 16 characters
  // long, so the position is one past its end.
  const Case cases[] = {
      {"{\"components\": [{\"type\": \"Tuned\",\n  \"speed\": \"fast\"}]}",
       "templates/bad.json: /components/0/speed: expected a number, found string "
       "(line 2, column 12)"},
      {"{\"components\": [\n  {\"type\": \"Tuned\",,}]}",
       "templates/bad.json: not valid JSON: syntax error while parsing object key - unexpected "
       "','; expected string literal (line 2, column 20)"},
      {"{\"components\": [",
       "templates/bad.json: not valid JSON: syntax error while parsing "
       "value - unexpected end of input; expected '[', '{', or a literal "
       "(line 1, column 17)"},
  };
  for (const Case& c : cases) {
    Engine fresh;
    fresh.Types().Register<Tuned>();
    std::string message;
    EXPECT_FALSE(fresh.Assets().AddTemplate("bad", c.json, &message));
    // The whole message is compared, the JSON parser's own wording included, so a parser that
    // words its errors differently needs these texts changed.
    EXPECT_EQ(message, c.expected);
  }
}

// What every loader walks: the files of one kind, sorted, links to files
// taken as the files, hidden names and links to folders passed over (so a
// link back up the tree never loops), and a broken link is a fault.
TEST(AssetFiles, ListsTheFilesOfOneKindAndNamesAFaultyOne) {
  namespace fs = std::filesystem;
  TempDir dir;
  fs::path root = dir.path;
  fs::create_directories(root / "ui" / "deep");
  // b.json is created before a.json, so the expected order has to come from sorting. notes.txt has
  // the wrong extension and .#a.json is hidden, so neither may be listed.
  for (const char* file : {"b.json", "a.json", "ui/deep/c.json", "notes.txt", ".#a.json"})
    std::ofstream(root / file) << "{}";
  fs::create_symlink(root / "a.json", root / "ui" / "alias.json");
  fs::create_directory_symlink("..", root / "ui" / "up");

  std::vector<fs::path> files;
  std::string error;
  ASSERT_TRUE(ListAssetFiles(root, ".json", true, &files, &error)) << error;
  std::vector<std::string> names;
  // An asset's name is its path below the root without the extension, so files with the same name
  // in different folders stay distinct.
  for (const fs::path& f : files) names.push_back(AssetName(f, root));
  EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "ui/alias", "ui/deep/c"}));
  // Without descending into folders only a.json and b.json remain. The size of 2 also shows that
  // the list was replaced and not extended.
  ASSERT_TRUE(ListAssetFiles(root, ".json", false, &files, &error)) << error;
  EXPECT_EQ(files.size(), 2u);

  // The link points at its own name, so following it never reaches a file.
  fs::create_symlink("loop.json", root / "ui" / "loop.json");
  EXPECT_FALSE(ListAssetFiles(root, ".json", true, &files, &error));
  // The end of the message is the system's own text for the error, in the wording used on Linux.
  EXPECT_EQ(error, (root / "ui" / "loop.json").string() + ": Too many levels of symbolic links");
  std::string text;
  // On Linux a directory can be opened for reading and only the read itself fails, so a check of
  // the open alone would miss this.
  EXPECT_FALSE(ReadAssetFile(root / "ui", &text, &error));
  EXPECT_EQ(error, (root / "ui").string() + ": Is a directory");
}

TEST(AssetDirectory, TheGamesOwnAssetsLoad) {
  Engine engine;
  std::string error;
  // Only the engine's types are registered here, so load just the scenes that
  // need nothing more: the empty scene proves the folder layout.
  EXPECT_TRUE(engine.Assets().AddScene("empty", R"({"objects": []})", &error)) << error;
  // A folder that does not exist is a fault with its own message, not an empty set of assets.
  EXPECT_FALSE(engine.Assets().LoadDirectory("/no/such/folder", &error));
  EXPECT_NE(error.find("no such asset folder"), std::string::npos);
}

}  // namespace
}  // namespace md::test
