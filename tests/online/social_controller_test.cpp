// The social component, its dialogs and screens against a scripted social
// client: every request waits in the fake until the test answers it, so
// replies can come in any order, late, or after what asked is gone.
#include "online/social_controller.h"

#include <fstream>
#include <sstream>

#include "online/load_list_enemy.h"
#include "online/online_counters.h"
#include "platform/engine/text_display.h"
#include "online/online_types.h"
#include "online/social_dialogs.h"
#include "online/social_screens.h"
#include "platform/render/image.h"
#include "platform/render/texture.h"
#include "platform/social/social_client.h"
#include "platform/ui/ui_input_field.h"
#include "platform/ui/ui_picture.h"
#include "platform/ui/ui_types.h"
#include "tests/online/fake_social_client.h"
#include "tests/support/save_fixture.h"

namespace md::test {
namespace {

// The tests look only at the size of these pictures, so the pixels stay as Resize leaves them.
std::shared_ptr<const Image> Picture(int w, int h) {
  auto image = std::make_shared<Image>();
  image->Resize(w, h, 4);
  return image;
}

// A file that cannot be opened gives an empty string here, not an error.
std::string ReadAsset(const std::string& path) {
  std::ifstream in(std::string(MD_ASSET_DIR) + "/" + path + ".json");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// An engine with the social templates, the fake as its SocialClient service and one
// FacebookController. The code under test shares its state through static members of Modules and
// the counters, so the destructor resets the friend lists, ids and counts that would otherwise
// reach the next test.
struct Social : SaveFixture {
  Social() {
    RegisterUiTypes(engine.Types());
    RegisterOnlineTypes(engine.Types());
    for (const char* name : {"ui/social/friends_board", "ui/social/login", "ui/social/share",
                             "ui/social/invite", "ui/social/share_dialog",
                             "ui/social/invite_dialog"}) {
      std::string error;
      EXPECT_TRUE(engine.Assets().AddTemplate(name, ReadAsset(std::string("templates/") + name),
                                              &error))
          << error;
    }
    engine.SetService<SocialClient>(&fake);
    GameObject* holder = engine.CreateObject("SocialNetwork");
    fb = holder->AddComponent<FacebookController>();
    // The controller gets the template, not an instance. The board it makes from it is read back
    // through panelGetInfo, which the fixture never sets itself.
    fb->panelListFriend = ObjectRef(engine.Assets().FindTemplate("ui/social/friends_board"));
    SocialCounters::Reset();
    OnlineCounters::Reset();
  }
  ~Social() override {
    // The component goes with this fixture's engine, so the static pointer must not outlive it.
    Modules::facebookController = nullptr;
    Modules::fbNameEnemy.clear();
    Modules::fbAvatarEnemy.clear();
    Modules::fbHighScore.clear();
    Modules::countryEnemy = 1;
    Modules::fbMyAvatar = nullptr;
    Modules::fbID = Modules::fbLinkAvatar = "Null";
    SocialCounters::Reset();
    OnlineCounters::Reset();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.RunFrame(100);
  }
  std::vector<GameObject*> Rows() const {
    std::vector<GameObject*> rows;
    GameObject* board = fb->panelGetInfo.Get();
    // Destroyed objects stay among the children until the frame ends, so rows on their way out are
    // passed over.
    for (GameObject* row : Modules::GetChildObject(board, "Content")->Children())
      if (!row->IsDestroying()) rows.push_back(row);
    return rows;
  }
  // The row must have a child of that name with a TextDisplay on it.
  static std::string Text(GameObject* row, const char* child) {
    return row->FindChild(child)->GetComponent<TextDisplay>()->GetText();
  }
  // A friends reply as the service sends it.
  static std::string Scores(std::initializer_list<std::tuple<const char*, const char*, int>> rows) {
    // One entry {"f", "Fay", 20} becomes {"data":[{"score":20,"user":{"name":"Fay","id":"f"}}]},
    // and an empty list becomes {"data":[]}. Names and ids go in unescaped, so they must not hold
    // quotes or backslashes.
    std::string s = R"({"data":[)";
    bool first = true;
    for (auto [id, name, score] : rows) {
      if (!first) s += ",";
      first = false;
      s += R"({"score":)" + std::to_string(score) + R"(,"user":{"name":")" + name +
           R"(","id":")" + id + R"("}})";
    }
    return s + "]}";
  }
  // GetScores must come first, since Answer needs a waiting request. A failed ASSERT leaves only
  // this helper; the calling test runs on.
  void FriendsFetch(const std::string& reply) {
    fb->checkScore = false;
    fb->GetScores();
    ASSERT_TRUE(fake.Answer("/app/scores", Reply(reply)));
  }

  FakeSocial fake;
  FacebookController* fb = nullptr;
};

