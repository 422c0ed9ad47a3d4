// A score board's panel: fetches its board from the score server and shows
// the rows (position, avatar, name, value) under its "Content", the row
// template "Item" being the first row and copies of it the others; odd rows
// get the list's line colour. While nothing has arrived, or when the server
// has no rows ("null", or no reply), the loading indicator runs its animated
// text; rows of an earlier fill stay until a later one replaces them.
//
// The leaderboards page holds one panel per tab (country, world, race) and
// calls Fetch once its score post is done. Avatars are downloaded only while
// the panel is shown.
#pragma once

#include <string>
#include <vector>

#include "online/score_requests.h"
#include "platform/engine/component.h"
#include "platform/render/sprite_assets.h"

namespace md {

class LoadImageBoard : public Component {
 public:
  ObjectRef content;       // the rows' parent; its child "Item" is the row template
  ObjectRef panelLoading;  // the loading indicator
  ObjectRef textLoading;   // its animated text

  static void Describe(TypeBuilder<LoadImageBoard>& t);

  void OnCreate() override;

  // GetScoreCountry, GetScore or GetDataMultiplayer: one fetch of the board.
  void Fetch();
  // The indicator shown and its text started again ("Loading", then the dots).
  void ShowLoading();
  void HideLoading();
  bool Loading() const;
  // Rows of the latest fill, and their downloaded pictures (slot i for row i;
  // null until it arrives).
  int RowCount() const { return rowCount_; }
  const std::vector<SpriteRef>& Avatars() const { return avatars_; }
  void StepLoadingText();

 protected:
  virtual BoardKind Kind() const = 0;

 private:
  Routine FetchRows();
  // LoadImageCountry / LoadImageWorld / LoadImageMultiplayer in the page's
  // terms: the avatar of row `index` into its picture.
  Routine LoadImage(std::string url, int index, ObjectRef holder, int fetch);
  void Fill(const std::vector<BoardRow>& rows, int fetch);

  std::vector<SpriteRef> avatars_;
  int rowCount_ = 0;
  int dots_ = 0;
  int fetch_ = 0;  // counts the fills; an avatar of an older one is dropped
};

class LoadImageCountry : public LoadImageBoard {
  MD_COMPONENT(LoadImageCountry)
 public:
  static void Describe(TypeBuilder<LoadImageCountry>& t) { t.Inherit<LoadImageBoard>(); }

 protected:
  BoardKind Kind() const override { return BoardKind::kCountry; }
};

class LoadImageWorld : public LoadImageBoard {
  MD_COMPONENT(LoadImageWorld)
 public:
  static void Describe(TypeBuilder<LoadImageWorld>& t) { t.Inherit<LoadImageBoard>(); }

 protected:
  BoardKind Kind() const override { return BoardKind::kWorld; }
};

class LoadImageMultiplayer : public LoadImageBoard {
  MD_COMPONENT(LoadImageMultiplayer)
 public:
  static void Describe(TypeBuilder<LoadImageMultiplayer>& t) { t.Inherit<LoadImageBoard>(); }

 protected:
  BoardKind Kind() const override { return BoardKind::kRace; }
};

}  // namespace md
