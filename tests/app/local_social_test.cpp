// The social network's client against the real score server, in this process
// on a free loopback port, with the game's screens played by a fake that
// answers as the test says.
#include "platform/social/local_social.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/http/http_client.h"
#include "platform/render/image.h"
#include "platform/social/social_account_rules.h"
#include "server/scores/score_server.h"
#include "tests/support/local_score_server.h"
#include "tests/platform/prefs/temp_dir.h"

namespace md::test {
namespace {

using nlohmann::json;

// The game's screens: each call is kept with its callback for the test to answer.
struct FakeScreens : SocialScreens {
  // Keeps the callback instead of calling it, so the login stays open until the test answers. A
  // second call replaces the first callback; a test that needs the earlier one must move it out
  // beforehand.
  void ShowLogin(const std::vector<std::string>& permissions,
                 std::function<void(const LoginChoice&)> done) override {
    loginPermissions = permissions;
    login = std::move(done);
    ++logins;
  }
  // The card is copied so the test can look at it after the call; the share counts as open until
  // the kept callback is run.
  void ShowShare(const ShareCard& shown, std::function<void()> closed) override {
    card = shown;
    share = std::move(closed);
  }
  void ShowInvite(const std::string& shownTitle, const std::string& shownMessage,
                  const std::vector<InviteCandidate>& shown,
                  std::function<void(const std::vector<std::string>&)> done) override {
    title = shownTitle;
    message = shownMessage;
    candidates = shown;
    invite = std::move(done);
  }
  // Keeps the order in which the candidates were offered, which the invitation test compares as
  // well.
  std::vector<std::string> CandidateIds() const {
    std::vector<std::string> ids;
    for (const InviteCandidate& c : candidates) ids.push_back(c.id);
    return ids;
  }

  // Counts the login screens opened. Staying at 0 proves that a login was answered from the kept
  // account.
  int logins = 0;
  std::vector<std::string> loginPermissions;
  std::function<void(const LoginChoice&)> login;
  ShareCard card;
  std::function<void()> share;
  std::string title, message;
  std::vector<InviteCandidate> candidates;
  std::function<void(const std::vector<std::string>&)> invite;
};

// One player: an engine with the HTTP client and the social client on it.
struct Player {
  // Both clients become systems of the engine, so RunFrame drives them. The screens are registered
  // under their interface, and a test can take them away later by setting the service to nullptr.
  Player(const std::string& accountFile, const std::string& address)
      : social(engine, http, accountFile) {
    engine.AddSystem(&http);
    engine.AddSystem(&social);
    engine.SetService<SocialScreens>(&screens);
    social.SetServerAddress(address);
  }
  // Runs frames until `done` or about ten seconds.
  template <typename Done>
  bool RunUntil(Done done) {
    // 2000 rounds of 0.005 s make the ten seconds. Each round gives the HTTP client time for its
    // transfers and then runs a frame, in which the social client can hand over its answers.
    for (int i = 0; i < 2000 && !done(); ++i) {
      http.RunUntilIdle(0.005);
      engine.RunFrame(100);
    }
    // Asked once more, so a condition met in the very last frame still counts.
    return done();
  }
  // Asks and waits for the answer.
  SocialResult Graph(const std::string& path, SocialMethod method = SocialMethod::kGet,
                     SocialFields fields = {}) {
    std::optional<SocialResult> got;
    social.GraphRequest(
        path, method, [&](const SocialResult& r) { got = r; }, std::move(fields));
    EXPECT_TRUE(RunUntil([&] { return got.has_value(); })) << path;
    // After a timeout the failure is already recorded, and the caller gets a result with an error
    // text instead of an empty optional to trip over.
    return got.value_or(SocialResult{"no answer", {}, nullptr, false});
  }
  // Starts a login and answers the screen if one was opened. A player who is already logged in
  // gets no screen, and then only the result is waited for.
  SocialResult LogIn(const std::string& name, int portrait) {
    std::optional<SocialResult> got;
    social.LogInWithReadPermissions({"user_friends", "public_profile"},
                                    [&](const SocialResult& r) { got = r; });
    if (screens.login) {
      // The callback is moved out and the member cleared before the call. A later LogIn that opens
      // no screen then finds nothing here, and cannot answer this old login a second time.
      auto login = std::move(screens.login);
      screens.login = nullptr;
      login({true, name, portrait});
    }
    EXPECT_TRUE(RunUntil([&] { return got.has_value(); }));
    return got.value_or(SocialResult{"no answer", {}, nullptr, false});
  }

