// Renders an authored scene headless and writes the last frame as a PNG, so
// the look can be judged before the game's own program exists:
//   render_showcase_tool [scene] [frames] [out.png] [WxH]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/render/model.h"
#include "platform/render/render_system.h"
#include "platform/window/window.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  std::string scene = argc > 1 ? argv[1] : "showcase";
  int frames = argc > 2 ? std::atoi(argv[2]) : 120;
  std::string out = argc > 3 ? argv[3] : "showcase.png";
  int width = 540, height = 960;
  if (argc > 4) std::sscanf(argv[4], "%dx%d", &width, &height);

  std::string error;
  auto window = md::Window::Create({width, height, true}, &error);
  if (!window) return std::fprintf(stderr, "%s\n", error.c_str()), 1;
  md::Engine engine(1);
  md::RenderAssets assets;
  if (!assets.LoadDirectory(MD_ASSET_DIR, &error))
    return std::fprintf(stderr, "%s\n", error.c_str()), 1;
  if (std::getenv("MD_LIST_MODELS"))
    for (const std::string& name : assets.ModelNames())
      std::printf("%6zu %s\n", assets.FindModel(name)->VertexCount(), name.c_str());
  assets.RegisterAssetKinds(engine.Assets());
  md::RegisterRenderTypes(engine.Types());
  // Only this layer's own content: other folders use component types this
  // tool does not know.
  auto read = [](const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  fs::path root(MD_ASSET_DIR);
  if (fs::is_directory(root / "templates/world"))
    for (auto& e : fs::recursive_directory_iterator(root / "templates/world"))
      if (e.path().extension() == ".json") {
        std::string name =
            fs::relative(e.path(), root / "templates").replace_extension().generic_string();
        if (!engine.Assets().FindTemplate(name) &&
            !engine.Assets().AddTemplate(name, read(e.path()), &error))
          return std::fprintf(stderr, "%s\n", error.c_str()), 1;
      }
  // A path to a .json file previews a scene that is not (yet) in the assets.
  fs::path scenePath = scene.size() > 5 && scene.substr(scene.size() - 5) == ".json"
                           ? fs::path(scene)
                           : root / "scenes" / (scene + ".json");
  scene = scenePath.stem().string();
  if (!engine.Assets().AddScene(scene, read(scenePath), &error))
    return std::fprintf(stderr, "%s\n", error.c_str()), 1;

  md::RenderSystem render(window.get(), assets, {true});
  if (!render.Ok()) return std::fprintf(stderr, "%s\n", render.Error().c_str()), 1;
  engine.AddSystem(&render);
  engine.SetService<md::RenderSystem>(&render);
  engine.LoadScene(scene);
  for (int i = 0; i < frames; ++i) {
    engine.RunFrame(100);
    engine.Render();
    if (i + 1 < frames) window->SwapBuffers();
  }
  if (!render.SaveScreenshotPng(out, &error)) return std::fprintf(stderr, "%s\n", error.c_str()), 1;
  std::printf("%s: %d draw calls, %d meshes (%d culled), %lld vertices, %.2f ms mean render\n",
              out.c_str(), render.Stats().lastDrawCalls, render.Stats().lastInstances,
              render.Stats().lastCulled, static_cast<long long>(render.Stats().lastVertices),
              render.Stats().MeanRenderMs());
  return 0;
}
