// Where this run's online features go, from --score-server and --race-server:
//   embedded[:PORT]  the servers' own code runs in this process on the
//                    loopback port (8470 scores, 8471 races; 0 picks a free
//                    one), data in the player's folder; when another instance
//                    already serves that port, this one joins it
//   off              no server: score requests fail at once, no races
//   URL / HOST:PORT  a shared server elsewhere
// The score server answers on its own threads; the room server runs on one
// thread of its own, and at exit serves up to two seconds more while its
// rooms empty so a race under way can end. An embedded server that can
// neither start nor be joined (a damaged database, say) turns its features
// off for the run, logged once: the game plays on without them.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "app/options.h"

namespace md {

namespace scores {
class ScoreServer;
}
namespace rooms {
class EnetFront;
}

struct OnlineEndpoints {
  std::string scoreMode = "off";  // embedded, joined, url or off
  std::string scoreAddress;       // "http://127.0.0.1:8470"; empty when off
  std::string raceMode = "off";
  std::string raceHost;  // empty when off
  int racePort = 0;
};

class OnlineServers {
 public:
  static constexpr int kScorePort = 8470;
  static constexpr int kRacePort = 8471;
  static constexpr double kRaceDrainSeconds = 2;

  OnlineServers();
  ~OnlineServers();
  OnlineServers(const OnlineServers&) = delete;
  OnlineServers& operator=(const OnlineServers&) = delete;

  // Starts or finds the servers (see above: a failure turns a feature off).
  void Start(const Options& options, const std::string& dataDir, const std::string& assetDir);
  const OnlineEndpoints& Endpoints() const { return endpoints_; }

 private:
  void StartScores(const std::string& setting, const std::string& dataDir,
                   const std::string& assetDir);
  void StartRaces(const std::string& setting);
  void StopRaces();

  OnlineEndpoints endpoints_;
  std::unique_ptr<scores::ScoreServer> scoreServer_;
  std::unique_ptr<rooms::EnetFront> roomServer_;
  std::thread roomThread_;
  std::atomic<bool> stopRooms_{false};
};

// "embedded" → 0 (the default port), "embedded:N" → N, anything else → -1.
int EmbeddedPort(const std::string& setting, int defaultPort);

}  // namespace md
