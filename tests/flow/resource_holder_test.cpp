/*
 * Loads a ListResourcesGame from JSON and checks that its start hands its lists to the statics of
 * Modules and AllLanguages. The fixture first registers the types and the picture, font and clip
 * kinds, because names are resolved while a template is being added. Instantiate then makes a
 * copy, and the first frame starts it. The remaining tests deal with picture names: which are
 * accepted, what size they give, that a name yields one shared sprite, and how an unknown one is
 * reported.
 */
#include <string>

#include "localisation/all_languages.h"
#include "localisation/language_fonts.h"
#include "tests/support/modules_fixture.h"
#include "platform/engine/asset_library.h"
#include "platform/render/sprite_assets.h"
#include "platform/ui/ui_picture.h"
#include "platform/ui/ui_text.h"
#include "platform/ui/ui_types.h"
#include "flow/list_resources_game.h"

namespace md::test {
namespace {

// The holder as a scene authors it: pictures by name, fonts by chain, token
// records pointing inside the tree, sound players and clips.
constexpr const char* kHolder = R"({
  "name": "ListResources",
  "components": [{
    "type": "ListResourcesGame",
    "listIconLang": ["solid:#FF0000", "generated:stripes@0,0,32,16"],
    "listFontLangA": ["A:EN", "A:RU"],
    "listFontLangB": ["B:EN", "B:RU"],
    "listIconItem": ["solid:#00FF00"],
    "listIconBonus": ["solid:#0000FF", "solid:#FF0000"],
    "listMissions": [{"icon": "solid:#00FF00", "model": "Token"}],
    "listChallenge": [{"value": "M", "model": "Token"}],
    "iconHeadStart": "solid:#123456",
    "iconAvatarNull": null,
    "textWaitAMoment": "Wait",
    "audioSource": ["Players/A", "Players/B"],
    "audioButton": "click",
    "audioPoFar": "whoosh"
  }],
  "children": [
    {"name": "Wait", "components": [{"type": "UiText", "text": "?"}]},
    {"name": "Players", "children": [
      {"name": "A", "components": [{"type": "SoundPlayer"}]},
      {"name": "B", "components": [{"type": "SoundPlayer"}]}]},
    {"name": "Token"}
  ]
})";

struct ResourceHolder : ModulesFixture {
  ResourceHolder() : sprites(MD_ASSET_DIR) {
    RegisterUiTypes(engine.Types());
    engine.Types().Register<SoundPlayer>();
    engine.Types().Register<ListResourcesGame>();
    sprites.RegisterAssetKind(engine.Assets());
    RegisterLanguageFontAssets(engine.Assets());
    click = Clip("click", 0.1f);
    whoosh = Clip("whoosh", 0.2f);
    // Returns the address of the fixture's own reference, not a copy, and null for an unknown
    // name. The void pointer carries no type, so what is returned for this kind must be an
    // AudioClipRef.
    engine.Assets().RegisterAssetKind("clip", [this](std::string_view name) -> const void* {
      return name == "click" ? &click : name == "whoosh" ? &whoosh : nullptr;
    });
    // The font lists are saved because the holder's start replaces them, and the destructor puts
    // the earlier ones back. The lists of pictures and records are simply emptied there.
    savedFontsA = AllLanguages::listFontLangA;
    savedFontsB = AllLanguages::listFontLangB;
  }
  ~ResourceHolder() override {
    // The statics outlive the engine, so references to this test's pictures, clips and objects are
    // dropped here rather than left for the next test.
    AllLanguages::listIconLang.clear();
    AllLanguages::listFontLangA = savedFontsA;
    AllLanguages::listFontLangB = savedFontsB;
    Modules::listIconItem.clear();
    Modules::listIconBonus.clear();
    Modules::listMissions.clear();
    Modules::listChallenge.clear();
    Modules::iconHeadStart = nullptr;
    Modules::audioButton = nullptr;
    Modules::audioPoFar = nullptr;
    Modules::listResources = nullptr;
    Modules::indexLanguage = 0;
  }

