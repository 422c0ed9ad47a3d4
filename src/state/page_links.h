// Moving between the menu's pages: one container shown, another hidden, and
// the page on the container's "MainCamera" child started.
#pragma once

#include "platform/engine/handle.h"

namespace md {

class GameObject;

// Shows `show`, hides `hide` (either may be missing).
void SwitchPage(GameObject* show, GameObject* hide);
// The ResultPage on `container`'s "MainCamera" child gets CallStart; false
// when there is none.
bool StartPageOn(GameObject* container);
// Leaves `from` for the main page: shows it and resets it when the last run
// has ended, or, for `play`, sets autoTapPlay and asks it to check its tap.
void BackToMainPage(GameObject* from, bool play);

}  // namespace md
