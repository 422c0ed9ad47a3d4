/*
 * Turns the two server settings into the endpoints the game connects to, starting a server in this
 * process where a setting asks for one. Start handles scores first and then races, and a score
 * server that fails to start does not keep the races from starting. The outcome of each is left in
 * endpoints_, whose modes stay off unless a path below sets them.
 */
#include "app/online_servers.h"

#include <charconv>

#include "platform/engine/log.h"
#include "server/rooms/enet_front.h"
#include "server/scores/score_server.h"

namespace md {

// Returns -1 for anything but a well-formed embedded setting, and the callers then read the
// setting as a remote address.
int EmbeddedPort(const std::string& setting, int defaultPort) {
  if (setting == "embedded") return defaultPort;
  constexpr std::string_view prefix = "embedded:";
  if (!setting.starts_with(prefix)) return -1;
  int port = -1;
  const char* begin = setting.data() + prefix.size();
  const char* end = setting.data() + setting.size();
  auto [ptr, ec] = std::from_chars(begin, end, port);
  // The number must fill the whole rest of the text: embedded:9000 gives 9000 and embedded:0 gives
  // 0, while embedded:, embedded:90x and embedded:70000 give -1.
  return ec == std::errc() && ptr == end && port >= 0 && port <= 65535 ? port : -1;
}

OnlineServers::OnlineServers() = default;

OnlineServers::~OnlineServers() {
  StopRaces();
  if (scoreServer_) scoreServer_->Stop();
}

void OnlineServers::Start(const Options& options, const std::string& dataDir,
                          const std::string& assetDir) {
  StartScores(options.scoreServer, dataDir, assetDir);
  StartRaces(options.raceServer);
}

void OnlineServers::StartScores(const std::string& setting, const std::string& dataDir,
                                const std::string& assetDir) {
  if (setting == "off") return;
  const int port = EmbeddedPort(setting, kScorePort);
  if (port < 0) {  // a shared server's address, checked by the command line
    endpoints_.scoreMode = "url";
    // Trailing slashes are dropped, so the address has the same form as the loopback ones below.
    endpoints_.scoreAddress = setting;
    while (endpoints_.scoreAddress.ends_with('/')) endpoints_.scoreAddress.pop_back();
    return;
  }
  scores::ScoreServerOptions o;
  o.host = "127.0.0.1";
  o.port = port;
  o.database = dataDir + "/scores.sqlite";
  o.assetDir = assetDir;
  o.practiceFriends = assetDir + "/online/friends.json";
  o.threads = 4;  // one player and a few requests a second
  std::string startError;
  scores::StartFailure failure = scores::StartFailure::kNone;
  scoreServer_ = scores::ScoreServer::Start(o, startError, &failure);
  if (scoreServer_) {
    endpoints_.scoreMode = "embedded";
    // The port is asked of the server, since a request for port 0 leaves the choice open until it
    // has started.
    endpoints_.scoreAddress = "http://127.0.0.1:" + std::to_string(scoreServer_->port());
    return;
  }
  if (failure == scores::StartFailure::kAddressInUse && port != 0) {
    // Another instance of the game (or a server) already serves here.
    endpoints_.scoreMode = "joined";
    endpoints_.scoreAddress = "http://127.0.0.1:" + std::to_string(port);
    Log(LogLevel::kInfo, "scores: joined the score server already on port " + std::to_string(port));
    return;
  }
  // The game plays on without its boards rather than not at all.
  LogError("scores: the embedded score server cannot start (" + startError +
           "); the online features are off for this run");
}

void OnlineServers::StartRaces(const std::string& setting) {
  if (setting == "off") return;
  const int port = EmbeddedPort(setting, kRacePort);
  if (port < 0) {  // HOST:PORT, checked by the command line
    // Splitting at the last colon keeps earlier ones in the host: [::1]:9000 gives [::1] and 9000.
    const size_t colon = setting.rfind(':');
    endpoints_.raceMode = "url";
    endpoints_.raceHost = setting.substr(0, colon);
    endpoints_.racePort = std::stoi(setting.substr(colon + 1));
    return;
  }
  rooms::EnetFrontOptions o;
  o.host = "127.0.0.1";
  o.port = static_cast<uint16_t>(port);
  std::string openError;
  roomServer_ = rooms::EnetFront::Open(o, &openError);
  endpoints_.raceHost = "127.0.0.1";
  if (!roomServer_) {
    // On the loopback address a fixed port fails to bind only when something
    // serves it already: join that instance.
    if (port == 0) {
      LogError("rooms: the embedded room server cannot start (" + openError +
               "); races are off for this run");
      // The mode is still off here, so the host set above is emptied to match.
      endpoints_.raceHost.clear();
      return;
    }
    endpoints_.raceMode = "joined";
    endpoints_.racePort = port;
    Log(LogLevel::kInfo, "rooms: joined the room server already on port " + std::to_string(port));
    return;
  }
  endpoints_.raceMode = "embedded";
  endpoints_.racePort = roomServer_->Port();
  // The thread reaches the server and the stop flag through this object, so it must be joined
  // before either is destroyed.
  roomThread_ = std::thread([this] {
    roomServer_->RunUntil(stopRooms_);
    roomServer_->Drain(kRaceDrainSeconds);
  });
}

void OnlineServers::StopRaces() {
  // The order matters: the flag ends RunUntil, the join waits out the drain, and only then is the
  // server destroyed. With no thread started, the join is skipped.
  stopRooms_ = true;
  if (roomThread_.joinable()) roomThread_.join();
  roomServer_.reset();
}

}  // namespace md
