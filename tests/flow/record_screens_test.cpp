// The screens around a filmed run, as authored: the viewer plays a real clip
// back picture by picture at the clip's rate, the sharing screen copies the
// clip's path and completes the hand-over on close, and the record bar
// offers filming only while the recorder can film.
#include "flow/record_screens.h"

#include <gtest/gtest.h>

#include <fstream>

#include "flow/page_main_game.h"
#include "flow/recorder.h"
#include "localisation/all_languages.h"
#include "platform/device/clipboard.h"
#include "platform/recording/avi_writer.h"
#include "platform/recording/screen_recorder.h"
#include "platform/render/jpeg_codec.h"
#include "platform/ui/ui_dialog.h"
#include "platform/ui/ui_picture.h"
#include "platform/ui/ui_text.h"
#include "platform/ui/ui_types.h"
#include "tests/platform/prefs/temp_dir.h"
#include "tests/support/read_asset.h"
#include "tests/support/modules_fixture.h"

namespace md::test {
namespace {

// A clip of `frames` grey pictures, each a shade lighter than the last.
std::string WriteClip(const std::string& path, int frames) {
  // The checks here are EXPECT, not ASSERT, because ASSERT returns from a void function and this
  // one returns a string. A failed step is reported and the path still comes back.
  AviWriter writer;
  JpegCodec codec;
  std::string error;
  EXPECT_TRUE(writer.Open(path, 48, 80, 15, &error)) << error;
  Image picture;
  picture.Resize(48, 80, 3);
  std::vector<uint8_t> jpeg;
  for (int i = 0; i < frames; ++i) {
    // Picture i is filled with 30 * i, so six pictures run 0, 30, 60, 90, 120, 150. The value fits
    // a byte up to i = 8 (240); a tenth picture would wrap to 14 and break the rising shades.
    std::fill(picture.pixels.begin(), picture.pixels.end(), static_cast<uint8_t>(30 * i));
    EXPECT_TRUE(codec.Encode(picture, 90, &jpeg, &error)) << error;
    EXPECT_TRUE(writer.WriteFrame(jpeg.data(), jpeg.size(), &error)) << error;
  }
  // With `frames` 0 the loop is skipped and the clip is still finished without error, which makes
  // a complete file that holds no picture.
  EXPECT_TRUE(writer.Finish(&error)) << error;
  return path;
}

// A platform that is ready at once and "uploads" when its screen closes.
struct FakePlatform : ScreenRecorder {
  bool ready = false;
  bool recording = false;
  std::string clip;
  int shares = 0;
  bool IsReady() const override { return ready; }
  bool StartRecord() override { return recording = true; }
  // Returns the state before the stop, so stopping while nothing is being recorded gives false.
  bool StopRecord() override { return std::exchange(recording, false); }
  bool PauseRecord() override { return recording; }
  bool ResumeRecord() override { return recording; }
  bool TakeThumbnail() override { return true; }
  bool PlayRecord() override { return !clip.empty(); }
  // The comma counts the call first and then answers, so a refusal for want of a clip is counted
  // too.
  bool ShareRecord(std::string_view, float) override { return ++shares, !clip.empty(); }
  std::string LastClipPath() const override { return clip; }
  // Stands in for the end of an upload. The callback may be unset, so it is tested before it is
  // called.
  void ShareClosed() override {
    if (onUploadCompleted) onUploadCompleted("clip");
  }
};

// The fixture and the tests look objects up by the names written here, so a renamed object must be
// renamed there too. Anchors from 0 to 1 with a zero size difference stretch the canvas over the
// whole of its parent.
constexpr const char* kScene = R"({"objects": [
  {"name": "Services", "components": [{"type": "Recorder"}]},
  {"name": "ContainMainGame", "children": [
    {"name": "CamContent", "components": [
      {"type": "PageMainGame", "containMainGame": "ContainMainGame",
       "containUIMenu": "ContainMainGame/CamContent/UIMenu"}],
     "children": [{"name": "UIMenu"}]}]},
  {"name": "Canvas", "components": [
     {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
     {"type": "UiCanvas"}],
   "children": [{"template": "ui/record/record_canvas"}]}
]})";

