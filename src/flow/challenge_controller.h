// The daily-challenge dialog: today's word from the score server (spell it
// by collecting its letters in order in one run, for a reward drawn from a
// range), accepted or cancelled as a mission is.
#pragma once

#include "flow/record_offer_dialog.h"

namespace md {

class ChallengeController : public RecordOfferDialog {
  MD_COMPONENT(ChallengeController)

 public:
  ObjectRef textValueText;  // text: the word

  static void Describe(TypeBuilder<ChallengeController>& t) {
    t.Inherit<RecordOfferDialog>().Field("textValueText", &ChallengeController::textValueText);
  }

  void GetValueChallenge() { StartRoutine(FetchOffer()); }
  void GetNewChallenge() { AcceptOffer(); }
  void SetValueContent(const std::string& record) override;

 protected:
  Slots RecordSlots() const override;
  Captions Texts() const override;
  HttpRequestRef SendRequest() override;
  bool IsAcceptable(std::string_view reply) const override;
};

}  // namespace md
