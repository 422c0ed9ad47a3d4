#include "app/autopilot.h"

#include <algorithm>
#include <cmath>

#include "flow/page_main_game.h"
#include "platform/engine/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_system.h"
#include "runner/barrier_information.h"
#include "runner/item_information.h"
#include "runner/hero_controller.h"
#include "state/main_page_control.h"
#include "state/modules.h"
#include "store/button_item_buy.h"
#include "world/terrain_controller.h"

namespace md {

namespace {

// How far ahead the bot looks, in units of road.
constexpr float kLookAhead = 40;
// Seconds before a barrier reaches the runner at which each move is made:
// a jump rises in about 0.28 s, a roll halves the box at once. Lane changes
// are made as soon as a clearer lane is seen (see BeforeFrame).
constexpr float kJumpLead = 0.22f;
constexpr float kRollLead = 0.25f;
// Frames a person takes to look at a screen before pressing on it.
constexpr int kMenuLook = 40;
constexpr int kResultLook = 90;
// Frames between the tutorial's lessons, and between a double tap's taps.
constexpr int kLessonPause = 45;
constexpr int kDoubleTapGap = 6;
// The share of barriers a bot of skill 0 would not notice (scaled by 1 - skill).
// Not every miss is a crash (a low barrier may be stumbled over, a ramp run
// up), and about one barrier in 100-150 m stands in the bot's lane: at 0.6 a
// bot of 0.2 crashes within 100-800 m of open road (half a minute), one of
// 0.5 within 400-1500 m, so a race between 1 and 0.2 is decided early.
constexpr float kMissShare = 0.6f;
// Even the best bot tires, as a person does at top speed: past a few minutes
// of road (kTiredFrom units, about three minutes) each new barrier has a
// growing chance of going unnoticed, one in a hundred every kTiredPer units
// further, so a long demo still ends its runs and visits the pages between.
constexpr float kTiredFrom = 5000;
constexpr float kTiredPer = 1000;

bool Shown(const GameObject* o) {
  return o && o->ActiveInHierarchy();
}

// The first active button under `root` whose name holds one of `parts`, in
// the order of `parts`.
GameObject* FindButton(GameObject* root, std::initializer_list<const char*> parts) {
  if (!root) return nullptr;
  std::vector<UiButton*> buttons;
  std::vector<GameObject*> stack{root};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    if (!o->ActiveInHierarchy()) continue;
    if (auto* b = o->GetComponent<UiButton>(); b && b->interactable) buttons.push_back(b);
    for (GameObject* child : o->Children()) stack.push_back(child);
  }
  for (const char* part : parts)
    for (UiButton* b : buttons)
      if (b->Object().Name().find(part) != std::string::npos) return &b->Object();
  return nullptr;
}

}  // namespace

AutopilotAction ActionFor(float bottomAboveFeet, float topAboveFeet, bool slowsOnly, bool ramp) {
  if (ramp || topAboveFeet <= 0.1f) return AutopilotAction::kNone;
  if (bottomAboveFeet >= 1.2f) return AutopilotAction::kRoll;  // a roll's box is 0.9 tall
  if (slowsOnly || topAboveFeet <= 1.6f) return AutopilotAction::kJump;
  return AutopilotAction::kDodge;
}

void Autopilot::Press(InputKey key) {
  input_->FeedKey(key, true);
  holding_ = true;
  held_ = key;
  ++presses_;
}

void Autopilot::Scan(Engine& engine, Vec3 feet) {
  for (Threat& t : lanes_) t = Threat{};
  auto* physics = engine.GetService<PhysicsWorld>();
  if (!physics) return;
  const LayerMask barriers = engine.Layers().Mask({"KVT-Barrier"});
  physics->OverlapSphere({0, feet.y, kLookAhead / 2}, kLookAhead / 2 + 10, found_, barriers,
                         QueryTriggers::kIgnore);
  for (Collider* c : found_) {
    const auto* b = c->Object().GetComponent<BarrierInformation>();
    if (b && (b->isWallLeft || b->isWallRight)) continue;
    const Bounds box = c->GetBounds();
    // Behind the runner's back it no longer matters.
    if (box.max.z < -0.5f || box.min.z > kLookAhead) continue;
    for (int lane = -1; lane <= 1; ++lane) {
      const float x = 5.0f * static_cast<float>(lane);
      if (box.max.x < x - 0.6f || box.min.x > x + 0.6f) continue;
      Threat& t = lanes_[lane + 1];
      const bool ramp = b && b->typeBarrier == TypeBarrier::neverFall;
      const float top = box.max.y - feet.y;
      if (top <= 0.1f && !ramp) continue;  // below the feet: the road or a roof stood on
      const AutopilotAction a =
          ActionFor(box.min.y - feet.y, top, b && b->typeBarrier == TypeBarrier::slowSpeed, ramp);
      if (a == AutopilotAction::kDodge) t.clearZ = std::min(t.clearZ, box.min.z);
      if (box.min.z < t.nearZ) {
        t.nearZ = box.min.z;
        t.farZ = box.max.z;
        t.bottom = box.min.y - feet.y;
        t.top = top;
        t.slowsOnly = b && b->typeBarrier == TypeBarrier::slowSpeed;
        t.ramp = ramp;
        t.any = true;
        t.nearest = c;
      }
    }
  }
}

