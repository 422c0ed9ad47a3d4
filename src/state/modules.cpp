/*
 * Implements the shared record's small helpers: finding objects by name, fitting models onto a
 * character, switching renderers and layers, playing sounds, turning durations into physics steps,
 * showing point pop-ups and building server addresses. The name search is the base of the model
 * helpers: a fitted copy is given a name, and hiding or removing it later depends on finding that
 * name again under the same character. Coin sounds keep their streak in the record's static
 * fields, so each call depends on the ones before it. The sound clock and the default step length
 * come from the record's engine pointer, with fallbacks while it is null.
 */
#include "state/modules.h"

#include <charconv>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/renderer.h"
#include "platform/engine/text_display.h"
#include "state/item_add_hero.h"

namespace md {

// A match deep under an earlier child wins over a later direct child of the same name, because
// each subtree is finished before the next sibling is tested.
GameObject* Modules::GetChildObject(GameObject* obj, std::string_view name) {
  if (!obj) return nullptr;
  for (GameObject* child : obj->Children()) {
    if (child->Name() == name) return child;
    if (child->ChildCount() > 0)
      if (GameObject* found = GetChildObject(child, name)) return found;
  }
  return nullptr;
}

GameObject* Modules::SetModelUseItem(GameObject* tran, std::string_view codeBody,
                                     GameObject* itemAdd, std::string_view nameItem,
                                     bool autoScale) {
  // Every lookup that can fail comes before Instantiate, so a null result never leaves a stray
  // copy in the scene.
  if (!tran || !itemAdd) return nullptr;
  auto* fitting = itemAdd->GetComponent<ItemAddHero>();
  const SetupItemBody* setup = fitting ? fitting->FindSetup(codeBody) : nullptr;
  if (!setup) return nullptr;
  GameObject* bone = GetChildObject(tran, setup->nameBoneAdd);
  if (!bone) return nullptr;

  Engine& engine = tran->GetEngine();
  GameObject* copy = engine.Instantiate(*itemAdd, bone->GetTransform().Position(), Quat::Identity());
  copy->SetName(std::string(nameItem));
  copy->SetParent(bone, true);
  Transform& t = copy->GetTransform();
  // The entry's values are relative to the bone, so they are set only once the copy hangs from it.
  t.SetLocalPosition(setup->localPoint);
  t.SetLocalEulerAngles(setup->localAngle);
  if (autoScale) t.SetLocalScale(Scale(t.LocalScale(), setup->localScale));
  return copy;
}

// Takes away one match per call, the first in search order; a missing item or null `tran` is no
// error.
void Modules::RemoveModelUseItem(GameObject* tran, std::string_view nameItem) {
  if (GameObject* item = GetChildObject(tran, nameItem)) item->GetEngine().Destroy(item);
}

GameObject* Modules::HideModelUseItem(GameObject* tran, std::string_view nameItem) {
  GameObject* item = GetChildObject(tran, nameItem);
  if (item) item->SetActive(false);
  return item;
}

// The stop names are tested on children only, at every depth; the object passed in is switched
// even if its own name is listed.
void Modules::SetAllRenderer(GameObject* tran, const std::vector<std::string>& nameStop,
                             bool status) {
  if (!tran) return;
  std::vector<Renderer*> renderers;
  tran->GetComponents(renderers);
  for (Renderer* r : renderers) r->visible = status;
  for (GameObject* child : tran->Children()) {
    bool stop = false;
    for (const std::string& n : nameStop) stop = stop || child->Name() == n;
    if (!stop) SetAllRenderer(child, nameStop, status);
  }
}

void Modules::SetLayer(GameObject* parent, std::string_view layerName, bool includeChildren) {
  if (!parent) return;
  int layer = parent->GetEngine().Layers().Find(layerName);
  // An unknown layer name leaves the object and its subtree unchanged.
  if (layer < 0) return;
  parent->SetLayer(layer);
  if (!includeChildren) return;
  for (GameObject* child : parent->Children()) SetLayer(child, layerName, true);
}

void Modules::PlayAudioClipFree(const AudioClipRef& audio, bool typeCoin) {
  if (!audio || volumeAction < 1) return;
  const float now = engine ? static_cast<float>(engine->GetClock().Time()) : 0.0f;
  if (typeCoin) {
    // A coin within 0.1 s of the last coin sound is dropped before it can touch the streak.
    if (now - oldTimePlayCoin < 0.1f) return;
    if (oldTime == 0 || now - oldTime >= 0.5f) {
      pitchCoin = minPitchCoin;
    } else {
      // With the default tuning a streak climbs 0.75, 0.79, 0.83 and so on, reaching the 0.95 cap
      // at the sixth coin.
      pitchCoin += numChangePith;
      if (pitchCoin > maxPitchCoin) pitchCoin = maxPitchCoin;
    }
    // Moves on even if no player turns out to be idle, so the 0.5 s gap is measured between coins,
    // heard or not.
    oldTime = now;
  }
  for (const ComponentRef<SoundPlayer>& ref : audioSource) {
    SoundPlayer* player = ref.Get();
    // When every player is busy or gone, the sound is simply skipped.
    if (!player || player->IsPlaying()) continue;
    player->clip = audio;
    if (typeCoin) {
      player->pitch = pitchCoin;
      oldTimePlayCoin = now;
    } else {
      // The players are shared, so a pitch left by an earlier coin must be undone.
      player->pitch = 1;
    }
    player->Play();
    return;
  }
}

void Modules::PlayAudioClipLoop(const AudioClipRef& audio, GameObject* tran) {
  if (!tran) return;
  SoundPlayer* player = tran->GetComponent<SoundPlayer>();
  if (!player) player = tran->AddComponent<SoundPlayer>();
  player->clip = audio;
  player->volume = static_cast<float>(volumeBackground);
  player->loop = true;
  player->Play();
}

// Signs are not understood: "-5" gives -25, as '-' counts as -3. Empty text gives 0.
int Modules::IntParseFast(std::string_view value) {
  uint32_t result = 0;
  for (char c : value)
    result = result * 10u + static_cast<uint32_t>(static_cast<int>(c) - static_cast<int>('0'));
  return static_cast<int>(result);  // modular since C++20
}

namespace {

// A float as the decimal it was written as (0.02f is 0.0199999995... in
// binary; its shortest round-trip text is "0.02").
double AsWritten(float value) {
  char text[32];
  auto [end, ec] = std::to_chars(text, text + sizeof text, value);
  double out = value;
  if (ec == std::errc()) std::from_chars(text, end, out);
  return out;
}

}  // namespace

int Modules::SecondsToTimePerFrame(float seconds, float fixedStep) {
  // Written as a negation so that a NaN step is rejected too.
  if (!(fixedStep > 0) || !std::isfinite(seconds)) return 0;
  // Dividing the written decimals leaves only double rounding (about 1e-13
  // steps), so one fixed tolerance serves every duration: 5 s at 0.02 s is
  // 250 steps and 10.0005 s is 501.
  double steps = AsWritten(seconds) / AsWritten(fixedStep);
  constexpr double kTolerance = 1e-9;
  double nearest = std::round(steps);
  // Tested before rounding up, since a quotient a hair above 250 would otherwise become 251.
  if (std::fabs(steps - nearest) <= kTolerance) return static_cast<int>(nearest);
  return static_cast<int>(std::ceil(steps));
}

int Modules::SecondsToTimePerFrame(float seconds) {
  return SecondsToTimePerFrame(seconds, engine ? engine->GetClock().FixedStep() : 0.02f);
}

void Modules::ShowPanelEffectAddPoint(int pointAdd, Vec3 location, GameObject* parent,
                                      float timeDestroy) {
  GameObject* source = panelEffectAddPoint.Get();
  if (!source || !parent) return;
  Engine& e = parent->GetEngine();
  GameObject* copy = e.Instantiate(*source, location, Quat::Identity());
  copy->SetParent(parent, false);
  if (GameObject* text = GetChildObject(copy, "TextXPoint"))
    if (auto* display = text->GetComponent<TextDisplay>())
      display->SetText("+" + std::to_string(pointAdd));
  e.Destroy(copy, timeDestroy);
}

void Modules::SetServerAddresses(std::string_view scoreServer, std::string_view linkServer) {
  scoreServerAddress = scoreServer;
  linkServerAddress = linkServer;
  // The script brings its own leading slash, so a base address should not end in one.
  auto at = [](std::string_view base, const char* script) {
    return base.empty() ? std::string() : std::string(base) + script;
  };
  linkPost = at(scoreServer, "/PostScoreMD.php");
  linkGet = at(scoreServer, "/GetScoreMD.php");
  linkGetCountry = at(scoreServer, "/GetScoreCountryMD.php");
  linkGetDataMultiplayer = at(scoreServer, "/GetDataMultiplayerMD.php");
  linkGetMissions = at(scoreServer, "/GetMissions.php");
  linkGetChallenge = at(scoreServer, "/GetChallenge.php");
  linkChange = at(linkServer, "/Others/ChangeLink.php");
  linkIconGame = at(linkServer, "/Others/Icons/IconPlumquest.png");
}

}  // namespace md
