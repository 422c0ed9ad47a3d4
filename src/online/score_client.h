// The game's side of the score server: the six requests as the pages and
// loaders send them, on an HTTP client of its own whose limits suit the
// server's small text replies (connect 5 s, whole request 20 s, replies up to
// 64 KiB). It is an engine service polled once a frame, before any component,
// and sees every reply first: a post's "Done" clears the race batch it
// carried, and failures are counted for the run report.
//
// Owners wait for a request as they wait for any:
//
//   HttpRequestRef r = client->PostScore();
//   if (r) co_await r->Wait();
//   statusPost = !r || IsPostDone(r->Text());
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "online/race_batch.h"
#include "online/score_requests.h"
#include "platform/engine/engine.h"
#include "platform/http/http_client.h"

namespace md {

class Device;

class ScoreClient : public EngineSystem {
 public:
  static HttpOptions Limits();

  // `device` gives the install's identifier and secret (null: tests and
  // tools, which post as "Null" and so send nothing).
  explicit ScoreClient(Device* device);
  ~ScoreClient() override;

  // The best score and the race batch. Null when nothing is sent: the
  // device's identifier is "Null" (the post then counts as done for its owner).
  HttpRequestRef PostScore();
  HttpRequestRef GetBoard(BoardKind board);
  HttpRequestRef GetMissions();
  HttpRequestRef GetChallenge();

  struct Stats {
    int posts = 0, postsDone = 0, failedRequests = 0;
  };
  const Stats& GetStats() const { return stats_; }
  const RaceBatch& Batch() const { return batch_; }

  void FrameBegin(Engine&) override { Poll(); }
  // Moves the requests along and settles the finished ones.
  void Poll();
  HttpClient& Http() { return http_; }

 private:
  struct Watched {
    HttpRequestRef request;
    std::string batch;  // posts: the batch the post carried
    bool post = false;
  };
  HttpRequestRef Send(const std::string& url, const HttpForm& form, bool post, std::string batch);

  HttpClient http_;
  Device* device_;
  RaceBatch batch_;
  std::vector<Watched> watched_;
  Stats stats_;
};

}  // namespace md
