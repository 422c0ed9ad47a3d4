// The HTTP client: requests run on libcurl's multi interface, which the loop
// polls once per frame (FrameBegin), so replies arrive on the main thread
// between frames and nothing blocks. Only http and https are spoken, redirects
// included; every request has a connect and a total time-out and a cap on the
// size of its reply.
//
// A routine waits for a reply with
//
//   HttpRequestRef r = http->Get(url);
//   co_await r->Wait();
//   if (r->Text().empty()) ...   // failure reads as the empty text
//
// The handle keeps the request alive, so a routine that ends early leaves
// nothing dangling; the client cancels whatever is still running when it goes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/routine.h"

namespace md {

struct HttpOptions {
  double connectTimeoutSeconds = 5;
  double totalTimeoutSeconds = 15;
  size_t maxReplyBytes = 4 * 1024 * 1024;
  int maxRedirects = 5;
};

class HttpRequest {
 public:
  bool Done() const { return done_; }
  // Finished with a 2xx reply.
  bool Ok() const { return done_ && ok_; }
  // The reply body as text; empty until done and on any failure.
  const std::string& Text() const { return ok_ ? body_ : empty_; }
  // The reply body as bytes (pictures); empty on failure.
  const std::vector<uint8_t>& Bytes() const;
  int Status() const { return status_; }  // 0 when no reply arrived
  // Why it failed (empty when it did not).
  const std::string& Error() const { return error_; }
  const std::string& Url() const { return url_; }
  WaitUntil Wait() const {
    return WaitUntil{[self = self_.lock()] { return !self || self->done_; }};
  }

 private:
  friend class HttpClient;
  std::weak_ptr<HttpRequest> self_;
  std::string url_;
  std::string postBody_;
  bool isPost_ = false;
  bool done_ = false;
  bool ok_ = false;
  int status_ = 0;
  std::string body_;
  std::string error_;
  mutable std::vector<uint8_t> bytes_;
  mutable bool bytesMade_ = false;
  void* easy_ = nullptr;     // CURL*
  void* headers_ = nullptr;  // curl_slist* of the request's own headers
  size_t cap_ = 0;
  bool overCap_ = false;
  static inline const std::string empty_;
  static inline const std::vector<uint8_t> emptyBytes_;
};

using HttpRequestRef = std::shared_ptr<HttpRequest>;
using HttpForm = std::vector<std::pair<std::string, std::string>>;
// Request headers as "Name: value" lines. They are never logged, so they may
// carry a token.
using HttpHeaders = std::vector<std::string>;

class HttpClient : public EngineSystem {
 public:
  explicit HttpClient(HttpOptions options = {});
  ~HttpClient() override;
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  HttpRequestRef Get(std::string_view url);
  // A GET whose reply may be at most `maxReplyBytes` (below the client's own
  // cap): pictures from other players' addresses stop at their limit.
  HttpRequestRef Get(std::string_view url, size_t maxReplyBytes);
  // The same with headers of the caller's own.
  HttpRequestRef Get(std::string_view url, const HttpHeaders& headers, size_t maxReplyBytes);
  // An application/x-www-form-urlencoded POST of `fields`, in order.
  HttpRequestRef Post(std::string_view url, const HttpForm& fields);
  HttpRequestRef Post(std::string_view url, const HttpForm& fields, const HttpHeaders& headers);
  static std::string EncodeForm(const HttpForm& fields);

  // Moves transfers along and finishes the requests whose replies are in.
  void Poll();
  // Polls until every request is done or `seconds` of real time pass, waiting
  // on the sockets in between (tools and tests; the game polls per frame).
  void RunUntilIdle(double seconds);
  size_t Pending() const { return active_.size(); }
  const HttpOptions& Options() const { return options_; }

  void FrameBegin(Engine&) override { Poll(); }

 private:
  HttpRequestRef Start(std::string_view url, bool post, std::string body,
                       const HttpHeaders& headers = {});
  static void Release(HttpRequest& r);
  void Finish(HttpRequest& r, int curlCode);
  void Fail(HttpRequest& r, std::string why);
  static size_t OnData(char* data, size_t size, size_t count, void* user);

  HttpOptions options_;
  void* multi_ = nullptr;  // CURLM*
  std::vector<HttpRequestRef> active_;
};

}  // namespace md
