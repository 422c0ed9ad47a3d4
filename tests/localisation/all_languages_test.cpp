/*
 * Checks the built-in translation table: its shape, its texts, its lookup by index and the fonts
 * that draw it. AllEntries flattens plain and nested lists into one row per text and language,
 * paired with the English text, and the tag and glyph checks walk these rows. The font slots are
 * filled by InstallLanguageFonts and stay filled for the rest of the process. The index test
 * expects them to be null, so it has to run before the tests that install fonts.
 */
#include <gtest/gtest.h>

#include <set>

#include "localisation/all_languages.h"
#include "localisation/lang_text.h"
#include "localisation/language_fonts.h"
#include "platform/text/rich_text.h"
#include "platform/text/text_layout.h"
#include "platform/ui/ui_text.h"
#include "state/modules.h"

namespace md {
namespace {

constexpr int kN = AllLanguages::kLanguageCount;

// Every text of the table with where it came from, for per-entry checks.
struct Entry {
  std::string where;
  int language;
  std::string text;
  std::string english;
};

// Index 0 is English and serves as the reference, so rows of language 0 are compared with
// themselves. A nested text gets its item number into the name, as in "heroInfoHero[4]", which
// lets a failure point at the exact item.
std::vector<Entry> AllEntries() {
  std::vector<Entry> out;
  AllLanguages::ForEachList([&](std::string_view name, const LangList& list) {
    for (int i = 0; i < kN; ++i) out.push_back({std::string(name), i, list[i], list[0]});
  });
  AllLanguages::ForEachNestedList([&](std::string_view name, const LangNestedList& nested) {
    for (size_t item = 0; item < nested.size(); ++item)
      for (int i = 0; i < kN; ++i)
        out.push_back({std::string(name) + "[" + std::to_string(item) + "]", i,
                       nested[static_cast<int>(item)][i], nested[static_cast<int>(item)][0]});
  });
  return out;
}

// Collects the colour values in reading order with duplicates kept, so two texts match only if the
// same colours come in the same sequence. The opening "<color=" is 7 characters long: in
// "<color=#ff0>" the tag starts at 0 and '>' is at 11, which gives 4 characters, "#ff0".
std::vector<std::string> TagColours(const std::string& text) {
  std::vector<std::string> colours;
  for (size_t at = text.find("<color="); at != std::string::npos; at = text.find("<color=", at + 1))
    colours.push_back(text.substr(at + 7, text.find('>', at) - at - 7));
  return colours;
}

TEST(AllLanguagesShape, EveryListHasElevenTextsAndTheNestedListsTheirItems) {
  int lists = 0;
  std::set<std::string> names;
  AllLanguages::ForEachList([&](std::string_view name, const LangList& list) {
    ++lists;
    EXPECT_TRUE(names.insert(std::string(name)).second) << name << " twice";
    // ASSERT leaves only this callback. A list of the wrong length is therefore counted above, but
    // its texts are not looked at.
    ASSERT_EQ(list.size(), static_cast<size_t>(kN)) << name;
    for (int i = 0; i < kN; ++i) EXPECT_FALSE(list[i].empty()) << name << "[" << i << "]";
  });
  // Adding a list to the table or dropping one changes this number, so it has to be kept in step
  // with the table.
  EXPECT_EQ(lists, 163);

  // Keyed by name, so the comparison below fails for a missing, extra or renamed nested list as
  // well as for a wrong item count.
  std::map<std::string, size_t> sizes;
  AllLanguages::ForEachNestedList([&](std::string_view name, const LangNestedList& nested) {
    sizes[std::string(name)] = nested.size();
    for (size_t item = 0; item < nested.size(); ++item) {
      ASSERT_EQ(nested[static_cast<int>(item)].size(), static_cast<size_t>(kN));
      for (int i = 0; i < kN; ++i) EXPECT_FALSE(nested[static_cast<int>(item)][i].empty());
    }
  });
  EXPECT_EQ(sizes, (std::map<std::string, size_t>{{"heroInfoHero", 7},
                                                  {"heroInfoHoverboard", 10},
                                                  {"otherNameItemBonus", 5},
                                                  {"otherInfoItemBonus", 5}}));
}

// Position is what ties these lists together: index 7 is Japanese among the names and "JP" among
// the codes. Reordering one list alone would pair a language with another one's texts.
TEST(AllLanguagesShape, NamesCodesAndFixedEntriesAreExact) {
  EXPECT_EQ(
      AllLanguages::listLanguage.Entries(),
      (std::vector<std::string>{"English", "Русский", "Français", "Deutsche", "Español",
                                "Português", "عربى", "日本語", "한국어", "中文", "Tiếng Việt"}));
  EXPECT_EQ(
      AllLanguages::listLangShort.Entries(),
      (std::vector<std::string>{"EN", "RU", "FR", "DE", "ES", "PT", "SA", "JP", "KR", "CN", "VN"}));
  ASSERT_EQ(AllLanguages::listSupport.size(), static_cast<size_t>(kN));
  for (int i = 0; i < kN; ++i) EXPECT_TRUE(AllLanguages::listSupport[i]);

  const std::string game = "Metro Dash - Multiplayer Runner";
  EXPECT_EQ(AllLanguages::gameName, game);
  EXPECT_EQ(AllLanguages::menuInforDetail[0], game + " is a fun, addicting, endless running game.");
  EXPECT_EQ(AllLanguages::menuInforStart[0], "I scored");
  EXPECT_EQ(AllLanguages::menuInforEnd[0], "points, in " + game + ", what about you?");
  // Indices 1 to 9 repeat the English wording in these three lists. Only index 10 has its own
  // text, written without accents and checked below.
  for (int i = 1; i <= 9; ++i) {
    EXPECT_EQ(AllLanguages::menuInforDetail[i], AllLanguages::menuInforDetail[0]);
    EXPECT_EQ(AllLanguages::menuInforStart[i], AllLanguages::menuInforStart[0]);
    EXPECT_EQ(AllLanguages::menuInforEnd[i], AllLanguages::menuInforEnd[0]);
  }
  EXPECT_EQ(AllLanguages::menuInforStart[10], "Toi dat duoc");
  EXPECT_EQ(AllLanguages::menuInforDetail[10],
            game + " rat vui. hap dan, mot the loai tro choi chay vo han.");
  EXPECT_EQ(AllLanguages::menuInforEnd[10], "diem, trong tro choi " + game + ", con ban thi sao?");
  for (int i = 0; i < kN; ++i) EXPECT_EQ(AllLanguages::notifiTitle[i], game);

  EXPECT_EQ(AllLanguages::playWinXTimes[0], "WIN ? TIMES");
  EXPECT_EQ(
      AllLanguages::heroInfoHero[4][0],
      "Name: Runubis\nOrigin Egypt\nHeight: 150 cm\nWeight: 48 kg\nHobbies: Mystical Adventures");
  EXPECT_EQ(AllLanguages::heroInfoHoverboard[7][0],
            "Gold Wings of Horus\nLength: 80 cm\nWidth: 28 cm\nWeight: 0.5 kg");
  EXPECT_EQ(AllLanguages::otherInfoItemBonus[3][0], "Lets you use HOVERBIKE at any time.");
}

TEST(AllLanguagesTranslations, KeepTagsLineBreaksAndPlaceholders) {
  for (const Entry& e : AllEntries()) {
    SCOPED_TRACE(e.where + " [" + std::to_string(e.language) + "]: " + e.text);
    std::string error;
    EXPECT_TRUE(CheckColorTags(e.text, &error)) << error;
    // Compares order as well as content, so a translation that swaps two coloured parts fails even
    // when its tags are well formed.
    EXPECT_EQ(TagColours(e.text), TagColours(e.english));
    EXPECT_EQ(std::count(e.text.begin(), e.text.end(), '\n'),
              std::count(e.english.begin(), e.english.end(), '\n'));
    EXPECT_EQ(e.text.find('{'), std::string::npos) << "an unjoined value";
    // U+FFFD is the Unicode replacement character, so finding it in a decoded translation points
    // to damaged text. English and four lists with largely fixed wording are left out.
    if (e.language > 0 && e.where != "menuInforDetail" && e.where != "menuInforStart" &&
        e.where != "menuInforEnd" && e.where != "notifiTitle") {
      EXPECT_TRUE(DecodeUtf8(e.text).find(U'\uFFFD') == std::u32string::npos);
    }
  }
  for (int i = 0; i < kN; ++i) {
    const std::string& t = AllLanguages::playWinXTimes[i];
    // Exactly one '?' is required, as in "WIN ? TIMES"; a translation that drops or doubles it
    // fails.
    EXPECT_EQ(std::count(t.begin(), t.end(), '?'), 1) << t;
  }
}

TEST(AllLanguagesTranslations, AreTranslatedWhereTheyMayBe) {
  // A column copied from English by mistake shows up as many identical rows.
  for (int i = 1; i < kN; ++i) {
    int same = 0;
    // Only the plain lists are counted, so a nested list left in English does not show up here.
    AllLanguages::ForEachList([&](std::string_view, const LangList& list) {
      if (list[i] == list[0]) ++same;
    });
    // Fixed rows (4) plus words that several languages share with English
    // ("BONUS", "HOVERBOARD", "ONLINE", "START", "PAUSE"...).
    EXPECT_LT(same, i == 10 ? 5 : 18) << AllLanguages::listLangShort[i];
  }
}

// A language index outside 0 to 10 falls back to English. An item index outside a nested list
// gives an empty list instead, whose texts read as "".
TEST(AllLanguagesLookup, IsGuardedByIndex) {
  EXPECT_EQ(AllLanguages::menuPlay[-1], AllLanguages::menuPlay[0]);
  EXPECT_EQ(AllLanguages::menuPlay[11], AllLanguages::menuPlay[0]);
  EXPECT_EQ(AllLanguages::menuPlay[7], "プレイ");
  // The list has 7 items, so 7 is the first index past its end.
  EXPECT_EQ(AllLanguages::heroInfoHero[7].size(), 0u);
  EXPECT_EQ(AllLanguages::heroInfoHero[-1][3], "");
  EXPECT_FALSE(AllLanguages::listSupport[11]);
  EXPECT_EQ(AllLanguages::IconLang(0), nullptr);  // nothing handed over yet
  EXPECT_EQ(AllLanguages::FontLangA(3), nullptr);
  // The search ignores case, since the table holds "JP". An unknown code gives -1, which callers
  // have to tell apart from index 0, English.
  EXPECT_EQ(AllLanguages::IndexOfCode("jp"), 7);
  EXPECT_EQ(AllLanguages::IndexOfCode("XX"), -1);
}

TEST(AllLanguagesFonts, EveryCharacterHasAGlyphInItsLanguagesFonts) {
  InstallLanguageFonts();
  ASSERT_EQ(AllLanguages::listFontLangA.size(), static_cast<size_t>(kN));
  for (int i = 0; i < kN; ++i) {
    // These checks are fatal because the lines after them dereference the fonts.
    ASSERT_NE(AllLanguages::FontLangA(i), nullptr);
    ASSERT_FALSE(AllLanguages::FontLangA(i)->Empty()) << "install fonts-noto-core, fonts-noto-cjk";
    ASSERT_FALSE(AllLanguages::FontLangB(i)->Empty());
  }
  // CJK languages draw with their own region's face of the collection.
  EXPECT_EQ(AllLanguages::FontLangB(7)->Faces()[0]->FamilyName(), "Noto Sans CJK JP");
  EXPECT_EQ(AllLanguages::FontLangB(8)->Faces()[0]->FamilyName(), "Noto Sans CJK KR");
  EXPECT_EQ(AllLanguages::FontLangB(9)->Faces()[0]->FamilyName(), "Noto Sans CJK SC");
  // Different family names are not enough: the two languages must also use different face indexes.
  EXPECT_NE(AllLanguages::FontLangB(7)->Faces()[0]->Index(),
            AllLanguages::FontLangB(8)->Faces()[0]->Index());

  auto entries = AllEntries();
  // Each language's own name is checked with that language's fonts. The English column stays empty
  // because the loop below does not read it.
  for (int i = 0; i < kN; ++i)
    entries.push_back({"listLanguage", i, AllLanguages::listLanguage[i], ""});
  for (const Entry& e : entries) {
    // Either font may be used for a label, so both must cover the text by themselves.
    for (const FontRef& font :
         {AllLanguages::FontLangA(e.language), AllLanguages::FontLangB(e.language)}) {
      std::u32string missing = MissingCodePoints(e.text, *font);
      EXPECT_TRUE(missing.empty()) << e.where << " [" << e.language << "] in " << font->Name()
                                   << " lacks \"" << EncodeUtf8(missing) << "\"";
    }
  }
}

TEST(AllLanguagesFonts, LayingOutTheWholeTableDrawsNothingAsMissing) {
  InstallLanguageFonts();
  // The counter runs on for the whole process, so only its growth during this test counts. The
  // result of each layout names the entry at fault.
  int64_t before = MissingGlyphCount();
  for (const Entry& e : AllEntries()) {
    TextStyle style;
    style.font = AllLanguages::FontLangB(e.language);
    style.size = 20;
    TextLayout layout = LayOutText(e.text, style, 300, 200);
    EXPECT_EQ(layout.missing, 0) << e.where << " [" << e.language << "]";
  }
  EXPECT_EQ(MissingGlyphCount(), before);
}

TEST(AllLanguagesLookup, LabelsTakeTextAndFontTogether) {
  InstallLanguageFonts();
  UiText label;
  // SetLangText gets only a text and a font letter, so the language of the font comes from this
  // global. It has to match the index the text is taken from.
  Modules::indexLanguage = 6;
  SetLangText(&label, AllLanguages::menuPlay[6], LangFont::kB);
  EXPECT_EQ(label.GetText(), "العب");
  EXPECT_EQ(label.CurrentFont(), AllLanguages::FontLangB(6));
  // The global outlives the test, so it goes back to English for those that follow.
  Modules::indexLanguage = 0;
  // The cast gives the null a pointer type, which selects the overload for game objects.
  SetLangText(static_cast<GameObject*>(nullptr), AllLanguages::menuPlay);  // nothing to do
}

}  // namespace
}  // namespace md
