// A scene of the track: its codes in road order (authored on the pool), and
// the pooled copies laid for them, index for index (built by the pool).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/engine/fields.h"
#include "platform/engine/handle.h"

namespace md {

struct ListCodeTerrain {
  std::vector<std::string> listTerrain;

  ListCodeTerrain() = default;
  explicit ListCodeTerrain(std::vector<std::string> codes) : listTerrain(std::move(codes)) {}

  static void Describe(FieldListBuilder<ListCodeTerrain>& b) {
    b.Field("listTerrain", &ListCodeTerrain::listTerrain);
  }
};

struct ListUseTerrain {
  std::vector<ObjectRef> listTerrain;

  ListUseTerrain() = default;
  explicit ListUseTerrain(std::vector<ObjectRef> copies) : listTerrain(std::move(copies)) {}
};

}  // namespace md
