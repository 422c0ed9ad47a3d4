// Where the device is, for the country boards. A desktop has no location
// sensor the game may ask, so the service is off unless a setting supplies a
// position (FixedLocation); then it behaves as a sensor that needs a moment to
// settle.
#pragma once

#include <memory>

namespace md {

enum class LocationStatus { kStopped, kInitialising, kRunning, kFailed };

struct LocationFix {
  float latitude = 0, longitude = 0;
};

class LocationService {
 public:
  virtual ~LocationService() = default;
  // Whether the player allows the game to use the position at all.
  virtual bool Enabled() const = 0;
  virtual void Start() = 0;
  virtual void Stop() = 0;
  virtual LocationStatus Status() const = 0;
  virtual LocationFix LastFix() const = 0;
};

// No position, ever: the default.
class NoLocation : public LocationService {
 public:
  bool Enabled() const override { return false; }
  void Start() override {}
  void Stop() override {}
  LocationStatus Status() const override { return LocationStatus::kFailed; }
  LocationFix LastFix() const override { return {}; }
};

// A position given by a setting: running as soon as it is started.
class FixedLocation : public LocationService {
 public:
  explicit FixedLocation(LocationFix fix) : fix_(fix) {}
  bool Enabled() const override { return true; }
  void Start() override { status_ = LocationStatus::kRunning; }
  void Stop() override { status_ = LocationStatus::kStopped; }
  LocationStatus Status() const override { return status_; }
  LocationFix LastFix() const override { return fix_; }

 private:
  LocationFix fix_;
  LocationStatus status_ = LocationStatus::kStopped;
};

// "48.85,2.35" → a fixed position; anything else → no location.
std::unique_ptr<LocationService> LocationFromSetting(const char* latitudeCommaLongitude);

}  // namespace md
