// metro-dash-scores: the score server on its own. Serves until SIGINT or
// SIGTERM; prints one line on start and one on a failure.
#include <CLI/CLI.hpp>

#include "platform/engine/cli_parse.h"
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <regex>

#include "server/scores/score_server.h"

namespace {

std::string AssetDir() {
  if (const char* env = std::getenv("METRO_DASH_ASSETS"); env && *env) return env;
  return MD_ASSET_DIR;
}

}  // namespace

int main(int argc, char** argv) {
  md::scores::ScoreServerOptions options;
  options.assetDir = AssetDir();
  std::string listen = "127.0.0.1:8470";

  CLI::App app("Metro Dash score server: scores, boards, race stats, missions, daily challenge.",
               "metro-dash-scores");
  app.add_option("--listen", listen, "HOST:PORT to serve on (port 0 picks one)")
      ->check(CLI::Validator(
          [](std::string& v) {
            static const std::regex form(R"(^[^:\s]+:[0-9]{1,5}$)");
            if (!std::regex_match(v, form) || std::stoi(v.substr(v.rfind(':') + 1)) > 65535)
              return std::string("expected HOST:PORT");
            return std::string();
          },
          "HOST:PORT"));
  app.add_option("--database", options.database,
                 "an SQLite file (default scores.sqlite) or a postgresql:// address");
  app.add_option("--store-page", options.storePage,
                 "where ChangeLink.php?index=0 sends the browser");
  app.add_option("--link", options.links,
                 "a further redirect target, ChangeLink.php?index=1 and on (repeatable)");
  app.add_option("--practice-friends", options.practiceFriends,
                 "the practice friends every social account starts with (JSON; default "
                 "online/friends.json among the game's assets)");
  app.add_option("--threads", options.threads, "requests served at once")
      ->check(CLI::Range(1, 256));
  if (md::CommandLineOutcome parsed = md::ParseWithOneLineErrors(app, argc, argv, "metro-dash-scores");
      parsed.exitCode >= 0) {
    std::fputs((parsed.message + (parsed.exitCode ? "\n" : "")).c_str(), parsed.exitCode ? stderr : stdout);
    return parsed.exitCode;
  }
  options.host = listen.substr(0, listen.rfind(':'));
  options.port = std::stoi(listen.substr(listen.rfind(':') + 1));

  // The signals are taken by sigwait below, not by a handler, so the worker
  // threads started next never see them.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  std::string error;
  std::unique_ptr<md::scores::ScoreServer> server = md::scores::ScoreServer::Start(options, error);
  if (!server) {
    std::fprintf(stderr, "metro-dash-scores: %s\n", error.c_str());
    return 1;
  }
  std::printf("metro-dash-scores: serving on http://%s:%d (%s)\n", options.host.c_str(),
              server->port(),
              md::scores::IsPostgresAddress(options.database) ? "PostgreSQL" : "SQLite");
  std::fflush(stdout);

  int signal = 0;
  sigwait(&stopSignals, &signal);
  server->Stop();
  return 0;
}
