/*
 * Logs the player in to the social network, pays the login bonus, and runs the friends' scores. A
 * round goes in steps: ScoreStep fetches the player's own score, OnGetScore compares it with the
 * best and posts, OnPostScore raises isPostDone, and FetchStep then fetches the friends, from
 * which OnGetScore builds the board and the rival lists. checkScore tells the two fetches apart,
 * as both end in OnGetScore. Results are left in Modules, and the reply callbacks hold handles, so
 * one that arrives after its target is gone does nothing.
 */
#include "online/social_controller.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "localisation/all_languages.h"
#include "online/online_counters.h"
#include "online/social_picture.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/text_display.h"
#include "platform/social/social_client.h"
#include "platform/ui/ui_picture.h"
#include "state/modules.h"
#include "state/save_load_data.h"

namespace md {

namespace {

constexpr int kLoginBonus = 10000;
constexpr const char* kPictureSuffix = "/picture?g&width=128&height=128";

// Does nothing when the row, its child or the display is missing, which lets OnGetScore run
// without a board.
void SetText(GameObject* row, const char* child, const std::string& text) {
  GameObject* o = row ? row->FindChild(child) : nullptr;
  if (auto* display = o ? o->GetComponent<TextDisplay>() : nullptr) display->SetText(text);
}

// The first word of a name (the whole name when it has no space).
std::string FirstWord(const std::string& name) {
  return name.substr(0, name.find(' '));
}

// A JSON value read as the service's texts are: a text as it is, a number
// through its decimal form, anything else as nothing.
std::string AsText(const nlohmann::json& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_number_integer() || value.is_number_unsigned()) return value.dump();
  if (value.is_number_float()) {
    const double d = value.get<double>();
    // A whole value such as 1250.0 is written as "1250", while 12.5 keeps its fraction. Below 1e15
    // a double holds whole numbers exactly and the cast to long long cannot overflow.
    if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15)
      return std::to_string(static_cast<long long>(d));
    return value.dump();
  }
  return {};
}

}  // namespace

void FacebookController::Describe(TypeBuilder<FacebookController>& t) {
  t.Field("panelListFriend", &FacebookController::panelListFriend)
      .Field("getEnemy", &FacebookController::getEnemy)
      .Operation("FBlogin", &FacebookController::FBlogin)
      .Operation("GetScores", &FacebookController::GetScores)
      .Operation("ShareWithFriends", &FacebookController::ShareWithFriends)
      .Operation("InviteFriends", &FacebookController::InviteFriends)
      .Operation("SetInit", &FacebookController::SetInit)
      .Operation("OnApplicationResume", &FacebookController::OnApplicationResume);
}

FacebookController* FacebookController::Find() {
  GameObject* holder = Modules::facebookController.Get();
  return holder ? holder->GetComponent<FacebookController>() : nullptr;
}

void FacebookController::OnCreate() {
  // One for the whole program: a scene loaded again brings a second copy,
  // which gives way to the one already there.
  GameObject* kept = Modules::facebookController.Get();
  // The copy already kept wins only while it still has its component. The newcomer returns before
  // it registers itself, so Modules goes on naming the first one.
  if (kept && kept != &Object() && kept->GetComponent<FacebookController>()) {
    GetEngine().Destroy(&Object());
    return;
  }
  if (!Object().Parent()) GetEngine().KeepOnLoad(&Object());
  Modules::facebookController = ObjectRef(&Object());
}

void FacebookController::Start() {
  if (Modules::facebookController.Get() != &Object()) return;
  SocialClient* social = Client();
  if (!social) return;
  ComponentRef<FacebookController> self(this);
  auto ready = [self] {
    FacebookController* me = self.Get();
    if (!me) return;
    if (SocialClient* s = me->Client()) {
      s->ActivateApp();
      if (s->IsLoggedIn()) me->DealWithFBMenus(true);
    }
  };
  // The lambda runs at once when the client is up already, or else when Initialise reports back;
  // either way a login that still stands loads the name and picture without asking the player.
  if (social->IsInitialised())
    ready();
  else
    social->Initialise(ready);
}

void FacebookController::OnDestroy() {
  // A second copy being destroyed must not clear the handle of the one that stays.
  if (Modules::facebookController.Get() == &Object()) Modules::facebookController = nullptr;
}

void FacebookController::OnApplicationResume() {
  SocialClient* social = Client();
  if (!social) return;
  if (social->IsInitialised()) {
    social->ActivateApp();
    return;
  }
  ComponentRef<FacebookController> self(this);
  social->Initialise([self] {
    if (FacebookController* me = self.Get())
      if (SocialClient* s = me->Client()) s->ActivateApp();
  });
}