  SpriteAssets sprites;
  AudioClipRef click, whoosh;
  std::vector<FontRef> savedFontsA, savedFontsB;
};

TEST_F(ResourceHolder, HandsItsListsOverWhenItStarts) {
  std::string error;
  ASSERT_TRUE(engine.Assets().AddTemplate("holder", kHolder, &error)) << error;
  // Chosen before the frame, because the holder picks the waiting text and its font when it
  // starts. Index 1 has to match the second entry of the font lists, "A:RU" and "B:RU".
  Modules::indexLanguage = AllLanguages::IndexOfCode("RU");
  ASSERT_EQ(Modules::indexLanguage, 1);
  // Both settings start at values the holder does not use, so finding 60 and 0 afterwards shows
  // that its start changed them.
  engine.Settings().targetFrameRate = 30;
  engine.Settings().vSyncCount = 1;

  GameObject* copy = engine.Instantiate(*engine.Assets().FindTemplate("holder"));
  auto* holder = copy->GetComponent<ListResourcesGame>();
  EXPECT_TRUE(Modules::listIconItem.empty()) << "nothing moves before the holder starts";
  engine.RunFrame(100);

  // The same pictures, fonts, players and clips: handed over, never copied.
  EXPECT_EQ(AllLanguages::listIconLang, holder->listIconLang);
  EXPECT_EQ(AllLanguages::listFontLangA, holder->listFontLangA);
  EXPECT_EQ(AllLanguages::listFontLangB, holder->listFontLangB);
  EXPECT_EQ(Modules::listIconItem, holder->listIconItem);
  EXPECT_EQ(Modules::listIconBonus, holder->listIconBonus);
  EXPECT_EQ(Modules::iconHeadStart, holder->iconHeadStart);
  EXPECT_EQ(Modules::iconAvatarNull, nullptr);
  EXPECT_EQ(Modules::audioButton, click);
  EXPECT_EQ(Modules::audioPoFar, whoosh);
  EXPECT_EQ(Modules::audioSurprise, nullptr) << "a clip the holder leaves out stays empty";
  // The size is asserted before entry 1 is read. That entry was written as the path "Players/B"
  // and must resolve to the player on the copy's own child.
  ASSERT_EQ(Modules::audioSource.size(), 2u);
  EXPECT_EQ(&Modules::audioSource[1].Get()->Object(), Modules::GetChildObject(copy, "B"));

  // References inside the tree point at the copy, not the template.
  GameObject* token = Modules::GetChildObject(copy, "Token");
  ASSERT_EQ(Modules::listMissions.size(), 1u);
  EXPECT_EQ(Modules::listMissions[0].model.Get(), token);
  // Both fields were written as "solid:#00FF00" in separate places of the template, and still have
  // to share one sprite.
  EXPECT_EQ(Modules::listMissions[0].icon, holder->listIconItem[0]) << "one picture per name";
  ASSERT_EQ(Modules::listChallenge.size(), 1u);
  EXPECT_EQ(Modules::listChallenge[0].value, "M");
  EXPECT_EQ(Modules::listChallenge[0].model.Get(), token);

  // The waiting text is in the player's language, in its body font.
  auto* wait = Modules::GetChildObject(copy, "Wait")->GetComponent<UiText>();
  // The template authors this text as "?", so the translated text can only be there if the holder
  // wrote it.
  EXPECT_EQ(wait->text, AllLanguages::menuWaitMoment[Modules::indexLanguage]);
  EXPECT_EQ(wait->CurrentFont(), holder->listFontLangB[1]);
  EXPECT_EQ(wait->CurrentFont()->Name(), "B:RU");

  EXPECT_EQ(engine.Settings().targetFrameRate, 60);
  EXPECT_EQ(engine.Settings().vSyncCount, 0);
  EXPECT_EQ(Modules::listResources.Get(), copy);
}

