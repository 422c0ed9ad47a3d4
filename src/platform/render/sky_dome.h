// The sky dome, cut in two along the cloud bank. Only the band round the
// horizon where clouds can stand needs the cloud outline's lookup on every
// pixel; the rest of the sky is its gradient alone, which the software
// rasteriser fills for a third of the cost (a full-screen sky with clouds
// costs about 8 ms of raster time at 540x960, a gradient 2.5 ms).
#pragma once

#include "platform/render/mesh.h"

namespace md {

// Heights (the sine of the elevation) between which the cloud shader can
// differ from the gradient: cloud tops reach kCloudTop at most, and the bank
// fades out below kCloudFoot.
inline constexpr float kCloudTop = 0.11f;
inline constexpr float kCloudFoot = -0.01f;

// Where the gradient below the horizon has become the ground colour: the
// dome ends there, and the camera clears to that colour.
inline constexpr float kSkyFloor = -0.2f;

struct SkyDome {
  MeshData gradient;  // above the cloud band and below it
  MeshData clouds;    // kCloudFoot <= height <= kCloudTop
};

// A unit sphere of `segments` around, down to kSkyFloor, its rings placed where the gradient
// bends so that working it out per vertex reads as smooth. Texture u runs
// 0..1 around (the cloud outline's azimuth), v is the height.
SkyDome MakeSkyDome(int segments = 48);

}  // namespace md
