/*
 * Passes a tap on a row item to the collection page with the item's code, and switches the item
 * between its highlighted and plain look. The page sets codeObject and thumbnail while building
 * the row, then calls OpenImageFront or CloseImageFront itself, so the highlight follows the
 * page's choice and not the tap.
 */
#include "collection/change_image_click.h"

#include "collection/page_construct_hero.h"
#include "world/scenery_effects.h"
#include "platform/engine/game_object.h"
#include "platform/ui/ui_picture.h"
#include "state/modules.h"

namespace md {

void ChangeImageClick::ButtonClick() {
  auto* page = Object().GetComponentInParent<PageConstructHero>();
  if (!page) {
    // The rows sit under the page's canvas, which is a sibling of the page's
    // camera: look there too.
    for (GameObject* o = &Object(); o && !page; o = o->Parent())
      if (GameObject* camera = Modules::GetChildObject(o, "MainCamera"))
        page = camera->GetComponent<PageConstructHero>();
  }
  if (!page) return;
  // Any other message name counts as a character tap.
  if (nameMessage == "ButtonSkisClick")
    page->ButtonSkisClick(codeObject);
  else
    page->ButtonHeroClick(codeObject);
}

void ChangeImageClick::Look(bool front) {
  highlighted_ = front;
  if (auto* picture = Object().GetComponent<UiPicture>()) {
    const SpriteRef& sprite = front ? spriteFrontButton : spriteOriginButton;
    // An unset sprite leaves the current picture in place; the colour changes either way.
    if (sprite) picture->SetSprite(sprite);
    picture->color = front ? colorFontButton : colorOriginButton;
  }
  GameObject* model = thumbnail.Get();
  if (!model) return;
  Modules::SetLayer(model, front ? "Default" : "KVT-Night", true);
  if (auto* turner = model->GetComponent<RotateZModels>()) {
    if (front)
      turner->StartRotate();
    else
      turner->StopRotate();
  }
}

void ChangeImageClick::OpenImageFront() { Look(true); }
void ChangeImageClick::CloseImageFront() { Look(false); }

}  // namespace md
