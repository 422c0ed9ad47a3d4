#include "server/scores/score_server.h"

#include "platform/social/social_account_rules.h"
#include "server/scores/content_file.h"
#include "server/scores/graph_service.h"
#include "server/scores/http_front.h"
#include "server/scores/pg_store.h"
#include "server/scores/sqlite_store.h"

namespace md::scores {

struct ScoreServer::Parts {
  std::unique_ptr<ScoreStore> store;
  AccountStore* accounts = nullptr;  // the same store, seen as the accounts' keeper
  std::optional<DailyContent> daily;
  std::optional<PracticeFriends> practice;
  std::unique_ptr<ScoreService> service;
  std::unique_ptr<GraphService> graph;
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

  // The pages and pictures served as they are authored; `name` is below the
  // asset folder.
  auto read = [&](const std::string& name, std::string& out) {
    return ReadContentFile(options.assetDir + "/" + name, out, error);
  };
  std::string icon, privacy;
  if (!read("online/link_icon.png", icon) || !read("online/privacy.html", privacy)) {
    why = StartFailure::kContent;
    return nullptr;
  }
  p.practice = PracticeFriends::Load(
      options.practiceFriends.empty() ? online + "friends.json" : options.practiceFriends, error);
  if (!p.practice) {
    why = StartFailure::kContent;
    return nullptr;
  }
  std::vector<std::string> portraits(kSocialPortraitCount);
  for (int i = 0; i < kSocialPortraitCount; ++i)
    if (!read(SocialPortraitFile(i), portraits[static_cast<std::size_t>(i)])) {
      why = StartFailure::kContent;
      return nullptr;
    }

  p.front = std::make_unique<HttpFront>(std::move(icon), options.threads, std::move(privacy));
  bool inUse = false;
  if (!p.front->Bind(options.host, options.port, error, inUse)) {
    why = inUse ? StartFailure::kAddressInUse : StartFailure::kAddress;
    return nullptr;
  }

  if (IsPostgresAddress(options.database)) {
    std::unique_ptr<PgStore> store = PgStore::Open(options.database, error);
    p.accounts = store.get();
    p.store = std::move(store);
  } else {
    std::unique_ptr<SqliteStore> store = SqliteStore::Open(options.database, error);
    p.accounts = store.get();
    p.store = std::move(store);
  }
  if (!p.store) {
    why = StartFailure::kDatabase;
    return nullptr;
  }

  std::vector<std::string> targets = {options.storePage};
  targets.insert(targets.end(), options.links.begin(), options.links.end());
  p.service = std::make_unique<ScoreService>(*p.store, *p.daily, std::move(targets), options.clock);
  p.graph =
      std::make_unique<GraphService>(*p.accounts, *p.practice, std::move(portraits), options.clock);
  p.front->Serve(*p.service, p.graph.get());
  return server;
}

int ScoreServer::port() const {
  return parts_->front ? parts_->front->port() : 0;
}

void ScoreServer::Stop() {
  if (parts_->front) parts_->front->Stop();
}

}  // namespace md::scores
