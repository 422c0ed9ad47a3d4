// The rival indicator of the track controller: the next score to beat, the
// effect when it is passed, and the next rival's picture.
#include <algorithm>
#include <cctype>
#include <cmath>

#include "localisation/all_languages.h"
#include "platform/engine/engine.h"
#include "platform/engine/text_display.h"
#include "platform/http/http_client.h"
#include "platform/render/avatar_picture.h"
#include "platform/ui/ui_picture.h"
#include "world/terrain_controller.h"

namespace md {

namespace {

constexpr float kEffectGap = 0.2f;  // seconds between two passed effects (or downloads)

UiPicture* AvatarOf(GameObject* panel) {
  GameObject* avatar = panel ? panel->FindChild("Avatar") : nullptr;
  return avatar ? avatar->GetComponent<UiPicture>() : nullptr;
}

TextDisplay* NameOf(GameObject* panel) {
  GameObject* text = panel ? panel->FindChild("TextHighScore") : nullptr;
  return text ? text->GetComponent<TextDisplay>() : nullptr;
}

// Goes byte by byte; the cast to unsigned char is needed because toupper is undefined for negative
// values, which bytes above 127 can be as plain char.
std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

size_t RivalsWalkable() {
  return std::min(
      {Modules::fbHighScore.size(), Modules::fbAvatarEnemy.size(), Modules::fbNameEnemy.size()});
}

bool IsWebAddress(std::string_view url) {
  return IsAvatarAddress(url);
}

// The lists are walked from the back: the last entry is the rival being chased, the one before it
// comes next. Until the target score is reached only the remaining points are rewritten; then the
// passed rival gets its effect, the next one fills the panel and the last entry is dropped. With
// scores 900, 500, 200, passing 200 makes 500 the target and leaves 900, 500.
void TerrainController::UpdateRivalIndicator() {
  if (Modules::scorePlayer < Modules::totalScoreNow) {
    if (GameObject* text = Modules::textHighScore.Get())
      if (auto* display = text->GetComponent<TextDisplay>())
        display->SetText(std::to_string(
            static_cast<long long>(std::llround(Modules::totalScoreNow - Modules::scorePlayer))));
    return;
  }
  GameObject* panel = Modules::panelHighScoreNow.Get();
  UiPicture* avatar = AvatarOf(panel);
  TextDisplay* name = NameOf(panel);
  // Kept before the panel is refilled, so the effect shows the rival just passed.
  SpriteRef picture = avatar ? avatar->GetSprite() : nullptr;
  // An entry missing from any of the three lists ends the walk there.
  size_t count = RivalsWalkable();
  // Cut to a common length so the three pops below remove the same rival from each list.
  Modules::fbHighScore.resize(count);
  Modules::fbAvatarEnemy.resize(count);
  Modules::fbNameEnemy.resize(count);
  if (count == 0) {
    CreateEffectAvatar(picture,
                       AllLanguages::playHighScore[static_cast<size_t>(Modules::indexLanguage)]);
    // A hidden panel also stops ScoreStep from calling here again.
    if (panel) panel->SetActive(false);
    return;
  }
  CreateEffectAvatar(picture, name ? name->GetText() : std::string());
  if (count == 1) {
    if (panel) panel->SetActive(false);
  } else {
    size_t next = count - 2;
    // The placeholder stays if the download is skipped or fails.
    if (avatar) avatar->SetSprite(Modules::iconAvatarNull);
    StartRoutine(LoadImage(Modules::fbAvatarEnemy[next]));
    if (name) name->SetText(Upper(Modules::fbNameEnemy[next]));
    Modules::totalScoreNow = Modules::fbHighScore[next];
  }
  Modules::fbHighScore.pop_back();
  Modules::fbAvatarEnemy.pop_back();
  Modules::fbNameEnemy.pop_back();
}

void TerrainController::CreateEffectAvatar(const SpriteRef& picture, const std::string& name) {
  float now = static_cast<float>(GetEngine().GetClock().Time());
  if (oldTimeEffect >= 0 && now - oldTimeEffect < kEffectGap) return;
  oldTimeEffect = now;
  const GameObject* source = effectAvatar.Get();
  if (!source) return;
  GameObject* copy = GetEngine().Instantiate(*source, containEffectAvatar.Get());
  if (UiPicture* avatar = AvatarOf(copy)) avatar->SetSprite(picture);
  if (TextDisplay* text = NameOf(copy)) text->SetText(name);
  GetEngine().Destroy(copy, 1);
}

// The address is taken by value: the list entry it came from can be dropped while this routine is
// still waiting.
Routine TerrainController::LoadImage(std::string url) {
  float now = static_cast<float>(GetEngine().GetClock().Time());
  if (oldTimeLoad >= 0 && now - oldTimeLoad < kEffectGap) co_return;
  oldTimeLoad = now;
  // Addresses come from other players; only the web is asked, under the HTTP
  // layer's own reply-size cap.
  if (url == "Null" || !IsWebAddress(url)) co_return;
  auto* http = GetEngine().GetService<HttpClient>();
  if (!http) co_return;
  HttpRequestRef request = http->Get(url, kMaxAvatarBytes);
  while (!request->Done()) co_await WaitSeconds{0.1f};
  if (!request->Ok()) co_return;
  std::string error;
  // The avatar rules' caps: a picture too large is refused before decoding.
  SpriteRef sprite = AvatarSprite(request->Bytes(), &error);
  if (!sprite) co_return;
  // The panel is looked up after the wait, so no pointer to it is held across the download.
  if (UiPicture* avatar = AvatarOf(Modules::panelHighScoreNow.Get())) avatar->SetSprite(sprite);
}

}  // namespace md
