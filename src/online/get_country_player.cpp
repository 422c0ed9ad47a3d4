/*
 * Finds the player's country code and keeps it in the save store. OnCreate first makes sure a code
 * is there, guessed from the system language if need be. Where location is enabled, FindByLocation
 * then gets a position, asks the geocoding service about it and overwrites the code with the
 * country it names. A failure on that way just ends the routine, so the code stored before
 * remains.
 */
#include "online/get_country_player.h"

#include <charconv>
#include <pugixml.hpp>

#include "localisation/language_choice.h"
#include "platform/device/device.h"
#include "platform/engine/engine.h"
#include "platform/http/http_client.h"
#include "state/modules.h"
#include "state/modules_save.h"
#include "state/save_load_data.h"

namespace md {
namespace {

// std::to_chars writes a decimal point whatever the locale, which matters because a comma
// separates the two coordinates in the address.
std::string FloatText(float value) {
  char text[32];
  auto [end, ec] = std::to_chars(text, text + sizeof text, value);
  return ec == std::errc() ? std::string(text, end) : std::string("0");
}

}  // namespace

std::string GetCountryPlayer::CountryForLanguage(std::string_view language) {
  // The table's texts for these languages are not their countries' codes.
  constexpr std::pair<std::string_view, std::string_view> kRealCodes[] = {
      {"Basque", "ES"},  {"Bulgarian", "BG"}, {"Czech", "CZ"},
      {"Faroese", "FO"}, {"Greek", "GR"},     {"Serbo-Croatian", "RS"}};
  for (auto [name, code] : kRealCodes)
    if (name == language) return std::string(code);
  return ToCountryCode(language);
}

// A fix of 10.5 and 20.25 adds "?latlng=10.5,20.25&sensor=true" to the service address.
std::string GeocodeAddress(std::string_view service, LocationFix fix) {
  return std::string(service) + "?latlng=" + FloatText(fix.latitude) + "," +
         FloatText(fix.longitude) + "&sensor=true";
}

// Gives a country only for a well-formed reply whose status is "OK", and looks only at the first
// result. pugixml returns empty text for missing nodes, so an empty status element fails the
// comparison without a check of its own.
std::optional<std::string> CountryFromGeocodeReply(std::string_view xml) {
  pugi::xml_document doc;
  if (!doc.load_buffer(xml.data(), xml.size())) return std::nullopt;
  pugi::xml_node status =
      doc.find_node([](pugi::xml_node n) { return std::string_view(n.name()) == "status"; });
  if (!status || std::string_view(status.first_child().value()) != "OK") return std::nullopt;
  pugi::xml_node result =
      doc.find_node([](pugi::xml_node n) { return std::string_view(n.name()) == "result"; });
  if (!result) return std::nullopt;
  // The candidate is not cleared between components: a country component
  // without a short name takes the last one seen before it.
  std::optional<std::string> candidate;
  // All fields of a component are read before the decision, so "type" and "short_name" may come in
  // either order. A component with short name "CZ" and a type "country" gives "CZ"; the components
  // after it are not read.
  for (pugi::xml_node component : result.children("address_component")) {
    bool isCountry = false;
    for (pugi::xml_node field : component.children()) {
      const std::string_view name = field.name();
      if (name == "short_name") candidate = field.first_child().value();
      if (name == "type" && std::string_view(field.first_child().value()) == "country")
        isCountry = true;
    }
    if (isCountry) return candidate;
  }
  return std::nullopt;
}

// The text "Null" counts as nothing stored. A code already kept is not replaced by the language
// guess, so one found by location lasts into later runs.
void GetCountryPlayer::OnCreate() {
  const std::string kept = SaveLoadData::LoadData(nameVarCodeCountry, true);
  if (kept.empty() || kept == "Null") {
    Device* device = GetEngine().GetService<Device>();
    const std::string language = device ? device->SystemLanguage() : Device("").SystemLanguage();
    SaveLoadData::SaveData(nameVarCodeCountry, CountryForLanguage(language), true);
  }
  LocationService* location = GetEngine().GetService<LocationService>();
  if (location && location->Enabled()) StartRoutine(FindByLocation(location));
}

// Checks the status about once a second for up to kWaitSeconds. The seconds are unscaled, so a
// paused or slowed game does not stretch the wait.
Routine GetCountryPlayer::FindByLocation(LocationService* location) {
  location->Start();
  int budget = kWaitSeconds;
  while (location->Status() == LocationStatus::kInitialising && budget > 0) {
    co_await WaitSecondsUnscaled{1};
    --budget;
  }
  // A used-up budget ends the search even if the position came during the last second.
  if (budget == 0 || location->Status() == LocationStatus::kFailed) co_return;
  const LocationFix fix = location->LastFix();
  location->Stop();
  HttpClient* http = GetEngine().GetService<HttpClient>();
  if (!http || Modules::geocodingServiceAddress.empty()) co_return;
  HttpRequestRef reply = http->Get(GeocodeAddress(Modules::geocodingServiceAddress, fix));
  co_await reply->Wait();
  if (!reply->Ok()) co_return;
  // The store is written only when a country was found, so an unusable reply leaves the earlier
  // code in place.
  if (std::optional<std::string> country = CountryFromGeocodeReply(reply->Text()))
    SaveLoadData::SaveData(nameVarCodeCountry, *country, true);
}

}  // namespace md
