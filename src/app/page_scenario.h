// --scenario page:NAME: the game scene opens with a store or collection page
// (or a free-reward dialog, or the stand-in advert) shown, for screenshots
// and checks of the pages on their own.
#pragma once

#include <string_view>

namespace md {

class Engine;

// True when `scenario` names a page scenario.
bool IsPageScenario(std::string_view scenario);
// Opens the page once the game scene's pages exist; true when it did (call
// once a frame until then).
bool OpenPageScenario(Engine& engine, std::string_view scenario);

}  // namespace md
