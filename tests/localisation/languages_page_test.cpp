// Builds the languages page for every language and draws it offscreen. With
// MD_UI_SHOT_DIR set, each page is also written there as a PPM picture to
// look at.
#include <SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <vector>

#include "localisation/all_languages.h"
#include "localisation/languages_page.h"
#include "localisation/localisation_types.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/text/text_layout.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_types.h"
#include "state/modules.h"

namespace md {
namespace {

// Copies the current framebuffer into a binary PPM. OpenGL returns the bottom row first while PPM
// starts at the top, so the rows are written in reverse.
void WritePpm(const std::string& path, int w, int h) {
  std::vector<unsigned char> rgb(static_cast<size_t>(w) * static_cast<size_t>(h) * 3);
  // The default alignment of 4 pads rows whose byte length is not a multiple of 4, and the buffer
  // has no room for padding. A width of 540 gives 1620 bytes and needs none, but 541 would.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
  std::ofstream out(path, std::ios::binary);
  out << "P6\n" << w << " " << h << "\n255\n";
  for (int y = h - 1; y >= 0; --y)
    out.write(
        reinterpret_cast<const char*>(&rgb[static_cast<size_t>(y) * static_cast<size_t>(w) * 3]),
        static_cast<std::streamsize>(w) * 3);
}

TEST(LanguagesPage, ShowsEveryLanguageWithNothingMissing) {
  SetLogLevel(LogLevel::kError);
  // SDL picks its video driver during SDL_Init, so the hint has to come first. The context
  // attributes below must likewise be set before the window is created.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  const int w = 540, h = 960;
  SDL_Window* window = SDL_CreateWindow("lang", 0, 0, w, h, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  ASSERT_NE(window, nullptr) << SDL_GetError();
  // Creating the context also makes it current, which the GL calls in the loop and in WritePpm
  // rely on.
  ASSERT_NE(SDL_GL_CreateContext(window), nullptr) << SDL_GetError();
  const char* shots = std::getenv("MD_UI_SHOT_DIR");

  for (int lang = 0; lang < AllLanguages::kLanguageCount; ++lang) {
    SCOPED_TRACE(AllLanguages::listLangShort[lang]);
    // Set before the page is created, so that it is built in this language.
    Modules::indexLanguage = lang;
    Engine engine;
    RegisterUiTypes(engine.Types());
    RegisterLocalisationTypes(engine.Types());
    UiSystem ui;
    ui.SetScreenSize(w, h);
    engine.SetService<UiSystem>(&ui);
    GameObject* root = engine.CreateObject("Languages");
    root->AddComponent<LanguagesPage>();
    // The count is cumulative across languages, so each pass compares against its own starting
    // value.
    int64_t missing = MissingGlyphCount();
    engine.RunFrameSeconds(1.0 / 60);
    glViewport(0, 0, w, h);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    ui.Render(engine);
    EXPECT_EQ(MissingGlyphCount(), missing);
    // Requires more than 2000 vertices, so a blank page cannot pass merely because no glyph was
    // missing.
    EXPECT_GT(ui.VertexCount(), 4u * 500);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    if (shots)
      WritePpm(std::string(shots) + "/lang-" + AllLanguages::listLangShort[lang] + ".ppm", w, h);
  }
}

}  // namespace
}  // namespace md