SocialClient* FacebookController::Client() const {
  return GetEngine().GetService<SocialClient>();
}

bool FacebookController::IsLoggedIn() const {
  SocialClient* social = Client();
  return social && social->IsLoggedIn();
}

// Starts a round with the check of the player's own score. False means nothing was sent, so this
// call will not lead to isPostDone being raised.
bool FacebookController::ScoreStep() {
  if (!IsLoggedIn()) return false;
  PostScore(true);
  return true;
}

bool FacebookController::FetchStep() {
  // False until a post has been answered. The flag is lowered once the fetch has started, so one
  // answered post allows one fetch. PostScore(false) cleared checkScore before posting, so
  // GetScores now asks for the friends' list.
  if (!isPostDone) return false;
  GetScores();
  isPostDone = false;
  return true;
}

const std::vector<std::string>& FacebookController::ReadPermissions() {
  // The address book ("email") was asked for once and never read: it is not asked.
  static const std::vector<std::string> permissions = {"user_friends", "public_profile"};
  return permissions;
}

void FacebookController::FBlogin() {
  SocialClient* social = Client();
  if (!social) return;
  ComponentRef<FacebookController> self(this);
  social->LogInWithReadPermissions(ReadPermissions(), [self](const SocialResult& result) {
    if (FacebookController* me = self.Get()) me->LoginReadCallback(result);
  });
}

void FacebookController::LoginReadCallback(const SocialResult& result) {
  if (!result.error.empty()) {
    LogInfo("social login: " + result.error);
    return;
  }
  SocialClient* social = Client();
  const bool loggedIn = social && social->IsLoggedIn();
  if (loggedIn) {
    LogInfo("social network: logged in");
    // Asked for only after the read login has worked; with no callback, its answer changes nothing
    // here.
    social->LogInWithPublishPermissions({"publish_actions"}, nullptr);
    // The bonus depends on the saved mark, not on this being a first login: "No" pays 10000 coins,
    // and "Yes" stops a later login from paying again.
    if (Modules::bonusFacebook == "No") {
      Modules::totalCoin += kLoginBonus;
      Modules::reportBonusCoins += kLoginBonus;
      Modules::bonusFacebook = "Yes";
      // The coins and the "paid" mark reach the disk together: a quit
      // between two writes could otherwise pay the bonus again.
      SaveLoadData::FlushOnce oneWrite;
      Modules::SaveCoin();
      Modules::SaveBonusFacebook();
    }
    if (GameObject* page = Modules::containAchievement.Get(); page && page->ActiveInHierarchy())
      if (GameObject* camera = Modules::GetChildObject(page, "MainCamera"))
        if (auto* view = camera->GetComponent<SocialCoinView>()) view->ShowCoinTotal();
  } else {
    LogInfo("social network: not logged in");
  }
  DealWithFBMenus(loggedIn);
}

void FacebookController::DealWithFBMenus(bool isLoggedIn) {
  if (!isLoggedIn) return;
  SocialClient* social = Client();
  if (!social) return;
  ComponentRef<FacebookController> self(this);
  social->GraphRequest("/me?fields=first_name", SocialMethod::kGet,
                       [self](const SocialResult& r) {
                         if (FacebookController* me = self.Get()) me->DisplayUsername(r);
                       });
  social->GraphRequest("/me/picture?type=square&height=128&width=128", SocialMethod::kGet,
                       [self](const SocialResult& r) {
                         if (FacebookController* me = self.Get()) me->DisplayProfilePic(r);
                       });
  Modules::fbID = social->CurrentUserId();
}

void FacebookController::SetInit() {
  if (IsLoggedIn()) DealWithFBMenus(true);
}

void FacebookController::DisplayUsername(const SocialResult& result) {
  if (!result.error.empty()) {
    LogInfo("social name: " + result.error);
    return;
  }
  // Parsing without exceptions turns a damaged reply into a value that is not an object, so the
  // old name stays.
  nlohmann::json reply = nlohmann::json::parse(result.rawText, nullptr, false);
  if (reply.is_object())
    if (auto it = reply.find("first_name"); it != reply.end() && it->is_string())
      Modules::fbName = it->get<std::string>();
}

void FacebookController::DisplayProfilePic(const SocialResult& result) {
  if (!result.image) return;
  SpriteRef picture = SocialPictureSprite(*result.image);
  if (!picture) return;
  Modules::fbMyAvatar = picture;
  if (SocialClient* social = Client()) {
    Modules::fbLinkAvatar = social->GraphAddress() + social->CurrentUserId() + kPictureSuffix;
    LogInfo("social picture: " + Modules::fbLinkAvatar);
  }
}

