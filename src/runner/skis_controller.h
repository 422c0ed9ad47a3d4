// The identity of a hoverboard template, read by the collection page. The
// sale badge (a picture) is the page's to add once pictures are fields.
#pragma once

#include <string>

#include "platform/engine/component.h"

namespace md {

class SkisController : public Component {
  MD_COMPONENT(SkisController)

 public:
  std::string idSkis = "001";
  float costSkis = 10000;
  int noteSkis = 0;

  static void Describe(TypeBuilder<SkisController>& t) {
    t.Field("idSkis", &SkisController::idSkis)
        .Field("costSkis", &SkisController::costSkis)
        .Field("noteSkis", &SkisController::noteSkis);
  }
};

}  // namespace md
