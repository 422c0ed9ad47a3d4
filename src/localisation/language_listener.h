// Pages and panels that show texts of the table implement this, so a change
// of language reaches every one that is showing, not only those the language
// list knows by name.
#pragma once

namespace md {

class Engine;

class LanguageListener {
 public:
  virtual ~LanguageListener() = default;
  virtual void ChangeAllLanguage() = 0;
};

// Calls every enabled listener on an active object, in hierarchy order.
void RefreshLanguageListeners(Engine& engine);

}  // namespace md
