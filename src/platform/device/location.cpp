/*
 * Turns a "latitude,longitude" text into a location service, or one without a position.
 */
#include "platform/device/location.h"

#include <cmath>
#include <cstdio>

namespace md {

std::unique_ptr<LocationService> LocationFromSetting(const char* setting) {
  float lat = 0, lon = 0;
  // Catches trailing text: "48.85,2.35x" converts three items, not two, and is refused.
  char rest = 0;
  if (setting && std::sscanf(setting, "%f,%f%c", &lat, &lon, &rest) == 2 && std::isfinite(lat) &&
      std::isfinite(lon) && std::fabs(lat) <= 90 && std::fabs(lon) <= 180)
    return std::make_unique<FixedLocation>(LocationFix{lat, lon});
  return std::make_unique<NoLocation>();
}

}  // namespace md
