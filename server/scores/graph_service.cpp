/*
 * Answers the social graph's requests: Handle picks a route from the method and path, and one
 * private method per route builds the reply. Registering and other accounts' pictures are served
 * before the token check; each other route first turns the bearer token into the stored account it
 * acts for. The account store and the fixed practice friends are the two sources of people, and
 * ids are looked up among the practice friends first. Store failures become a 500 reply, kept
 * apart from the answers for something not found.
 */
#include "server/scores/graph_service.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/http/utf8_text.h"
#include "platform/social/social_account_rules.h"
#include "server/scores/score_service.h"
#include "server/scores/secret_hash.h"

namespace md::scores {

namespace {

using nlohmann::json;

// Bounds the redraws when a random account id is already taken, so Register cannot loop for ever.
constexpr int kAccountIdAttempts = 5;

std::string Write(const json& value) {
  // Every text in a reply has been cleaned to valid UTF-8; the replacement
  // only guards against a store that hands back something else.
  return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

GraphReply Json(const json& value, int status = 200) {
  GraphReply r;
  r.status = status;
  r.body = Write(value);
  return r;
}

// The message goes in as a JSON value, so the writer escapes it. A 401 also sets askForToken,
// which the HTTP side turns into the WWW-Authenticate header.
GraphReply Error(int status, const std::string& message) {
  GraphReply r = Json(json{{"error", {{"message", message}}}}, status);
  r.askForToken = status == 401;
  return r;
}

GraphReply StoreFailed() {
  return Error(500, "the account store failed");
}

// The token of "Bearer TOKEN" (the scheme in any case); empty otherwise.
std::string_view BearerToken(std::string_view header) {
  constexpr std::string_view kScheme = "bearer ";
  // A header of just the scheme and its space is refused here too, as no token follows.
  if (header.size() <= kScheme.size()) return {};
  for (std::size_t i = 0; i < kScheme.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(header[i])) != kScheme[i]) return {};
  return header.substr(kScheme.size());
}

// Never returns an empty list: an empty text gives one empty part, and "a," gives "a" and "".
// Handle relies on this when it reads parts.front(). After the last part, start is text.size() +
// 1, which ends the loop.
std::vector<std::string_view> Split(std::string_view text, char at) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find(at, start), text.size());
    parts.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

json Entry(std::int64_t score, const std::string& name, const std::string& id, bool builtIn) {
  return json{{"score", score}, {"user", {{"name", name}, {"id", id}, {"builtIn", builtIn}}}};
}

}  // namespace

int GraphBoardLimit(std::string_view fields) {
  constexpr std::string_view kLimit = "limit(";
  const std::size_t at = fields.find(kLimit);
  if (at == std::string_view::npos) return kMaxFriendsBoard;
  const std::size_t start = at + kLimit.size();
  const std::size_t end = fields.find(')', start);
  if (end == std::string_view::npos) return kMaxFriendsBoard;
  const std::optional<std::int64_t> n = ParseCount(fields.substr(start, end - start), 1'000'000);
  if (!n) return kMaxFriendsBoard;
  // "limit(5)" gives 5, "limit(0)" is raised to 1 and "limit(500)" is cut to 30, so the result is
  // always a usable row count.
  return static_cast<int>(std::clamp<std::int64_t>(*n, 1, kMaxFriendsBoard));
}

GraphService::GraphService(AccountStore& store, const PracticeFriends& practice,
                           std::vector<std::string> portraits, Clock clock)
    : store_(store),
      practice_(practice),
      portraits_(std::move(portraits)),
      clock_(std::move(clock)) {}

std::int64_t GraphService::Now() const {
  return MicrosNow(clock_);
}

