// Database connections for the server's worker threads: each request leases
// one for its duration, so no connection is ever used by two threads at once.
// Connections are opened on first need and kept while they are healthy.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/log.h"

namespace md::scores {

template <typename Connection>
class ConnectionPool {
 public:
  // Opens one more connection; null with `error` set (fit for the log) when
  // it cannot.
  using Opener = std::function<std::unique_ptr<Connection>(std::string& error)>;
  // Whether a connection handed back may serve again.
  using Healthy = std::function<bool(const Connection&)>;

  ConnectionPool(Opener open, Healthy healthy, std::string logKey)
      : open_(std::move(open)), healthy_(std::move(healthy)), logKey_(std::move(logKey)) {}

  void Add(std::unique_ptr<Connection> connection) {
    std::lock_guard lock(mutex_);
    idle_.push_back(std::move(connection));
  }

  // Empty (false) when no connection could be opened; that is logged once.
  class Lease {
   public:
    explicit Lease(ConnectionPool& pool) : pool_(pool) {
      {
        std::lock_guard lock(pool_.mutex_);
        if (!pool_.idle_.empty()) {
          connection_ = std::move(pool_.idle_.back());
          pool_.idle_.pop_back();
          return;
        }
      }
      std::string error;
      connection_ = pool_.open_(error);
      if (!connection_) LogOnce(LogLevel::kError, pool_.logKey_, "score store: " + error);
    }
    ~Lease() {
      if (connection_ && (!pool_.healthy_ || pool_.healthy_(*connection_)))
        pool_.Add(std::move(connection_));
    }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;

    Connection* operator->() const { return connection_.get(); }
    explicit operator bool() const { return connection_ != nullptr; }

   private:
    ConnectionPool& pool_;
    std::unique_ptr<Connection> connection_;
  };

 private:
  Opener open_;
  Healthy healthy_;
  std::string logKey_;
  std::mutex mutex_;
  std::vector<std::unique_ptr<Connection>> idle_;
};

}  // namespace md::scores