// Builds the scene in a fixed order: services, types, the canvas template, the scene that uses it,
// then a frame that lets the components start. Only after that frame are the menu instance and the
// main game object picked up.
struct RecordScreens : ModulesFixture {
  RecordScreens() {
    engine.SetService<ScreenRecorder>(&platform);
    engine.SetService<Clipboard>(&clipboard);
    RegisterUiTypes(engine.Types());
    auto& types = engine.Types();
    types.Register<Recorder>();
    types.Register<MessageRate>();
    types.Register<RecordPlayer>();
    types.Register<RecordShare>();
    types.Register<RecordMenu>();
    types.Register<PageMainGame>();
    std::string error;
    EXPECT_TRUE(engine.Assets().AddTemplate(
        "ui/record/record_canvas", ReadAsset("templates/ui/record/record_canvas.json"), &error))
        << error;
    EXPECT_TRUE(engine.Assets().AddScene("record", kScene, &error)) << error;
    EXPECT_TRUE(engine.LoadScene("record"));
    Frame();
    Modules::containMainGame = engine.Find("ContainMainGame")->Ref();
    // The state is set before the second frame, so that the record bar has run once in the menu
    // state before a test looks at it.
    Modules::statusGame = StatusGame::menu;
    menu = RecordMenu::Instance;
    Frame();
  }
  ~RecordScreens() override {
    // These are statics and outlive the fixture. Left alone, the reference would still name an
    // object of this test's engine when the next test starts.
    Modules::containMainGame = nullptr;
    Modules::statusGame = StatusGame::menu;
  }
  void Frame() { engine.RunFrameSeconds(1.0 / 60); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  // Needs both steps: the flag is what IsReady answers, the call is the news itself. The callback
  // is not tested for being set, so the Recorder must already have started, which the
  // constructor's frames see to.
  void BecomeReady() {
    platform.ready = true;
    platform.onReady(true);
  }
  static std::string Text(const ComponentRef<UiText>& ref) { return ref.Get()->GetText(); }

  TempDir dir;
  FakePlatform platform;
  Clipboard clipboard{false};
  RecordMenu* menu = nullptr;
};

TEST_F(RecordScreens, TheViewerShowsEveryPictureAtTheClipsRateThenHoldsTheLast) {
  ASSERT_TRUE(menu);
  BecomeReady();
  platform.clip = WriteClip(dir.File("run.avi"), 6);
  ASSERT_TRUE(Recorder::Instance->PlayRecord());
  RecordPlayer* player = menu->Player();
  ASSERT_TRUE(player);
  EXPECT_TRUE(player->Object().ActiveInHierarchy());
  EXPECT_EQ(player->FramesShown(), 1) << "the first picture at once";
  EXPECT_EQ(Text(player->textTitle), AllLanguages::recordTitle[0]);

  // Six pictures at 15 a second take 0.4 s: 24 frames of 1/60 s.
  Frames(12);
  EXPECT_TRUE(player->Playing());
  // Twelve frames are 0.2 s, and 0.2 s at 15 a second is three pictures on from the first, which
  // makes four.
  EXPECT_EQ(player->FramesShown(), 4);
  // Brings the total to 42 frames, or 0.7 s, well past the 0.4 s the clip lasts, so a viewer that
  // went round again would count more than six.
  Frames(30);
  EXPECT_FALSE(player->Playing());
  EXPECT_EQ(player->FramesShown(), 6) << "each picture once, none twice";
  // Bound once and read again after the replay, so the first picture has to become visible through
  // this same reference.
  const SpriteRef& shown = player->picture.Get()->GetSprite();
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->width, 48);
  EXPECT_EQ(shown->height, 80);
  // The sixth picture was filled with 30 * 5 = 150. The margin of 4 allows for what JPEG coding
  // loses.
  EXPECT_NEAR(shown->texture->Pixels().Pixel(10, 10)[0], 150, 4) << "the last picture stays";
  EXPECT_FLOAT_EQ(player->progress.Get()->fillAmount, 1);

  player->ButtonReplayClick();
  EXPECT_TRUE(player->Playing());
  // No frame runs between the click and this reading, so the replay must put the first picture,
  // grey 0, up at once.
  EXPECT_NEAR(shown->texture->Pixels().Pixel(10, 10)[0], 0, 4) << "replay starts from the top";
  player->ButtonCloseClick();
  // Half a second of frames passes before the viewer is expected to be inactive; the click alone
  // is not required to hide it.
  Frames(30);
  EXPECT_FALSE(player->Object().ActiveInHierarchy());
}

TEST_F(RecordScreens, AClipThatCannotBeReadOpensNoViewer) {
  BecomeReady();
  // One file is empty and the other has the opening letters of a RIFF file but no usable contents.
  // Both go to the same path, since the stream truncates on opening. It is a temporary, so the
  // bytes are written out before PlayRecord reads them.
  for (const std::string& bytes : {std::string(), std::string("RIFF and then nothing")}) {
    platform.clip = dir.File("broken.avi");
    std::ofstream(platform.clip, std::ios::binary) << bytes;
    // The fake's own PlayRecord would answer true here because a path is set, so the refusal comes
    // from the attempt to show the file.
    EXPECT_FALSE(Recorder::Instance->PlayRecord());
    EXPECT_FALSE(menu->Player()->Object().ActiveInHierarchy());
  }
  platform.clip = WriteClip(dir.File("empty.avi"), 0);
  EXPECT_FALSE(Recorder::Instance->PlayRecord()) << "a clip with no pictures has nothing to show";
}

