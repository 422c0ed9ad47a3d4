// The rival-list loader: at the start of every run it posts the player's
// score and, once the post is done, reads the country board into the rival
// lists (Modules::fbNameEnemy, fbAvatarEnemy, fbHighScore) that the run
// chases: every row scoring at least the player's best, in reply order, so
// the nearest target ends up last. With friends as rivals (countryEnemy other
// than 1) the social component fills the lists from the friends' scores.
//
// A start replaces everything an earlier start left running: its pending
// check is cancelled and replies to its requests are ignored, so failed
// starts one after another never fill the lists twice.
#pragma once

#include <string_view>

#include "platform/engine/component.h"
#include "state/online_run_control.h"

namespace md {

class LoadListEnemy : public Component, public RivalListLoader {
  MD_COMPONENT(LoadListEnemy)

 public:
  bool statusPost = false;  // the latest start's post is done

  static void Describe(TypeBuilder<LoadListEnemy>& t) {
    t.Operation("CallStart", &LoadListEnemy::CallStart);
  }

  void CallStart() override;

  // Field 2 of a country row as a whole decimal integer; false for anything
  // else (such rows are no rival).
  static bool ReadRivalScore(std::string_view field, long long* score);

 private:
  Routine PostScore(int start);
  Routine CheckPostThenFetch(int start);
  Routine GetScoreCountry(int start);
  // Friends as rivals: the social component posts, then fetches the
  // friends' scores into the lists, once the player is logged in.
  Routine FriendsScoreStep(int start);
  Routine FriendsFetchStep(int start);

  int start_ = 0;  // counts the starts; a routine of an older one stops
  RoutineId check_ = 0;
};

}  // namespace md
