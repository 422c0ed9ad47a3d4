/*
 * Assembles the text table on first use and answers lookups by language, item or code. The list
 * accessors call Build themselves, so no caller has to prepare the table. Build copies the text
 * rows through Join, which fills in placeholders, and copies the item rows unchanged. The icon and
 * font lists are not part of this: they are filled from elsewhere and read through ItemAt.
 */
#include "localisation/all_languages.h"

#include <cctype>

#include "localisation/all_languages_texts.h"
#include "state/modules.h"

namespace md {

namespace {

bool gBuilt = false;

// One lasting empty string, so that operator[] can return a reference even when a list has no
// entries.
const std::string& EmptyText() {
  static const std::string empty;
  return empty;
}

std::string Join(std::string text) {
  auto replace = [&text](std::string_view key, const std::string& value) {
    // The search resumes behind the inserted value, so a value that contained its own key could
    // not loop forever.
    for (size_t at = text.find(key); at != std::string::npos;
         at = text.find(key, at + value.size()))
      text.replace(at, key.size(), value);
  };
  replace("{game}", AllLanguages::gameName);
  if (text.find("{coins}") != std::string::npos)
    replace("{coins}", std::to_string(Modules::coinBonusInvite));
  return text;
}

// T must be constructible from nullptr, as the shared pointers used here are.
template <class T>
T ItemAt(const std::vector<T>& list, int i) {
  if (i < 0 || static_cast<size_t>(i) >= list.size()) return nullptr;
  return list[static_cast<size_t>(i)];
}

}  // namespace

const std::string& LangList::operator[](int language) const {
  AllLanguages::Build();
  if (entries_.empty()) return EmptyText();
  // With eleven entries, both -1 and 11 read as entry 0, which is English.
  if (language < 0 || static_cast<size_t>(language) >= entries_.size()) return entries_[0];
  return entries_[static_cast<size_t>(language)];
}

size_t LangList::size() const {
  AllLanguages::Build();
  return entries_.size();
}

const std::vector<std::string>& LangList::Entries() const {
  AllLanguages::Build();
  return entries_;
}

const LangList& LangNestedList::operator[](int item) const {
  AllLanguages::Build();
  // Indexing this empty list gives the empty text, so a chain such as heroInfoHero[-1][0] reads as
  // "" and not out of bounds.
  static const LangList none;
  if (item < 0 || static_cast<size_t>(item) >= items_.size()) return none;
  return items_[static_cast<size_t>(item)];
}

size_t LangNestedList::size() const {
  AllLanguages::Build();
  return items_.size();
}

bool LangFlags::operator[](int language) const {
  AllLanguages::Build();
  // Unlike the texts, an index outside the list does not fall back to English but reads as false.
  return language >= 0 && static_cast<size_t>(language) < flags_.size() &&
         flags_[static_cast<size_t>(language)];
}

size_t LangFlags::size() const {
  AllLanguages::Build();
  return flags_.size();
}

void AllLanguages::Build() {
  if (gBuilt) return;
  gBuilt = true;  // first, so the lists' own guards do not come back here
  listSupport.flags_.assign(kLanguageCount, true);
  // The names and the codes below share one order, which is the language index: 7 is 日本語 here and
  // "JP" there. Changing one list alone would break that match.
  listLanguage.entries_ = {"English", "Русский", "Français", "Deutsche", "Español",   "Português",
                           "عربى",    "日本語",  "한국어",   "中文",     "Tiếng Việt"};
  listLangShort.entries_ = {"EN", "RU", "FR", "DE", "ES", "PT", "SA", "JP", "KR", "CN", "VN"};
  for (const TextRow& row : TextRows()) {
    row.list->entries_.clear();
    for (const char* text : row.texts) row.list->entries_.push_back(Join(text));
  }
  for (const ItemRows& rows : ItemRowLists()) {
    rows.list->items_.clear();
    for (const auto& item : rows.items) {
      LangList list;
      for (const std::string& text : item) list.entries_.push_back(text);
      rows.list->items_.push_back(std::move(list));
    }
  }
}

int AllLanguages::IndexOfCode(std::string_view code) {
  Build();
  // Only the caller's code is upper-cased, so the stored codes must be in capitals. "jp" matches
  // "JP" and gives 7; "en-US" differs in length from every entry and gives -1.
  for (size_t i = 0; i < listLangShort.entries_.size(); ++i) {
    const std::string& c = listLangShort.entries_[i];
    if (c.size() != code.size()) continue;
    bool same = true;
    for (size_t k = 0; k < c.size(); ++k)
      same = same && std::toupper(static_cast<unsigned char>(code[k])) == c[k];
    if (same) return static_cast<int>(i);
  }
  return -1;
}

SpriteRef AllLanguages::IconLang(int language) {
  return ItemAt(listIconLang, language);
}
FontRef AllLanguages::FontLangA(int language) {
  return ItemAt(listFontLangA, language);
}
FontRef AllLanguages::FontLangB(int language) {
  return ItemAt(listFontLangB, language);
}

void AllLanguages::ForEachList(const std::function<void(std::string_view, const LangList&)>& fn) {
  // Building first guarantees that the callback receives filled lists even when nothing has been
  // read yet.
  Build();
  for (const TextRow& row : TextRows()) fn(row.name, *row.list);
}

void AllLanguages::ForEachNestedList(
    const std::function<void(std::string_view, const LangNestedList&)>& fn) {
  Build();
  for (const ItemRows& rows : ItemRowLists()) fn(rows.name, *rows.list);
}

}  // namespace md
