// The real score server for a test of the game's side: a free loopback port,
// a fresh SQLite file in `database`, the authored content, two threads.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "server/scores/score_server.h"

namespace md::test {

inline std::unique_ptr<scores::ScoreServer> StartLocalScoreServer(const std::string& database) {
  scores::ScoreServerOptions o;
  o.port = 0;
  o.database = database;
  o.assetDir = MD_ASSET_DIR;
  o.threads = 2;
  std::string error;
  std::unique_ptr<scores::ScoreServer> server = scores::ScoreServer::Start(o, error);
  EXPECT_TRUE(server) << error;
  return server;
}

// "http://127.0.0.1:PORT" of `server` (port 0 when it did not start).
inline std::string LocalAddress(const scores::ScoreServer* server) {
  return "http://127.0.0.1:" + std::to_string(server ? server->port() : 0);
}

}  // namespace md::test
