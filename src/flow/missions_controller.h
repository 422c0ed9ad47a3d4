// The missions dialog: today's mission from the score server (collect a
// number of tokens of one kind in one run for a reward), accepted or
// cancelled by the player; the first offer of a launch is taken without a
// tap.
#pragma once

#include "flow/record_offer_dialog.h"

namespace md {

class MissionsController : public RecordOfferDialog {
  MD_COMPONENT(MissionsController)

 public:
  ObjectRef iconRequire;  // picture: the token kind
  ObjectRef numRequire;   // text: "x" and the count
  ObjectRef iconResult;   // picture: the reward kind
  ObjectRef numResult;    // text: "x" and the amount

  static void Describe(TypeBuilder<MissionsController>& t) {
    t.Inherit<RecordOfferDialog>()
        .Field("iconRequire", &MissionsController::iconRequire)
        .Field("numRequire", &MissionsController::numRequire)
        .Field("iconResult", &MissionsController::iconResult)
        .Field("numResult", &MissionsController::numResult);
  }

  void GetValueMissions() { StartRoutine(FetchOffer()); }
  void GetNewMissions() { AcceptOffer(); }
  void SetValueContent(const std::string& record) override;

 protected:
  Slots RecordSlots() const override;
  Captions Texts() const override;
  HttpRequestRef SendRequest() override;
  bool IsAcceptable(std::string_view reply) const override;
};

}  // namespace md
