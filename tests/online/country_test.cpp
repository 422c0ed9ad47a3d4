/*
 * Checks how the player's country code is found, first from the system language and then from a
 * geocoder's reply about the device's position. The early tests call the lookup and parsing
 * functions directly. The later ones run the component in an engine through Launch() and read back
 * the code it saved, the last of them against a small HTTP server on its own thread. The save
 * store and the geocoder's address are shared by the process, so the fixture's destructor resets
 * both.
 */
#include "online/get_country_player.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <thread>

#include "localisation/language_choice.h"
#include "platform/device/device.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/http/http_client.h"
#include "platform/prefs/preferences.h"
#include "state/modules.h"
#include "state/save_load_data.h"

namespace md {
namespace {

// A language without a country gives the text "Null", not an empty string; the save uses the same
// text for no code.
TEST(Country, TheLanguageGivesTheRealCodeWhereTheTablesTextIsNotOne) {
  const std::pair<const char*, const char*> cases[] = {
      {"French", "FR"},    {"Czech", "CZ"},    {"Basque", "ES"},         {"Bulgarian", "BG"},
      {"Faroese", "FO"},   {"Greek", "GR"},    {"Serbo-Croatian", "RS"}, {"English", "US"},
      {"Klingon", "Null"}, {"Unknown", "Null"}};
  for (auto [language, code] : cases)
    EXPECT_EQ(GetCountryPlayer::CountryForLanguage(language), code) << language;
  EXPECT_EQ(ToCountryCode("Czech"), "HK") << "the table the language choice reads is unchanged";
}

// The country component stands between two others: taking the first short name would give "Berlin"
// and taking the last would give "10117".
constexpr const char* kGermany = R"(<?xml version="1.0"?>
<GeocodeResponse><status>OK</status>
 <result><type>street_address</type>
  <address_component><long_name>Berlin</long_name><short_name>Berlin</short_name><type>locality</type></address_component>
  <address_component><long_name>Germany</long_name><short_name>DE</short_name><type>country</type><type>political</type></address_component>
  <address_component><short_name>10117</short_name><type>postal_code</type></address_component>
 </result></GeocodeResponse>)";

TEST(Country, TheGeocodersReplyGivesTheFirstCountryComponentsShortName) {
  EXPECT_EQ(CountryFromGeocodeReply(kGermany), "DE");
  std::string notOk = kGermany;
  // The angle brackets are part of the search, so it hits the whole status text; the 4 is the
  // length of ">OK<".
  notOk.replace(notOk.find(">OK<"), 4, ">ZERO_RESULTS<");
  EXPECT_EQ(CountryFromGeocodeReply(notOk), std::nullopt);
  // A country component without a short name takes the last one seen before it.
  EXPECT_EQ(
      CountryFromGeocodeReply("<r><status>OK</status><result><address_component><short_name>X1"
                              "</short_name></address_component><address_component><type>"
                              "country</type></address_component></result></r>"),
      "X1");
  EXPECT_EQ(CountryFromGeocodeReply(
                "<r><status>OK</status><result><address_component><short_name>"
                "Q</short_name><type>locality</type></address_component></result></r>"),
            std::nullopt)
      << "no country component: nothing";
  EXPECT_EQ(CountryFromGeocodeReply("not xml <"), std::nullopt);
  // The floats are written in their short form, 52.52, and not as the longer digits they would
  // show once widened to double.
  EXPECT_EQ(GeocodeAddress("http://g/maps/api/geocode/xml", {52.52f, 13.405f}),
            "http://g/maps/api/geocode/xml?latlng=52.52,13.405&sensor=true");
}

struct CountryRun : ::testing::Test {
  CountryRun() {
    SaveLoadData::SetStore(&prefs);
    engine.AddSystem(&http);
    engine.SetService<HttpClient>(&http);
    engine.SetService<Device>(&device);
    device.SetSystemLanguageOverride("French");
  }
  ~CountryRun() override {
    SaveLoadData::SetStore(nullptr);
    Modules::geocodingServiceAddress.clear();
  }
  // Plays one start of the game: a new component, 200 frames, then its removal and one more frame.
  // What it saved stays in the preferences, so a second call meets the code kept by the first.
  std::string Launch() {
    GameObject* o = engine.CreateObject("StartUp");
    o->AddComponent<GetCountryPlayer>();
    // Long enough for the request and its reply; the language step is at once.
    for (int i = 0; i < 200; ++i) Frame();
    engine.Destroy(o);
    Frame();
    return SaveLoadData::LoadData("CodeCountry", true);
  }
  void Frame() {
    engine.RunFrame(100);
    // The frames' own clock is not enough: the sockets and the server thread need real time, here
    // at least 0.2 s over the 200 frames.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  Preferences prefs;  // memory only
  Engine engine;
  HttpClient http;
  Device device{""};
};

TEST_F(CountryRun, WithoutThePositionTheLanguageDecidesAndIsKept) {
  EXPECT_EQ(Launch(), "FR");
  device.SetSystemLanguageOverride("German");
  EXPECT_EQ(Launch(), "FR") << "kept: the language step runs only while none is kept";
  // A saved "Null" counts as nothing kept, so the language step runs again and German gives DE.
  SaveLoadData::SaveData("CodeCountry", "Null", true);
  EXPECT_EQ(Launch(), "DE");
}

TEST_F(CountryRun, APositionInGermanyTurnsFranceIntoGermanyAndABadReplyChangesNothing) {
  httplib::Server geocoder;
  std::string reply = kGermany;
  // The handler reads the reply by reference on the server's thread, which is why the test changes
  // it only between launches.
  geocoder.Get("/maps/api/geocode/xml", [&](const httplib::Request& req, httplib::Response& res) {
    EXPECT_EQ(req.get_param_value("sensor"), "true");
    res.set_content(reply, "text/xml");
  });
  geocoder.set_keep_alive_max_count(1);  // so stop() need not wait out an idle connection
  // The port is bound before the thread starts, so its number is known when the address is put
  // together.
  const int port = geocoder.bind_to_any_port("127.0.0.1");
  std::thread serving([&] { geocoder.listen_after_bind(); });
  Modules::geocodingServiceAddress =
      "http://127.0.0.1:" + std::to_string(port) + "/maps/api/geocode/xml";
  FixedLocation berlin({52.52f, 13.405f});
  engine.SetService<LocationService>(&berlin);
  reply.replace(reply.find(">OK<"), 4, ">OVER_QUERY_LIMIT<");
  EXPECT_EQ(Launch(), "FR") << "a status other than OK changes nothing";
  reply = kGermany;
  // FR is already kept from the launch before, so this also shows that a position replaces a kept
  // code, which the language step does not do.
  EXPECT_EQ(Launch(), "DE");
  EXPECT_EQ(berlin.Status(), LocationStatus::kStopped) << "the sensor is let go once read";
  // stop() makes the listening call return so that join() can finish. Both must come before the
  // end of the test, as the thread uses locals and destroying an unjoined thread ends the process.
  geocoder.stop();
  serving.join();
}

}  // namespace
}  // namespace md
