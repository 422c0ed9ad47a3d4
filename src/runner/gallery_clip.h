// The gallery's one knob: plays one named clip on every model below its
// object (`--clip NAME`), replaying a once clip after a short pause so a jump
// or a crash can be watched again and again. Without a name each character
// idles in its menu clip. A short name ("runNormal") is looked up in each
// model's own clip set ("hero/runNormal", "guard/runNormal").
#pragma once

#include <string>
#include <vector>

#include "platform/animation/clip_player.h"
#include "platform/engine/component.h"

namespace md {

class GalleryClip : public Component {
  MD_COMPONENT(GalleryClip)

 public:
  // Set by the program from --clip before the gallery scene loads.
  static inline std::string requestedClip;

  float pauseBetween = 0.5f;  // seconds a finished once clip holds before it plays again

  void Start() override;
  void Update() override;

  static void Describe(TypeBuilder<GalleryClip>& t) {
    t.Field("pauseBetween", &GalleryClip::pauseBetween);
  }

 private:
  struct Shown {
    ComponentRef<ClipPlayer> player;
    AnimationClipRef clip;
    float idle = 0;
  };
  std::vector<Shown> shown_;
};

}  // namespace md