TEST_F(Social, TheFirstLoginPaysTenThousandCoinsOnceInOneWriteAndAsksNoAddressBook) {
  Launch();  // the install's own cipher key, as the game saves with
  Modules::totalCoin = 50;
  // The count is a running total, so only its growth across the login is compared.
  const int flushes = SaveLoadData::FlushCount();
  fb->FBlogin();
  EXPECT_EQ(Modules::totalCoin, 10050);
  EXPECT_EQ(Modules::bonusFacebook, "Yes");
  EXPECT_EQ(SaveLoadData::FlushCount() - flushes, 1) << "coins and the paid mark together";
  // The whole list is compared, so asking for one more permission fails as well.
  EXPECT_EQ(fake.permissions, (std::vector<std::string>{"user_friends", "public_profile"}));
  // The profile fetch follows at once, and the id needs no reply.
  EXPECT_EQ(Modules::fbID, "me1");
  EXPECT_EQ(fake.Count("/me?fields=first_name"), 1);
  ASSERT_TRUE(fake.Answer("/me?fields", Reply(R"({"first_name":"Ana"})")));
  EXPECT_EQ(Modules::fbName, "Ana");

  fb->FBlogin();
  EXPECT_EQ(Modules::totalCoin, 10050) << "a later login pays nothing";
  // Launching once more checks that the coins and the mark hold beyond the session that earned
  // them.
  Launch();
  EXPECT_EQ(Modules::totalCoin, 10050);
  EXPECT_EQ(Modules::bonusFacebook, "Yes");
}

TEST_F(Social, AFailedLoginPaysNothingAndFetchesNothing) {
  fake.loginWorks = false;
  fb->FBlogin();
  // The mark must stay No, or a later login that works would go unpaid.
  EXPECT_EQ(Modules::bonusFacebook, "No");
  EXPECT_TRUE(fake.requests.empty());
}

TEST_F(Social, InvitationsPayPerFriendUpToWhatIsLeftTodayAndThenSendWithoutPaying) {
  struct Case {
    const char* reply;
    int leftBefore, paid, leftAfter, invited;
  };
  // Each friend is worth 300 coins: three give 900 and leave 4100 of the 5000. Twenty would give
  // 6000, so the payment stops at 5000 and nothing is left, yet all twenty count as invited.
  const Case cases[] = {
      {R"({"to":"a,b,c"})", 5000, 900, 4100, 3},
      {R"({"to":"1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20"})", 5000, 5000, 0, 20},
      {"{}", 5000, 0, 5000, 0},  // cancelled
      {"not json", 5000, 0, 5000, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply);
    Modules::totalCoin = 0;
    Modules::coinMaxInvite = c.leftBefore;
    // The counter is static and adds up, so without this the second case would read 23 instead of
    // 20.
    SocialCounters::invited = 0;
    MessageInviteFB::RewardInviteFB(Reply(c.reply));
    EXPECT_EQ(Modules::totalCoin, c.paid);
    EXPECT_EQ(Modules::coinMaxInvite, c.leftAfter);
    EXPECT_EQ(SocialCounters::invited, c.invited);
  }
  // Nothing left today: the button sends straight away, with no dialog and no reward.
  GameObject* box = engine.Instantiate(*engine.Assets().FindTemplate("ui/social/invite_dialog"));
  Modules::coinMaxInvite = 0;
  Modules::totalCoin = 0;
  SocialButtons::ButtonInviteFacebook(box);
  ASSERT_EQ(fake.invitations.size(), 1u);
  EXPECT_EQ(fake.invitations[0].limit, 100);
  // An empty callback means that no reward can follow this invitation, whatever the reply.
  EXPECT_FALSE(fake.invitations[0].done);
  EXPECT_FALSE(box->ActiveSelf());
  // With coins to pay the dialog opens, and its button sends with the reward.
  Modules::coinMaxInvite = 5000;
  SocialButtons::ButtonInviteFacebook(box);
  EXPECT_TRUE(box->ActiveSelf());
  box->GetComponent<MessageInviteFB>()->ButtonInviteClick();
  ASSERT_EQ(fake.invitations.size(), 2u);
  // The reward comes with the reply, not with the click: one friend, 300 coins.
  fake.invitations[1].done(Reply(R"({"to":"x"})"));
  EXPECT_EQ(Modules::totalCoin, 300);
}

