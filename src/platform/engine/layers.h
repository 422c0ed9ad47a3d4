// Named layers shared by physics and rendering: up to 32, found by name.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace md {

using LayerMask = uint32_t;
inline constexpr LayerMask kAllLayers = 0xFFFFFFFFu;

class LayerTable {
 public:
  static constexpr int kMaxLayers = 32;

  LayerTable() {
    for (const char* name : {"Default", "KVT-Terrain", "KVT-Barrier", "KVT-Hero", "KVT-Night", "UI"})
      Add(name);
  }

  // Index of the layer called `name`, or -1.
  int Find(std::string_view name) const {
    for (size_t i = 0; i < names_.size(); ++i)
      if (names_[i] == name) return static_cast<int>(i);
    return -1;
  }
  // Index of `name`, adding it when new; -1 when the table is full.
  int Add(std::string_view name) {
    int found = Find(name);
    if (found >= 0) return found;
    if (static_cast<int>(names_.size()) >= kMaxLayers) return -1;
    names_.emplace_back(name);
    return static_cast<int>(names_.size()) - 1;
  }
  const std::string& Name(int index) const {
    static const std::string kNone;
    return index >= 0 && index < static_cast<int>(names_.size()) ? names_[index] : kNone;
  }
  LayerMask Mask(std::initializer_list<std::string_view> names) const {
    LayerMask m = 0;
    for (auto n : names)
      if (int i = Find(n); i >= 0) m |= 1u << i;
    return m;
  }

 private:
  std::vector<std::string> names_;
};

}  // namespace md
