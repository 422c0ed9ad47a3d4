// The settings dialog changes the sensitivity without knowing the page that
// reads it: the page answers through its interface under containMainGame.
#include "state/main_page_control.h"
#include "state/modules.h"

namespace md {

void Modules::UpdateValueSensitivity() {
  if (MainPageControl* page = FindMainPage()) page->UpdateSwipeSensitivity();
}

}  // namespace md