  // The order of these members matters: social is built from references to engine and http, so it
  // must come after them. It is then also destroyed first, while both still exist.
  Engine engine;
  HttpClient http;
  FakeScreens screens;
  LocalSocial social;
};

struct LocalSocialTest : ::testing::Test {
  LocalSocialTest() {
    // Keeps the log to errors while a test runs; the destructor sets it to kInfo for the tests
    // that follow.
    SetLogLevel(LogLevel::kError);
    server = StartLocalScoreServer(dir.File("scores.sqlite"));
    address = LocalAddress(server.get());
  }
  ~LocalSocialTest() override { SetLogLevel(LogLevel::kInfo); }

  // The file name decides who the player is. The same name again stands for a later start of the
  // same player, while different names give separate players on the one server.
  std::unique_ptr<Player> NewPlayer(const std::string& file) {
    return std::make_unique<Player>(dir.File(file), address);
  }

  // Declared before the server so that it is destroyed after it: the server's database lies in
  // this folder.
  TempDir dir;
  std::unique_ptr<scores::ScoreServer> server;
  std::string address;
};

TEST_F(LocalSocialTest, ALoginRegistersAndIsKeptForLaterStartsInAFileOnlyThePlayerReads) {
  auto first = NewPlayer("social.json");
  EXPECT_FALSE(first->social.IsLoggedIn());
  const SocialResult login = first->LogIn("Ava", 3);
  EXPECT_EQ(login.error, "");
  EXPECT_EQ(first->screens.loginPermissions,
            (std::vector<std::string>{"user_friends", "public_profile"}));
  ASSERT_TRUE(first->social.IsLoggedIn());
  const std::string id = first->social.CurrentUserId();
  EXPECT_EQ(id.size(), 16u);

  struct stat st {};
  ASSERT_EQ(::stat(dir.File("social.json").c_str(), &st), 0);
  // The mask drops the file type bits and leaves the permissions: read and write for the owner,
  // nothing for group and others.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  std::ifstream in(dir.File("social.json"));
  // With exceptions off, broken JSON gives a discarded value, which the is_object check below
  // reports as a plain test failure.
  const json kept = json::parse(in, nullptr, false);
  ASSERT_TRUE(kept.is_object());
  EXPECT_EQ(kept["id"], id);
  const std::string token = kept["token"].get<std::string>();
  EXPECT_EQ(token.size(), 32u);
  EXPECT_EQ(login.rawText.find(token), std::string::npos);  // the token stays in the client

  // A later start: logged in from the file, with no screen shown.
  first.reset();
  auto later = NewPlayer("social.json");
  EXPECT_TRUE(later->social.IsLoggedIn());
  EXPECT_EQ(later->social.CurrentUserId(), id);
  EXPECT_EQ(later->Graph("/me?fields=first_name").rawText, R"({"first_name":"Ava"})");
  // A login by a player who is already logged in succeeds at once from the kept account. The name
  // "Other" is never asked for, as the count of 0 screens and the unchanged id show.
  EXPECT_EQ(later->LogIn("Other", 1).error, "");
  EXPECT_EQ(later->screens.logins, 0);
  EXPECT_EQ(later->social.CurrentUserId(), id);
}

TEST_F(LocalSocialTest, ALoginThatCannotAskOrIsClosedLeavesThePlayerLoggedOut) {
  auto player = NewPlayer("social.json");
  // No screen: an error, handed over at a later frame.
  player->engine.SetService<SocialScreens>(nullptr);
  std::optional<SocialResult> got;
  player->social.LogInWithReadPermissions({"public_profile"},
                                          [&](const SocialResult& r) { got = r; });
  // The callback must not run inside the call itself, even when the error is known at once; one
  // frame later it has run.
  EXPECT_FALSE(got.has_value());
  player->engine.RunFrame(100);
  ASSERT_TRUE(got.has_value());
  EXPECT_FALSE(got->error.empty());

  // Closed without going on.
  player->engine.SetService<SocialScreens>(&player->screens);
  // The same optional serves all three cases, so it is emptied before each one. A leftover result
  // would end the next wait too early.
  got.reset();
  player->social.LogInWithReadPermissions({"public_profile"},
                                          [&](const SocialResult& r) { got = r; });
  // No frame has run since the request, so the screen must open within the call.
  ASSERT_TRUE(player->screens.login);
  player->screens.login({false, "", 0});
  ASSERT_TRUE(player->RunUntil([&] { return got.has_value(); }));
  // A closed screen sets both cancelled and an error, so a caller that looks only at the error
  // does not take it for a login.
  EXPECT_TRUE(got->cancelled);
  EXPECT_FALSE(got->error.empty());

  // A name the server refuses.
  got.reset();
  player->social.LogInWithReadPermissions({"public_profile"},
                                          [&](const SocialResult& r) { got = r; });
  player->screens.login({true, ";\n", 0});
  ASSERT_TRUE(player->RunUntil([&] { return got.has_value(); }));
  EXPECT_FALSE(got->error.empty());

  EXPECT_FALSE(player->social.IsLoggedIn());
  // None of the three failed logins may leave an account file, or the next start would count as
  // logged in.
  EXPECT_FALSE(std::filesystem::exists(dir.File("social.json")));
}

TEST_F(LocalSocialTest, AScreenLeftUnansweredDoesNotBlockTheNextLogin) {
  auto player = NewPlayer("social.json");
  std::optional<SocialResult> first, second;
  player->social.LogInWithReadPermissions({"public_profile"},
                                          [&](const SocialResult& r) { first = r; });
  // Takes the first screen's callback out of the fake before the second login overwrites it, so
  // that it can be answered late.
  auto abandoned = std::move(player->screens.login);
  player->social.LogInWithReadPermissions({"public_profile"},
                                          [&](const SocialResult& r) { second = r; });
  EXPECT_EQ(player->screens.logins, 2);
  // One frame is enough for the first request to end with an error, though neither screen has been
  // answered. The second request replaces it instead of being refused.
  player->engine.RunFrame(100);
  ASSERT_TRUE(first.has_value());
  EXPECT_FALSE(first->error.empty());
  abandoned({true, "Stale", 1});  // the first screen's late answer counts for nothing
  player->screens.login({true, "Fresh", 2});
  ASSERT_TRUE(player->RunUntil([&] { return second.has_value(); }));
  EXPECT_EQ(second->error, "");
  // The name shows which answer registered the account: the late "Stale" was dropped and "Fresh"
  // went through.
  EXPECT_EQ(player->Graph("/me?fields=first_name").rawText, R"({"first_name":"Fresh"})");
}

TEST_F(LocalSocialTest, GraphRequestsCarryTheTokenAndPicturesArriveDecoded) {
  auto player = NewPlayer("social.json");
  // Logged out, a "me" path is refused by the server and nothing is stored.
  EXPECT_FALSE(player->Graph("/me/scores", SocialMethod::kPost, {{"score", "10"}}).error.empty());
  ASSERT_EQ(player->LogIn("Pia", 5).error, "");
  const std::string id = player->social.CurrentUserId();
  // A new account has an empty list, not an error, under its own id.
  EXPECT_EQ(player->Graph("/" + id + "/scores").rawText, R"({"data":[]})");

  EXPECT_EQ(player->Graph("/me/scores", SocialMethod::kPost, {{"score", "4321"}}).error, "");
  // The score was posted as the text "4321" and comes back as a JSON number.
  const json own = json::parse(player->Graph("/" + id + "/scores").rawText, nullptr, false);
  EXPECT_EQ(own["data"][0]["score"], 4321);
  const json board =
      json::parse(player->Graph("/app/scores?fields=score,user.limit(30)").rawText, nullptr, false);
  ASSERT_TRUE(board.is_object());
  EXPECT_GT(board["data"].size(), 1u);  // the practice friends are there from the start

  const SocialResult picture = player->Graph("/me/picture?type=square&height=128&width=128");
  EXPECT_EQ(picture.error, "");
  ASSERT_TRUE(picture.image);
  // The decoded picture is measured against the portrait constant, not against the 128 named in
  // the request.
  EXPECT_EQ(picture.image->width, kSocialPortraitSide);
  EXPECT_EQ(picture.image->height, kSocialPortraitSide);

  // The address handed out for pictures is whole and needs no token.
  EXPECT_EQ(player->social.GraphAddress(), address + "/graph/");
  // A separate HTTP client with no social client behind it, so no token can be added to the
  // request.
  HttpClient plain;
  HttpRequestRef r =
      plain.Get(player->social.GraphAddress() + id + "/picture?g&width=128&height=128");
  plain.RunUntilIdle(5);
  ASSERT_TRUE(r->Ok()) << r->Error();
  Image decoded;
  std::string error;
  EXPECT_TRUE(DecodePicture(r->Bytes().data(), r->Bytes().size(), 1024, 1024, &decoded, &error));

  EXPECT_FALSE(player->Graph("/no-such/thing").error.empty());
  EXPECT_FALSE(player->Graph("me").error.empty());  // not a path
}

TEST_F(LocalSocialTest, AnAccountTheServerDoesNotKnowIsLoggedOut) {
  {
    std::ofstream out(dir.File("social.json"));
    // Written before the player is made, because the account is read when the client is built. The
    // id and token have the 16 and 32 characters of real ones.
    out << R"({"id":"1234567890123456","token":"00112233445566778899aabbccddeeff"})";
  }
  auto player = NewPlayer("social.json");
  // Until a server has answered, the file alone decides whether the player counts as logged in.
  EXPECT_TRUE(player->social.IsLoggedIn());
  // The most talkative level is set while the log is captured, so the check that the token is not
  // printed covers debug lines too.
  SetLogLevel(LogLevel::kDebug);
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(player->Graph("/me?fields=first_name").error.empty());
  const std::string log = ::testing::internal::GetCapturedStderr();
  SetLogLevel(LogLevel::kError);
  EXPECT_EQ(log.find("00112233445566778899aabbccddeeff"), std::string::npos) << log;
  EXPECT_NE(log.find("log in again"), std::string::npos) << log;  // said once
  // The refused request cleared the account in the client, so the id is empty without a restart.
  EXPECT_FALSE(player->social.IsLoggedIn());
  EXPECT_EQ(player->social.CurrentUserId(), "");
  // Logging in again makes a new account.
  EXPECT_EQ(player->LogIn("Ann", 0).error, "");
  // Unlike a player with a kept account, this one is shown the login screen again.
  EXPECT_EQ(player->screens.logins, 1);
  EXPECT_EQ(player->Graph("/me?fields=first_name").rawText, R"({"first_name":"Ann"})");
}

TEST_F(LocalSocialTest, AnInvitationBefriendsTheTickedBothWaysAndACancelSendsNothing) {
  auto ann = NewPlayer("ann.json");
  auto bob = NewPlayer("bob.json");
  auto cat = NewPlayer("cat.json");
  ASSERT_EQ(bob->LogIn("Bob", 1).error, "");
  ASSERT_EQ(cat->LogIn("Cat", 2).error, "");
  ASSERT_EQ(ann->LogIn("Ann", 0).error, "");
  const std::string bobId = bob->social.CurrentUserId();
  const std::string catId = cat->social.CurrentUserId();

  // Sends one invitation and answers its screen with the ticked ids; an empty list is a cancel. It
  // uses EXPECT rather than ASSERT because the lambda returns a value, which ASSERT does not
  // allow.
  auto invite = [&](Player& p, int limit, const std::vector<std::string>& tick) {
    std::optional<SocialResult> got;
    // Cleared so that the wait below sees this invitation's screen and not the callback left by
    // the one before.
    p.screens.invite = nullptr;
    p.social.SendInvitation("Come play", limit, "", "INVITE FRIENDS",
                            [&](const SocialResult& r) { got = r; });
    EXPECT_TRUE(p.RunUntil([&] { return p.screens.invite != nullptr; }));
    if (p.screens.invite) p.screens.invite(tick);
    EXPECT_TRUE(p.RunUntil([&] { return got.has_value(); }));
    return got.value_or(SocialResult{"no answer", {}, nullptr, false});
  };

  // A cancel: nothing goes to the server.
  const SocialResult cancelled = invite(*ann, 100, {});
  EXPECT_EQ(cancelled.rawText, "{}");
  EXPECT_TRUE(cancelled.cancelled);
  EXPECT_EQ(ann->screens.title, "INVITE FRIENDS");
  EXPECT_EQ(ann->screens.message, "Come play");
  // Cat logged in after Bob and is offered first. The order matters, since a limit keeps the front
  // of the list.
  EXPECT_EQ(ann->screens.CandidateIds(), (std::vector<std::string>{catId, bobId}));
  EXPECT_EQ(ann->screens.candidates[1].name, "Bob");

  // The limit cuts the list; an id the screen was not offered is not sent.
  const SocialResult sent = invite(*ann, 1, {catId, bobId});
  EXPECT_EQ(ann->screens.CandidateIds(), std::vector<std::string>{catId});
  EXPECT_EQ(sent.error, "");
  EXPECT_EQ(json::parse(sent.rawText, nullptr, false), json({{"to", catId}}));

  // Both ways: Ann is on Cat's board, and neither is offered the other again.
  bool annOnCatsBoard = false;
  const json board = json::parse(cat->Graph("/app/scores").rawText, nullptr, false);
  for (const json& e : board["data"])
    annOnCatsBoard |= e["user"]["id"] == ann->social.CurrentUserId();
  EXPECT_TRUE(annOnCatsBoard);
  // A limit of 0 does not mean an empty list: Bob is still offered. Ann is missing because her
  // invitation already made Cat her friend.
  invite(*cat, 0, {});
  EXPECT_EQ(cat->screens.CandidateIds(), std::vector<std::string>{bobId});
  invite(*ann, 0, {});
  EXPECT_EQ(ann->screens.CandidateIds(), std::vector<std::string>{bobId});

  // Logged out or with no screen, an invitation answers with an error.
  auto nobody = NewPlayer("nobody.json");
  std::optional<SocialResult> got;
  // This player never logged in, so the error comes without a screen being answered.
  nobody->social.SendInvitation("m", 100, "", "t", [&](const SocialResult& r) { got = r; });
  ASSERT_TRUE(nobody->RunUntil([&] { return got.has_value(); }));
  EXPECT_FALSE(got->error.empty());
  // Ann is logged in, so here the missing screen alone causes the error.
  ann->engine.SetService<SocialScreens>(nullptr);
  got.reset();
  ann->social.SendInvitation("m", 100, "", "t", [&](const SocialResult& r) { got = r; });
  ASSERT_TRUE(ann->RunUntil([&] { return got.has_value(); }));
  EXPECT_FALSE(got->error.empty());
}

TEST_F(LocalSocialTest, TheShareScreenShowsTheCardAndTheHandlerRunsWhenItCloses) {
  auto player = NewPlayer("social.json");
  std::optional<SocialResult> got;
  // The player has not logged in: sharing needs no account. The card reaches the screen within the
  // call, before any frame has run.
  player->social.ShareLink("https://store.example/game", "Metro Dash", "Best 1200",
                           "https://x/i.png", [&](const SocialResult& r) { got = r; });
  EXPECT_EQ(player->screens.card.title, "Metro Dash");
  EXPECT_EQ(player->screens.card.description, "Best 1200");
  EXPECT_EQ(player->screens.card.contentUrl, "https://store.example/game");
  EXPECT_EQ(player->screens.card.pictureUrl, "https://x/i.png");
  // A frame with the screen still open must not produce a result; only closing it does.
  player->engine.RunFrame(100);
  EXPECT_FALSE(got.has_value());  // still open
  ASSERT_TRUE(player->screens.share);
  player->screens.share();
  ASSERT_TRUE(player->RunUntil([&] { return got.has_value(); }));
  EXPECT_EQ(got->error, "");

  player->engine.SetService<SocialScreens>(nullptr);
  got.reset();
  // With no screen to show the card, the handler still runs, with an error, so a caller waiting
  // for it is not left hanging.
  player->social.ShareLink("a", "b", "c", "d", [&](const SocialResult& r) { got = r; });
  ASSERT_TRUE(player->RunUntil([&] { return got.has_value(); }));
  EXPECT_FALSE(got->error.empty());
}

}  // namespace
}  // namespace md::test
