// Puts a copy of `objectCheck` under its own object when created, at the
// template's local placement: how a character slot receives its model.
#pragma once

#include "platform/engine/component.h"

namespace md {

class AddChangeMesh : public Component {
  MD_COMPONENT(AddChangeMesh)

 public:
  ObjectRef objectCheck;

  void OnCreate() override;

  static void Describe(TypeBuilder<AddChangeMesh>& t) {
    t.Field("objectCheck", &AddChangeMesh::objectCheck);
  }
};

}  // namespace md
