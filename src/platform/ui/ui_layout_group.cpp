#include "platform/ui/ui_layout_group.h"

#include "platform/engine/game_object.h"

namespace md {

namespace {

// The children a group places: the active ones with a rectangle.
template <class Fn>
void ForEachPlaced(const GameObject& group, Fn&& fn) {
  for (GameObject* c : group.Children())
    if (c->ActiveSelf())
      if (auto* rt = c->GetComponent<RectTransform>()) fn(*rt);
}

}  // namespace

void UiLayoutGroup::Arrange(const UiRect& rect) {
  bool h = IsHorizontal();
  // Two passes over the children, so a frame's layout keeps no list of them:
  // one to count them and add up their own sizes, one to place them.
  int count = 0;
  float ownTotal = 0;
  ForEachPlaced(Object(), [&](const RectTransform& rt) {
    ++count;
    ownTotal += h ? rt.sizeDelta.x : rt.sizeDelta.y;
  });
  if (count == 0) return;

  float innerW = rect.width - padding.x - padding.y;
  float innerH = rect.height - padding.z - padding.w;
  float mainSpace = h ? innerW : innerH;
  float crossSpace = h ? innerH : innerW;
  bool controlMain = h ? childControlWidth : childControlHeight;
  bool controlCross = h ? childControlHeight : childControlWidth;
  bool expandMain = h ? childForceExpandWidth : childForceExpandHeight;
  bool expandCross = h ? childForceExpandHeight : childForceExpandWidth;
  float n = static_cast<float>(count);

  // Sizes along the axis: each child's own, or an equal share when the group
  // controls them.
  bool share = controlMain && expandMain;
  float shareSize = (mainSpace - spacing * (n - 1)) / n;
  auto SizeOf = [&](const RectTransform& rt) {
    Vec2 s = rt.sizeDelta;
    float main = h ? s.x : s.y, cross = h ? s.y : s.x;
    if (share) main = shareSize;
    if (controlCross && expandCross) cross = crossSpace;
    return h ? Vec2{main, cross} : Vec2{cross, main};
  };
  float total = ownTotal;
  if (share) {
    // Added up one by one, as the children will be placed.
    total = 0;
    for (int i = 0; i < count; ++i) total += shareSize;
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
  ForEachPlaced(Object(), [&](RectTransform& rt) {
    Vec2 s = SizeOf(rt);
    float main = h ? s.x : s.y, cross = h ? s.y : s.x;
    float crossPos = (crossSpace - cross) * crossAlign;
    // Children hang from the group's top-left corner.
    rt.anchorMin = rt.anchorMax = {0, 1};
    rt.sizeDelta = s;
    float left = h ? padding.x + cursor : padding.x + crossPos;
    float top = h ? padding.z + crossPos : padding.z + cursor;
    rt.anchoredPosition = {left + rt.pivot.x * s.x, -(top + (1 - rt.pivot.y) * s.y)};
    cursor += main + spacing;
  });
}

}  // namespace md
