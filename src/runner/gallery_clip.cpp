#include "runner/gallery_clip.h"

#include "platform/animation/animation_library.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "runner/hero_model.h"
#include "state/modules.h"

namespace md {

namespace {

void CollectPlayers(GameObject& obj, std::vector<ClipPlayer*>& out) {
  obj.GetComponents(out);
  for (GameObject* child : obj.Children()) CollectPlayers(*child, out);
}

// The requested clip for this player: the full name, else the name in the set
// of the clips the player already holds.
AnimationClipRef Resolve(const AnimationLibrary& lib, ClipPlayer& player, const std::string& name) {
  if (AnimationClipRef c = lib.FindClip(name)) return c;
  for (const ClipPlayer::ClipState& own : player.States()) {
    size_t slash = own.Name().find('/');
    if (slash == std::string::npos) continue;
    if (AnimationClipRef c = lib.FindClip(own.Name().substr(0, slash + 1) + name)) return c;
  }
  return nullptr;
}

// The speed the game plays a clip at when a run starts (base speed 3, run
// loops capped at 1.75, jumps 1.75x and flips 2x the base, side moves 0.75x,
// the chaser 0.75, menus and poses 1), so the gallery shows clips as the
// player will see them rather than at their authored length.
float ViewingSpeed(const AnimationClip& clip) {
  std::string_view name = clip.name;
  size_t slash = name.find('/');
  std::string_view set = name.substr(0, slash);
  std::string_view n = slash == std::string_view::npos ? name : name.substr(slash + 1);
  auto starts = [&](std::string_view p) { return n.substr(0, p.size()) == p; };
  auto has = [&](std::string_view p) { return n.find(p) != std::string_view::npos; };
  if (set == "guard") return 0.75f;
  if (set != "hero") return 1;
  if (starts("idle") || starts("action") || starts("ohNo") || starts("pose")) return 1;
  if (starts("jump")) return has("Power") ? 6 : 5.25f;
  if (starts("left") || starts("right")) return 2.25f;
  if (n == "balloonDriver" || (starts("run") && n != "runJumper" && n != "runBonus")) return 1.75f;
  return 3;
}

}  // namespace

void GalleryClip::Start() {
  std::vector<ClipPlayer*> players;
  CollectPlayers(Object(), players);
  const AnimationLibrary* lib = GetEngine().GetService<AnimationLibrary>();
  int missing = 0;
  // Hoverboard clips are shown on boards: each character rides a different one.
  bool onBoards = requestedClip.find("Skis") != std::string::npos;
  size_t boardIndex = 0;
  for (ClipPlayer* p : players) {
    AnimationClipRef clip;
    if (!requestedClip.empty() && lib) clip = Resolve(*lib, *p, requestedClip);
    if (!clip && requestedClip.empty())
      if (auto* hero = p->Object().GetComponent<HeroModel>()) clip = hero->aniIdleMenu;
    if (!clip) {
      missing += !requestedClip.empty();
      continue;
    }
    auto* hero = p->Object().GetComponent<HeroModel>();
    if (onBoards && hero && !Modules::listSkisUse.empty()) {
      GameObject* board = Modules::listSkisUse[boardIndex++ % Modules::listSkisUse.size()].Get();
      Modules::SetModelUseItem(&p->Object(), hero->codeBody, board, "Skis", true);
      for (const ObjectRef& hidden : hero->listObjectHide)
        if (GameObject* o = hidden.Get()) o->SetActive(false);
    }
    ClipPlayer::ClipState* s = p->AddClip(clip);
    s->wrap = clip->wrap;
    s->time = 0;
    s->speed = ViewingSpeed(*clip);
    p->Play(clip, 0);
    shown_.push_back({ComponentRef<ClipPlayer>(p), clip, 0});
  }
  if (missing > 0)
    LogWarning("gallery: " + std::to_string(missing) + " model(s) have no clip called \"" +
               requestedClip + "\"");
}

void GalleryClip::Update() {
  float dt = GetEngine().GetClock().DeltaTime();
  for (Shown& s : shown_) {
    ClipPlayer* p = s.player.Get();
    if (!p || p->IsPlaying()) continue;
    s.idle += dt;
    if (s.idle < pauseBetween) continue;
    s.idle = 0;
    p->Play(s.clip, 0);
  }
}

}  // namespace md
