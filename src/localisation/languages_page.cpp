/*
 * Builds a page that shows every language of the table at once, each in its own fonts, with the
 * current one highlighted. OnCreate calls Build, which lays out a canvas, a title and one row per
 * language; Box makes the placed objects and Label puts text on them. The texts and fonts come
 * from AllLanguages by language index.
 */
#include "localisation/languages_page.h"

#include "localisation/all_languages.h"
#include "localisation/language_fonts.h"
#include "platform/engine/engine.h"
#include "platform/ui/ui_effects.h"
#include "platform/ui/ui_picture.h"
#include "platform/ui/ui_text.h"
#include "platform/ui/ui_types.h"
#include "state/modules.h"

namespace md {

namespace {

GameObject* Box(Engine& engine, const char* name, GameObject* parent, Vec2 anchorMin,
                Vec2 anchorMax, Vec2 position, Vec2 size, Vec2 pivot = {0.5f, 0.5f}) {
  GameObject* o = engine.CreateObject(name, parent);
  auto* rt = o->AddComponent<RectTransform>();
  rt->anchorMin = anchorMin;
  rt->anchorMax = anchorMax;
  rt->pivot = pivot;
  rt->anchoredPosition = position;
  rt->sizeDelta = size;
  return o;
}

UiText* Label(GameObject* o, FontRef font, const std::string& text, float size, int alignment,
              Color color) {
  auto* t = o->AddComponent<UiText>();
  t->SetFont(std::move(font));
  t->text = text;
  t->fontSize = size;
  t->alignment = alignment;
  t->color = color;
  return t;
}

}  // namespace

void LanguagesPage::OnCreate() {
  Build();
}

void LanguagesPage::Build() {
  // A second call would otherwise add another canvas over the first.
  if (built_) return;
  built_ = true;
  // Fonts already installed at start-up are kept. Only list A is measured, so A and B must be
  // filled together.
  if (AllLanguages::listFontLangA.size() < AllLanguages::kLanguageCount) InstallLanguageFonts();
  Engine& engine = GetEngine();
  int current = Modules::indexLanguage;

  GameObject* canvas = Box(engine, "LanguagesCanvas", &Object(), {0, 0}, {1, 1}, {}, {});
  canvas->AddComponent<UiCanvas>();
  GameObject* back = Box(engine, "Background", canvas, {0, 0}, {1, 1}, {}, {});
  back->AddComponent<UiPicture>()->color = Color::FromBytes(24, 32, 48);

  // The title in the current language's title font, with the banner gradient.
  GameObject* title = Box(engine, "Title", canvas, {0, 1}, {1, 1}, {0, -6}, {-20, 40}, {0.5f, 1});
  Label(title, AllLanguages::FontLangA(current),
        AllLanguages::menuLanguage[current] + " · " + AllLanguages::gameName, 22, 4, {1, 1, 1, 1});
  auto* g = title->AddComponent<Gradient>();
  g->colorTop = Color::FromBytes(255, 236, 120);
  g->colorBottom = Color::FromBytes(255, 150, 40);

  // The rows share the height under the title, whatever the window's shape.
  GameObject* rows = Box(engine, "Rows", canvas, {0, 0}, {1, 1}, {0, -50}, {-12, -54}, {0.5f, 1});
  const float n = AllLanguages::kLanguageCount;
  for (int i = 0; i < AllLanguages::kLanguageCount; ++i) {
    bool rtl = i == 6;
    int align = rtl ? 2 : 0;
    float f = static_cast<float>(i);
    GameObject* row =
        Box(engine, "Language", rows, {0, 1 - (f + 1) / n}, {1, 1 - f / n}, {}, {0, -3});
    row->AddComponent<UiPicture>()->color =
        i == current ? Color::FromBytes(60, 110, 170) : Color::FromBytes(40, 52, 72);

    FontRef a = AllLanguages::FontLangA(i), b = AllLanguages::FontLangB(i);
    GameObject* name =
        Box(engine, "Name", row, {0, 1}, {1, 1}, {0, -2}, {-16, nameSize * 1.5f}, {0.5f, 1});
    std::string heading = AllLanguages::listLanguage[i] + "  " + AllLanguages::listLangShort[i] +
                          "  " + AllLanguages::menuPlay[i] + " · " + AllLanguages::menuShop[i];
    Label(name, a, heading, nameSize, align, {1, 1, 1, 1});

    // Fills what the name leaves free. With a nameSize of 10 the name takes 2 to 17 units from the
    // top; the sample is 19 shorter than the row and moved down 7.5, so it starts at 17 and ends 2
    // above the bottom.
    GameObject* sample = Box(engine, "Sample", row, {0, 0}, {1, 1}, {0, -nameSize * 0.75f},
                             {-16, -nameSize * 1.5f - 4});
    // Two short lines: colour tags, digits among letters, and a line break
    // of the table turned into a space.
    std::string hoverboard = AllLanguages::playUseHoverboard[i];
    // Works on a copy, so the table's own text keeps its line break.
    for (char& c : hoverboard)
      if (c == '\n') c = ' ';
    std::string lines = AllLanguages::menuNoteRate[i] + "  " + AllLanguages::playHighScore[i] +
                        ": 12345\n" + hoverboard;
    Label(sample, b, lines, sampleSize, align, Color::FromBytes(220, 228, 240));
  }
}

}  // namespace md
