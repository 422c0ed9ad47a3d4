// Moving from one page to the next: a page's container is shown, the page
// that sends the player there is hidden, and the new page is started through
// the ResultPage on the container's child "MainCamera".
#pragma once

#include "platform/engine/game_object.h"
#include "state/modules.h"
#include "state/result_page.h"

namespace md {

// The ResultPage of `container` (on its "MainCamera" child), or null.
inline ResultPage* FindResultPage(GameObject* container) {
  if (!container) return nullptr;
  GameObject* camera = Modules::GetChildObject(container, "MainCamera");
  return camera ? camera->GetComponent<ResultPage>() : nullptr;
}

inline void ShowResultPage(const ObjectRef& show, const ObjectRef& hide) {
  GameObject* page = show.Get();
  if (page) page->SetActive(true);
  if (GameObject* old = hide.Get(); old && old != page) old->SetActive(false);
  if (ResultPage* start = FindResultPage(page)) start->CallStart();
}

}  // namespace md
