/*
 * Checks that a Recorder passes requests on only after the platform has reported ready, and that
 * the rating button opens the store page and leaves a saved mark. The fixture launches the game,
 * sets the services and only then adds the Recorder, which attaches itself to the fake platform's
 * callbacks. The fake grants what it is asked, so a refusal has to come from the Recorder. The
 * tests fire onReady and onUploadCompleted by hand and read the outcome from the Recorder, Modules
 * and the fake.
 */
#include "flow/recorder.h"

#include <gtest/gtest.h>

#include "localisation/all_languages.h"
#include "platform/recording/screen_recorder.h"
#include "tests/support/save_fixture.h"

namespace md::test {
namespace {

struct FakeRecorder : ScreenRecorder {
  bool ready = false;
  int starts = 0;
  std::string sharedName;
  float sharedScore = -1;
  bool IsReady() const override { return ready; }
  bool StartRecord() override { return ++starts, true; }
  bool StopRecord() override { return true; }
  bool PauseRecord() override { return true; }
  bool ResumeRecord() override { return true; }
  bool TakeThumbnail() override { return true; }
  bool PlayRecord() override { return true; }
  bool ShareRecord(std::string_view name, float score) override {
    // Copied into a string because the view need not stay valid after the call.
    sharedName = name;
    sharedScore = score;
    return true;
  }
};

struct RecorderRules : SaveFixture {
  RecorderRules() {
    Launch();
    engine.SetService<ScreenRecorder>(&platform);
    engine.SetService<Device>(device.get());
    recorder = engine.CreateObject("Recorder")->AddComponent<Recorder>();
  }
  FakeRecorder platform;
  Recorder* recorder = nullptr;
};

TEST_F(RecorderRules, NothingIsCalledBeforeThePlatformIsReady) {
  EXPECT_EQ(Recorder::Instance, recorder);
  Recorder& r = *recorder;
  EXPECT_FALSE(r.StartRecord());
  EXPECT_FALSE(r.StopRecord());
  EXPECT_FALSE(r.PauseRecord());
  EXPECT_FALSE(r.ResumeRecord());
  EXPECT_FALSE(r.TakeThumbnail());
  EXPECT_FALSE(r.PlayRecord());
  EXPECT_FALSE(r.ShareRecord());
  EXPECT_EQ(platform.starts, 0);
  EXPECT_FALSE(recorder->isAvailableVideo);

  platform.ready = true;
  platform.onReady(true);
  ASSERT_TRUE(recorder->isEnable);
  EXPECT_TRUE(recorder->StartRecord());
  EXPECT_TRUE(recorder->isAvailableVideo);
  platform.onUploadCompleted("clip-1");
  EXPECT_FALSE(recorder->isAvailableVideo);

  Modules::indexLanguage = 7;
  Modules::totalScore = 4321;
  EXPECT_TRUE(recorder->ShareRecord());
  // Put back before the checks; the language index is a static that later tests would inherit.
  Modules::indexLanguage = 0;
  EXPECT_EQ(platform.sharedName, AllLanguages::notifiTitle[7]);
  EXPECT_EQ(platform.sharedScore, 4321);

  engine.Destroy(&recorder->Object());
  // The destruction is checked only after a frame has run. From here on `recorder` and `r` must
  // not be used.
  engine.RunFrameSeconds(1.0 / 60);
  EXPECT_EQ(Recorder::Instance, nullptr);
  EXPECT_FALSE(platform.onReady) << "a destroyed recorder is not called back";
}

TEST_F(RecorderRules, RatingOpensTheStorePageThroughTheRedirectAndIsRemembered) {
  std::vector<std::vector<std::string>> opened;
  device->SetLauncher([&](const std::vector<std::string>& argv) {
    opened.push_back(argv);
    return true;
  });
  Modules::SetServerAddresses("http://127.0.0.1:8470", "http://127.0.0.1:8470");
  auto* rate = engine.CreateObject("RateBox")->AddComponent<MessageRate>();
  rate->ButtonRateClick();
  // Cleared before the ASSERT below, which would leave the test early and keep the addresses set
  // for others.
  Modules::SetServerAddresses("", "");
  // Stops the test if nothing was opened, since opened[0] would then be out of range.
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].back(), "http://127.0.0.1:8470/Others/ChangeLink.php?index=0");
  EXPECT_EQ(Modules::clickRate, 1);
  Launch();
  EXPECT_EQ(Modules::clickRate, 1) << "saved at once";
}

}  // namespace
}  // namespace md::test
