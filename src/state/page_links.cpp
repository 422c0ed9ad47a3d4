/*
 * Moves the menu between containers: BackToMainPage swaps what is visible through SwitchPage
 * before it calls the main page, while StartPageOn starts the page under a container.
 */
#include "state/page_links.h"

#include "platform/engine/game_object.h"
#include "state/main_page_control.h"
#include "state/modules.h"
#include "state/result_page.h"

namespace md {

void SwitchPage(GameObject* show, GameObject* hide) {
  // Hiding comes first, so a container passed as both ends up shown.
  if (hide) hide->SetActive(false);
  if (show) show->SetActive(true);
}

bool StartPageOn(GameObject* container) {
  GameObject* camera = container ? Modules::GetChildObject(container, "MainCamera") : nullptr;
  auto* page = camera ? camera->GetComponent<ResultPage>() : nullptr;
  if (!page) return false;
  page->CallStart();
  return true;
}

void BackToMainPage(GameObject* from, bool play) {
  if (play) Modules::autoTapPlay = true;
  SwitchPage(Modules::containMainGame.Get(), from);
  MainPageControl* main = FindMainPage();
  if (!main) return;
  // A finished run takes the reset even when `play` is set.
  if (Modules::statusGame == StatusGame::over)
    main->ResetGame();
  else if (play)
    main->CheckTapNow();
}

}  // namespace md
