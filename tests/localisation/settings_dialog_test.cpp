// The settings dialog and the language list as authored, driven through
// their operations and the back key, with a real save store underneath.
#include <gtest/gtest.h>

#include <fstream>

#include "localisation/all_languages.h"
#include "localisation/language_listener.h"
#include "localisation/localisation_types.h"
#include "localisation/message_list_language.h"
#include "localisation/message_setting.h"
#include "localisation/save_language.h"
#include "platform/audio/null_audio_device.h"
#include "platform/audio/sound_player.h"
#include "platform/input/input.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_dialog.h"
#include "platform/ui/ui_slider.h"
#include "platform/ui/ui_text.h"
#include "platform/ui/ui_types.h"
#include "tests/support/read_asset.h"
#include "tests/support/save_fixture.h"

namespace md::test {
namespace {

// A page that shows texts and is told when the language changes.
class CountingListener : public Component, public LanguageListener {
  MD_COMPONENT(CountingListener)
 public:
  // Counts the calls, so a test can tell being told once from being told twice or not at all.
  int calls = 0;
  void ChangeAllLanguage() override { ++calls; }
  static void Describe(TypeBuilder<CountingListener>&) {}
};

// The two dialogs refer to each other by path. The names SettingsBox and LanguageListBox must come
// from the templates, since the entries here give none; renaming a template's root breaks these
// paths and the lookups in the fixture.
constexpr const char* kScene = R"({"objects": [
  {"name": "MainCamera"},
  {"name": "CurvedWorld"},
  {"name": "Canvas", "components": [
     {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
     {"type": "UiCanvas"}],
   "children": [
     {"template": "ui/settings/settings", "components": [
       {"type": "MessageSetting", "listLanguages": "Canvas/LanguageListBox",
        "curvedWorld": "CurvedWorld"}]},
     {"template": "ui/settings/language_list", "components": [
       {"type": "MessageListLanguage", "settingBox": "Canvas/SettingsBox"}]}]}
]})";

// Brings up the whole dialog in the constructor, so each test starts with the settings open and
// labelled. Sounds, settings and language live in globals of Modules, which is why the order of
// setup matters and the destructor has to undo part of it.
struct SettingsDialog : SaveFixture {
  SettingsDialog() {
    InstallSaveLanguageRule(device.get());
    Launch();  // the store's key comes from the device, as in a real start
    // Services and component types have to be in place before the scene is loaded, and the
    // templates before the scene that names them.
    engine.SetService<AudioDevice>(&audio);
    engine.AddSystem(&audio);
    engine.SetService<Input>(&input);
    engine.AddSystem(&input);
    engine.SetService<Device>(device.get());
    RegisterUiTypes(engine.Types());
    RegisterLocalisationTypes(engine.Types());
    engine.Types().Register<SoundPlayer>();
    engine.Types().Register<CountingListener>();
    std::string error;
    EXPECT_TRUE(engine.Assets().AddTemplate("ui/settings/settings",
                                            ReadAsset("templates/ui/settings/settings.json"), &error))
        << error;
    EXPECT_TRUE(engine.Assets().AddTemplate(
        "ui/settings/language_list", ReadAsset("templates/ui/settings/language_list.json"), &error))
        << error;
    EXPECT_TRUE(engine.Assets().AddScene("settings", kScene, &error)) << error;
    EXPECT_TRUE(engine.LoadScene("settings"));
    Frame();  // the scene comes in at the end of a frame
    GameObject* players = engine.CreateObject("Players");
    for (int i = 0; i < 2; ++i) Modules::audioSource.push_back(players->AddComponent<SoundPlayer>());
    click = ModulesFixtureClip("click");
    music = ModulesFixtureClip("music");
    Modules::audioButton = click;
    Modules::audioBackgrond = music;
    look = engine.Find("CurvedWorld");
    box = engine.Find("Canvas")->FindChild("SettingsBox");
    list = engine.Find("Canvas")->FindChild("LanguageListBox");
    settings = box->GetComponent<MessageSetting>();
    // Opening makes the box visible; StartShowMessage then fills its labels and the slider from
    // the current settings.
    OpenDialog(box);
    settings->StartShowMessage();
    Frame();
  }
  ~SettingsDialog() override {
    // The list is global and would otherwise carry players of this fixture's engine into the next
    // test.
    Modules::audioSource.clear();
    Modules::audioButton = nullptr;
    Modules::audioBackgrond = nullptr;
  }

