/*
 * Sends the game's social calls to the score server and turns each outcome into one SocialResult
 * for the caller's handler. Results known at once wait in due_; requests in flight wait in
 * watched_, paired with the function that reads their reply. FrameBegin drains both, so nothing is
 * delivered unless it keeps being called. The id and token are loaded at construction, replaced by
 * a registration and cleared by a 401. Screens are looked up on the engine when an operation needs
 * one, and their callbacks test alive_ before they touch the client.
 */
#include "platform/social/local_social.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/engine/log.h"
#include "platform/prefs/saved_file.h"
#include "platform/render/avatar_picture.h"
#include "platform/render/image.h"
#include "platform/social/social_account_rules.h"

namespace md {

namespace {

using nlohmann::json;

// The most the server lists, and so the most one invitation may tick.
constexpr int kMaxCandidates = 100;
constexpr size_t kMaxAccountFileBytes = 4096;

// "/me/picture?type=square" and "/123/picture" fetch pictures; nothing else.
bool IsPicturePath(std::string_view path) {
  // The query is cut first, so "/me/picture?type=square" is judged as "/me/picture" and a query
  // that merely ends in "/picture" does not count. Without a "?" find gives npos and substr keeps
  // the whole path.
  const std::string_view bare = path.substr(0, path.find('?'));
  return bare.ends_with("/picture");
}

SocialResult Failed(std::string why) {
  SocialResult r;
  r.error = std::move(why);
  return r;
}

// A missing key and a value that is not a string both give "", which IsSocialId and IsSocialToken
// refuse, so callers need no separate test for either.
std::string TextOf(const json& object, const char* key) {
  auto it = object.find(key);
  return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

LocalSocial::LocalSocial(Engine& engine, HttpClient& http, std::string accountFile)
    : engine_(engine), http_(http), accountFile_(std::move(accountFile)) {
  // A loaded account does not count as logged in yet: IsLoggedIn also wants a server address,
  // which is empty until SetServerAddress.
  LoadAccount();
}

LocalSocial::~LocalSocial() = default;

// Paths are appended as "/graph...", so trailing slashes would double up. An address made of
// slashes alone ends up empty, which means no server.
void LocalSocial::SetServerAddress(std::string address) {
  while (address.ends_with('/')) address.pop_back();
  address_ = std::move(address);
}

void LocalSocial::LoadAccount() {
  const SavedFileRead file = ReadSavedFile(accountFile_, kMaxAccountFileBytes);
  if (file.status == SavedFileStatus::kMissing) return;
  if (file.status == SavedFileStatus::kOk) {
    // With exceptions off, malformed text gives a discarded value; it is not an object, so it
    // falls through to the warning below.
    const json j = json::parse(file.text, nullptr, false);
    // Both parts must pass before either is stored, so id_ and token_ are set as a pair or not at
    // all.
    if (j.is_object() && IsSocialId(TextOf(j, "id")) && IsSocialToken(TextOf(j, "token"))) {
      id_ = TextOf(j, "id");
      token_ = TextOf(j, "token");
      return;
    }
  }
  // The file is left as it is; a new login writes over it.
  LogWarning("social: " + accountFile_ + " holds no account the game can read (" +
             (file.detail.empty() ? std::string("malformed") : file.detail) +
             "); logged out until the next login");
}

void LocalSocial::SaveAccount() {
  const std::string text = json{{"id", id_}, {"token", token_}}.dump();
  std::string error;
  // Only the player may read it: the token is the account.
  if (!WriteSavedFile(accountFile_, text, &error, 0600))
    LogError("social: the account cannot be kept in " + accountFile_ + " (" + error +
             "); it lasts this run only");
}

void LocalSocial::Initialise(std::function<void()> ready) {
  initialised_ = true;
  if (ready) ready();
}

void LocalSocial::ActivateApp() {
  // The stand-in keeps no record of launches on the server; they are
  // counted here only.
  ++activations_;
}

bool LocalSocial::IsLoggedIn() const {
  // A token without an address cannot be used, so it reads as logged out; once an address is set,
  // the same token counts again without a new login.
  return !token_.empty() && !address_.empty();
}

std::string LocalSocial::CurrentUserId() const {
  return IsLoggedIn() ? id_ : std::string();
}

// An empty handler is dropped here, so operations may be called without one and FrameBegin can
// call what it finds in due_ unchecked.
void LocalSocial::Later(SocialHandler handler, SocialResult result) {
  if (handler) due_.push_back({std::move(handler), std::move(result)});
}

// Meant for settle functions, which FrameBegin already runs at a later frame. Used straight from a
// public call it would run the handler before that call returned; Later is for those places.
void LocalSocial::Now(const SocialHandler& handler, const SocialResult& result) {
  if (handler) handler(result);
}

// The settle function runs once, when the request is done, whether it succeeded or failed, so each
// one has to test Ok() first.
void LocalSocial::Watch(HttpRequestRef request, Settle settle) {
  watched_.push_back({std::move(request), std::move(settle)});
}

HttpHeaders LocalSocial::TokenHeader() const {
  if (!IsLoggedIn()) return {};
  return {"Authorization: Bearer " + token_};
}

std::string LocalSocial::Failure(const HttpRequest& r, bool sentToken) {
  // Several requests may be refused in the same frame: the first clears the token, and the test
  // for an empty one keeps the others from warning again.
  if (sentToken && r.Status() == 401 && !token_.empty()) {
    LogWarning("social: the score server does not know this account; log in again");
    id_.clear();
    token_.clear();
  }
  // The text must not be empty, because an empty error in a SocialResult means success.
  return r.Error().empty() ? std::string("the request failed") : r.Error();
}

void LocalSocial::FrameBegin(Engine&) {
  // Handlers may ask again; what they ask waits for a later frame.
  std::vector<Due> due;
  // The swap leaves due_ empty, so a handler that ends in Later appends to the member and not to
  // the vector being looped over.
  due.swap(due_);
  std::vector<Watched> done;
  // Finished requests are taken out before any settle function runs: one may call Watch, and
  // growing watched_ inside this loop would invalidate the iterator.
  for (auto it = watched_.begin(); it != watched_.end();) {
    if (it->request->Done()) {
      done.push_back(std::move(*it));
      it = watched_.erase(it);
    } else {
      ++it;
    }
  }
  for (const Due& d : due) d.handler(d.result);
  for (const Watched& w : done) w.settle(*w.request);
}

void LocalSocial::LogInWithReadPermissions(std::vector<std::string> permissions,
                                           SocialHandler done) {
  if (IsLoggedIn()) return Later(std::move(done), {});
  if (address_.empty()) return Later(std::move(done), Failed("the score server is off"));
  // Covers the time after the screen has answered: loginDone_ is empty again by then, so only this
  // flag stops a second registration while the first is in flight.
  if (registering_) return Later(std::move(done), Failed("a login is under way"));
  SocialScreens* screens = engine_.GetService<SocialScreens>();
  if (!screens) return Later(std::move(done), Failed("no login screen to ask"));
  // A screen that went without answering must not block every later login:
  // a new one takes over, and the earlier caller hears so.
  if (loginDone_) Later(std::move(loginDone_), Failed("another login was asked"));
  loginDone_ = std::move(done);
  // Each asking gets its own number. If a second login is asked, loginsAsked_ is 2 while the first
  // screen's callback still holds 1, so its late answer is ignored.
  const int asked = ++loginsAsked_;
  std::weak_ptr<char> alive = alive_;
  screens->ShowLogin(permissions, [this, alive, asked](const SocialScreens::LoginChoice& choice) {
    // The alive test must come first, since the other two read members. The last one ignores a
    // screen that answers twice.
    if (alive.expired() || asked != loginsAsked_ || !loginDone_) return;
    SocialHandler done = std::move(loginDone_);
    // A moved-from std::function is left in an unspecified state, so it is emptied explicitly for
    // the tests on loginDone_ to work.
    loginDone_ = nullptr;
    if (!choice.accepted) {
      SocialResult r = Failed("the player closed the login");
      r.cancelled = true;
      return Later(std::move(done), std::move(r));
    }
    Register(choice, std::move(done));
  });
}

void LocalSocial::Register(const SocialScreens::LoginChoice& choice, SocialHandler done) {
  registering_ = true;
  HttpRequestRef r =
      http_.Post(address_ + "/graph/accounts",
                 {{"first_name", choice.firstName}, {"portrait", std::to_string(choice.portrait)}});
  Watch(std::move(r), [this, done = std::move(done)](const HttpRequest& reply) {
    // Cleared before any return, so a failed or malformed reply still lets the player try again.
    registering_ = false;
    if (!reply.Ok()) return Now(done, Failed(Failure(reply, false)));
    const json j = json::parse(reply.Text(), nullptr, false);
    const std::string id = j.is_object() ? TextOf(j, "id") : std::string();
    const std::string token = j.is_object() ? TextOf(j, "token") : std::string();
    if (!IsSocialId(id) || !IsSocialToken(token))
      return Now(done, Failed("the score server's account reply is malformed"));
    // Reached only when both values passed, so a bad reply leaves the members and the file
    // unchanged. SaveAccount writes from the members, so they are set before it.
    id_ = id;
    token_ = token;
    SaveAccount();
    LogInfo("social: logged in as account " + id_);
    SocialResult result;
    result.rawText = json{{"id", id_}}.dump();  // never the token
    Now(done, result);
  });
}

void LocalSocial::LogInWithPublishPermissions(std::vector<std::string>, SocialHandler done) {
  // The stand-in asks nothing more for posting: the account posts its own score.
  Later(std::move(done), IsLoggedIn() ? SocialResult{} : Failed("nobody is logged in"));
}

void LocalSocial::GraphRequest(std::string path, SocialMethod method, SocialHandler done,
                               SocialFields fields) {
  if (address_.empty()) return Later(std::move(done), Failed("the score server is off"));
  // The path is joined directly to "/graph", so "me" would turn into "/graphme".
  if (!path.starts_with('/')) return Later(std::move(done), Failed("a graph path starts with /"));
  std::string url = address_ + "/graph" + path;
  const HttpHeaders headers = TokenHeader();
  // Remembered now because the login may change before the reply comes, and only a request that
  // carried the token may log the account out on a 401.
  const bool sentToken = !headers.empty();
  const bool picture = IsPicturePath(path);
  HttpRequestRef r;
  if (method == SocialMethod::kPost) {
    r = http_.Post(url, fields, headers);
  } else {
    // "/me?fields=first_name" already has a query, so more fields follow "&"; "/app/scores" has
    // none and gets "?".
    if (!fields.empty())
      url += (url.find('?') == std::string::npos ? "?" : "&") + HttpClient::EncodeForm(fields);
    r = http_.Get(url, headers, picture ? kMaxAvatarBytes : kMaxGraphReplyBytes);
  }
  Watch(std::move(r), [this, done = std::move(done), sentToken, picture](const HttpRequest& reply) {
    if (!reply.Ok()) return Now(done, Failed(Failure(reply, sentToken)));
    SocialResult result;
    if (!picture) {
      result.rawText = reply.Text();
      return Now(done, result);
    }
    const std::vector<uint8_t>& bytes = reply.Bytes();
    auto image = std::make_shared<Image>();
    // On a failed decode result.image stays null and the handler gets the message written to
    // result.error.
    if (DecodePicture(bytes.data(), bytes.size(), kMaxAvatarSide, kMaxAvatarSide, image.get(),
                      &result.error))
      result.image = std::move(image);
    Now(done, result);
  });
}

std::string LocalSocial::GraphAddress() const {
  return address_.empty() ? std::string() : address_ + "/graph/";
}

void LocalSocial::ShareLink(std::string contentUrl, std::string title, std::string description,
                            std::string pictureUrl, SocialHandler closed) {
  SocialScreens* screens = engine_.GetService<SocialScreens>();
  if (!screens) return Later(std::move(closed), Failed("no share screen to ask"));
  SocialScreens::ShareCard card;
  card.title = std::move(title);
  card.description = std::move(description);
  card.pictureUrl = std::move(pictureUrl);
  card.contentUrl = std::move(contentUrl);
  std::weak_ptr<char> alive = alive_;
  screens->ShowShare(card, [this, alive, closed = std::move(closed)] {
    // The screen may close at any moment, so the result goes through Later to reach the handler
    // from FrameBegin.
    if (!alive.expired()) Later(closed, {});
  });
}

void LocalSocial::SendInvitation(std::string message, int recipientLimit, std::string,
                                 std::string title, SocialHandler done) {
  if (!IsLoggedIn()) return Later(std::move(done), Failed("nobody is logged in"));
  if (!engine_.GetService<SocialScreens>())
    return Later(std::move(done), Failed("no invite screen to ask"));
  // A limit of 5 stays 5, 250 becomes 100, and zero or a negative number means the full 100.
  const int limit = recipientLimit > 0 ? std::min(recipientLimit, kMaxCandidates) : kMaxCandidates;
  HttpRequestRef r =
      http_.Get(address_ + "/graph/me/invitable", TokenHeader(), kMaxGraphReplyBytes);
  Watch(std::move(r), [this, limit, message = std::move(message), title = std::move(title),
                       done = std::move(done)](const HttpRequest& reply) {
    if (!reply.Ok()) return Now(done, Failed(Failure(reply, true)));
    const json j = json::parse(reply.Text(), nullptr, false);
    std::vector<SocialScreens::InviteCandidate> candidates;
    std::vector<std::string> offered;
    if (j.is_object() && j.contains("data") && j["data"].is_array())
      for (const json& e : j["data"]) {
        // The limit counts accepted candidates, so entries skipped as malformed use up no place.
        if (static_cast<int>(candidates.size()) >= limit) break;
        if (!e.is_object() || !IsSocialId(TextOf(e, "id"))) continue;
        candidates.push_back({TextOf(e, "id"), TextOf(e, "name")});
        offered.push_back(candidates.back().id);
      }
    // The screen may have gone while the list was on its way.
    SocialScreens* screens = engine_.GetService<SocialScreens>();
    if (!screens) return Now(done, Failed("no invite screen to ask"));
    std::weak_ptr<char> alive = alive_;
    screens->ShowInvite(
        title, message, candidates,
        [this, alive, offered = std::move(offered), done](const std::vector<std::string>& ticked) {
          if (alive.expired()) return;
          Invite(ticked, offered, done);
        });
  });
}

void LocalSocial::Invite(std::vector<std::string> ticked, std::vector<std::string> offered,
                         SocialHandler done) {
  // Only ids the screen was offered go out, each once.
  std::string to;
  std::vector<std::string> sent;
  for (const std::string& id : ticked) {
    // With a and b offered, ticks of a, b, a, x send "a,b". IsSocialId let no comma into the
    // offered ids, so the joined list splits cleanly.
    if (std::find(offered.begin(), offered.end(), id) == offered.end()) continue;
    if (std::find(sent.begin(), sent.end(), id) != sent.end()) continue;
    sent.push_back(id);
    to += (to.empty() ? "" : ",") + id;
  }
  // Also reached when ticks were made but none survived the checks above.
  if (sent.empty()) {
    SocialResult r;
    r.rawText = "{}";
    r.cancelled = true;
    return Later(std::move(done), std::move(r));
  }
  // Checked again because the screen may have been open for long, and a 401 to another request can
  // have logged the account out meanwhile.
  if (!IsLoggedIn()) return Later(std::move(done), Failed("nobody is logged in"));
  HttpRequestRef r = http_.Post(address_ + "/graph/me/invitations", {{"to", to}}, TokenHeader());
  Watch(std::move(r), [this, done = std::move(done)](const HttpRequest& reply) {
    if (!reply.Ok()) return Now(done, Failed(Failure(reply, true)));
    SocialResult result;
    result.rawText = reply.Text();
    Now(done, result);
  });
}

void LocalSocial::FeedShare(std::string, std::string, std::string, std::string, std::string,
                            std::string, std::string) {
  LogOnce(LogLevel::kInfo, "social-feed",
          "social: the stand-in network has no feed; a feed share is not posted anywhere");
}

}  // namespace md