GraphReply GraphService::Handle(const GraphCall& call) {
  std::string_view path = call.path;
  if (!path.starts_with('/')) return Error(404, "no such path");
  // The leading slash is dropped before the split, so "/me/picture" gives "me" and "picture"; left
  // in, it would make the first part empty.
  const std::vector<std::string_view> parts = Split(path.substr(1), '/');
  if (parts.size() > 2 || parts.front().empty()) return Error(404, "no such path");
  const std::string_view first = parts[0];
  const std::string_view second = parts.size() == 2 ? parts[1] : std::string_view();

  // These two paths must come before the token check: a new player has no token yet, and pictures
  // of others are open to everyone. "me" is kept out of the picture case because it needs the
  // token to know whose portrait is meant.
  if (call.post && parts.size() == 1 && first == "accounts") return Register(call.body);
  if (!call.post && second == "picture" && first != "me") return Picture(first, nullptr);

  enum class Route { kNone, kMe, kMyPicture, kScores, kBoard, kPostScore, kInvitable, kInvite };
  Route route = Route::kNone;
  if (!call.post) {
    if (parts.size() == 1 && first == "me")
      route = Route::kMe;
    else if (first == "me" && second == "picture")
      route = Route::kMyPicture;
    else if (first == "app" && second == "scores")
      route = Route::kBoard;
    else if (second == "scores")
      route = Route::kScores;
    else if (first == "me" && second == "invitable")
      route = Route::kInvitable;
  } else if (first == "me") {
    if (second == "scores")
      route = Route::kPostScore;
    else if (second == "invitations")
      route = Route::kInvite;
  }
  if (route == Route::kNone) return Error(404, "no such path");

  // Every remaining path acts for the account the token names; without one
  // nothing below runs, so nothing is stored.
  const std::string_view token = BearerToken(call.authorization);
  // The form of the token is tested before it is hashed and looked up. A malformed token and an
  // unknown one get the same answer.
  if (!IsSocialToken(token)) return Error(401, "a valid token is needed");
  Account me;
  // The store knows tokens by their SHA-256 only, so the lookup has to hash in the same way as
  // Register.
  switch (store_.AccountByToken(Sha256Hex(token), me)) {
    case StoreRead::kFound:
      break;
    case StoreRead::kMissing:
      return Error(401, "a valid token is needed");
    case StoreRead::kFailed:
      return StoreFailed();
  }

  switch (route) {
    case Route::kMe:
      return Me(me, call.query);
    case Route::kMyPicture:
      return Picture(me.id, &me);
    case Route::kScores:
      return Scores(me, first);
    case Route::kBoard:
      return Board(me, call.query);
    case Route::kPostScore:
      return PostScore(me, call.body);
    case Route::kInvitable:
      return InvitableOf(me);
    case Route::kInvite:
      return Invite(me, call.body);
    case Route::kNone:
      break;
  }
  return Error(404, "no such path");
}

GraphReply GraphService::Register(const Form& body) {
  const std::optional<std::string_view> rawName = body.Get("first_name");
  const std::string name = rawName ? CleanRowText(*rawName, kSocialNameCodePoints) : "";
  // Tested after the cleaning, so a name that has nothing left is refused like a missing one.
  if (name.empty()) return Error(400, "a first name is needed");
  const std::optional<std::int64_t> portrait =
      ParseCount(body.Get("portrait"), kSocialPortraitCount - 1);
  if (!portrait) return Error(400, "the portrait must be a built-in portrait's index");

  for (int attempt = 0; attempt < kAccountIdAttempts; ++attempt) {
    // Token and id are both drawn anew on each attempt, and an empty text from RandomHex means no
    // randomness was to be had.
    const std::string token = RandomHex(kSocialTokenBytes);
    const std::string idBits = RandomHex(8);
    if (token.empty() || idBits.empty()) return Error(500, "no random source");
    // 16 digits, the first never 0, so every id has the same length.
    const std::uint64_t bits = std::stoull(idBits, nullptr, 16);
    NewAccount account;
    // The remainder runs from 0 to 8,999,999,999,999,999, so the sum runs from
    // 1,000,000,000,000,000 to 9,999,999,999,999,999: 16 digits in each case.
    account.id = std::to_string(1'000'000'000'000'000ULL + bits % 9'000'000'000'000'000ULL);
    account.firstName = name;
    account.portrait = static_cast<int>(*portrait);
    account.tokenHash = Sha256Hex(token);
    account.nowMicros = Now();
    switch (store_.CreateAccount(account)) {
      case CreateResult::kDone:
        // The only reply that carries the token in the clear; the store was given just its hash,
        // so it cannot be read back later.
        return Json(json{{"id", account.id}, {"token", token}});
      case CreateResult::kTaken:
        continue;  // another account drew the same id: draw again
      case CreateResult::kFailed:
        return StoreFailed();
    }
  }
  return Error(500, "no free account id");
}

