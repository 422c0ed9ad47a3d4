/*
 * Tells the showing pages and panels that the language has changed. Collect walks each root's
 * tree, parents before children, and gathers the listeners; only then are they called.
 */
#include "localisation/language_listener.h"

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"

namespace md {
namespace {

void Collect(GameObject& object, std::vector<LanguageListener*>& out) {
  // An inactive object ends the walk for its whole subtree.
  if (!object.ActiveInHierarchy()) return;
  for (size_t slot = 0; slot < object.ComponentSlots(); ++slot) {
    Component* c = object.ComponentAt(slot);
    if (!c || !c->Enabled()) continue;
    // LanguageListener is not a Component, so only a dynamic cast can find it.
    if (auto* listener = dynamic_cast<LanguageListener*>(c)) out.push_back(listener);
  }
  for (GameObject* child : object.Children()) Collect(*child, out);
}

}  // namespace

void RefreshLanguageListeners(Engine& engine) {
  // Gathered first: a listener may rebuild its rows while being told.
  std::vector<LanguageListener*> listeners;
  for (GameObject* root : engine.Roots()) Collect(*root, listeners);
  for (LanguageListener* listener : listeners) listener->ChangeAllLanguage();
}

}  // namespace md