TEST_F(ResourceHolder, PictureNames) {
  struct Case {
    const char* name;
    bool ok;
    int width, height;
  };
  // A solid picture is 4 by 4 and the whole checker 64 by 64. After "@" come four numbers, the
  // last two being width and height, so 8,16,24,32 gives 24 by 32 and three numbers are refused.
  // "solid:" may be left off before a colour, but a bare "stripes" is not found.
  const Case cases[] = {
      {"solid:#FF000080", true, 4, 4},
      {"#00FF00", true, 4, 4},
      {"generated:checker", true, 64, 64},
      {"generated:checker@8,16,24,32", true, 24, 32},
      {"generated:nothing", false, 0, 0},
      {"solid:#12", false, 0, 0},
      {"generated:stripes@0,0,65,1", false, 0, 0},  // leaves the picture
      {"generated:stripes@1,2,3", false, 0, 0},
      {"png:no/such/picture.png", false, 0, 0},
      {"stripes", false, 0, 0},
  };
  for (const Case& c : cases) {
    // Declared inside the loop, so a message left by an earlier case cannot satisfy the check for
    // a later one.
    std::string error;
    const SpriteRef* found = sprites.Find(c.name, &error);
    EXPECT_EQ(found != nullptr, c.ok) << c.name << ": " << error;
    if (!found) {
      EXPECT_FALSE(error.empty()) << c.name;
      continue;
    }
    EXPECT_EQ((*found)->width, c.width) << c.name;
    EXPECT_EQ((*found)->height, c.height) << c.name;
    // Compares addresses: the second search must return the very entry made by the first, not an
    // equal picture.
    EXPECT_EQ(sprites.Find(c.name), found) << c.name << " is made once";
  }
  // Eight digits are red, green, blue and alpha: FF gives 255, 00 gives 0 and 80 gives 128 in the
  // fourth channel.
  const uint8_t* pixel = (*sprites.Find("solid:#FF000080"))->texture->Pixels().Pixel(1, 1);
  EXPECT_EQ(pixel[0], 255);
  EXPECT_EQ(pixel[1], 0);
  EXPECT_EQ(pixel[3], 128);
}

TEST_F(ResourceHolder, APictureNamesItsSpriteInATemplate) {
  RegisterUiTypes(engine.Types());
  std::string error;
  ASSERT_TRUE(engine.Assets().AddTemplate(
      "bar", R"({"components": [{"type": "UiPicture", "sprite": "generated:checker@0,0,8,8"}]})",
      &error))
      << error;
  // A template holds real components and can be queried before any copy exists, which lets the
  // copy's sprite be compared with the template's below. The cut of 8 by 8 shows in the width,
  // against 64 for the whole checker.
  auto* picture = engine.Assets().FindTemplate("bar")->GetComponent<UiPicture>();
  ASSERT_NE(picture->GetSprite(), nullptr);
  EXPECT_EQ(picture->GetSprite()->width, 8);
  GameObject* copy = engine.Instantiate(*engine.Assets().FindTemplate("bar"));
  EXPECT_EQ(copy->GetComponent<UiPicture>()->GetSprite(), picture->GetSprite()) << "shared, not copied";
}

TEST_F(ResourceHolder, AnUnknownPictureIsALoadingErrorAtItsPath) {
  std::string holder = kHolder;
  // 13 is the length of "solid:#00FF00". The name occurs twice in the text and find returns the
  // first, in listIconItem, so the later use in listMissions stays valid and the error must name
  // listIconItem. G is not a hexadecimal digit, so the new name cannot be read as a colour.
  holder.replace(holder.find("solid:#00FF00"), 13, "solid:#GGGGGG");
  std::string error;
  EXPECT_FALSE(engine.Assets().AddTemplate("broken", holder, &error));
  EXPECT_NE(error.find("listIconItem"), std::string::npos) << error;
  EXPECT_NE(error.find("no picture called \"solid:#GGGGGG\""), std::string::npos) << error;
}

}  // namespace
}  // namespace md::test
