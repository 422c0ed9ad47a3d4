// The social network's graph paths on the score server: real HTTP to the
// library on a free port, a fresh SQLite file per test.
#include <sqlite3.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

#include "platform/social/social_account_rules.h"
#include "score_fixture.h"
#include "server/scores/graph_service.h"
#include "server/scores/practice_friends.h"
#include "server/scores/secret_hash.h"

namespace md::scores::test {
namespace {

using nlohmann::json;

// A default Reply, with status 0 and an empty body, stands for a request that got no HTTP answer,
// so a check for any real status fails on it.
struct Reply {
  int status = 0;
  std::string body;
  std::string authenticate;  // the WWW-Authenticate header
  // With exceptions turned off, text that is not JSON gives a discarded value. is_object() is
  // false for it, which is what Register and Rows test before they index.
  json Json() const { return json::parse(body, nullptr, false); }
};

struct Login {
  std::string id, token;
};

// A file that cannot be opened gives an empty string and no error, so callers have to check the
// content themselves.
std::string ReadAsset(const std::string& name) {
  std::ifstream in(std::string(MD_ASSET_DIR) + "/" + name, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

class GraphTest : public ScoreServerTest {
 protected:
  // An empty token sends no Authorization header at all, which is how accounts are registered.
  // Tests that need a malformed header go to Send directly.
  Reply Call(const std::string& method, const std::string& path, const std::string& token,
             const httplib::Params& form = {}) {
    httplib::Headers headers;
    if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
    return Send(method, path, headers, form);
  }

  // Puts /graph before the path and sends the headers exactly as given. The form travels only with
  // POST; for any other method it is ignored and a GET is made.
  Reply Send(const std::string& method, const std::string& path, const httplib::Headers& headers,
             const httplib::Params& form = {}) {
    const std::string address = "/graph" + path;
    httplib::Result r = method == "POST" ? client->Post(address.c_str(), headers, form)
                                         : client->Get(address.c_str(), headers);
    if (!r) return {};
    return {r->status, r->body, r->get_header_value("WWW-Authenticate")};
  }

  // Uses EXPECT because an ASSERT cannot return from a function that has a result. On failure the
  // test goes on with an empty id and token, so callers that depend on them check further.
  Login Register(const std::string& name, int portrait = 0) {
    const Reply r = Call("POST", "/accounts", "",
                         {{"first_name", name}, {"portrait", std::to_string(portrait)}});
    EXPECT_EQ(r.status, 200) << r.body;
    const json j = r.Json();
    if (!j.is_object() || !j.contains("id") || !j.contains("token")) return {};
    return {j["id"].get<std::string>(), j["token"].get<std::string>()};
  }

  // One invitation is enough: the server makes the friendship at once and in both directions, with
  // no step for b to accept. A failed ASSERT here leaves only this helper, not the calling test.
  void Befriend(const Login& a, const Login& b) {
    const Reply r = Call("POST", "/me/invitations", a.token, {{"to", b.id}});
    ASSERT_EQ(r.status, 200) << r.body;
  }

  // The rows of a score reply as (id, score), in reply order.
  static std::vector<std::pair<std::string, std::int64_t>> Rows(const Reply& r) {
    std::vector<std::pair<std::string, std::int64_t>> rows;
    const json j = r.Json();
    if (!j.is_object() || !j.contains("data")) return rows;
    for (const json& e : j["data"])
      rows.emplace_back(e["user"]["id"].get<std::string>(), e["score"].get<std::int64_t>());
    return rows;
  }

  // Reads the practice friends from the authored file, so the board tests keep working when their
  // names or scores are edited. The rows come in the order of All(), not sorted by score.
  std::vector<std::pair<std::string, std::int64_t>> PracticeRows() const {
    std::string error;
    std::optional<PracticeFriends> practice =
        PracticeFriends::Load(std::string(MD_ASSET_DIR) + "/online/friends.json", error);
    EXPECT_TRUE(practice) << error;
    std::vector<std::pair<std::string, std::int64_t>> rows;
    if (practice)
      for (const PracticeFriend& f : practice->All()) rows.emplace_back(f.id, f.score);
    return rows;
  }
};

TEST_F(GraphTest, ARegisteredAccountIsKnownByItsTokenWhoseHashAloneIsStored) {
  const Login ava = Register("Ava", 3);
  ASSERT_EQ(ava.id.size(), 16u);
  ASSERT_EQ(ava.token.size(), 32u);  // 128 bits in hex
  // The same name and portrait a second time must give another token, so a token cannot be a
  // function of what was registered.
  EXPECT_NE(Register("Ava", 3).token, ava.token);

  const Reply me = Call("GET", "/me?fields=first_name", ava.token);
  EXPECT_EQ(me.status, 200);
  EXPECT_EQ(me.body, R"({"first_name":"Ava"})");
  EXPECT_EQ(Call("GET", "/me?fields=id,first_name", ava.token).Json(),
            json({{"id", ava.id}, {"first_name", "Ava"}}));

  // The database holds the token's hash and never the token.
  sqlite3* db = nullptr;
  // Opens a second, read-only connection to the server's own file, so the check sees what is
  // really stored and cannot change it.
  ASSERT_EQ(sqlite3_open_v2(dbPath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(db, "SELECT token_hash FROM md_accounts WHERE id = ?1", -1, &s, nullptr);
  sqlite3_bind_text(s, 1, ava.id.c_str(), -1, SQLITE_TRANSIENT);
  ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
  EXPECT_EQ(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)), Sha256Hex(ava.token));
  sqlite3_finalize(s);
  sqlite3_close(db);
  // Searching the raw bytes of the file covers other tables and columns as well, not just the
  // token_hash that was read above.
  std::ifstream file(dbPath(), std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  EXPECT_EQ(bytes.str().find(ava.token), std::string::npos);
}

TEST_F(GraphTest, RegistrationChecksTheNameAndThePortrait) {
  std::string longName;
  // The name limit counts code points, not bytes. Each of these letters takes two bytes, so the
  // expected cut is at 2 * kSocialNameCodePoints bytes and splits no letter.
  for (int i = 0; i < 40; ++i) longName += "\xC3\xA9";  // 40 two-byte letters
  // The first name loses its semicolon, line breaks and control character but keeps the quote. A
  // name made only of dropped characters ends up empty and is refused like an empty one. Portraits
  // 0 and 7 pass while -1 and 8 fail, which marks both ends of the range, and "1x" shows that
  // trailing text is not ignored.
  const struct {
    std::string name, portrait;
    int status;
    std::string stored;
  } cases[] = {
      {"Z\"o;e\nR\r\x01", "0", 200, "Z\"oeR"},
      {longName, "7", 200, longName.substr(0, 2 * kSocialNameCodePoints)},
      {";\n\r", "1", 400, ""},
      {"", "1", 400, ""},
      {"Ava", "8", 400, ""},
      {"Ava", "-1", 400, ""},
      {"Ava", "1x", 400, ""},
      {"Ava", "", 400, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name + " / " + c.portrait);
    const Reply r =
        Call("POST", "/accounts", "", {{"first_name", c.name}, {"portrait", c.portrait}});
    EXPECT_EQ(r.status, c.status) << r.body;
    if (c.status != 200) {
      EXPECT_TRUE(r.Json().contains("error"));
      continue;
    }
    // Reading the name back with the new token checks the stored form, which the registration
    // reply alone would not show.
    const std::string token = r.Json()["token"].get<std::string>();
    EXPECT_EQ(Call("GET", "/me?fields=first_name", token).Json()["first_name"], c.stored);
  }
}

TEST_F(GraphTest, CheckPostFetchStoresWhatIsPostedAndRefusesWhatIsNotAScore) {
  const Login p = Register("Pia");
  const std::string own = "/" + p.id + "/scores";
  // No score yet: the check finds no row (the game then keeps its old value).
  EXPECT_EQ(Call("GET", own, p.token).body, R"({"data":[]})");

  // The cases run in order on one account, so each builds on the one before. After "0" is
  // accepted, every refused post must leave that 0 in place. The largest accepted score has 15
  // digits, and the 16-digit number just above it is refused, not cut down to the limit.
  const struct {
    std::string posted;
    int status;
    std::int64_t stored;  // after the post
  } cases[] = {
      {"1200", 200, 1200},
      {"900", 200, 900},  // lower than before: the post is what the game chose to keep
      {"999999999999999", 200, kMaxScore},
      {"0", 200, 0},
      {"-5", 400, 0},
      {"12.5", 400, 0},
      {"1e3", 400, 0},
      {"", 400, 0},
      {"1000000000000000", 400, 0},
      {"7 ", 400, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("posted " + c.posted);
    const Reply post = Call("POST", "/me/scores", p.token, {{"score", c.posted}});
    EXPECT_EQ(post.status, c.status) << post.body;
    if (c.status == 200) {
      EXPECT_EQ(post.Json(), json({{"success", true}}));
    }
    // Fetched after refused posts too, because a 400 reply alone would not prove that the row was
    // left unchanged.
    const Reply fetched = Call("GET", own, p.token);
    ASSERT_EQ(fetched.status, 200);
    const json row = fetched.Json()["data"][0];
    EXPECT_EQ(row["score"], c.stored);
    EXPECT_EQ(row["user"]["name"], "Pia");
    EXPECT_EQ(row["user"]["id"], p.id);
    // "me" reads the same row.
    EXPECT_EQ(Call("GET", "/me/scores", p.token).body, fetched.body);
  }
  // A missing field is a different case from the empty value in the table, and it must be refused
  // in the same way.
  EXPECT_EQ(Call("POST", "/me/scores", p.token, {}).status, 400);  // no field at all
}

TEST_F(GraphTest, TheFriendsBoardListsThePlayerAndFriendsBestFirstAndNoStranger) {
  const Login me = Register("Me");
  const Login equal = Register("Equal");
  const Login below = Register("Below");
  const Login quiet = Register("Quiet");  // a friend who never posted
  const Login stranger = Register("Stranger");
  for (const Login* f : {&equal, &below, &quiet}) Befriend(me, *f);
  // The order of the posts matters: Me reaches 5000 before Equal does, so Me must stand first in
  // the tie. The stranger's 999999 would lead these four if it leaked onto the board.
  const std::pair<const Login*, std::int64_t> posts[] = {
      {&me, 5000}, {&equal, 5000}, {&below, 4999}, {&stranger, 999999}};
  for (const auto& [who, score] : posts)
    ASSERT_EQ(Call("POST", "/me/scores", who->token, {{"score", std::to_string(score)}}).status,
              200);

  const Reply board = Call("GET", "/app/scores?fields=score,user.limit(30)", me.token);
  ASSERT_EQ(board.status, 200);
  // Everyone the player knows with their exact scores (the game picks its
  // rivals from them), best first; a tie goes to the earlier post.
  std::vector<std::pair<std::string, std::int64_t>> expected = PracticeRows();
  // The accounts are added in the order of their posts, and Quiet gets a 0 although that account
  // has no score row.
  expected.insert(expected.end(),
                  {{me.id, 5000}, {equal.id, 5000}, {below.id, 4999}, {quiet.id, 0}});
  // The sort has to be stable: equal scores keep the order they were added in, which leaves Me
  // before Equal at 5000. A plain sort could swap them and make the test fail at random.
  std::stable_sort(expected.begin(), expected.end(),
                   [](const auto& a, const auto& b) { return a.second > b.second; });
  EXPECT_EQ(Rows(board), expected);
  // Practice friends say so; accounts do not.
  const json listed = board.Json();
  // The flag must agree with the id prefix in both directions, so an account marked as built in
  // fails just as a practice friend without the mark does.
  for (const json& e : listed["data"])
    EXPECT_EQ(e["user"]["builtIn"].get<bool>(),
              e["user"]["id"].get<std::string>().starts_with(kPracticeIdPrefix));

  const Reply five = Call("GET", "/app/scores?fields=score,user.limit(5)", me.token);
  // Needs at least five rows, or resize would pad with empty ones. Four accounts and the three or
  // more practice friends required by the test of the authored file give at least seven.
  expected.resize(5);
  EXPECT_EQ(Rows(five), expected);

  // A friend's and a practice friend's scores may be read, a stranger's not.
  EXPECT_EQ(Rows(Call("GET", "/" + equal.id + "/scores", me.token)),
            (std::vector<std::pair<std::string, std::int64_t>>{{equal.id, 5000}}));
  // Quiet appears on the board with 0 but has no row here, so a reader of this path can tell
  // "never posted" from a posted 0.
  EXPECT_EQ(Rows(Call("GET", "/" + quiet.id + "/scores", me.token)).size(), 0u);
  EXPECT_EQ(Rows(Call("GET", "/" + expected.front().first + "/scores", me.token)).size(), 1u);
  EXPECT_EQ(Call("GET", "/" + stranger.id + "/scores", me.token).status, 403);
  // An id that belongs to nobody gets the same 403 as a stranger, so the reply does not reveal
  // whether the account exists.
  EXPECT_EQ(Call("GET", "/1234567890123456/scores", me.token).status, 403);
  // The %22 is an encoded quote. An id of the wrong shape is answered with 400, apart from the 403
  // for a well-formed id that is not a friend's.
  EXPECT_EQ(Call("GET", "/x%22y/scores", me.token).status, 400);
}

TEST_F(GraphTest, ANameWithQuotesSeparatorsAndLineBreaksStaysOneBoardRow) {
  const Login odd = Register("Jo \"The Rocket\";\nDoe", 2);
  ASSERT_EQ(Call("POST", "/me/scores", odd.token, {{"score", "77"}}).status, 200);
  const Reply board = Call("GET", "/app/scores?fields=score,user.limit(30)", odd.token);
  const json j = board.Json();
  ASSERT_TRUE(j.is_object()) << board.body;
  // Counts the matching rows, since a name that broke the reply apart could produce two rows or
  // none and still leave valid JSON.
  int mine = 0;
  for (const json& e : j["data"])
    if (e["user"]["id"] == odd.id) {
      ++mine;
      EXPECT_EQ(e["user"]["name"], "Jo \"The Rocket\"Doe");
      EXPECT_EQ(e["score"], 77);
    }
  EXPECT_EQ(mine, 1);
  // Practice friends are on the board from the start, so a new account without friends sees them
  // and its own row, and nothing else.
  EXPECT_EQ(j["data"].size(), PracticeRows().size() + 1);
}

TEST_F(GraphTest, AMissingOrBadTokenIsRefusedAndNothingIsStored) {
  const Login owner = Register("Owner");
  const Login other = Register("Other");
  ASSERT_EQ(Call("POST", "/me/scores", owner.token, {{"score", "300"}}).status, 200);

  std::string upper = owner.token;
  // The cast to unsigned char is required: toupper is undefined for negative values, which a plain
  // char may hold.
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // In turn: no header, an unknown token of the right length, one of 31 characters, the right
  // token in upper case, the wrong scheme, no scheme, and a scheme without a token.
  const std::vector<std::pair<std::string, std::string>> headers = {
      {"", ""},
      {"Authorization", "Bearer " + std::string(32, '0')},
      {"Authorization", "Bearer " + owner.token.substr(1)},
      {"Authorization", "Bearer " + upper},
      {"Authorization", "Basic " + owner.token},
      {"Authorization", owner.token},
      {"Authorization", "Bearer"},
  };
  // Every call here would be valid with the owner's token, so a 401 can only come from the header.
  // The two posts would leave a visible change if they were carried out before the token was
  // checked.
  const struct {
    const char* method;
    std::string path;
    httplib::Params form;
  } calls[] = {
      {"GET", "/me?fields=first_name", {}},
      {"GET", "/me/picture?type=square&height=128&width=128", {}},
      {"GET", "/" + owner.id + "/scores", {}},
      {"GET", "/app/scores?fields=score,user.limit(30)", {}},
      {"GET", "/me/invitable", {}},
      {"POST", "/me/scores", {{"score", "999"}}},
      {"POST", "/me/invitations", {{"to", other.id}}},
  };
  for (const auto& [name, value] : headers)
    for (const auto& c : calls) {
      SCOPED_TRACE(std::string(c.method) + " " + c.path + " with '" + value + "'");
      httplib::Headers h;
      // An empty name stands for sending no header, which is not the same request as a header with
      // an empty value.
      if (!name.empty()) h.emplace(name, value);
      const Reply r = Send(c.method, c.path, h, c.form);
      EXPECT_EQ(r.status, 401);
      // HTTP requires a 401 to name the scheme it expects, so this header is part of the reply's
      // contract.
      EXPECT_EQ(r.authenticate, "Bearer");
      EXPECT_TRUE(r.Json().contains("error"));
    }
  // The score is still 300, so none of the posts of 999 was stored. The 403 below shows the same
  // for the invitations, because a friend's scores could be read.
  EXPECT_EQ(Rows(Call("GET", "/me/scores", owner.token)),
            (std::vector<std::pair<std::string, std::int64_t>>{{owner.id, 300}}));
  EXPECT_EQ(Call("GET", "/" + other.id + "/scores", owner.token).status, 403);  // no friendship
}

TEST_F(GraphTest, NoTokenReachesTheLog) {
  // Set before the first request, so that the most detailed messages are captured as well. The
  // capture sees the server's output because the server runs inside the test process.
  SetLogLevel(LogLevel::kDebug);
  ::testing::internal::CaptureStderr();
  const Login kept = Register("Kim");
  Call("POST", "/me/scores", kept.token, {{"score", "5"}});
  Call("POST", "/me/scores", kept.token, {{"score", "not a score"}});
  // This token has the right shape but belongs to nobody, while the next call sends one of the
  // wrong shape. Both kinds of refusal must keep it out of the log.
  Call("GET", "/app/scores", "ffffffffffffffffffffffffffffffff");
  Call("GET", "/me", "TokenOfTheWrongShape");
  // Ends the capture before anything is checked, so that failure messages are not swallowed, and
  // the level goes back before an ASSERT can leave the test.
  const std::string log = ::testing::internal::GetCapturedStderr();
  SetLogLevel(LogLevel::kWarning);
  // An empty string is found at position 0 of any text, so a failed registration would otherwise
  // look like a token in the log.
  ASSERT_FALSE(kept.token.empty());
  // The last entry is only the start of the token that was sent, so a message that prints it
  // shortened is caught too.
  for (const std::string& secret : {kept.token, std::string("ffffffffffffffffffffffffffffffff"),
                                    std::string("TokenOfTheWrong")})
    EXPECT_EQ(log.find(secret), std::string::npos) << log;
}

TEST_F(GraphTest, PicturesAreTheChosenPortraitsForAnyoneWithTheAddress) {
  const Login ava = Register("Ava", 4);
  const std::string portrait4 = ReadAsset(SocialPortraitFile(4));
  // Compares the eight-byte PNG signature. ReadAsset gives an empty string for a missing file, and
  // an empty body could then match it in the checks below.
  ASSERT_EQ(portrait4.substr(0, 8), "\x89PNG\r\n\x1a\n");

  // No token: the address travels with score posts to other players' boards.
  httplib::Result byId =
      client->Get(("/graph/" + ava.id + "/picture?g&width=128&height=128").c_str());
  ASSERT_TRUE(byId);
  EXPECT_EQ(byId->status, 200);
  EXPECT_EQ(byId->get_header_value("Content-Type"), "image/png");
  EXPECT_EQ(byId->body, portrait4);
  EXPECT_EQ(Call("GET", "/me/picture?type=square&height=128&width=128", ava.token).body, portrait4);

  const auto practice = PracticeRows();
  ASSERT_FALSE(practice.empty());
  httplib::Result friendPicture = client->Get(("/graph/" + practice[0].first + "/picture").c_str());
  ASSERT_TRUE(friendPicture);
  EXPECT_EQ(friendPicture->status, 200);
  EXPECT_EQ(friendPicture->body.substr(0, 8), "\x89PNG\r\n\x1a\n");

  // The id is well formed but unknown. The answer is a 404 and not a default portrait.
  httplib::Result nobody = client->Get("/graph/1111111111111111/picture");
  ASSERT_TRUE(nobody);
  EXPECT_EQ(nobody->status, 404);
  // Sent without a token as well: a path the server does not know is answered with 404 and not
  // with 401.
  httplib::Result unknownPath = client->Get(("/graph/" + ava.id + "/friends").c_str());
  ASSERT_TRUE(unknownPath);
  EXPECT_EQ(unknownPath->status, 404);
}

TEST_F(GraphTest, AnInvitationBefriendsTheTickedAccountsBothWays) {
  const Login ann = Register("Ann");
  const Login bob = Register("Bob");
  const Login cat = Register("Cat");
  const Login dan = Register("Dan");

  auto invitable = [&](const Login& who) {
    std::vector<std::string> ids;
    const Reply r = Call("GET", "/me/invitable", who.token);
    EXPECT_EQ(r.status, 200);
    // The parsed reply needs a name. A loop directly over r.Json()["data"] would refer into a
    // temporary that is destroyed before the first pass, at least before C++23.
    const json listed = r.Json();
    for (const json& e : listed["data"]) ids.push_back(e["id"].get<std::string>());
    return ids;
  };
  // Accounts on this server, newest first; never the player, never the
  // practice friends (friends from the start).
  EXPECT_EQ(invitable(ann), (std::vector<std::string>{dan.id, cat.id, bob.id}));

  const Reply sent = Call("POST", "/me/invitations", ann.token, {{"to", bob.id + "," + cat.id}});
  ASSERT_EQ(sent.status, 200);
  EXPECT_EQ(sent.Json(), json({{"to", bob.id + "," + cat.id}}));
  // Bob and Cat leave Ann's list as soon as they are friends, so only Dan can still be ticked.
  EXPECT_EQ(invitable(ann), std::vector<std::string>{dan.id});
  // Cat is still offered to Bob: an invitation ties each ticked account to the sender and not to
  // the others on the list.
  EXPECT_EQ(invitable(bob), (std::vector<std::string>{dan.id, cat.id}));  // Ann is Bob's friend now
  ASSERT_EQ(Call("POST", "/me/scores", ann.token, {{"score", "42"}}).status, 200);
  bool annOnBobsBoard = false;
  // Bob sent no invitation himself, so Ann's row on his board shows that the friendship works from
  // his side too.
  for (const auto& [id, score] : Rows(Call("GET", "/app/scores", bob.token)))
    annOnBobsBoard |= id == ann.id && score == 42;
  EXPECT_TRUE(annOnBobsBoard);

  // Friends already, the player, unknown accounts and practice friends are
  // left out of "to"; so only the new friend would be paid for.
  const Reply again = Call("POST", "/me/invitations", ann.token,
                           {{"to", bob.id + "," + ann.id + ",1111111111111111," +
                                       PracticeRows()[0].first + "," + dan.id + "," + dan.id}});
  // Ids that do not count are dropped without making the request fail, and Dan, named twice, comes
  // back once.
  ASSERT_EQ(again.status, 200);
  EXPECT_EQ(again.Json(), json({{"to", dan.id}}));
  EXPECT_EQ(Call("POST", "/me/invitations", ann.token, {{"to", ""}}).body, R"({"to":""})");

  // Counting up from a 16-digit number gives ids of the right length without duplicates, so the
  // number of entries is the one thing wrong with this list.
  std::string tooMany;
  for (int i = 0; i < kMaxInvitable + 1; ++i)
    tooMany += (i ? "," : "") + std::to_string(2000000000000000LL + i);
  EXPECT_EQ(Call("POST", "/me/invitations", cat.token, {{"to", tooMany}}).status, 400);
  // The valid id comes first on purpose. Handling entries one at a time would befriend Dan before
  // reaching the bad one, and the next check would show it.
  EXPECT_EQ(Call("POST", "/me/invitations", cat.token, {{"to", dan.id + ",x y"}}).status, 400);
  EXPECT_EQ(invitable(cat), (std::vector<std::string>{dan.id, bob.id}));  // refused whole
}

TEST(PracticeFriendsFile, TheAuthoredFileLoadsAndFaultsAreNamed) {
  std::string error;
  std::optional<PracticeFriends> authored =
      PracticeFriends::Load(std::string(MD_ASSET_DIR) + "/online/friends.json", error);
  ASSERT_TRUE(authored) << error;
  EXPECT_GE(authored->All().size(), 3u);

  // Each message must point at the entry or field at fault. The id "ava" fails because it lacks
  // the practice prefix, and the last score case leaves the field out instead of giving a bad
  // value.
  const struct {
    std::string json;
    std::string fault;  // part of the message
  } cases[] = {
      {R"({"friends": []})", "friends"},
      {R"({"friends": [{"id": "ava", "name": "Ava", "portrait": 0, "score": 1}]})", "[0].id"},
      {R"({"friends": [{"id": "practice-a", "name": "A", "portrait": 0, "score": 1},
                       {"id": "practice-a", "name": "B", "portrait": 0, "score": 1}]})",
       "listed twice"},
      {R"({"friends": [{"id": "practice-a", "name": "A;B", "portrait": 0, "score": 1}]})", ".name"},
      {R"({"friends": [{"id": "practice-a", "name": "", "portrait": 0, "score": 1}]})", ".name"},
      {R"({"friends": [{"id": "practice-a", "name": "A", "portrait": 8, "score": 1}]})",
       ".portrait"},
      {R"({"friends": [{"id": "practice-a", "name": "A", "portrait": 0, "score": -1}]})", ".score"},
      {R"({"friends": [{"id": "practice-a", "name": "A", "portrait": 0}]})", ".score"},
      {"{", "not valid JSON"},
  };
  for (const auto& c : cases) {
    error.clear();
    EXPECT_FALSE(PracticeFriends::Parse(c.json, "friends.json", error)) << c.json;
    EXPECT_NE(error.find(c.fault), std::string::npos) << error;
    // rfind with start position 0 can only match at the very beginning, so this demands that the
    // message starts with the file name.
    EXPECT_EQ(error.rfind("friends.json: ", 0), 0u) << error;
  }
}

}  // namespace
}  // namespace md::scores::test