TEST_F(Social, FriendsAtTheBestScoreAreRivalsBelowItAndThePlayersOwnRowAreNot) {
  fake.loggedIn = true;
  Modules::countryEnemy = 2;
  Modules::totalScore = 500;
  fb->getEnemy = true;
  // With a best of 500, the friend at 500 is a rival and the one at 499 is not. The player's own
  // id is me1, so that row is left out even at 800.
  FriendsFetch(Scores({{"f1", "Equal Friend", 500}, {"f2", "Below", 499}, {"me1", "Me", 800},
                       {"f3", "Far Ahead", 900}}));
  EXPECT_EQ(Modules::fbNameEnemy, (std::vector<std::string>{"Equal", "Far"}));
  EXPECT_EQ(Modules::fbHighScore, (std::vector<float>{500, 900}));
  EXPECT_EQ(Modules::fbAvatarEnemy,
            (std::vector<std::string>{"http://graph.test/f1/picture?g&width=128&height=128",
                                      "http://graph.test/f3/picture?g&width=128&height=128"}));
  // The friend below the best score counts here too; only the player's own row does not.
  EXPECT_EQ(SocialCounters::friends, 3);
  EXPECT_TRUE(fb->isGetDone);
  EXPECT_FALSE(fb->getEnemy) << "one fill per asking";
  // A second fetch without asking leaves the lists alone.
  FriendsFetch(Scores({}));
  // The empty reply would have emptied the lists had it been used to fill them.
  EXPECT_EQ(Modules::fbNameEnemy.size(), 2u);
}

TEST_F(Social, TheBoardListsFirstWordsNumbersItsRowsAndShadesEveryOtherOne) {
  fake.loggedIn = true;
  FriendsFetch(Scores({{"a", "Ana Maria Silva", 30}, {"b", "Bo", 20}, {"c", "Cy Young", 10},
                       {"d", "Di", 5}}));
  std::vector<GameObject*> rows = Rows();
  ASSERT_EQ(rows.size(), 4u);
  const char* names[] = {"Ana", "Bo", "Cy", "Di"};
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Text(rows[i], "Name"), names[i]);
    EXPECT_EQ(Text(rows[i], "Index"), std::to_string(i + 1));
    const Color colour = rows[i]->GetComponent<UiPicture>()->color;
    // Rows count from 0 here, so the second and fourth carry the line colour.
    EXPECT_EQ(colour == Modules::colorListLine, i % 2 == 1);
  }
  EXPECT_EQ(Text(rows[0], "Score"), "30");
  EXPECT_EQ(fake.Count("/a/picture?g&width=128&height=128"), 1);
}

