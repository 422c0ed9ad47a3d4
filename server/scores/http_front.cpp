#include "server/scores/http_front.h"

#include <httplib.h>

#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>

#include "server/scores/graph_service.h"
#include "server/scores/score_service.h"

namespace md::scores {

namespace {

// The game and the benchmark keep one connection per board; the library's
// default of five requests a connection would reconnect all the time.
constexpr std::size_t kKeepAliveRequests = 10000;

// Whether a TCP connect to the address succeeds: the library's failed bind
// does not say why it failed.
bool SomethingListens(const std::string& host, int port) {
  addrinfo hints{};
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) return false;
  bool listens = false;
  for (addrinfo* a = found; a && !listens; a = a->ai_next) {
    const int fd = ::socket(a->ai_family, a->ai_socktype, a->ai_protocol);
    if (fd < 0) continue;
    listens = ::connect(fd, a->ai_addr, a->ai_addrlen) == 0;
    ::close(fd);
  }
  ::freeaddrinfo(found);
  return listens;
}

}  // namespace

HttpFront::HttpFront(std::string icon, int threads, std::string privacyPage)
    : icon_(std::move(icon)),
      privacyPage_(std::move(privacyPage)),
      threads_(threads < 1 ? 1 : threads) {}

HttpFront::~HttpFront() {
  Stop();
}

bool HttpFront::Bind(const std::string& host, int port, std::string& error, bool& inUse) {
  inUse = false;
  server_ = std::make_unique<httplib::Server>();
  httplib::Server& s = *server_;
  const int threads = threads_;
  s.new_task_queue = [threads] {
    return new httplib::ThreadPool(static_cast<std::size_t>(threads));
  };
  // The library's default sets SO_REUSEPORT, which lets a second server
  // bind the same port and take half of the first one's connections (two
  // games on one machine would each serve their own database on 8470).
  // SO_REUSEADDR alone still allows a restart while old connections linger.
  s.set_socket_options([](socket_t sock) {
    int yes = 1;
    ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });
  s.set_payload_max_length(kMaxBodyBytes);
  s.set_keep_alive_max_count(kKeepAliveRequests);
  // An open connection holds a worker thread while it waits; a game sends a
  // few requests around each run, so an idle one is let go soon.
  s.set_keep_alive_timeout(2);
  // Replies are one small write each; without this, Nagle holds each one
  // back for the client's delayed acknowledgement (about 40 ms).
  s.set_tcp_nodelay(true);

  for (const ScriptInfo& info : kScripts) {
    const Script script = info.script;
    s.Post(std::string(info.path), [this, script](const httplib::Request& req,
                                                  httplib::Response& res) {
      if (!service_) {
        res.status = 503;
        return;
      }
      res.set_content(service_->Handle(script, Form::Parse(req.body)), "text/plain; charset=utf-8");
    });
  }
  s.Get(std::string(kChangeLinkPath), [this](const httplib::Request& req, httplib::Response& res) {
    const std::string* target = service_ && req.has_param("index")
                                    ? service_->LinkTarget(req.get_param_value("index"))
                                    : nullptr;
    if (target)
      res.set_redirect(*target, 302);
    else
      res.status = 404;
  });
  s.Get(std::string(kLinkIconPath), [this](const httplib::Request&, httplib::Response& res) {
    if (icon_.empty())
      res.status = 404;
    else
      res.set_content(icon_, "image/png");
  });
  s.Get(std::string(kPrivacyPath), [this](const httplib::Request&, httplib::Response& res) {
    if (privacyPage_.empty())
      res.status = 404;
    else
      res.set_content(privacyPage_, "text/html; charset=utf-8");
  });

  // The graph: the path below the prefix and the query as they came (the
  // library would merge a POST's form into the query's parameters).
  auto graph = [this](const httplib::Request& req, httplib::Response& res) {
    if (!graph_) {
      res.status = 404;
      return;
    }
    GraphCall call;
    call.post = req.method == "POST";
    call.path = std::string_view(req.path).substr(kGraphPrefix.size());
    if (const std::size_t q = req.target.find('?'); q != std::string::npos)
      call.query = Form::Parse(std::string_view(req.target).substr(q + 1));
    if (call.post) call.body = Form::Parse(req.body);
    const std::string authorization = req.get_header_value("Authorization");
    call.authorization = authorization;
    GraphReply reply = graph_->Handle(call);
    res.status = reply.status;
    if (reply.askForToken) res.set_header("WWW-Authenticate", "Bearer");
    res.set_content(std::move(reply.body), reply.contentType);
  };
  const std::string graphPaths = std::string(kGraphPrefix) + "/.*";
  s.Get(graphPaths, graph);
  s.Post(graphPaths, graph);

  if (port == 0) {
    port_ = s.bind_to_any_port(host);
    if (port_ <= 0) {
      error = "cannot listen on " + host + " (any port)";
      server_.reset();
      return false;
    }
  } else {
    if (!s.bind_to_port(host, port)) {
      inUse = SomethingListens(host, port);
      error = "cannot listen on " + host + ":" + std::to_string(port) + (inUse ? " (in use)" : "");
      server_.reset();
      return false;
    }
    port_ = port;
  }
  return true;
}

void HttpFront::Serve(ScoreService& service, GraphService* graph) {
  service_ = &service;
  graph_ = graph;
  RunLoop();
}

void HttpFront::RunLoop() {
  httplib::Server& s = *server_;
  auto ended = std::make_shared<std::atomic<bool>>(false);
  thread_ = std::thread([&s, ended] {
    s.listen_after_bind();
    ended->store(true);
  });
  // A stop that came before the loop runs would be lost and the join would
  // wait for ever; so Serve returns only once the loop is serving.
  while (!s.is_running() && !ended->load())
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void HttpFront::Stop() {
  if (!server_) return;
  // The library closes its socket only where its loop ends, so an address
  // bound but never served is let go through a loop that stops at once.
  if (!thread_.joinable()) RunLoop();
  server_->stop();
  if (thread_.joinable()) thread_.join();
  server_.reset();
}

}  // namespace md::scores
