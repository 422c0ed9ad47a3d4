// One challenge letter: the letter and the template of its model on the track.
#pragma once

#include <string>

#include "platform/engine/handle.h"

namespace md {

struct ListChallengeClass {
  std::string value;
  ObjectRef model;

  ListChallengeClass() = default;
  ListChallengeClass(std::string valueInput, ObjectRef modelInput)
      : value(std::move(valueInput)), model(modelInput) {}
};

}  // namespace md
