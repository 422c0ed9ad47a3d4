// The social network the game talks to: our own stand-in, served by the score
// server under /graph (server/scores/graph_service.h lists its paths). An
// account is a first name and a built-in portrait the player picks on the
// game's login screen; no e-mail, no password and nothing outside the score
// server is involved. Friends are the practice friends every account starts
// with and accounts on the same server linked by invitation.
//
// The account (its id and token) is kept in D/social.json, mode 0600, written
// atomically; a later start is logged in from it. The token travels only in
// an Authorization header and is never logged. When the server answers 401 to
// a request that carried the token, it does not know the account (another
// server, or its database was replaced): the client logs out, so the next
// login registers afresh.
//
// Every handler runs on the main thread from FrameBegin, at a later frame
// than the call (a failure found at once included), so callers see one order
// whatever happens. Add the client to the engine after the HTTP client, so a
// reply polled at the start of a frame is handed on in the same frame.
//
// How the game's screens (SocialScreens, found on the engine when needed) are
// asked:
//   login        ShowLogin(permissions, done) for each login asked while
//                logged out; a second one asked while a screen is up takes
//                over (the first caller gets an error, the first screen's
//                answer is ignored); an accepted choice registers the account
//   share        ShowShare(card, closed); the handler runs when it closes
//   invitation   the candidates are fetched first (at most 100, or the
//                limit asked), then ShowInvite(title, message, candidates,
//                done); ticked ids are posted, none answers "{}" as a cancel
// With no screen set, each answers with an error.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/http/http_client.h"
#include "platform/social/social_client.h"

namespace md {

class LocalSocial final : public SocialClient, public EngineSystem {
 public:
  static constexpr const char* kAccountFile = "social.json";
  // Graph replies other than pictures stay well under this.
  static constexpr size_t kMaxGraphReplyBytes = 256 * 1024;

  // `accountFile` is where the account is kept (D/social.json); read here.
  LocalSocial(Engine& engine, HttpClient& http, std::string accountFile);
  ~LocalSocial() override;
  LocalSocial(const LocalSocial&) = delete;
  LocalSocial& operator=(const LocalSocial&) = delete;

  // The score server's address, as "http://127.0.0.1:8470"; empty (the
  // default) means none: nobody is logged in and every request fails.
  void SetServerAddress(std::string address);

  void Initialise(std::function<void()> ready) override;
  bool IsInitialised() const override { return initialised_; }
  void ActivateApp() override;
  bool IsLoggedIn() const override;
  std::string CurrentUserId() const override;
  void LogInWithReadPermissions(std::vector<std::string> permissions, SocialHandler done) override;
  void LogInWithPublishPermissions(std::vector<std::string> permissions,
                                   SocialHandler done) override;
  void GraphRequest(std::string path, SocialMethod method, SocialHandler done,
                    SocialFields fields = {}) override;
  std::string GraphAddress() const override;
  void ShareLink(std::string contentUrl, std::string title, std::string description,
                 std::string pictureUrl, SocialHandler closed) override;
  void SendInvitation(std::string message, int recipientLimit, std::string data, std::string title,
                      SocialHandler done) override;
  void FeedShare(std::string recipient, std::string link, std::string linkName, std::string caption,
                 std::string description, std::string picture, std::string mediaSource) override;

  void FrameBegin(Engine&) override;

  int Activations() const { return activations_; }

 private:
  using Settle = std::function<void(const HttpRequest&)>;
  struct Watched {
    HttpRequestRef request;
    Settle settle;
  };
  struct Due {
    SocialHandler handler;
    SocialResult result;
  };

  void Later(SocialHandler handler, SocialResult result);
  static void Now(const SocialHandler& handler, const SocialResult& result);
  void Watch(HttpRequestRef request, Settle settle);
  HttpHeaders TokenHeader() const;
  // The failure of a reply; a 401 to the account's token also logs out.
  std::string Failure(const HttpRequest& r, bool sentToken);
  void Register(const SocialScreens::LoginChoice& choice, SocialHandler done);
  void LoadAccount();
  void SaveAccount();
  void Invite(std::vector<std::string> ids, std::vector<std::string> offered, SocialHandler done);

  Engine& engine_;
  HttpClient& http_;
  std::string accountFile_;
  std::string address_;
  std::string id_, token_;  // the account; both empty when logged out
  bool initialised_ = false;
  // The login whose screen is up: its handler, and which asking it was.
  SocialHandler loginDone_;
  int loginsAsked_ = 0;
  bool registering_ = false;  // the chosen account is on its way to the server
  int activations_ = 0;
  std::vector<Watched> watched_;
  std::vector<Due> due_;
  // Screen callbacks hold a weak copy, so one that comes after the client
  // has gone does nothing.
  std::shared_ptr<char> alive_ = std::make_shared<char>();
};

}  // namespace md
