// The score server on HTTP: POST at the six script paths, the rating redirect,
// the link icon and the social network's graph paths, served by cpp-httplib's
// worker threads. The front only moves text between the network and the
// services; it logs no request body (names, secrets) and no header (tokens)
// at all.
#pragma once

#include <memory>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace md::scores {

class ScoreService;
class GraphService;

// A request body above this is refused before it reaches the service; the
// largest real form is well under 2 KiB.
inline constexpr std::size_t kMaxBodyBytes = 8 * 1024;

class HttpFront {
 public:
  // `icon` is the PNG served at the link icon's path and `privacyPage` the
  // HTML of the privacy policy (either empty: 404 there). `threads` is how
  // many requests run at once; a keep-alive connection holds one while it is
  // open.
  HttpFront(std::string icon, int threads, std::string privacyPage = {});
  ~HttpFront();
  HttpFront(const HttpFront&) = delete;
  HttpFront& operator=(const HttpFront&) = delete;

  // Binds `host`:`port` (0 picks a free port). False with `error` set when
  // the address cannot be bound; `inUse` then tells whether something
  // already answers there. Binding comes first so that a server that cannot
  // have its address opens no database.
  bool Bind(const std::string& host, int port, std::string& error, bool& inUse);
  // Serves the bound address on a thread of its own until Stop; the graph
  // paths answer 404 without a graph service.
  void Serve(ScoreService& service, GraphService* graph = nullptr);
  // Stops serving and waits for the requests under way; safe to call twice.
  void Stop();
  int port() const { return port_; }

 private:
  void RunLoop();

  ScoreService* service_ = nullptr;  // set by Serve, before any request
  GraphService* graph_ = nullptr;     // likewise
  std::string icon_;
  std::string privacyPage_;
  int threads_;
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = 0;
};

}  // namespace md::scores
