// A score server that answers what the test says: a reply per script path
// (POST) and bytes per picture path (GET), on a free loopback port, with a
// count of the requests each path got. Replies can change while it runs.
#pragma once

#include <httplib.h>

#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace md::test {

class ScriptedScoreServer {
 public:
  ScriptedScoreServer() {
    server_.set_keep_alive_max_count(1);  // so stop() need not wait out an idle connection
    server_.Post(R"(/(.*))", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(mutex_);
      ++hits_[req.path];
      auto it = replies_.find(req.path);
      res.set_content(it == replies_.end() ? std::string("null") : it->second, "text/plain");
    });
    server_.Get(R"(/(.*))", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(mutex_);
      ++hits_[req.path];
      auto it = files_.find(req.path);
      if (it == files_.end()) {
        res.status = 404;
        return;
      }
      res.set_content(it->second, "image/png");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // A stop before the loop has begun would be missed, and the join hang.
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~ScriptedScoreServer() {
    server_.stop();
    thread_.join();
  }

  std::string Base() const { return "http://127.0.0.1:" + std::to_string(port_); }
  void Reply(const std::string& path, std::string text) {
    std::lock_guard lock(mutex_);
    replies_[path] = std::move(text);
  }
  void File(const std::string& path, std::string bytes) {
    std::lock_guard lock(mutex_);
    files_[path] = std::move(bytes);
  }
  int Hits(const std::string& path) {
    std::lock_guard lock(mutex_);
    return hits_[path];
  }

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  std::mutex mutex_;
  std::map<std::string, std::string> replies_, files_;
  std::map<std::string, int> hits_;
};

}  // namespace md::test