// Field names it does not know are skipped: "first_name,x" gives the first name alone. When no
// known name is left, the reply falls back to first name and id.
GraphReply GraphService::Me(const Account& me, const Form& query) {
  const std::optional<std::string_view> fields = query.Get("fields");
  json reply = json::object();
  bool any = false;
  if (fields)
    for (std::string_view f : Split(*fields, ',')) {
      if (f == "first_name" || f == "name")
        reply[std::string(f)] = me.firstName;
      else if (f == "id")
        reply["id"] = me.id;
      else
        continue;
      any = true;
    }
  if (!any) reply = json{{"first_name", me.firstName}, {"id", me.id}};
  return Json(reply);
}

// With `me` set, the portrait comes from the account already loaded and `id` is not looked up;
// with null, `id` must pass its check and be found.
GraphReply GraphService::Picture(std::string_view id, const Account* me) {
  int portrait = -1;
  if (me) {
    portrait = me->portrait;
  } else {
    if (!IsSocialId(id)) return Error(400, "not an id");
    if (const PracticeFriend* f = practice_.Find(id)) {
      portrait = f->portrait;
    } else {
      Account account;
      switch (store_.AccountById(std::string(id), account)) {
        case StoreRead::kFound:
          portrait = account.portrait;
          break;
        case StoreRead::kMissing:
          return Error(404, "no such account");
        case StoreRead::kFailed:
          return StoreFailed();
      }
    }
  }
  // The index comes from stored data while the list was handed to the constructor, so it is
  // checked against the list's real size before use.
  if (portrait < 0 || static_cast<std::size_t>(portrait) >= portraits_.size())
    return Error(404, "no such portrait");
  GraphReply r;
  r.contentType = "image/png";
  r.body = portraits_[static_cast<std::size_t>(portrait)];
  return r;
}

GraphReply GraphService::Scores(const Account& me, std::string_view id) {
  json data = json::array();
  // The player's own row needs no friendship, whether asked for as "me" or by id. Without a posted
  // score the list is empty, not an error.
  if (id == "me" || id == me.id) {
    if (me.hasScore) data.push_back(Entry(me.score, me.firstName, me.id, false));
    return Json(json{{"data", data}});
  }
  if (!IsSocialId(id)) return Error(400, "not an id");
  if (const PracticeFriend* f = practice_.Find(id)) {
    data.push_back(Entry(f->score, f->name, f->id, true));
    return Json(json{{"data", data}});
  }
  // Unknown ids read as strangers too: nobody learns who has an account.
  switch (store_.Friendship(me.id, std::string(id))) {
    case StoreRead::kFound:
      break;
    case StoreRead::kMissing:
      return Error(403, "scores are shown to friends only");
    case StoreRead::kFailed:
      return StoreFailed();
  }
  // Loaded only once the friendship is confirmed. An account missing at this point gets the same
  // 403 as a stranger, so the reply does not tell the two apart.
  Account friendAccount;
  switch (store_.AccountById(std::string(id), friendAccount)) {
    case StoreRead::kFound:
      if (friendAccount.hasScore)
        data.push_back(
            Entry(friendAccount.score, friendAccount.firstName, friendAccount.id, false));
      return Json(json{{"data", data}});
    case StoreRead::kMissing:
      return Error(403, "scores are shown to friends only");
    case StoreRead::kFailed:
      break;
  }
  return StoreFailed();
}

