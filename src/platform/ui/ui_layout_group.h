// Rows and columns: a layout group places its active children one after the
// other with padding and spacing, optionally sizing them to fill the group,
// and can grow itself to fit them (a scroll view's content).
#pragma once

#include "platform/ui/ui_graphic.h"

namespace md {

class UiLayoutGroup : public Component {
 public:
  Vec4 padding;  // left, right, top, bottom
  float spacing = 0;
  int childAlignment = 0;  // 0..8 like text alignment
  bool childControlWidth = false;
  bool childControlHeight = false;
  bool childForceExpandWidth = false;
  bool childForceExpandHeight = false;
  bool fitContent = false;  // grow along the group's axis to hold the children

  static void Describe(TypeBuilder<UiLayoutGroup>& t) {
    t.Field("padding", &UiLayoutGroup::padding)
        .Field("spacing", &UiLayoutGroup::spacing)
        .Field("childAlignment", &UiLayoutGroup::childAlignment)
        .Field("childControlWidth", &UiLayoutGroup::childControlWidth)
        .Field("childControlHeight", &UiLayoutGroup::childControlHeight)
        .Field("childForceExpandWidth", &UiLayoutGroup::childForceExpandWidth)
        .Field("childForceExpandHeight", &UiLayoutGroup::childForceExpandHeight)
        .Field("fitContent", &UiLayoutGroup::fitContent);
  }

  virtual bool IsHorizontal() const = 0;
  // Places the children inside `rect` (the group's rectangle); with
  // fitContent it also sets the group's own size along its axis, so the UI
  // lays the group out again before its children.
  void Arrange(const UiRect& rect);
};

class UiHorizontalLayout : public UiLayoutGroup {
  MD_COMPONENT(UiHorizontalLayout)
 public:
  static void Describe(TypeBuilder<UiHorizontalLayout>& t) { t.Inherit<UiLayoutGroup>(); }
  bool IsHorizontal() const override { return true; }
};

class UiVerticalLayout : public UiLayoutGroup {
  MD_COMPONENT(UiVerticalLayout)
 public:
  static void Describe(TypeBuilder<UiVerticalLayout>& t) { t.Inherit<UiLayoutGroup>(); }
  bool IsHorizontal() const override { return false; }
};

}  // namespace md
