// One item of the collection page's rows: its look when highlighted or not,
// and its tap, which tells the page which code was tapped. Child 0 of the
// item is its badge; the thumbnail model is put under it by the page.
#pragma once

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/render/sprite_assets.h"

namespace md {

class ChangeImageClick : public Component {
  MD_COMPONENT(ChangeImageClick)

 public:
  std::string codeObject;
  // "ButtonHeroClick" or "ButtonSkisClick", set on the item template.
  std::string nameMessage = "ButtonHeroClick";
  SpriteRef spriteFrontButton, spriteOriginButton;
  Color colorFontButton{1, 0.85f, 0.3f, 1};
  Color colorOriginButton{1, 1, 1, 1};
  ObjectRef thumbnail;  // the model the page put under the item

  static void Describe(TypeBuilder<ChangeImageClick>& t) {
    t.Field("codeObject", &ChangeImageClick::codeObject)
        .Field("nameMessage", &ChangeImageClick::nameMessage)
        .Field("spriteFrontButton", &ChangeImageClick::spriteFrontButton)
        .Field("spriteOriginButton", &ChangeImageClick::spriteOriginButton)
        .Field("colorFontButton", &ChangeImageClick::colorFontButton)
        .Field("colorOriginButton", &ChangeImageClick::colorOriginButton)
        .Operation("ButtonClick", &ChangeImageClick::ButtonClick)
        .Operation("OpenImageFront", &ChangeImageClick::OpenImageFront)
        .Operation("CloseImageFront", &ChangeImageClick::CloseImageFront);
  }

  // Sends `nameMessage` with `codeObject` to the collection page above it.
  void ButtonClick();
  void OpenImageFront();
  void CloseImageFront();
  bool Highlighted() const { return highlighted_; }

 private:
  void Look(bool front);
  bool highlighted_ = false;
};

}  // namespace md