GraphReply GraphService::Board(const Account& me, const Form& query) {
  const std::optional<std::string_view> fields = query.Get("fields");
  const int limit = fields ? GraphBoardLimit(*fields) : kMaxFriendsBoard;
  std::vector<Account> accounts;
  // The store applies the limit to its accounts alone; it is applied again below, after the
  // practice friends are mixed in.
  if (!store_.FriendsBoard(me.id, limit, accounts)) return StoreFailed();

  // Rows borrow names and ids by pointer to spare copies while sorting, so `accounts` must stay
  // unchanged until the JSON is built.
  struct Row {
    std::int64_t score;
    const std::string* name;
    const std::string* id;
    bool builtIn;
  };
  std::vector<Row> rows;
  // The practice friends come first so that on a tie they, who had their
  // scores from the start, are listed above.
  for (const PracticeFriend& f : practice_.All()) rows.push_back({f.score, &f.name, &f.id, true});
  for (const Account& a : accounts) rows.push_back({a.score, &a.firstName, &a.id, false});
  // The sort must be stable, or the order of equal scores set up above would be lost.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const Row& a, const Row& b) { return a.score > b.score; });
  // With a limit of 3, two practice friends and three accounts make five rows, of which the best
  // three stay.
  if (rows.size() > static_cast<std::size_t>(limit)) rows.resize(static_cast<std::size_t>(limit));

  json data = json::array();
  for (const Row& r : rows) data.push_back(Entry(r.score, *r.name, *r.id, r.builtIn));
  return Json(json{{"data", data}});
}

GraphReply GraphService::PostScore(const Account& me, const Form& body) {
  const std::optional<std::int64_t> score = ParseCount(body.Get("score"), kMaxScore);
  // Tests whether a number was read, not its value: 0 is a valid score.
  if (!score)
    return Error(400, "the score must be a whole number from 0 to " + std::to_string(kMaxScore));
  if (!store_.SetSocialScore(me.id, *score, Now())) return StoreFailed();
  return Json(json{{"success", true}});
}

GraphReply GraphService::InvitableOf(const Account& me) {
  std::vector<Account> accounts;
  // The same maximum bounds Invite, so a whole list from here can be sent back in one invitation.
  if (!store_.Invitable(me.id, kMaxInvitable, accounts)) return StoreFailed();
  json data = json::array();
  for (const Account& a : accounts)
    data.push_back(json{{"id", a.id}, {"name", a.firstName}, {"portrait", a.portrait}});
  return Json(json{{"data", data}});
}

// All ids are checked before the store is called, so one bad id refuses the whole request and
// nobody is befriended. A missing "to" is an error, while an empty one succeeds with an empty
// list.
GraphReply GraphService::Invite(const Account& me, const Form& body) {
  const std::optional<std::string_view> to = body.Get("to");
  if (!to) return Error(400, "no ids to invite");
  std::vector<std::string> ids;
  // Split would return one empty part for an empty text, and that part would be tested as an id.
  if (!to->empty())
    for (std::string_view id : Split(*to, ',')) {
      if (!IsSocialId(id)) return Error(400, "not an id");
      // Repeats are dropped before the count is tested, so "A,B,A" counts as two.
      if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.emplace_back(id);
    }
  if (ids.size() > static_cast<std::size_t>(kMaxInvitable))
    return Error(400, "at most " + std::to_string(kMaxInvitable) + " ids at once");
  std::vector<std::string> befriended;
  if (!ids.empty() && !store_.Befriend(me.id, ids, befriended)) return StoreFailed();
  std::string joined;
  for (const std::string& id : befriended) {
    if (!joined.empty()) joined += ',';
    joined += id;
  }
  return Json(json{{"to", joined}});
}

}  // namespace md::scores