TEST_F(Social, ABoardReplacedWhilePictureRepliesAreOnTheirWayTakesOnlyItsOwn) {
  fake.loggedIn = true;
  FriendsFetch(Scores({{"a", "Ana", 3}, {"b", "Bo", 2}}));
  FriendsFetch(Scores({{"c", "Cy", 1}}));
  Frames(2);  // the first board is destroyed at the end of the frame
  // The first board's replies arrive after it is gone: nothing to show, no fault.
  EXPECT_TRUE(fake.Answer("/a/picture", SocialResult{"", "", Picture(200, 150), false}));
  // A failed request with no picture must be as harmless to a missing row as one that brings a
  // picture.
  EXPECT_TRUE(fake.Answer("/b/picture", SocialResult{"timed out", "", nullptr, false}));
  EXPECT_TRUE(fake.Answer("/c/picture", SocialResult{"", "", Picture(64, 40), false}));
  std::vector<GameObject*> rows = Rows();
  ASSERT_EQ(rows.size(), 1u);
  const Sprite* shown = rows[0]->FindChild("Avatar")->GetComponent<UiPicture>()->GetSprite().get();
  ASSERT_NE(shown, nullptr);
  // A picture smaller than the corner is cut to its own size, not past its edges.
  EXPECT_EQ(shown->width, 64);
  EXPECT_EQ(shown->height, 40);
}