// The lane with the longest stretch of road free of barriers that must be
// stepped around; the current lane wins ties, and a lane two away is only
// reached through a middle lane free beside the runner.
int Autopilot::ChooseLane(int lane) const {
  float clear[3];
  for (int l = 0; l < 3; ++l) clear[l] = lanes_[l].clearZ;
  int best = lane;
  for (int l = -1; l <= 1; ++l) {
    if (l == lane) continue;
    if (std::abs(l - lane) == 2 && clear[1] < 4) continue;
    if (clear[l + 1] > clear[best + 1] + 2) best = l;
  }
  return best;
}

void Autopilot::Tap(Vec2 pixels) {
  input_->FeedTouch(kFinger, pixels, TouchPhase::kBegan);
  touching_ = true;
  touchAt_ = pixels;
  ++presses_;
}

bool Autopilot::TapOn(const GameObject* object) {
  const auto* rt = object ? object->GetComponent<RectTransform>() : nullptr;
  if (!rt || !rt->LaidOut()) return false;
  const UiRect r = rt->LastScreenRect();
  Tap({r.x + r.width / 2, r.y + r.height / 2});
  return true;
}

void Autopilot::BeforeFrame(Engine& engine) {
  if (!input_) input_ = engine.GetService<Input>();
  if (!input_) return;
  // What was pressed last frame is let go of first.
  if (holding_) {
    input_->FeedKey(held_, false);
    holding_ = false;
    return;
  }
  if (touching_) {
    input_->FeedTouch(kFinger, touchAt_, TouchPhase::kEnded);
    touching_ = false;
    return;
  }
  const int status = static_cast<int>(Modules::statusGame);
  waited_ = status == lastStatus_ ? waited_ + 1 : 0;
  lastStatus_ = status;
  if (secondTapIn_ > 0 && --secondTapIn_ == 0) {
    Tap(touchAt_);
    return;
  }
  // The social network's screens and dialogs come first: they sit over
  // everything else.
  bool hold = false;
  if (GameObject* button = social_.Next(engine, Modules::statusGame != StatusGame::play, &hold)) {
    TapOn(button);
    return;
  }
  if (hold) return;
  auto* page = dynamic_cast<PageMainGame*>(FindMainPage());
  if (!page) return;
  switch (Modules::statusGame) {
    case StatusGame::menu:
      Menu(*page);
      return;
    case StatusGame::over:
      // On the page after a run, a visit to the free rewards and the shop
      // comes before the next run.
      if (!shopVisited_ && Shown(page->containAchievement.Get())) {
        if (shop_.Step(engine)) return;
        shopVisited_ = true;
      }
      AfterRun(*page);
      return;
    case StatusGame::play:
      if (shopVisited_) {
        shopVisited_ = false;
        shop_.Reset();
      }
      break;
    default:
      return;
  }
  HeroController* hero = page->Hero();
  if (!hero || skill_ <= 0) return;
  if (cooldown_ > 0) {
    --cooldown_;
    return;
  }
  if (lessonIn_ > 0) --lessonIn_;
  if (!Steer(engine, *hero) && Modules::gameGuide == "YES" && lessonIn_ == 0)
    Tutorial(*page, *hero);
}

bool Autopilot::CloseNotice() {
  GameObject* box = Modules::bonusFirstBox.Get();
  if (!Shown(box) || waited_ % kResultLook != kResultLook - 1) return Shown(box);
  TapOn(FindButton(box, {"Okay", "Close"}));
  return true;
}

