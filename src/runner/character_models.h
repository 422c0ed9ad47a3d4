// The primitive models that dress the character, chaser and hoverboard rigs,
// authored under assets/characters/models/ in the renderer's model format and
// named "characters/<path>" ("characters/max/head"). Load them into the
// render assets after RenderAssets::LoadDirectory and before the templates,
// whose mesh renderers name them. A fault names the file under
// characters/models/ and the place in it.
#pragma once

#include <string>

namespace md {

class RenderAssets;

bool LoadCharacterModels(RenderAssets& assets, const std::string& assetDir, std::string* error);

}  // namespace md
