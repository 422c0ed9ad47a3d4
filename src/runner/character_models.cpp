#include "runner/character_models.h"

#include <filesystem>

#include "platform/engine/asset_files.h"
#include "platform/render/model.h"

namespace md {

bool LoadCharacterModels(RenderAssets& assets, const std::string& assetDir, std::string* error) {
  std::filesystem::path root = std::filesystem::path(assetDir) / "characters" / "models";
  if (!RequireAssetFolder(assetDir, "asset folder", error)) return false;
  AssetFolder folder = CheckAssetFolder(root, error);
  if (folder != AssetFolder::kFolder) return folder == AssetFolder::kAbsent;
  // Parsed from the files themselves, so a fault names the real path below
  // characters/models/ rather than the models' own folder.
  return assets.LoadModelDirectory(root.string(), "characters/", error);
}

}  // namespace md
