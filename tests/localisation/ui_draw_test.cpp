// Draws a canvas through the UI's GL pipeline into an offscreen window and
// reads the pixels back.
#include <SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include "localisation/all_languages.h"
#include "localisation/language_fonts.h"
#include "platform/engine/game_object.h"
#include "platform/render/texture.h"
#include "platform/ui/ui_picture.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_text.h"

namespace md {
namespace {

struct Rgba {
  int r, g, b, a;
};

// OpenGL counts rows from the bottom of the window, so y grows upwards here just as it does in the
// canvas positions below, and a rect's centre can be passed in unchanged.
Rgba PixelAt(int x, int y) {
  unsigned char p[4] = {};
  glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
  return {p[0], p[1], p[2], p[3]};
}

TEST(UiDraw, PicturesAndTextReachTheScreen) {
  // The hint must come before SDL_Init, which picks the video driver; set later, it would not
  // change the driver in use.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
  // SDL reads these attributes when the window and the context are created, so they have to be set
  // before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_Window* window =
      SDL_CreateWindow("ui", 0, 0, 480, 800, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  ASSERT_NE(window, nullptr) << SDL_GetError();
  SDL_GLContext context = SDL_GL_CreateContext(window);
  ASSERT_NE(context, nullptr) << SDL_GetError();

  Engine engine;
  UiSystem ui;
  ui.SetScreenSize(480, 800);
  GameObject* canvas = engine.CreateObject("Canvas");
  canvas->AddComponent<UiCanvas>();
  // Both anchors sit on the canvas's lower-left corner, so the position is a plain offset from it.
  // With the screen set to the window's 480x800, one unit is one pixel: {100, 700} sized 100x100
  // covers x 50 to 150 and y 650 to 750.
  auto rect = [&](const char* name, Vec2 center, Vec2 size) {
    GameObject* o = engine.CreateObject(name, canvas);
    auto* rt = o->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->anchoredPosition = center;
    rt->sizeDelta = size;
    return o;
  };
  rect("Red", {100, 700}, {100, 100})->AddComponent<UiPicture>()->color = {1, 0, 0, 1};
  auto* half = rect("HalfBlue", {300, 700}, {100, 100})->AddComponent<UiPicture>();
  half->color = {0, 0, 1, 1};
  half->fillMethod = 1;
  // The rect covers x 250 to 350, so half a fill ends at x 300: the check at 270 falls on blue and
  // the one at 330 on the cleared background.
  half->fillAmount = 0.5f;
  InstallLanguageFonts();
  auto* text = rect("Title", {240, 400}, {440, 120})->AddComponent<UiText>();
  text->SetFont(AllLanguages::FontLangA(6));
  text->text = AllLanguages::listLanguage[6] + " 日本語";
  text->fontSize = 60;
  text->alignment = 4;
  text->color = {0, 1, 0, 1};

  // A sprite: the top-left 2x2 of a 4x4 picture whose top row is red and
  // second row green, drawn 100 units tall; the picture's top is up.
  Image image;
  image.Resize(4, 4, 4);
  // Rows 2 and 3 are blue and lie outside the 2x2 sprite, so blue in a sample would mean that the
  // wrong rows were cut out.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      uint8_t* p = image.Pixel(x, y);
      p[0] = y == 0 ? 255 : 0;
      p[1] = y == 1 ? 255 : 0;
      p[2] = y >= 2 ? 255 : 0;
      p[3] = 255;
    }
  auto sprite = std::make_shared<Sprite>();
  std::string error;
  ASSERT_TRUE(MakeSprite(Texture::FromImage(image, false, false), 0, 0, 2, 2, sprite.get(), &error))
      << error;
  rect("Sprite", {100, 150}, {100, 100})->AddComponent<UiPicture>()->SetSprite(sprite);

  glViewport(0, 0, 480, 800);
  glClearColor(0, 0, 0, 1);
  // The checks for empty places expect 0, which holds only because the window is cleared to black
  // first.
  glClear(GL_COLOR_BUFFER_BIT);
  ui.Render(engine);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  EXPECT_LE(ui.LastDrawCalls(), 2);  // text and plain colour share batches

  Rgba red = PixelAt(100, 700);
  EXPECT_EQ(red.r, 255);
  EXPECT_EQ(red.g, 0);
  EXPECT_EQ(PixelAt(270, 700).b, 255);  // the filled half
  EXPECT_EQ(PixelAt(330, 700).b, 0);    // the empty half
  int inked = 0;
  // The grid takes 60 x 220 = 13200 samples over the title's rect. The bar of 200 is low because
  // the exact coverage depends on the glyphs, and the limit of 128 leaves out faint edge pixels.
  for (int y = 340; y < 460; y += 2)
    for (int x = 20; x < 460; x += 2)
      if (PixelAt(x, y).g > 128) ++inked;
  EXPECT_GT(inked, 200);
  EXPECT_EQ(PixelAt(5, 5).g, 0);
  // Two picture rows share 100 units, so the red one spans y 150 to 200 and the green one 100 to
  // 150.
  Rgba top = PixelAt(100, 180), bottom = PixelAt(100, 120);
  EXPECT_EQ(top.r, 255) << top.g << " " << top.b;
  EXPECT_EQ(bottom.g, 255) << bottom.r << " " << bottom.b;
  EXPECT_LE(ui.LastDrawCalls(), 3);
  EXPECT_EQ(glIsEnabled(GL_BLEND), GL_FALSE);  // the state is left as it was
}

}  // namespace
}  // namespace md
