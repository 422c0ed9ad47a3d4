// A scene's light, fog and sky. Each scene authors one (the three city themes
// and the bonus road differ mostly here); the renderer uses the first active
// one and the game writes its fog distances during the balloon flight.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/render/material.h"

namespace md {

class Engine;

class SceneEnvironment : public Component {
  MD_COMPONENT(SceneEnvironment)
 public:
  bool fog = true;
  float fogStart = 70;
  float fogEnd = 130;
  Color fogColor{0.75f, 0.87f, 0.97f, 1};
  // The sun shines along the forward axis of these Euler angles.
  Vec3 sunAngles{50, 30, 0};
  Color sunColor{1.0f, 0.93f, 0.8f, 1};
  Color ambientSky{0.55f, 0.62f, 0.75f, 1};
  Color ambientGround{0.35f, 0.3f, 0.28f, 1};
  MaterialRef skyMaterial;  // "sky" shader; null: a plain gradient from the fog colour

  Vec3 SunDirection() const { return Rotate(Quat::FromEuler(sunAngles), {0, 0, 1}); }
  static SceneEnvironment* Active(const Engine& engine);

  static void Describe(TypeBuilder<SceneEnvironment>& t) {
    t.Field("fog", &SceneEnvironment::fog)
        .Field("fogStart", &SceneEnvironment::fogStart)
        .Field("fogEnd", &SceneEnvironment::fogEnd)
        .Field("fogColor", &SceneEnvironment::fogColor)
        .Field("sunAngles", &SceneEnvironment::sunAngles)
        .Field("sunColor", &SceneEnvironment::sunColor)
        .Field("ambientSky", &SceneEnvironment::ambientSky)
        .Field("ambientGround", &SceneEnvironment::ambientGround)
        .Field("skyMaterial", &SceneEnvironment::skyMaterial);
  }
};

}  // namespace md
