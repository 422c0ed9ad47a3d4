// The social network the game talks to: logging in, the player's name and
// picture, the score store it keeps for the game, sharing and invitations.
// Every reply reaches its handler on the main thread, at a later frame and in
// any order; a handler may find the object that asked already gone, so the
// caller checks what it still holds before using it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/engine.h"

namespace md {

struct Image;

// What one answer of the network carries. Only the fields the operation
// fills are set; the rest stay empty.
struct SocialResult {
  std::string error;    // empty or absent on success
  std::string rawText;  // the reply as the service sent it (JSON for graph and invite replies)
  // The picture a picture path downloaded; null for other replies and when
  // the bytes were refused (too large, not a PNG or JPEG).
  std::shared_ptr<const Image> image;
  bool cancelled = false;  // the player closed the screen without going on
};

using SocialHandler = std::function<void(const SocialResult&)>;
using SocialFields = std::vector<std::pair<std::string, std::string>>;

enum class SocialMethod { kGet, kPost };

class SocialClient {
 public:
  virtual ~SocialClient() = default;

  // Starts the client; `ready` runs once it is ready (maybe at once).
  virtual void Initialise(std::function<void()> ready) = 0;
  virtual bool IsInitialised() const = 0;
  // Records an activation of the game with the service.
  virtual void ActivateApp() = 0;

  virtual bool IsLoggedIn() const = 0;
  // The logged-in player's id; empty when nobody is logged in.
  virtual std::string CurrentUserId() const = 0;

  virtual void LogInWithReadPermissions(std::vector<std::string> permissions,
                                        SocialHandler done) = 0;
  virtual void LogInWithPublishPermissions(std::vector<std::string> permissions,
                                           SocialHandler done) = 0;

  // `path` starts with "/", as "/me?fields=first_name" or "/app/scores".
  virtual void GraphRequest(std::string path, SocialMethod method, SocialHandler done,
                            SocialFields fields = {}) = 0;
  // The start of every picture address the service hands out: the service's
  // address followed by "/", so that address + id + "/picture..." is whole.
  virtual std::string GraphAddress() const = 0;

  // `closed` runs when the share screen closes, whatever the player chose.
  virtual void ShareLink(std::string contentUrl, std::string title, std::string description,
                         std::string pictureUrl, SocialHandler closed) = 0;
  // `recipientLimit` 0 means no limit; `done` may be empty. The reply's raw
  // text is a JSON object whose "to" lists the invited ids joined by ",".
  virtual void SendInvitation(std::string message, int recipientLimit, std::string data,
                              std::string title, SocialHandler done) = 0;
  virtual void FeedShare(std::string recipient, std::string link, std::string linkName,
                         std::string caption, std::string description, std::string picture,
                         std::string mediaSource) = 0;
};

// What the player sees of the network: the game's own screens show them and
// call back with the choice. The client above asks through this, so the
// platform never needs to know the game's pages.
class SocialScreens {
 public:
  virtual ~SocialScreens() = default;

  struct LoginChoice {
    bool accepted = false;  // false: the player closed the screen
    std::string firstName;
    int portrait = 0;  // index of the chosen built-in portrait
  };
  // `permissions` as asked, so the screen can say what each one shares.
  virtual void ShowLogin(const std::vector<std::string>& permissions,
                         std::function<void(const LoginChoice&)> done) = 0;

  struct ShareCard {
    std::string title, description, pictureUrl, contentUrl;
  };
  virtual void ShowShare(const ShareCard& card, std::function<void()> closed) = 0;

  struct InviteCandidate {
    std::string id, name;
  };
  // `done` gets the ticked ids; empty when the player cancelled.
  virtual void ShowInvite(const std::string& title, const std::string& message,
                          const std::vector<InviteCandidate>& candidates,
                          std::function<void(const std::vector<std::string>&)> done) = 0;
};

}  // namespace md
