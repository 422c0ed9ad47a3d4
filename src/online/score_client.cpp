/*
 * Posts the best score and the race counts, asks for the boards, missions and challenge, and
 * settles the replies. Each request leaves through Send, which also keeps a reference in watched_;
 * Poll goes through that list and drops what has finished. A post carries a batch from batch_, and
 * only a reply that IsPostDone accepts makes Poll hand that batch back and rewrite the live
 * counters in Modules.
 */
#include "online/score_client.h"

#include <algorithm>

#include "platform/device/device.h"
#include "state/modules.h"
#include "state/save_load_data.h"
#include "state/score_rounding.h"

namespace md {

HttpOptions ScoreClient::Limits() {
  HttpOptions o;
  o.connectTimeoutSeconds = 5;
  o.totalTimeoutSeconds = 20;
  o.maxReplyBytes = 64 * 1024;
  return o;
}

ScoreClient::ScoreClient(Device* device) : http_(Limits()), device_(device) {}

ScoreClient::~ScoreClient() = default;

HttpRequestRef ScoreClient::Send(const std::string& url, const HttpForm& form, bool post,
                                 std::string batch) {
  // With the online features off the addresses are empty: the request fails
  // at once, as a network failure would.
  HttpRequestRef r = http_.Post(url, form);
  // The request is copied into the list, so Poll settles it even when the caller drops its own
  // reference.
  watched_.push_back({r, std::move(batch), post});
  return r;
}

HttpRequestRef ScoreClient::PostScore() {
  // A null device reads as kNullText too, so past the next check device_ can be used without a
  // test of its own.
  const std::string id = device_ ? device_->InstallId() : std::string(kNullText);
  if (id == kNullText) return nullptr;
  RaceCounts counters{Modules::winNow, Modules::loseNow, Modules::failNow};
  const RaceBatch::Batch& b = batch_.Next(counters, [] { return Device::RandomToken(); });
  ScorePost p;
  p.idUser = id;
  p.name = Modules::fbName;
  p.avatar = Modules::fbLinkAvatar;
  p.country = SaveLoadData::LoadData("CodeCountry", true);
  p.score = RoundHalfToEven(Modules::totalScore);
  // The batch's frozen counts, not the live ones: a resent batch must be the
  // same batch.
  p.win = b.counts.win;
  p.lose = b.counts.lose;
  p.fail = b.counts.fail;
  p.secret = device_->ScoreSecret();
  p.batch = b.id;
  ++stats_.posts;
  return Send(Modules::linkPost, PostScoreForm(p), true, b.id);
}

HttpRequestRef ScoreClient::GetBoard(BoardKind board) {
  const std::string& url = board == BoardKind::kWorld     ? Modules::linkGet
                           : board == BoardKind::kCountry ? Modules::linkGetCountry
                                                          : Modules::linkGetDataMultiplayer;
  // The country is handed over for each board; BoardForm leaves it out except for kCountry.
  return Send(url, BoardForm(board, SaveLoadData::LoadData("CodeCountry", true)), false, {});
}

HttpRequestRef ScoreClient::GetMissions() {
  return Send(Modules::linkGetMissions, MissionsForm(), false, {});
}

HttpRequestRef ScoreClient::GetChallenge() {
  return Send(Modules::linkGetChallenge, ChallengeForm(), false, {});
}

void ScoreClient::Poll() {
  http_.Poll();
  std::erase_if(watched_, [this](const Watched& w) {
    if (!w.request->Done()) return false;
    if (!w.request->Ok()) ++stats_.failedRequests;
    if (w.post && IsPostDone(w.request->Text())) {
      ++stats_.postsDone;
      // The live counters are read now, not when the post left, so results added while it
      // travelled are part of what Done is given.
      RaceCounts counters{Modules::winNow, Modules::loseNow, Modules::failNow};
      batch_.Done(w.batch, counters);
      Modules::winNow = counters.win;
      Modules::loseNow = counters.lose;
      Modules::failNow = counters.fail;
    }
    return true;
  });
}

}  // namespace md
