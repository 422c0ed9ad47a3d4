// A page that shows the text table at work: every language's name in its own
// fonts, each with a few sample lines of the table (colour tags, wrapping,
// right-to-left Arabic), the game's current language marked. The languages
// scene is this component on one object; it builds its canvas when created.
#pragma once

#include "platform/engine/component.h"

namespace md {

class GameObject;

class LanguagesPage : public Component {
  MD_COMPONENT(LanguagesPage)
 public:
  float nameSize = 18;
  float sampleSize = 12.5f;

  static void Describe(TypeBuilder<LanguagesPage>& t) {
    t.Field("nameSize", &LanguagesPage::nameSize).Field("sampleSize", &LanguagesPage::sampleSize);
  }

  void OnCreate() override;

 private:
  void Build();
  bool built_ = false;
};

}  // namespace md
