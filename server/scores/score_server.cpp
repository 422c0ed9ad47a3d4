#include "server/scores/score_server.h"

#include <fstream>
#include <sstream>

#include "server/scores/http_front.h"
#include "server/scores/pg_store.h"
#include "server/scores/sqlite_store.h"

namespace md::scores {

struct ScoreServer::Parts {
  std::unique_ptr<ScoreStore> store;
  std::optional<DailyContent> daily;
  std::unique_ptr<ScoreService> service;
  std::unique_ptr<HttpFront> front;
};

bool IsPostgresAddress(const std::string& database) {
  return database.starts_with("postgresql://") || database.starts_with("postgres://");
}

ScoreServer::ScoreServer() : parts_(std::make_unique<Parts>()) {}

ScoreServer::~ScoreServer() {
  Stop();
}

std::unique_ptr<ScoreServer> ScoreServer::Start(const ScoreServerOptions& options,
                                                std::string& error, StartFailure* failure) {
  StartFailure ignored;
  StartFailure& why = failure ? *failure : ignored;
  why = StartFailure::kNone;
  std::unique_ptr<ScoreServer> server(new ScoreServer());
  Parts& p = *server->parts_;

  const std::string online = options.assetDir + "/online/";
  p.daily = DailyContent::Load(online + "daily.json", error);
  if (!p.daily) {
    why = StartFailure::kContent;
    return nullptr;
  }

  // The pages served as they are authored.
  auto read = [&](const char* name, std::string& out) {
    std::ifstream in(online + name, std::ios::binary);
    if (!in) {
      error = online + name + ": cannot be read";
      return false;
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    out = bytes.str();
    return true;
  };
  std::string icon, privacy;
  if (!read("link_icon.png", icon) || !read("privacy.html", privacy)) {
    why = StartFailure::kContent;
    return nullptr;
  }

  p.front = std::make_unique<HttpFront>(std::move(icon), options.threads, std::move(privacy));
  bool inUse = false;
  if (!p.front->Bind(options.host, options.port, error, inUse)) {
    why = inUse ? StartFailure::kAddressInUse : StartFailure::kAddress;
    return nullptr;
  }

  if (IsPostgresAddress(options.database))
    p.store = PgStore::Open(options.database, error);
  else
    p.store = SqliteStore::Open(options.database, error);
  if (!p.store) {
    why = StartFailure::kDatabase;
    return nullptr;
  }

  std::vector<std::string> targets = {options.storePage};
  targets.insert(targets.end(), options.links.begin(), options.links.end());
  p.service = std::make_unique<ScoreService>(*p.store, *p.daily, std::move(targets), options.clock);
  p.front->Serve(*p.service);
  return server;
}

int ScoreServer::port() const {
  return parts_->front ? parts_->front->port() : 0;
}

void ScoreServer::Stop() {
  if (parts_->front) parts_->front->Stop();
}

}  // namespace md::scores
