// The social-network component: one for the whole run of the program (it
// survives scene changes and is reachable through Modules::facebookController).
// It logs the player in (paying the one-time login bonus), fetches the
// player's first name, picture and id, checks and posts the best score to
// the score store the network keeps for the game, fetches the friends'
// scores into the friends board `panelGetInfo` and, when asked, fills the
// rival lists from them.
//
// Request chain of one score exchange: PostScore(true) → the check reply
// (the player's own stored score) → PostScore(false) → the post reply
// (isPostDone) → GetScores() by the caller → the friends reply (isGetDone,
// the rival lists). Every reply rebuilds the board.
//
// Lifetimes: the authored template lives for the program; the flags and the
// board are the latest exchange's; the counters below are the process's (the
// run report's `social`).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "state/social_share.h"

namespace md {

class SocialClient;
struct SocialResult;

// One entry of a score reply: "score" as its decimal text, and the user's
// "name" and "id".
struct ScoreEntry {
  std::string score;
  std::string name;
  std::string id;
};

// What the social side did in this process, for the run report.
struct SocialCounters {
  static inline int friends = 0;  // rows of the latest friends board, the player's own left out
  static inline int posts = 0;    // score posts answered
  static inline int invited = 0;  // friends an invitation reached
  static void Reset() { friends = posts = invited = 0; }
};

// The leaderboards page (above this layer), on its container's "MainCamera"
// child: a login made while it is open shows its bonus in the page's coins.
class SocialCoinView {
 public:
  virtual ~SocialCoinView() = default;
  virtual void ShowCoinTotal() = 0;
};

class FacebookController : public Component, public SocialShareText {
  MD_COMPONENT(FacebookController)

 public:
  ObjectRef panelListFriend;  // template of the friends board ("Content" holding "Item")
  ObjectRef panelGetInfo;     // the board of the latest score reply
  bool isPostDone = false;
  bool isGetDone = false;
  bool getEnemy = true;    // the next friends fetch also fills the rival lists
  bool checkScore = true;  // the reply awaited is the check of the player's own score
  int oldScore = 0;
  bool postNewScore = true;
  std::vector<ScoreEntry> scoresList;

  static void Describe(TypeBuilder<FacebookController>& t);

  void OnCreate() override;
  void Start() override;
  void OnDestroy() override;
  // The program came back to the front.
  void OnApplicationResume();

  // The read permissions the login asks for: what the game shows (the
  // player's name and picture) and the friends it lists. Nothing else.
  static const std::vector<std::string>& ReadPermissions();

  void FBlogin();
  void PostScore(bool check);
  void GetScores();
  static std::vector<ScoreEntry> DeserializeScores(std::string_view response);
  static std::string GetPictureURL(std::string_view facebookID, std::optional<int> width = {},
                                   std::optional<int> height = {},
                                   std::optional<std::string> type = {});
  void ShareWithFriends();
  void InviteFriends();

  void LoginReadCallback(const SocialResult& result);
  void LoginPublishCallback(const SocialResult&) {}
  void DisplayUsername(const SocialResult& result);
  void DisplayProfilePic(const SocialResult& result);
  void OnPostScore(const SocialResult& result);
  void OnGetScore(const SocialResult& result);
  void DealWithFBMenus(bool isLoggedIn);
  void SetInit();

  bool IsLoggedIn() const;
  // The two friends steps of the leaderboards page and the rival loader,
  // each tried every second until it goes: once logged in, the check and
  // post begin; once the post is answered, the friends fetch begins.
  bool ScoreStep();
  bool FetchStep();
  std::string ShareDescription() const override;

  // The component of the run, or null.
  static FacebookController* Find();

 private:
  SocialClient* Client() const;
  void Activate();
  // The picture of a board row, once its reply is in (the row may be gone).
  static void ShowRowPicture(ObjectRef avatar, const SocialResult& result);
};

}  // namespace md
