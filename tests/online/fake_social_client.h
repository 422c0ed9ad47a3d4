// A social client whose every graph request waits until the test answers it,
// so replies can come in any order, late, or after what asked is gone.
// Logging in works at once (or fails, with loginWorks false).
#pragma once

#include <string>
#include <vector>

#include "platform/social/social_client.h"

namespace md::test {

// Keeps what it is asked, with the handlers, in public lists that the test reads and answers from.
struct FakeSocial final : SocialClient {
  struct Request {
    std::string path;
    SocialMethod method;
    SocialHandler done;
    SocialFields fields;
  };
  struct Invitation {
    std::string message;
    int limit;
    SocialHandler done;
  };
  void Initialise(std::function<void()> ready) override { ready(); }
  bool IsInitialised() const override { return true; }
  void ActivateApp() override {}
  bool IsLoggedIn() const override { return loggedIn; }
  std::string CurrentUserId() const override { return loggedIn ? id : std::string(); }
  // The logged-in flag is set before the handler runs, so a handler that asks IsLoggedIn() or
  // CurrentUserId() sees the new state. A refused login also ends an earlier one, since the flag
  // takes the value of loginWorks.
  void LogInWithReadPermissions(std::vector<std::string> p, SocialHandler done) override {
    permissions = p;
    loggedIn = loginWorks;
    done(SocialResult{loginWorks ? "" : "refused", {}, nullptr, false});
  }
  // The handler is dropped without a call, so code waiting for publish permissions goes on
  // waiting.
  void LogInWithPublishPermissions(std::vector<std::string>, SocialHandler) override {}
  void GraphRequest(std::string path, SocialMethod method, SocialHandler done,
                    SocialFields fields) override {
    requests.push_back({std::move(path), method, std::move(done), std::move(fields)});
  }
  std::string GraphAddress() const override { return "http://graph.test/"; }
  // Records the share as "title url" and keeps the handler until the test calls it. A second share
  // replaces the first one's handler.
  void ShareLink(std::string url, std::string title, std::string, std::string,
                 SocialHandler closed) override {
    shares.push_back(title + " " + url);
    shareClosed = std::move(closed);
  }
  void SendInvitation(std::string message, int limit, std::string, std::string,
                      SocialHandler done) override {
    invitations.push_back({std::move(message), limit, std::move(done)});
  }
  void FeedShare(std::string, std::string, std::string, std::string, std::string, std::string,
                 std::string) override {}

  // Answers (and forgets) the oldest request whose path starts with `prefix`.
  bool Answer(const std::string& prefix, SocialResult result) {
    for (size_t i = 0; i < requests.size(); ++i)
      if (requests[i].path.rfind(prefix, 0) == 0) {
        // The request is moved out and erased before its handler runs, because the handler may
        // make a new request, which appends to the same vector and can move its elements.
        Request r = std::move(requests[i]);
        requests.erase(requests.begin() + static_cast<std::ptrdiff_t>(i));
        r.done(result);
        return true;
      }
    return false;
  }
  // Counts the requests still waiting, since Answer removes those it has served. An empty prefix
  // matches every path.
  int Count(const std::string& prefix) const {
    int n = 0;
    for (const Request& r : requests) n += r.path.rfind(prefix, 0) == 0;
    return n;
  }

  bool loggedIn = false, loginWorks = true;
  std::string id = "me1";
  std::vector<std::string> permissions, shares;
  std::vector<Request> requests;
  std::vector<Invitation> invitations;
  SocialHandler shareClosed;
};

// A successful reply: the error text, which comes first, is empty.
inline SocialResult Reply(std::string text) { return SocialResult{"", std::move(text), nullptr, false}; }

}  // namespace md::test