// Works in two passes. With check true it only fetches the player's own score, and OnGetScore
// calls back with false to do the posting. Both GetScores and OnGetScore read checkScore, so it
// must be set before either runs.
void FacebookController::PostScore(bool check) {
  checkScore = check;
  if (check) {
    GetScores();
    return;
  }
  SocialClient* social = Client();
  if (!social) return;
  // With no new best the old score is posted again, so OnPostScore still runs and FetchStep is let
  // through. llrint turns 1200.6 into 1201 and, in the default rounding mode, 2.5 into 2.
  const long long score = postNewScore ? std::llrint(Modules::totalScore) : oldScore;
  ComponentRef<FacebookController> self(this);
  social->GraphRequest("/me/scores", SocialMethod::kPost,
                       [self](const SocialResult& r) {
                         if (FacebookController* me = self.Get()) me->OnPostScore(r);
                       },
                       {{"score", std::to_string(score)}});
}

void FacebookController::OnPostScore(const SocialResult& result) {
  LogInfo("Post score " + (result.error.empty() ? result.rawText : result.error));
  ++SocialCounters::posts;
  // A failed post still lets the friends fetch follow.
  isPostDone = true;
}

void FacebookController::GetScores() {
  SocialClient* social = Client();
  if (!social) return;
  std::string path = checkScore ? "/" + social->CurrentUserId() + "/scores"
                                : std::string("/app/scores?fields=score,user.limit(30)");
  ComponentRef<FacebookController> self(this);
  social->GraphRequest(std::move(path), SocialMethod::kGet, [self](const SocialResult& r) {
    if (FacebookController* me = self.Get()) me->OnGetScore(r);
  });
}

std::vector<ScoreEntry> FacebookController::DeserializeScores(std::string_view response) {
  std::vector<ScoreEntry> entries;
  nlohmann::json reply = nlohmann::json::parse(response, nullptr, false);
  if (!reply.is_object()) return entries;
  auto data = reply.find("data");
  if (data == reply.end() || !data->is_array()) return entries;
  for (const nlohmann::json& item : *data) {
    // An entry without its user is not one the service sends; it is skipped.
    if (!item.is_object()) continue;
    auto user = item.find("user");
    if (user == item.end() || !user->is_object()) continue;
    ScoreEntry entry;
    if (auto s = item.find("score"); s != item.end()) entry.score = AsText(*s);
    if (auto n = user->find("name"); n != user->end()) entry.name = AsText(*n);
    if (auto i = user->find("id"); i != user->end()) entry.id = AsText(*i);
    entries.push_back(std::move(entry));
  }
  return entries;
}

std::string FacebookController::GetPictureURL(std::string_view facebookID,
                                              std::optional<int> width,
                                              std::optional<int> height,
                                              std::optional<std::string> type) {
  std::string url = "/" + std::string(facebookID) + "/picture";
  std::string query;
  if (width) query += "&width=" + std::to_string(*width);
  if (height) query += "&height=" + std::to_string(*height);
  if (type) query += "&type=" + *type;
  // Each option brings its own "&", so "?g" goes in front whichever comes first: 128 by 128 gives
  // "?g&width=128&height=128". With no options there is no question mark.
  if (!query.empty()) url += "?g" + query;
  return url;
}

