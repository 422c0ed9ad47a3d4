// A score server on a free loopback port with a fresh SQLite file and a clock
// the test sets, spoken to over real HTTP.
#pragma once

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../../platform/prefs/temp_dir.h"
#include "platform/engine/log.h"
#include "server/scores/score_server.h"

namespace md::scores::test {

using md::test::TempDir;

// Splits a board reply into its rows, each split into its fields.
inline std::vector<std::vector<std::string>> Rows(const std::string& reply) {
  std::vector<std::vector<std::string>> rows;
  std::size_t start = 0;
  while (start < reply.size()) {
    std::size_t end = reply.find('\n', start);
    if (end == std::string::npos) end = reply.size();
    std::vector<std::string> fields;
    std::size_t f = start;
    while (true) {
      const std::size_t semi = reply.find(';', f);
      if (semi == std::string::npos || semi > end) {
        fields.push_back(reply.substr(f, end - f));
        break;
      }
      fields.push_back(reply.substr(f, semi - f));
      f = semi + 1;
    }
    rows.push_back(std::move(fields));
    start = end + 1;
  }
  return rows;
}

class ScoreServerTest : public ::testing::Test {
 protected:
  // 2026-12-25 12:00 UTC
  static constexpr std::int64_t kNoonMicros = 1798200000LL * 1'000'000;

  void SetUp() override {
    SetLogLevel(LogLevel::kWarning);
    ASSERT_FALSE(dir.path.empty());
    ScoreServerOptions options;
    options.port = 0;
    options.database = dbPath();
    options.assetDir = MD_ASSET_DIR;
    options.storePage = "https://store.example/metro-dash";
    options.links = {"https://news.example/metro-dash"};
    options.threads = 4;
    options.clock = [this] { return now.load(); };
    std::string error;
    server = ScoreServer::Start(options, error);
    ASSERT_TRUE(server) << error;
    client = std::make_unique<httplib::Client>("127.0.0.1", server->port());
  }

  std::string dbPath() const { return dir.path + "/scores.sqlite"; }

  // The reply text of a POST; "(no reply)" when the request itself failed.
  std::string Call(const std::string& path, const httplib::Params& form) {
    httplib::Result r = client->Post(path.c_str(), form);
    if (!r) return "(no reply)";
    return r->body;
  }

  // A post with the game's fields; `extra` adds or repeats fields at the end.
  std::string PostScore(const std::string& id, const std::string& name, std::int64_t score,
                        const std::string& country = "US", const httplib::Params& extra = {}) {
    httplib::Params form = {{"table", "useMetroDash"},
                            {"idUser", id},
                            {"name", name},
                            {"avatar", "Null"},
                            {"score", std::to_string(score)},
                            {"country", country},
                            {"win", "0"},
                            {"lose", "0"},
                            {"fail", "0"}};
    for (const auto& [k, v] : extra) {
      auto it = form.find(k);
      if (it != form.end()) form.erase(it);
      form.emplace(k, v);
    }
    return Call("/PostScoreMD.php", form);
  }

  std::string Board(const std::string& path, const std::string& limit = "30",
                    const std::string& country = "US") {
    httplib::Params form = {{"table", "useMetroDash"}, {"limit", limit}};
    if (path == "/GetScoreCountryMD.php") form.emplace("country", country);
    return Call(path, form);
  }

  TempDir dir;
  std::atomic<std::int64_t> now{kNoonMicros};
  std::unique_ptr<ScoreServer> server;
  std::unique_ptr<httplib::Client> client;
};

}  // namespace md::scores::test
