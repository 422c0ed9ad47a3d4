#include "app/record_scenario.h"

#include "flow/page_main_game.h"
#include "flow/record_screens.h"
#include "flow/recorder.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/input/input.h"
#include "platform/ui/rect_transform.h"
#include "state/main_page_control.h"
#include "state/modules.h"

namespace md {
namespace {

// Frames a dialog is given to open (its scale-in) before its button is pressed.
constexpr int kDialogSettle = 20;
// page:clip: about three seconds of the menu at 15 pictures a second.
constexpr int kClipFrames = 50;

PageMainGame* Page() { return dynamic_cast<PageMainGame*>(FindMainPage()); }

bool Shown(const ObjectRef& ref) {
  const GameObject* o = ref.Get();
  return o && o->ActiveInHierarchy();
}

// The menu is up with nothing over it: where a player's first press goes.
bool MenuReady(PageMainGame* page) {
  return page && Modules::statusGame == StatusGame::menu && Shown(page->containUIMenu) &&
         page->CheckNoMessageShow();
}

}  // namespace

bool RecordScenario::Handles(std::string_view scenario) {
  return scenario == "record" || scenario == "rate" || scenario == "page:clip";
}

bool RecordScenario::TapOn(Engine& engine, const GameObject* object) {
  auto* input = engine.GetService<Input>();
  const auto* rt = object && object->ActiveInHierarchy() ? object->GetComponent<RectTransform>()
                                                          : nullptr;
  if (!input || !rt || !rt->LaidOut()) return false;
  const UiRect r = rt->LastScreenRect();
  touchAt_ = {r.x + r.width / 2, r.y + r.height / 2};
  input->FeedTouch(kFinger, touchAt_, TouchPhase::kBegan);
  touching_ = true;
  return true;
}

bool RecordScenario::BeforeFrame(Engine& engine) {
  if (touching_) {  // a tap is let go of the frame after it went down
    if (auto* input = engine.GetService<Input>()) input->FeedTouch(kFinger, touchAt_, TouchPhase::kEnded);
    touching_ = false;
    return done_;
  }
  if (done_) return true;
  ++frames_;
  if (scenario_ == "record")
    done_ = StepRecord(engine);
  else if (scenario_ == "rate")
    done_ = StepRate(engine);
  else
    done_ = StepClip(engine);
  return done_ && !touching_;
}

bool RecordScenario::StepRecord(Engine& engine) {
  RecordMenu* menu = RecordMenu::Instance;
  PageMainGame* page = Page();
  if (!menu || !MenuReady(page)) return false;
  // The recorder is ready from the first drawn frame, long before the menu;
  // a run that never draws has nothing to film, and the bot plays on.
  const Recorder* recorder = Recorder::Instance;
  if (!recorder || !recorder->isEnable) return true;
  return TapOn(engine, menu->buttonRecord.Get());
}

bool RecordScenario::StepRate(Engine& engine) {
  RecordMenu* menu = RecordMenu::Instance;
  PageMainGame* page = Page();
  if (!menu || !page) return false;
  switch (step_) {
    case 0:
      if (!MenuReady(page) || !TapOn(engine, menu->buttonRate.Get())) return false;
      step_ = 1;
      frames_ = 0;
      return false;
    default: {
      GameObject* box = menu->rateBox.Get();
      if (!box || !box->ActiveInHierarchy()) {
        // The press did not reach the button (something covered it): again.
        if (frames_ > kDialogSettle) step_ = 0;
        return false;
      }
      if (frames_ < kDialogSettle) return false;
      GameObject* panel = box->FindChild("Panel");
      return TapOn(engine, panel ? panel->FindChild("ButtonRate") : nullptr);
    }
  }
}

bool RecordScenario::StepClip(Engine&) {
  PageMainGame* page = Page();
  Recorder* recorder = Recorder::Instance;
  RecordMenu* menu = RecordMenu::Instance;
  if (!page || !recorder || !menu) return false;
  switch (step_) {
    case 0:
      // The menu's own reset (on the page's first frame) stops a clip:
      // filming starts once the menu has been up a moment.
      if (!recorder->isEnable || !MenuReady(page)) {
        frames_ = 0;
        return false;
      }
      if (frames_ < kDialogSettle) return false;
      page->ButtonRecord();
      if (page->statusRecord != 1) return false;
      step_ = 1;
      frames_ = 0;
      return false;
    case 1:
      if (frames_ < kClipFrames) return false;
      page->ButtonStopRecord();
      step_ = 2;
      return false;
    default:
      return recorder->PlayRecord();
  }
}

}  // namespace md