  // Makes a silent clip of 500 zero samples at 1000 per second, long enough to be still playing
  // when a test looks right after a press.
  static AudioClipRef ModulesFixtureClip(const char* name) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->sampleRate = 1000;
    clip->samples.assign(500, 0);
    return clip;
  }
  void Frame() { engine.RunFrameSeconds(1.0 / 60); }
  int ClicksPlaying() const {
    int n = 0;
    for (const auto& p : Modules::audioSource)
      if (p.Get()->IsPlaying() && p.Get()->clip == click) ++n;
    // Clips are compared by pointer, so a player busy with the music is not counted as a click.
    return n;
  }
  void StopClicks() {
    for (const auto& p : Modules::audioSource) p.Get()->Stop();
  }
  // The value label of a row: "RowMusic" shows its value in "ValueMusic".
  std::string Label(const std::string& row) const {
    GameObject* r = box->FindChild("Panel")->FindChild(row);
    return r->FindChild("Value" + row.substr(3))->GetComponent<UiText>()->GetText();
  }

  NullAudioDevice audio;
  Input input;
  AudioClipRef click, music;
  // Looked up once after the scene has come in and used for the rest of the test; the objects
  // belong to the engine.
  GameObject* look = nullptr;
  GameObject* box = nullptr;
  GameObject* list = nullptr;
  MessageSetting* settings = nullptr;
};

TEST_F(SettingsDialog, EachToggleFlipsItsValueRelabelsAndIsSavedAtOnce) {
  struct Case {
    const char* row;
    const char* operation;  // as the row's button calls it
    // Pointing at the global lets one loop set, press and check settings that live in different
    // variables.
    int* field;
    int before, after;
    const LangList& label;
  };
  // Effects step from 2 to 1 to 0 and back to 2. Curved world goes from 3 to 1, so the switch
  // cannot be a plain 1 - value, which would give -2.
  const Case cases[] = {
      {"RowMusic", "ButtonVolumeBGClick", &Modules::volumeBackground, 1, 0,
       AllLanguages::menuOff},
      {"RowMusic", "ButtonVolumeBGClick", &Modules::volumeBackground, 0, 1,
       AllLanguages::menuOn},
      {"RowSounds", "ButtonVolumeATClick", &Modules::volumeAction, 1, 0,
       AllLanguages::menuOff},
      {"RowEffects", "ButtonReducedEffects", &Modules::reducedEffect, 2, 1,
       AllLanguages::menuMedium},
      {"RowEffects", "ButtonReducedEffects", &Modules::reducedEffect, 1, 0,
       AllLanguages::menuHigh},
      {"RowEffects", "ButtonReducedEffects", &Modules::reducedEffect, 0, 2,
       AllLanguages::menuLow},
      // A stray value reads as high, and the next press goes to low.
      {"RowEffects", "ButtonReducedEffects", &Modules::reducedEffect, 7, 2,
       AllLanguages::menuLow},
      {"RowRivals", "ButtonCountryEnemy", &Modules::countryEnemy, 1, 0,
       AllLanguages::menuFriend},
      {"RowCurved", "ButtonCurvedWorld", &Modules::curvedWorld, 1, 0,
       AllLanguages::menuOff},
      {"RowCurved", "ButtonCurvedWorld", &Modules::curvedWorld, 3, 1,
       AllLanguages::menuOn},
  };
  for (const Case& c : cases) {
    *c.field = c.before;
    // The field was changed without the dialog knowing, so the labels are refreshed before the
    // press.
    settings->StartShowMessage();
    const int flushes = SaveLoadData::FlushCount();
    // Calls the operation by its name, as an authored button does, so a renamed or unregistered
    // operation fails here.
    EXPECT_TRUE(InvokeUiCall({box->Ref(), c.operation}));
    EXPECT_EQ(SaveLoadData::FlushCount(), flushes + 1) << c.row << ": the eight keys in one write";
    EXPECT_EQ(*c.field, c.after) << c.row << " from " << c.before;
    // Index 0 is the English text, so this holds only while the language is English.
    EXPECT_EQ(Label(c.row), c.label[0]) << c.row << " from " << c.before;
    // Launching loads the settings from the store again, so the value survives only if the press
    // has saved it.
    Launch();
    EXPECT_EQ(*c.field, c.after) << c.row << ": saved at once";
  }
  // The last case left the value at 1, so the object must be showing; the press below takes it to
  // 0 and hides it.
  EXPECT_TRUE(look->ActiveInHierarchy());
  Modules::curvedWorld = 1;
  settings->ButtonCurvedWorld();
  EXPECT_FALSE(look->ActiveInHierarchy()) << "the look follows the switch";
}

TEST_F(SettingsDialog, OnlySwitchingSoundsOnClicksAndMusicIsMutedNotStopped) {
  Modules::volumeAction = 1;
  // Whether the click sounds depends on the value after the press: going from 1 to 0 is silent,
  // going back to 1 is heard.
  settings->ButtonVolumeATClick();
  EXPECT_EQ(ClicksPlaying(), 0) << "sounds just went off";
  settings->ButtonVolumeATClick();
  EXPECT_EQ(ClicksPlaying(), 1) << "sounds just went on";

  Modules::volumeBackground = 1;
  settings->ButtonVolumeBGClick();
  // The scene gives MainCamera no SoundPlayer, so the one found here was added at run time.
  const auto* source = engine.Find("MainCamera")->GetComponent<SoundPlayer>();
  ASSERT_TRUE(source);
  // Switching music off only sets the volume to 0. Playback goes on, so switching it on again
  // needs just the volume.
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_EQ(source->volume, 0);
  settings->ButtonVolumeBGClick();
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_EQ(source->volume, 1);
}

