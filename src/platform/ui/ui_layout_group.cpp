#include "platform/ui/ui_layout_group.h"

#include <vector>

#include "platform/engine/game_object.h"

namespace md {

void UiLayoutGroup::Arrange(const UiRect& rect) {
  std::vector<RectTransform*> kids;
  for (GameObject* c : Object().Children())
    if (c->ActiveSelf())
      if (auto* rt = c->GetComponent<RectTransform>()) kids.push_back(rt);
  if (kids.empty()) return;

  bool h = IsHorizontal();
  float innerW = rect.width - padding.x - padding.y;
  float innerH = rect.height - padding.z - padding.w;
  float mainSpace = h ? innerW : innerH;
  float crossSpace = h ? innerH : innerW;
  bool controlMain = h ? childControlWidth : childControlHeight;
  bool controlCross = h ? childControlHeight : childControlWidth;
  bool expandMain = h ? childForceExpandWidth : childForceExpandHeight;
  bool expandCross = h ? childForceExpandHeight : childForceExpandWidth;
  float n = static_cast<float>(kids.size());

  // Sizes along the axis: each child's own, or an equal share when the group
  // controls them.
  std::vector<Vec2> sizes;
  float total = 0;
  for (RectTransform* rt : kids) {
    Vec2 s = rt->sizeDelta;
    float main = h ? s.x : s.y, cross = h ? s.y : s.x;
    if (controlMain && expandMain) main = (mainSpace - spacing * (n - 1)) / n;
    if (controlCross && expandCross) cross = crossSpace;
    sizes.push_back(h ? Vec2{main, cross} : Vec2{cross, main});
    total += main;
  }
  total += spacing * (n - 1);

  if (fitContent) {
    auto* own = Object().GetComponent<RectTransform>();
    if (own) {
      if (h)
        own->sizeDelta.x = total + padding.x + padding.y;
      else
        own->sizeDelta.y = total + padding.z + padding.w;
      mainSpace = total;
    }
  }

  int col = childAlignment % 3, row = childAlignment / 3;
  float mainAlign = h ? col * 0.5f : row * 0.5f;
  float crossAlign = h ? row * 0.5f : col * 0.5f;
  float cursor = (mainSpace - total) * mainAlign;
  for (size_t i = 0; i < kids.size(); ++i) {
    RectTransform* rt = kids[i];
    Vec2 s = sizes[i];
    float main = h ? s.x : s.y, cross = h ? s.y : s.x;
    float crossPos = (crossSpace - cross) * crossAlign;
    // Children hang from the group's top-left corner.
    rt->anchorMin = rt->anchorMax = {0, 1};
    rt->sizeDelta = s;
    float left = h ? padding.x + cursor : padding.x + crossPos;
    float top = h ? padding.z + crossPos : padding.z + cursor;
    rt->anchoredPosition = {left + rt->pivot.x * s.x, -(top + (1 - rt->pivot.y) * s.y)};
    cursor += main + spacing;
  }
}

}  // namespace md