TEST_F(Social, TheCheckPostsTheRoundedBestUnlessTheStoredScoreIsNotBelowIt) {
  fake.loggedIn = true;
  struct Case {
    const char* stored;
    float best;
    const char* posted;
  };
  // A half goes to the even neighbour, so 100.5 posts 100 and 101.5 posts 102; both are exact as
  // floats. In the last case the stored 300 is above the best of 250, so 300 is posted again and
  // the score never drops.
  const Case cases[] = {
      {R"({"data":[]})", 100.5f, "100"},  // nothing stored: the best, half to even
      {R"({"data":[{"score":90,"user":{"name":"Me","id":"me1"}}]})", 101.5f, "102"},
      {R"({"data":[{"score":300,"user":{"name":"Me","id":"me1"}}]})", 250, "300"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    // The controller is shared by the cases. Without this reset, isPostDone would still be true
    // from the case before and the check on it would prove nothing.
    fb->oldScore = 0;
    fb->isPostDone = false;
    Modules::totalScore = c.best;
    fb->PostScore(true);
    ASSERT_TRUE(fake.Answer("/me1/scores", Reply(c.stored)));
    // The post goes out only once the stored score has been answered, because the two have to be
    // compared first.
    ASSERT_EQ(fake.requests.back().path, "/me/scores");
    EXPECT_EQ(fake.requests.back().fields, (SocialFields{{"score", c.posted}}));
    EXPECT_TRUE(fake.Answer("/me/scores", SocialResult{"refused", "", nullptr, false}));
    EXPECT_TRUE(fb->isPostDone) << "a failed post still lets the fetch follow";
    // Answers whatever is still waiting, until Answer finds nothing more, so that the next case
    // meets only its own requests.
    while (fake.Answer("/", Reply(""))) {}
  }
}

TEST_F(Social, TheRivalLoaderWaitsForTheLoginThenPostsAndFetchesTheFriends) {
  Modules::countryEnemy = 0;
  Modules::totalScore = 10;
  auto* loader = engine.CreateObject("Resources")->AddComponent<LoadListEnemy>();
  // The loader starts before anyone is logged in, so it has to keep looking for the login by
  // itself.
  loader->CallStart();
  Frames(130);
  EXPECT_TRUE(fake.requests.empty()) << "nobody is logged in yet";
  fake.loggedIn = true;
  // These frames give the loader time to notice the login. After that the order is fixed: read the
  // stored score, post the best, then fetch the friends.
  Frames(70);
  ASSERT_TRUE(fake.Answer("/me1/scores", Reply(R"({"data":[]})")));
  ASSERT_TRUE(fake.Answer("/me/scores", Reply("{}")));
  // The friends are asked for after the post is done, and the loader again gets some frames to see
  // that.
  Frames(70);
  ASSERT_TRUE(fake.Answer("/app/scores", Reply(Scores({{"f", "Fay", 20}}))));
  EXPECT_EQ(Modules::fbNameEnemy, (std::vector<std::string>{"Fay"}));
}

TEST(SocialScores, DeserializeReadsTheDataArrayAndNothingElse) {
  struct Case {
    const char* reply;
    size_t entries;
  };
  // Text that is not JSON, a top level that is not an object, and data that is absent or not an
  // array all give an empty list instead of an error.
  const Case cases[] = {
      {"<html>busy</html>", 0},
      {"", 0},
      {"[1,2]", 0},
      {R"({"paging":{}})", 0},
      {R"({"data":"none"})", 0},
      {R"({"data":[{"score":7,"user":{"name":"A","id":"1"}},{"score":"8","user":{"name":"B","id":2}}]})", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply);
    EXPECT_EQ(FacebookController::DeserializeScores(c.reply).size(), c.entries);
  }
  // Index 5 is the last case above, so a new case belongs before it only if this index moves too.
  // Scores and ids may arrive as numbers or as strings, and both are kept as text: 7 reads as "7"
  // and the id 2 as "2".
  std::vector<ScoreEntry> e = FacebookController::DeserializeScores(cases[5].reply);
  EXPECT_EQ(e[0].score, "7");
  EXPECT_EQ(e[1].score, "8");
  EXPECT_EQ(e[1].id, "2");
}

TEST(SocialScores, PictureUrlsTakeOnlyTheParametersGiven) {
  // With no parameter the path ends at picture; the question mark and the g come only along with a
  // parameter. An empty {} leaves that one out, so a height can stand without a width.
  EXPECT_EQ(FacebookController::GetPictureURL("42"), "/42/picture");
  EXPECT_EQ(FacebookController::GetPictureURL("42", 128, 128), "/42/picture?g&width=128&height=128");
  EXPECT_EQ(FacebookController::GetPictureURL("42", {}, 64), "/42/picture?g&height=64");
  EXPECT_EQ(FacebookController::GetPictureURL("42", {}, {}, "square"), "/42/picture?g&type=square");
}

TEST_F(Social, AShareUnlocksTheRewardOnCloseWhateverTheOutcomeAndOnlyOnce) {
  // Only 001 is owned at first; the share is to add 002.
  Modules::listHeroUnlock = {"001"};
  GameObject* box = engine.Instantiate(*engine.Assets().FindTemplate("ui/social/share_dialog"));
  SocialButtons::ButtonShareFacebook(box);
  EXPECT_TRUE(box->ActiveSelf()) << "not owned yet: the dialog first";
  box->GetComponent<MessageShareFB>()->ButtonShareClick();
  ASSERT_EQ(fake.shares.size(), 1u);
  // Searching backwards from position 0 can match only at the start, so this is a prefix check.
  EXPECT_EQ(fake.shares[0].rfind("Metro Dash ", 0), 0u);
  fake.shareClosed(SocialResult{"", "", nullptr, true});  // closed without sharing
  EXPECT_TRUE(Modules::CheckReceivedFB());
  // A second close report must not add 002 to the list again.
  fake.shareClosed(Reply(""));
  EXPECT_EQ(Modules::listHeroUnlock, (std::vector<std::string>{"001", "002"}));
  // Owned: the button shares at once.
  Frames(30);
  // Hidden by hand, so that the last check shows the button did not open it again.
  box->SetActive(false);
  SocialButtons::ButtonShareFacebook(box);
  EXPECT_EQ(fake.shares.size(), 2u);
  EXPECT_FALSE(box->ActiveSelf());
}

TEST_F(Social, EachScreenAnswersOnceWithTheChoiceOrAsClosed) {
  GameObject* canvas = engine.CreateObject("SocialCanvas");
  auto* host = canvas->AddComponent<SocialScreensHost>();
  // The screens are created under the canvas, so destroying the canvas at the end takes them along
  // with the host.
  for (auto [ref, name] : {std::pair{&host->loginScreen, "ui/social/login"},
                           std::pair{&host->shareScreen, "ui/social/share"},
                           std::pair{&host->inviteScreen, "ui/social/invite"}})
    *ref = ObjectRef(engine.Instantiate(*engine.Assets().FindTemplate(name), canvas));
  // The host registers itself as the service; the test never sets it.
  ASSERT_EQ(engine.GetService<SocialScreens>(), host);

  std::vector<SocialScreens::LoginChoice> logins;
  host->ShowLogin({"public_profile"}, [&](const SocialScreens::LoginChoice& c) { logins.push_back(c); });
  auto* login = host->loginScreen->GetComponent<SocialLoginScreen>();
  login->nameField->GetComponent<UiInputField>()->text = "Mia";
  login->ChoosePortrait(3);
  login->ButtonAcceptClick();
  // The screen has already answered by now, so closing it must not call back a second time.
  login->ButtonCloseClick();
  ASSERT_EQ(logins.size(), 1u);
  EXPECT_TRUE(logins[0].accepted);
  EXPECT_EQ(logins[0].firstName, "Mia");
  EXPECT_EQ(logins[0].portrait, 3);

  std::vector<std::vector<std::string>> sent;
  auto invite = [&](std::vector<SocialScreens::InviteCandidate> who) {
    host->ShowInvite("T", "M", who, [&](const std::vector<std::string>& ids) { sent.push_back(ids); });
  };
  auto* list = host->inviteScreen->GetComponent<SocialInviteScreen>();
  invite({{"i1", "One"}, {"i2", "Two"}, {"i3", "Three"}});
  list->ToggleRow(0);
  list->ToggleRow(2);
  // Row 0 is switched on and off again and row 2 stays on, so only i3 is sent.
  list->ToggleRow(0);
  list->ButtonSendClick();
  invite({{"i1", "One"}});
  // Cancelling answers with an empty list rather than staying silent.
  list->ButtonCancelClick();
  std::vector<SocialScreens::InviteCandidate> many;
  for (int i = 0; i < 150; ++i) many.push_back({std::to_string(i), "P"});
  invite(many);
  // The list stops at 100 rows for 150 candidates. It is left open on purpose: sent still holds
  // two answers, and the third comes only when the canvas goes.
  EXPECT_EQ(list->RowCount(), 100);
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0], (std::vector<std::string>{"i3"}));
  EXPECT_TRUE(sent[1].empty());

  int closed = 0;
  host->ShowShare({"Metro Dash", "d", "", "http://x/Others/ChangeLink.php?index=0"}, [&] { ++closed; });
  auto* share = host->shareScreen->GetComponent<SocialShareScreen>();
  // The folder is static, so it is pointed at the test's own directory here and cleared again at
  // the end.
  SocialShareScreen::sharesFolder = dir.File("shares");
  share->ButtonSavePictureClick();
  share->ButtonCopyLinkClick();
  EXPECT_EQ(share->CopiedLink(), "http://x/Others/ChangeLink.php?index=0");
  ASSERT_FALSE(share->SavedPath().empty());
  std::ifstream png(share->SavedPath(), std::ios::binary);
  // A PNG begins with the byte 0x89. The get call returns it as an int from 0 to 255, and an
  // unreadable file gives end of file, which fails the check.
  EXPECT_EQ(png.get(), 0x89) << "a PNG";
  // Saving the picture and copying the link leave the share screen open, so its callback has not
  // run yet.
  EXPECT_EQ(closed, 0);
  // The scene goes while the list is open: its asker hears "cancelled".
  engine.Destroy(canvas);
  // Destroy takes effect at the end of a frame, so one has to pass before the callbacks are
  // checked.
  Frames(1);
  EXPECT_EQ(closed, 1);
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_TRUE(sent[2].empty());
  // The host must withdraw its registration too, or the engine would hand out a pointer to a
  // destroyed component.
  EXPECT_EQ(engine.GetService<SocialScreens>(), nullptr);
  SocialShareScreen::sharesFolder.clear();
}

}  // namespace
}  // namespace md::test