TEST_F(SettingsDialog, TheSliderStoresWholePercentAndTheSwipeOffsetFollows) {
  auto* slider = engine.Find("Canvas")
                     ->FindChild("SettingsBox")
                     ->FindChild("Panel")
                     ->FindChild("RowSensitivity")
                     ->FindChild("Slider")
                     ->GetComponent<UiSlider>();
  // The offsets fit (50 - stored) / 5: 0 gives 10, 50 gives 0, 55 gives -1 and 100 gives -10. The
  // middle of the slider is neutral and a higher sensitivity gives a lower offset.
  for (auto [position, stored, offset] :
       std::initializer_list<std::tuple<float, int, int>>{{0.f, 0, 10}, {0.5f, 50, 0},
                                                          {0.55f, 55, -1}, {1.f, 100, -10}}) {
    slider->SetValue(position);
    EXPECT_EQ(Modules::valueSensitivity, stored) << position;
    EXPECT_EQ(SwipeOffsetForSensitivity(Modules::valueSensitivity), offset) << position;
  }
  EXPECT_EQ(SwipeOffsetForSensitivity(60), -2);
  // The last position was 1.0, so 100 is what the store must hold.
  Launch();
  EXPECT_EQ(Modules::valueSensitivity, 100);

  // Opening the dialog puts the slider at the saved value without saving.
  Modules::valueSensitivity = 30;
  settings->StartShowMessage();
  EXPECT_FLOAT_EQ(slider->value, 0.3f);
  // The 30 was only in memory. Getting 100 back shows that moving the slider on opening did not
  // count as a change by the player.
  Launch();
  EXPECT_EQ(Modules::valueSensitivity, 100);
}

TEST_F(SettingsDialog, ChoosingALanguageRelabelsEveryShowingPageAndTheBackKeyClosesOnlyTheTop) {
  GameObject* page = engine.CreateObject("SomePage");
  auto* shown = page->AddComponent<CountingListener>();
  auto* hidden = engine.CreateObject("Hidden")->AddComponent<CountingListener>();
  // An inactive page must not be told about the change, which the call count below confirms.
  hidden->Object().SetActive(false);

  settings->ButtonLanguageClick();
  Frame();
  ASSERT_TRUE(list->ActiveInHierarchy());
  GameObject* content = list->FindChild("Panel")->FindChild("Content");
  EXPECT_EQ(content->ChildCount(), static_cast<size_t>(AllLanguages::kLanguageCount));
  EXPECT_EQ(content->Child(7)->FindChild("Name")->GetComponent<UiText>()->GetText(),
            AllLanguages::listLanguage[7]);

  // Escape with the list over the settings closes the list only.
  input.FeedKey(InputKey::kBack, true);
  Frame();
  input.FeedKey(InputKey::kBack, false);
  // Thirty frames are half a second, enough for the list to close and for the settings to close
  // too if the key had wrongly reached them.
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_FALSE(list->ActiveInHierarchy());
  EXPECT_TRUE(box->ActiveInHierarchy());

  settings->ButtonLanguageClick();
  Frame();
  // Rows follow the language index, so child 7 is Japanese. One click has to set the index, tell
  // the showing pages once, relabel the settings and save.
  content->Child(7)->GetComponent<ButtonLanguage>()->ClickButton();
  EXPECT_EQ(Modules::indexLanguage, 7);
  EXPECT_EQ(shown->calls, 1);
  EXPECT_EQ(hidden->calls, 0);
  EXPECT_EQ(Label("RowLanguage"), AllLanguages::listLangShort[7]);
  EXPECT_EQ(box->FindChild("Panel")->FindChild("Title")->GetComponent<UiText>()->GetText(),
            AllLanguages::menuSetting[7]);
  // Reads the language back from the store, which shows that the choice was saved and not just
  // applied.
  Launch();
  EXPECT_EQ(Modules::indexLanguage, 7);
  // Returns the global to English, since it outlives this fixture.
  Modules::indexLanguage = 0;

  // Reopened, the list is rebuilt, not doubled.
  settings->ButtonLanguageClick();
  Frame();
  // Old rows that stayed behind would make this 22 instead of 11.
  EXPECT_EQ(content->ChildCount(), static_cast<size_t>(AllLanguages::kLanguageCount));
}

}  // namespace
}  // namespace md::test
