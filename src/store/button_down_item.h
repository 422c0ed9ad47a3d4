// The expand control of one list row: a tap grows the row from its collapsed
// to its expanded height over `timeRun` physics steps (or shrinks it back),
// and at most one row of the list is expanded. A tap while the row animates
// is ignored. The row is the control's grandparent ("row" > "AllElements" >
// "ButDown"); its rectangle's height is what animates, which the list's
// vertical layout then follows.
#pragma once

#include "platform/engine/component.h"

namespace md {

class RectTransform;
class UiScrollView;

class ButtonDownItem : public Component {
  MD_COMPONENT(ButtonDownItem)

 public:
  ObjectRef listItems;
  float minHeightItem = 80;
  float maxHeightItem = 160;
  int timeRun = 10;  // physics steps
  bool statusOpen = false;
  ObjectRef objParent;     // the list's scrolled content (optional)
  ObjectRef myScrollrect;  // the list's scroll view (optional)
  float pointWorld = -1;   // touches below this height also scroll the content up
  // Shown only while the row is open or opening (optional): the row's detail
  // line, which would otherwise spill over the next row when collapsed.
  ObjectRef objNote;

  static void Describe(TypeBuilder<ButtonDownItem>& t) {
    t.Field("listItems", &ButtonDownItem::listItems)
        .Field("minHeightItem", &ButtonDownItem::minHeightItem)
        .Field("maxHeightItem", &ButtonDownItem::maxHeightItem)
        .Field("timeRun", &ButtonDownItem::timeRun)
        .Field("statusOpen", &ButtonDownItem::statusOpen)
        .Field("objParent", &ButtonDownItem::objParent)
        .Field("myScrollrect", &ButtonDownItem::myScrollrect)
        .Field("pointWorld", &ButtonDownItem::pointWorld)
        .Field("objNote", &ButtonDownItem::objNote)
        .Operation("ButtonClick", &ButtonDownItem::ButtonClick)
        .Operation("ButtonDown", &ButtonDownItem::ButtonDown)
        .Operation("ButtonUp", &ButtonDownItem::ButtonUp)
        .Operation("CloseItemOther", &ButtonDownItem::CloseItemOther);
  }

  void OnCreate() override;
  void PhysicsStep() override;

  void ButtonClick();
  void ButtonDown();
  void ButtonUp();
  void CloseItemOther();
  bool Running() const { return mesRun_; }

 private:
  void StartCollapse();
  UiScrollView* Scroll() const;

  float originElas_ = 0, originDeceler_ = 0;
  RectTransform* layoutEdit_ = nullptr;
  float stepRun_ = 0;
  bool mesRun_ = false;
  int runTime_ = 0;
  int typeRun_ = 1;
  bool pullUp_ = false;
};

}  // namespace md
