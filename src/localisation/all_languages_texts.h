// The rows the text table is built from (the table's one source of truth):
// all_languages_texts.cpp holds the text lists, all_languages_items.cpp the
// per-item lists.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "localisation/all_languages.h"

namespace md {

using LanguageTexts = std::array<const char*, AllLanguages::kLanguageCount>;

struct TextRow {
  const char* name;
  LangList* list;
  LanguageTexts texts;
};

struct ItemRows {
  const char* name;
  LangNestedList* list;
  std::vector<std::array<std::string, AllLanguages::kLanguageCount>> items;
};

const std::vector<TextRow>& TextRows();
const std::vector<ItemRows>& ItemRowLists();

}  // namespace md
