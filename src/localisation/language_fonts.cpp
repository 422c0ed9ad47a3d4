/*
 * Builds a title font and a body font for each language as a chain of Noto faces, tried in order
 * for letters the earlier ones lack. MakeFonts does the work for both sets. The results either
 * fill the AllLanguages font lists or serve authored fields that ask for a chain by name.
 */
#include "localisation/language_fonts.h"

#include <string>

#include "localisation/all_languages.h"
#include "platform/engine/asset_library.h"

namespace md {

namespace {

// The CJK collection holds one face per region; the region decides the
// shapes of shared ideographs, so each language takes its own.
const char* CjkFamily(int language) {
  switch (language) {
    case 8:
      return "Noto Sans CJK KR";
    case 9:
      return "Noto Sans CJK SC";
    default:
      return "Noto Sans CJK JP";
  }
}

std::vector<FontRef> MakeFonts(bool bold) {
  std::vector<FontRef> fonts;
  FontLibrary& lib = FontLibrary::Get();
  for (int i = 0; i < AllLanguages::kLanguageCount; ++i) {
    // The name is also the lookup key: the bold chain for code "JP" is "A:JP", which is what
    // authored fields must write.
    std::string name = std::string(bold ? "A:" : "B:") + AllLanguages::listLangShort[i];
    std::vector<FaceRequest> chain;
    if (i == 6) {
      chain.push_back({bold ? "Noto Sans Arabic" : "Noto Naskh Arabic", bold});
      chain.push_back({"Noto Sans Arabic", bold});
      chain.push_back({"Noto Sans", bold});
      chain.push_back({CjkFamily(i), bold});
    } else if (i >= 7 && i <= 9) {
      // The language's own CJK face comes first, so shared ideographs and the Latin letters it
      // covers keep that region's design.
      chain.push_back({CjkFamily(i), bold});
      chain.push_back({"Noto Sans", bold});
      chain.push_back({"Noto Sans Arabic", bold});
    } else {
      chain.push_back({"Noto Sans", bold});
      chain.push_back({"Noto Sans CJK JP", bold});
      chain.push_back({"Noto Sans Arabic", bold});
    }
    fonts.push_back(lib.MakeFont(name, chain));
  }
  return fonts;
}

}  // namespace

std::vector<FontRef> MakeLanguageFontsA() {
  return MakeFonts(true);
}
std::vector<FontRef> MakeLanguageFontsB() {
  return MakeFonts(false);
}

void RegisterLanguageFontAssets(AssetLibrary& assets) {
  assets.RegisterAssetKind("font", [](std::string_view name) -> const void* {
    // Made once, on the first name asked for; the lists live for the process.
    static const std::vector<FontRef> a = MakeLanguageFontsA(), b = MakeLanguageFontsB();
    // The address returned is that of an element in the static lists, which never change after
    // they are made, so it stays valid.
    for (const auto* list : {&a, &b})
      for (const FontRef& f : *list)
        if (f->Name() == name) return &f;
    return nullptr;
  });
}

void InstallLanguageFonts() {
  AllLanguages::listFontLangA = MakeLanguageFontsA();
  AllLanguages::listFontLangB = MakeLanguageFontsB();
}

}  // namespace md
