// A picture: a sprite (a region of a texture) or, without one, a plain
// colour; it can show part of itself for countdowns and progress (filled
// horizontally, vertically or radially like a clock hand).
#pragma once

#include <memory>

#include "platform/render/sprite_assets.h"
#include "platform/ui/ui_graphic.h"

namespace md {

enum class FillMethod { kNone = 0, kHorizontal = 1, kVertical = 2, kRadial = 3 };

class UiPicture : public UiGraphic {
  MD_COMPONENT(UiPicture)
 public:
  int fillMethod = 0;    // FillMethod
  float fillAmount = 1;  // 0..1
  int fillOrigin = 0;    // horizontal: 0 left, 1 right; vertical: 0 bottom, 1 top; radial: 0 top
  bool fillClockwise = true;
  bool preserveAspect = false;

  static void Describe(TypeBuilder<UiPicture>& t) {
    t.Inherit<UiGraphic>()
        .Field("fillMethod", &UiPicture::fillMethod)
        .Field("fillAmount", &UiPicture::fillAmount)
        .Field("fillOrigin", &UiPicture::fillOrigin)
        .Field("fillClockwise", &UiPicture::fillClockwise)
        .Field("preserveAspect", &UiPicture::preserveAspect)
        .Field("sprite", &UiPicture::sprite_);
  }

  void SetSprite(SpriteRef sprite) { sprite_ = std::move(sprite); }
  const SpriteRef& GetSprite() const { return sprite_; }

  void BuildMesh(const UiRect& rect, float pixelsPerUnit, UiMeshPart& out) override;

 private:
  SpriteRef sprite_;
};

}  // namespace md
