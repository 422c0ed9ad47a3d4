// The whole score server as one object: store, daily content, service and
// HTTP front. `metro-dash-scores` is a thin main around it, and the game
// embeds the same object to serve on the loopback port in-process.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "server/scores/score_service.h"

namespace md::scores {

// The redirect's index 0 when no store page is given on the command line.
inline constexpr const char* kDefaultStorePage = "https://example.com/metro-dash";

struct ScoreServerOptions {
  std::string host = "127.0.0.1";
  int port = 8470;  // 0 picks a free port
  // An SQLite file, or a postgresql:// (or postgres://) address.
  std::string database = "scores.sqlite";
  std::string storePage = kDefaultStorePage;
  // Further redirect targets, index 1 onwards.
  std::vector<std::string> links;
  // The authored content: online/daily.json, online/link_icon.png,
  // online/privacy.html and the social portraits (online/portraits/) below it.
  std::string assetDir;
  // The practice friends every social account starts with; empty:
  // online/friends.json below `assetDir`.
  std::string practiceFriends;
  int threads = 8;
  ScoreService::Clock clock;  // empty: the system clock
};

bool IsPostgresAddress(const std::string& database);

// Why a start failed. The game's embedded mode joins the instance already
// serving when the address is in use, and reports anything else.
enum class StartFailure { kNone, kContent, kDatabase, kAddressInUse, kAddress };

class ScoreServer {
 public:
  // Null with `error` set (never holding a database password) when the
  // content, the database or the address fails.
  static std::unique_ptr<ScoreServer> Start(const ScoreServerOptions& options, std::string& error,
                                            StartFailure* failure = nullptr);
  ~ScoreServer();

  int port() const;
  void Stop();

 private:
  ScoreServer();
  struct Parts;
  std::unique_ptr<Parts> parts_;
};

}  // namespace md::scores
