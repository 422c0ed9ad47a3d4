// The player's country for the country boards, decided once a launch and kept
// in the save store under "CodeCountry": from the device's language when none
// is kept yet, then, when the player allows the position to be used, from
// where the device is, through a reverse-geocoding service.
//
// The language step uses the real country code where the language table's
// text is not one (Basque, Bulgarian, Czech, Faroese, Greek and
// Serbo-Croatian); the table itself, which also picks the game's language,
// stays as it is.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/device/location.h"
#include "platform/engine/component.h"

namespace md {

class GetCountryPlayer : public Component {
  MD_COMPONENT(GetCountryPlayer)

 public:
  static constexpr int kWaitSeconds = 20;  // for the position to settle

  std::string nameVarCodeCountry = "CodeCountry";

  static void Describe(TypeBuilder<GetCountryPlayer>& t) {
    t.Field("nameVarCodeCountry", &GetCountryPlayer::nameVarCodeCountry);
  }

  void OnCreate() override;

  // The country text a device language gives ("Null" when it gives none).
  static std::string CountryForLanguage(std::string_view language);

 private:
  Routine FindByLocation(LocationService* location);
};

// The reverse-geocoding request for a position.
std::string GeocodeAddress(std::string_view service, LocationFix fix);
// The country's short name in a reverse-geocoding reply: the "short_name" of
// the first address component of the first result whose "type" is
// "country". None when the status is not "OK", the reply is not XML or no
// component is a country.
std::optional<std::string> CountryFromGeocodeReply(std::string_view xml);

}  // namespace md
