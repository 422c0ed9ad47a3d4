// The two font chains of each language (A for titles and buttons, B for body
// texts), made from the Noto faces. Each chain ends in faces that cover what
// its first face lacks: the Arabic faces have no Latin letters nor marks such
// as "?", "+" or "%", so Noto Sans follows them.
#pragma once

#include <vector>

#include "platform/text/font.h"

namespace md {

// Eleven chains in the table's language order.
std::vector<FontRef> MakeLanguageFontsA();
std::vector<FontRef> MakeLanguageFontsB();

class AssetLibrary;

// Lets authored fields name the language chains ("A:JP", "B:SA") as fonts.
void RegisterLanguageFontAssets(AssetLibrary& assets);

// Fills AllLanguages::listFontLangA and listFontLangB with the chains above,
// as the start-up resource holder does when the scene names no other fonts.
void InstallLanguageFonts();

}  // namespace md