void Autopilot::Menu(PageMainGame& page) {
  if (CloseNotice()) return;
  // From the third launch the rate dialog offers itself over the menu: the
  // bot declines it, as it would otherwise wait for ever.
  if (GameObject* rate = page.rateBox.Get(); rate && rate->ActiveInHierarchy()) {
    if (waited_ < kMenuLook) return;
    if (GameObject* panel = rate->FindChild("Panel")) TapOn(panel->FindChild("ButtonClose"));
    waited_ = 0;
    return;
  }
  if (waited_ < kMenuLook || !Shown(page.containUIMenu.Get()) || !page.CheckNoMessageShow()) return;
  if (!TapOn(page.playButton.Get())) {
    auto* ui = Modules::engine ? Modules::engine->GetService<UiSystem>() : nullptr;
    if (ui) Tap({ui->ScreenWidth() * 0.5f, ui->ScreenHeight() * 0.3f});
  }
  waited_ = 0;
}

// The lessons in their order, once the road ahead is clear: left, right, up,
// down, a double tap for the hoverboard and the head-start button.
void Autopilot::Tutorial(PageMainGame& page, HeroController& hero) {
  const int lane = std::clamp(hero.numberLaneNew, -1, 1);
  if (lanes_[lane + 1].any && lanes_[lane + 1].nearZ < 15) return;
  if (!hero.doneMoveLeftRight || !hero.doneJumpHero || hero.isDown || !hero.doneBackHero) return;
  // A lesson's step aside waits for a lane free beside and ahead.
  auto sideFree = [&](int to) { return !lanes_[to + 1].any || lanes_[to + 1].nearZ > 15; };
  switch (Modules::stepGuide) {
    case 0:
    case 1: {
      const bool wantLeft = Modules::stepGuide == 0 ? lane > -1 : lane == 1;
      const int to = lane + (wantLeft ? -1 : 1);
      if (!sideFree(to)) return;
      Press(wantLeft ? InputKey::kLeft : InputKey::kRight);
      break;
    }
    case 2:
      Press(InputKey::kUp);
      break;
    case 3:
      Press(InputKey::kDown);
      break;
    case 4: {
      const Vec2 screen = page.ScreenSize();
      Tap({screen.x * 0.5f, screen.y * 0.45f});
      secondTapIn_ = kDoubleTapGap;
      break;
    }
    case 5:
      if (GameObject* buttons = Modules::containButtonBuy.Get())
        for (GameObject* b : buttons->Children())
          if (auto* item = b->GetComponent<ButtonItemBuy>();
              item && item->codeItem == ButtonItemBuy::kHeadStart)
            TapOn(b);
      break;
    default:
      return;
  }
  lessonIn_ = kLessonPause;
}

void Autopilot::AfterRun(PageMainGame& page) {
  if (CloseNotice()) return;
  // The revive offer: bought at full skill when the keys are there (2 to the
  // power of the revives already bought); otherwise left to run out.
  if (GameObject* saveMe = Modules::mesSaveMeBox.Get(); Shown(saveMe)) {
    if (skill_ >= 1 && waited_ == kMenuLook &&
        Modules::totalKey >= (1 << std::min(Modules::timeSaveMe, 20)))
      TapOn(FindButton(saveMe, {"SaveMe", "Reborn", "Revive", "Buy"}));
    return;
  }
  for (GameObject* result :
       {page.containOpenBox.Get(), page.containHighScore.Get(), page.containAchievement.Get()})
    if (Shown(result)) {
      if (waited_ % kResultLook == kResultLook - 1)
        TapOn(FindButton(result, {"TapArea", "Play", "Open", "Next", "Continue", "Home", "Close"}));
      return;
    }
  // With nothing after the run the page goes back to the menu by itself.
}

