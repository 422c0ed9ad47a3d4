/*
 * Loads the languages scene from its JSON asset, runs a frame, builds the UI and counts the
 * labels. The component types and the UI service are registered before the scene is loaded,
 * because the scene names those types. No window or GL context is created.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "localisation/languages_page.h"
#include "localisation/localisation_types.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/text/text_layout.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_text.h"
#include "platform/ui/ui_types.h"
#include "state/modules.h"

namespace md {
namespace {

TEST(LanguagesScene, LoadsAndLaysOutEveryLanguage) {
  SetLogLevel(LogLevel::kError);
  std::ifstream in(std::string(MD_ASSET_DIR) + "/scenes/languages.json");
  ASSERT_TRUE(in) << "assets/scenes/languages.json";
  std::stringstream json;
  json << in.rdbuf();

  Modules::indexLanguage = 7;
  Engine engine;
  RegisterUiTypes(engine.Types());
  RegisterLocalisationTypes(engine.Types());
  UiSystem ui;
  engine.SetService<UiSystem>(&ui);
  std::string error;
  ASSERT_TRUE(engine.Assets().AddScene("languages", json.str(), &error)) << error;
  ASSERT_TRUE(engine.LoadScene("languages"));
  int64_t missing = MissingGlyphCount();
  // The loaded scene comes in at the end of a frame, so its objects are counted only after this.
  engine.RunFrameSeconds(1.0 / 60);
  ui.BuildFrame(engine);

  int labels = 0;
  engine.Objects().ForEachLive([&](GameObject* o) {
    if (o->ActiveInHierarchy() && o->GetComponent<UiText>()) ++labels;
  });
  // With 11 languages this makes 23; inactive labels are not counted.
  EXPECT_EQ(labels, 1 + 2 * 11);  // the title, then a name and samples per language
  EXPECT_EQ(MissingGlyphCount(), missing);
}

}  // namespace
}  // namespace md
