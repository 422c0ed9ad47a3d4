// metro-dash-rooms: the race room server on its own.
#include <CLI/CLI.hpp>

#include "platform/engine/cli_parse.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <string>

#include "server/rooms/enet_front.h"
#include "server/rooms/listen_address.h"

namespace {

// Set by the signal handler and passed to RunUntil in main, which is how Ctrl+C or a SIGTERM ends
// serving.
std::atomic<bool> gStop{false};

void OnSignal(int) {
  gStop.store(true);
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app("Metro Dash race rooms: the lobby, rooms of two and their relayed calls.",
               "metro-dash-rooms");
  std::string listen = "127.0.0.1:" + std::to_string(md::rooms::kDefaultRoomsPort);
  size_t maxPeers = 4000;
  app.add_option("--listen", listen, "HOST:PORT to serve on (port 0 picks a free one)")
      ->capture_default_str()
      ->check([](const std::string& v) {
        std::string host;
        uint16_t port = 0;
        // CLI11 takes an empty string as valid and a non-empty one as the error text to show.
        return md::rooms::ParseListenAddress(v, &host, &port) ? std::string()
                                                              : std::string("expected HOST:PORT");
      });
  app.add_option("--max-peers", maxPeers, "connections served at once")
      ->capture_default_str()
      ->check(CLI::Range(size_t{1}, md::rooms::kMaxEnetPeers));
  // A negative exit code means carry on; zero or more ends the program here, with stderr used for
  // failures.
  if (md::CommandLineOutcome parsed = md::ParseWithOneLineErrors(app, argc, argv, "metro-dash-rooms");
      parsed.exitCode >= 0) {
    std::fputs((parsed.message + (parsed.exitCode ? "\n" : "")).c_str(), parsed.exitCode ? stderr : stdout);
    return parsed.exitCode;
  }

  md::rooms::EnetFrontOptions options;
  // The result needs no check: a given value has passed the check above, and the default is built
  // as HOST:PORT.
  md::rooms::ParseListenAddress(listen, &options.host, &options.port);
  options.maxPeers = maxPeers;
  std::string error;
  std::unique_ptr<md::rooms::EnetFront> front = md::rooms::EnetFront::Open(options, &error);
  if (!front) {
    std::fprintf(stderr, "metro-dash-rooms: %s\n", error.c_str());
    return 1;
  }
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  // The port comes from the front, not the options, because with port 0 the options do not say
  // which was picked.
  std::printf("metro-dash-rooms: serving on %s:%u\n", options.host.c_str(),
              static_cast<unsigned>(front->Port()));
  // Piped output is usually block-buffered, so without the flush a parent process might not see
  // this line while the server runs.
  std::fflush(stdout);
  front->RunUntil(gStop);
  const auto& stats = front->Service().Stats();
  std::printf("metro-dash-rooms: stopped; %llu messages, %llu refused\n",
              static_cast<unsigned long long>(stats.received),
              static_cast<unsigned long long>(stats.refused));
  return 0;
}