void FacebookController::OnGetScore(const SocialResult& result) {
  SocialClient* social = Client();
  // Rivals are collected only on the friends pass, when getEnemy asks for them. The lists are
  // cleared before the reply is read, so a failed fetch leaves none instead of old ones.
  const bool fillRivals = getEnemy && Modules::countryEnemy != 1 && !checkScore;
  if (fillRivals) {
    Modules::fbAvatarEnemy.clear();
    Modules::fbNameEnemy.clear();
    Modules::fbHighScore.clear();
    OnlineCounters::rivals = 0;
  }
  // An error is read as an empty reply. The function still runs to its end, so the round goes on
  // to its post or sets isGetDone.
  scoresList = DeserializeScores(result.error.empty() ? result.rawText : std::string());

  // One board at a time: the earlier one goes before its successor is made. Without a
  // panelListFriend the rows are null, and just the scores and rivals are worked out.
  if (GameObject* old = panelGetInfo.Get()) GetEngine().Destroy(old);
  panelGetInfo = nullptr;
  GameObject* board = nullptr;
  if (GameObject* temp = panelListFriend.Get()) {
    board = GetEngine().Instantiate(*temp, Vec3{0, 0, 0}, Quat());
    board->SetName("FriendsBoard");
    panelGetInfo = ObjectRef(board);
  }
  GameObject* content = board ? Modules::GetChildObject(board, "Content") : nullptr;
  GameObject* item = content ? content->FindChild("Item") : nullptr;

  const std::string self = social ? social->CurrentUserId() : std::string();
  const std::string graph = social ? social->GraphAddress() : std::string();
  int others = 0;
  for (size_t i = 0; i < scoresList.size(); ++i) {
    const ScoreEntry& entry = scoresList[i];
    GameObject* row = nullptr;
    if (item) {
      // The template is the first row, and the others are copies of it. Three entries use Item,
      // Row1 and Row2; only Row1 gets the line colour here, and Item never does, so the copies
      // start without it.
      row = i == 0 ? item : GetEngine().Instantiate(*item, content);
      if (i > 0) row->SetName("Row" + std::to_string(i));
      if (auto* background = row->GetComponent<UiPicture>(); background && i % 2 == 1)
        background->color = Modules::colorListLine;
    }
    const std::string name = FirstWord(entry.name);
    SetText(row, "Name", name);
    const int score = Modules::IntParseFast(entry.score);
    // An empty user id matches no entry, so with none known every row counts as someone else's.
    const bool own = !self.empty() && entry.id == self;
    if (!own) ++others;
    // The player's own row is never a rival: its rounded post can equal the best.
    if (fillRivals && !own && static_cast<float>(score) >= Modules::totalScore) {
      // The three lists are filled together, so one index finds a rival's name, score and picture
      // address. With a best of 1000, friends at 1000 and 1200 are taken and one at 999 is not.
      Modules::fbNameEnemy.push_back(name);
      Modules::fbHighScore.push_back(static_cast<float>(score));
      Modules::fbAvatarEnemy.push_back(graph + entry.id + kPictureSuffix);
      ++OnlineCounters::rivals;
    }
    SetText(row, "Score", std::to_string(score));
    // With several entries the last one stands; with none, oldScore keeps the value it had.
    if (checkScore) oldScore = score;
    SetText(row, "Index", std::to_string(i + 1));
    if (social && row) {
      ObjectRef avatar(row->FindChild("Avatar"));
      social->GraphRequest(GetPictureURL(entry.id, 128, 128), SocialMethod::kGet,
                           [avatar](const SocialResult& r) { ShowRowPicture(avatar, r); });
    }
  }

  if (checkScore) {
    // A fetched 900 against a best of 1200 makes the next call post 1200; a fetched 1500 is posted
    // again as 1500, so the higher score is kept.
    postNewScore = static_cast<float>(oldScore) < Modules::totalScore;
    PostScore(false);
  } else {
    SocialCounters::friends = others;
    isGetDone = true;
    // Rivals are collected once per request: getEnemy has to be set again before another friends
    // fetch fills the lists.
    getEnemy = false;
  }
}

void FacebookController::ShowRowPicture(ObjectRef avatar, const SocialResult& result) {
  if (!result.error.empty()) {
    LogInfo("social row picture: " + result.error);
    return;
  }
  // The board may have been replaced while the picture was on its way.
  GameObject* holder = avatar.Get();
  auto* picture = holder ? holder->GetComponent<UiPicture>() : nullptr;
  if (!picture || !result.image) return;
  if (SpriteRef sprite = SocialPictureSprite(*result.image)) picture->SetSprite(sprite);
}

void FacebookController::ShareWithFriends() {
  if (SocialClient* social = Client()) social->FeedShare("", "", "Name", "CAP", "DES", "", "");
}

void FacebookController::InviteFriends() {
  if (SocialClient* social = Client())
    social->SendInvitation("This game is awesome, join me. now.", 0, "",
                           "Invite your friends to join you", nullptr);
}

std::string FacebookController::ShareDescription() const {
  const int lang = static_cast<int>(Modules::indexLanguage);
  // The sentence brings its own full stop; the join adds one of its own.
  std::string detail = AllLanguages::menuInforDetail[lang];
  while (!detail.empty() && detail.back() == '.') detail.pop_back();
  // A detail ending in "fun..." was stripped to "fun" above and goes out as "fun. " before the
  // next sentence.
  return detail + ". " + AllLanguages::menuInforStart[lang] + " " +
         Modules::ShareScoreText() + " " + AllLanguages::menuInforEnd[lang];
}

}  // namespace md
