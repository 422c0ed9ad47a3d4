// The social network's stand-in, served by the score server under /graph: a
// local account per player (a first name and a built-in portrait, no e-mail,
// no password), friends linked by invitation between accounts on the same
// server, the practice friends every account starts with, and the social
// score each account posts. Replies are JSON written by a JSON writer, never
// by pasting texts together; pictures are PNG.
//
// Paths (below /graph; "me" needs "Authorization: Bearer TOKEN"):
//
//   POST accounts                 form first_name, portrait -> {"id": ID, "token": TOKEN}
//                                 (no token needed: this is how one is got)
//   GET  me?fields=first_name     -> {"first_name": ...} ("id" too when asked, or when
//                                 no fields are named)
//   GET  me/picture?...           -> PNG of the account's portrait
//   GET  {id}/picture?...         -> PNG of that account's or practice friend's portrait;
//                                 no token, since picture addresses travel with score
//                                 posts to other players' boards
//   GET  {id}/scores              -> {"data":[{"score":N,"user":{"name":...,"id":...,
//                                 "builtIn":bool}}]}: the one row of an account that has
//                                 posted a score, else no row; "me", the player itself or
//                                 a friend only (403 otherwise, an unknown id included, so
//                                 nobody learns who has an account)
//   GET  app/scores?fields=score,user.limit(30)
//                                 -> the same shape: the player and every friend, best
//                                 first, at most 30 (or the limit asked, if lower); one
//                                 who has not posted shows 0
//   POST me/scores                form score (0 to the boards' maximum, digits only)
//                                 -> {"success": true}; the score posted replaces the
//                                 stored one
//   GET  me/invitable             -> {"data":[{"id":...,"name":...,"portrait":N}]}: up to
//                                 100 accounts on this server that are not yet friends,
//                                 newest first
//   POST me/invitations           form to = ids joined by "," (at most 100)
//                                 -> {"to": "id,id"}: the ids that became friends (both
//                                 ways) now; unknown ids, the player and friends already
//                                 are left out
//
// Refusals answer {"error": {"message": ...}}: 400 for a form or id that fails
// its check, 401 (with WWW-Authenticate) for a "me" path without a valid token,
// 403 for another's scores, 404 for an unknown path or account, 500 when the
// database failed. A refused request stores nothing.
//
// Tokens are 128 random bits as 32 hex digits, handed out once; only their
// SHA-256 is stored and nothing here logs one. Account ids are 16 random
// digits. First names lose ";", line breaks and other control characters and
// keep at most kSocialNameCodePoints (24) code points.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "server/scores/account_store.h"
#include "server/scores/form.h"
#include "server/scores/practice_friends.h"
#include "server/scores/score_service.h"

namespace md::scores {

inline constexpr std::string_view kGraphPrefix = "/graph";
inline constexpr int kMaxInvitable = 100;
inline constexpr int kMaxFriendsBoard = 30;

struct GraphCall {
  bool post = false;
  std::string_view path;           // below the prefix, as "/me/picture"
  Form query;                      // the address's query
  Form body;                       // a POST's form
  std::string_view authorization;  // the Authorization header; empty when none came
};

struct GraphReply {
  int status = 200;
  std::string contentType = "application/json";
  std::string body;
  bool askForToken = false;  // a 401 that says a bearer token is wanted
};

class GraphService {
 public:
  using Clock = ServerClock;  // empty: the system clock

  // `portraits` holds the PNG bytes of each built-in portrait by index.
  // `store` and `practice` must outlive the service.
  GraphService(AccountStore& store, const PracticeFriends& practice,
               std::vector<std::string> portraits, Clock clock = {});

  // Safe to call from several threads at once (the store takes care of it).
  GraphReply Handle(const GraphCall& call);

 private:
  GraphReply Register(const Form& body);
  GraphReply Me(const Account& me, const Form& query);
  GraphReply Picture(std::string_view id, const Account* me);
  GraphReply Scores(const Account& me, std::string_view id);
  GraphReply Board(const Account& me, const Form& query);
  GraphReply PostScore(const Account& me, const Form& body);
  GraphReply InvitableOf(const Account& me);
  GraphReply Invite(const Account& me, const Form& body);
  std::int64_t Now() const;

  AccountStore& store_;
  const PracticeFriends& practice_;
  std::vector<std::string> portraits_;
  Clock clock_;
};

// The row limit an "app/scores" fields value asks for with "limit(N)": 1 to
// 30, and 30 when it names none or an unreadable one.
int GraphBoardLimit(std::string_view fields);

}  // namespace md::scores