int Autopilot::PowerUpLane(Engine& engine, Vec3 feet) {
  auto* physics = engine.GetService<PhysicsWorld>();
  if (!physics) return 2;
  physics->OverlapSphere({0, feet.y, kLookAhead / 2}, kLookAhead / 2, found_, kAllLayers,
                         QueryTriggers::kCollide);
  int lane = 2;
  float nearest = kLookAhead;
  for (Collider* c : found_) {
    const auto* item = c->Object().GetComponent<ItemInformation>();
    if (!item || !item->startNow || item->heightItem) continue;
    switch (item->typeItem) {
      case TypeItems::sneaker:
      case TypeItems::magnet:
      case TypeItems::jetpack:
      case TypeItems::xpoint:
      case TypeItems::hoverbike:
      // The two sequences are worth a detour too: a player goes for them.
      case TypeItems::balloon:
      case TypeItems::roadBonus:
        break;
      default:
        continue;
    }
    const Vec3 at = c->Object().GetTransform().Position();
    if (at.z < 4 || at.z > nearest) continue;
    nearest = at.z;
    lane = std::clamp(static_cast<int>(std::lround(at.x / 5)), -1, 1);
  }
  return lane;
}

bool BarrierNotice::Missed(bool any, float nearZ, int lane, float missChance) {
  if (!any) {
    // The lane is clear: whatever comes into it next is new, and the last
    // barrier's miss must not carry over to it (nor into the next run).
    missing_ = false;
    lastNearZ_ = -1e9f;
    return false;
  }
  if (nearZ > lastNearZ_ + 2 || lane != lastLane_) {
    rng_ = rng_ * 6364136223846793005ull + 1442695040888963407ull;
    const float draw = static_cast<float>(rng_ >> 40) / static_cast<float>(1u << 24);
    missing_ = draw < missChance;
  }
  lastNearZ_ = nearZ;
  lastLane_ = lane;
  return missing_;
}

bool Autopilot::Steer(Engine& engine, HeroController& heroRef) {
  HeroController* hero = &heroRef;
  GameObject* runner = &hero->Object();
  const Vec3 feet = runner->GetTransform().Position();
  Scan(engine, feet);

  const TerrainController* track = nullptr;
  for (GameObject* root : engine.Roots())
    if ((track = root->GetComponent<TerrainController>())) break;
  const float speed = std::max(
      1.0f, (track ? track->numEditSpeed : 24) * Modules::speedGame * Modules::speedAddMoreUse);
  // A less able bot sees the barrier later.
  const float late = 1 - skill_;

  const int lane = std::clamp(hero->numberLaneNew, -1, 1);
  // A new barrier at the front of this lane: a less able or a tired bot may
  // not notice it at all.
  const Threat& front = lanes_[lane + 1];
  const float road = track ? track->distanceRun : 0;
  const float tired = std::max(0.0f, road - kTiredFrom) / kTiredPer * 0.01f;
  if (notice_.Missed(front.any, front.nearZ, lane, (1 - skill_) * kMissShare + tired))
    return false;
  // Step aside early, as soon as a lane ahead is clearer than this one.
  if (hero->doneMoveLeftRight && hero->doneBackHero &&
      lanes_[lane + 1].clearZ < kLookAhead * (0.4f + 0.6f * skill_)) {
    const int next = ChooseLane(lane);
    if (next != lane) {
      Press(next < lane ? InputKey::kLeft : InputKey::kRight);
      cooldown_ = 4;
      return true;
    }
  }
  // A power-up box ahead in a lane next to this one, with nothing to step
  // around before it there, is worth the step.
  if (hero->doneMoveLeftRight && hero->doneBackHero && skill_ >= 0.3f) {
    const int want = PowerUpLane(engine, feet);
    if (want != 2 && want != lane) {
      const int next = want < lane ? lane - 1 : lane + 1;
      if (lanes_[next + 1].clearZ > kLookAhead && !lanes_[next + 1].any) {
        Press(next < lane ? InputKey::kLeft : InputKey::kRight);
        cooldown_ = 4;
        return true;
      }
    }
  }
  const Threat& t = lanes_[lane + 1];
  if (!t.any) return false;
  const float face = 0.4f;  // the runner box's front face
  const float seconds = (t.nearZ - face) / speed;
  const AutopilotAction action = ActionFor(t.bottom, t.top, t.slowsOnly, t.ramp);
  switch (action) {
    case AutopilotAction::kJump:
      if (seconds < kJumpLead && t.farZ > -0.5f && hero->doneJumpHero && !hero->checkFalling) {
        Press(InputKey::kUp);
        return true;
      }
      break;
    case AutopilotAction::kRoll:
      if (seconds < kRollLead * (1 + late) && seconds > -0.2f && !hero->isDown) {
        Press(InputKey::kDown);
        return true;
      }
      break;
    case AutopilotAction::kDodge:
      break;
    case AutopilotAction::kNone:
      break;
  }
  return false;
}

}  // namespace md
