#include "runner/character_models.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/render/model.h"

namespace md {

namespace fs = std::filesystem;

bool LoadCharacterModels(RenderAssets& assets, const std::string& assetDir, std::string* error) {
  fs::path root = fs::path(assetDir) / "characters" / "models";
  std::error_code ec;
  if (!fs::is_directory(root, ec)) return true;
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(root))
    if (entry.is_regular_file() && entry.path().extension() == ".json")
      files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return *error = file.string() + ": cannot read", false;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string name =
        "characters/" + fs::relative(file, root).replace_extension().generic_string();
    if (!assets.AddModel(name, text, error)) return false;
  }
  return true;
}

}  // namespace md