TEST_F(RecordScreens, SharingShowsAndCopiesThePathAndItsCloseCompletesTheUpload) {
  BecomeReady();
  // The path is set first because the fake agrees to share only when it has one.
  platform.clip = WriteClip(dir.File("run.avi"), 2);
  ASSERT_TRUE(Recorder::Instance->StartRecord());
  ASSERT_TRUE(Recorder::Instance->isAvailableVideo);
  ASSERT_TRUE(Recorder::Instance->ShareRecord());
  RecordShare* share = menu->Share();
  ASSERT_TRUE(share->Object().ActiveInHierarchy());
  EXPECT_EQ(Text(share->textPath), platform.clip) << "the temporary folder is already whole";
  EXPECT_EQ(Text(share->textNote), AllLanguages::recordSavedAt[0]);

  share->ButtonCopyPathClick();
  EXPECT_EQ(clipboard.LastText(), platform.clip);
  EXPECT_EQ(Text(share->textNote), AllLanguages::recordCopied[0]);
  EXPECT_TRUE(Recorder::Instance->isAvailableVideo) << "still open: nothing handed over yet";
  // Closing ends in the upload callback, which lowers isAvailableVideo within the click, before
  // any frame runs. The screen itself gets thirty frames to go inactive.
  share->ButtonCloseClick();
  EXPECT_FALSE(Recorder::Instance->isAvailableVideo);
  Frames(30);
  EXPECT_FALSE(share->Object().ActiveInHierarchy());
}

TEST_F(RecordScreens, TheBarOffersFilmingOnlyWhileTheRecorderCanFilm) {
  auto page = dynamic_cast<PageMainGame*>(engine.Find("ContainMainGame")
                                              ->FindChild("CamContent")
                                              ->GetComponent<PageMainGame>());
  ASSERT_TRUE(page);
  // The scene text gives the page no rateBox, so the reference compared here was filled in while
  // the scene was running.
  EXPECT_EQ(page->rateBox.Get(), menu->rateBox.Get()) << "the page's rate dialog is the bar's";
  auto shown = [](const ObjectRef& ref) { return ref.Get()->ActiveInHierarchy(); };
  // One expected state of the bar. `play` stands for the share button as well, since the two
  // appear and vanish together.
  struct Row {
    const char* when;
    bool rec, stop, play, rate;
  };
  auto check = [&](const Row& row) {
    // The buttons are read only after a frame, which gives the bar time to follow the state just
    // changed.
    Frame();
    EXPECT_EQ(shown(menu->buttonRecord), row.rec) << row.when;
    EXPECT_EQ(shown(menu->buttonStop), row.stop) << row.when;
    EXPECT_EQ(shown(menu->buttonPlay), row.play) << row.when;
    EXPECT_EQ(shown(menu->buttonShare), row.play) << row.when;
    EXPECT_EQ(shown(menu->buttonRate), row.rate) << row.when;
  };
  check({"not ready", false, false, false, true});
  BecomeReady();
  check({"ready, nothing filmed", true, false, false, true});
  EXPECT_EQ(Text(menu->textRecord), AllLanguages::recordStart[0]);
  menu->ButtonRecordClick();
  check({"filming", true, true, false, true});
  EXPECT_EQ(Text(menu->textRecord), AllLanguages::recordPause[0]);
  // The same button pauses a running recording. The label goes back to the start text, while the
  // stop button stays because the run is not finished.
  menu->ButtonRecordClick();
  check({"paused", true, true, false, true});
  EXPECT_EQ(Text(menu->textRecord), AllLanguages::recordStart[0]);
  // The clip must exist before the stop, so that the platform has a path to report when the bar
  // decides whether to offer play and share.
  platform.clip = WriteClip(dir.File("run.avi"), 2);
  menu->ButtonStopClick();
  check({"a clip kept", true, false, true, true});
  Modules::statusGame = StatusGame::over;
  check({"a page after the run", false, false, false, false});
  // Back to the menu first: in the `over` state the buttons are hidden already, and the next row
  // would prove nothing about the dialog.
  Modules::statusGame = StatusGame::menu;
  menu->ButtonRateClick();
  check({"the rate dialog is up", false, false, false, false});
  EXPECT_TRUE(shown(menu->rateBox));
}

}  // namespace
}  // namespace md::test
