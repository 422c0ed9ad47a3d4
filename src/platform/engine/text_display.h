// What game logic needs of anything that shows a text: set it and read it.
// The UI's text component implements it; logic finds it with
// `object->GetComponent<TextDisplay>()` and never depends on the UI itself.
#pragma once

#include <string>

namespace md {

class TextDisplay {
 public:
  virtual ~TextDisplay() = default;
  virtual void SetText(std::string text) = 0;
  virtual const std::string& GetText() const = 0;
};

}  // namespace md
