// No social network (`--score-server off`, or tests that want none): the
// client is ready at once, nobody ever logs in, and every request answers at
// once with an error, so no caller waits forever.
#pragma once

#include "platform/social/social_client.h"

namespace md {

class NullSocialClient final : public SocialClient {
 public:
  void Initialise(std::function<void()> ready) override {
    if (ready) ready();
  }
  bool IsInitialised() const override { return true; }
  void ActivateApp() override {}
  bool IsLoggedIn() const override { return false; }
  std::string CurrentUserId() const override { return {}; }
  void LogInWithReadPermissions(std::vector<std::string>, SocialHandler done) override {
    Fail(done);
  }
  void LogInWithPublishPermissions(std::vector<std::string>, SocialHandler done) override {
    Fail(done);
  }
  void GraphRequest(std::string, SocialMethod, SocialHandler done, SocialFields) override {
    Fail(done);
  }
  std::string GraphAddress() const override { return {}; }
  void ShareLink(std::string, std::string, std::string, std::string,
                 SocialHandler closed) override {
    Fail(closed);
  }
  void SendInvitation(std::string, int, std::string, std::string, SocialHandler done) override {
    Fail(done);
  }
  void FeedShare(std::string, std::string, std::string, std::string, std::string, std::string,
                 std::string) override {}

 private:
  static void Fail(const SocialHandler& done) {
    if (done) done(SocialResult{"no social network", {}, nullptr, false});
  }
};

}  // namespace md
