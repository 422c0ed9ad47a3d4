/*
 * Turns a score server's reply into rows and then brings in their pictures one by one. Fetch
 * starts FetchRows, which waits for the reply and either shows the loading indicator or passes the
 * parsed rows to Fill; Fill then starts a LoadImage routine for each row with an avatar holder.
 * These routines outlive the call that began them, so they carry the number of their fill and
 * compare it with fetch_ before touching a picture. Subclasses supply only the board's kind.
 */
#include "online/board_loader.h"

#include "localisation/lang_text.h"
#include "online/online_counters.h"
#include "online/score_client.h"
#include "online/score_wait.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/text_display.h"
#include "platform/http/http_client.h"
#include "platform/render/avatar_picture.h"
#include "platform/ui/ui_picture.h"
#include "state/modules.h"
#include "state/template_rows.h"

namespace md {

namespace {

constexpr const char* kRowTemplate = "Item";
constexpr const char* kRowCopy = "Row";
constexpr float kAvatarCheckSeconds = 0.1f;

// A row without this child, or a child without a text display, is left as it is.
void SetRowText(GameObject* row, const char* child, const std::string& text) {
  GameObject* o = row->FindChild(child);
  if (auto* display = o ? o->GetComponent<TextDisplay>() : nullptr) display->SetText(text);
}

}  // namespace

void LoadImageBoard::Describe(TypeBuilder<LoadImageBoard>& t) {
  t.Field("content", &LoadImageBoard::content)
      .Field("panelLoading", &LoadImageBoard::panelLoading)
      .Field("textLoading", &LoadImageBoard::textLoading)
      .Operation("Fetch", &LoadImageBoard::Fetch)
      .Operation("StepLoadingText", &LoadImageBoard::StepLoadingText);
}

// A row count above zero means Fill has already run, and its rows must not be hidden again.
void LoadImageBoard::OnCreate() {
  // A board with nothing in it yet is loading.
  if (rowCount_ == 0) {
    if (GameObject* c = content.Get())
      if (GameObject* item = c->FindChild(kRowTemplate)) item->SetActive(false);
    ShowLoading();
  }
}

void LoadImageBoard::ShowLoading() {
  if (GameObject* panel = panelLoading.Get()) panel->SetActive(true);
  dots_ = 0;
  SetLangText(textLoading.Get(), AllLanguages::topLoading, LangFont::kA);
  // The earlier repeat is cancelled first; otherwise a second ShowLoading would leave two running
  // and the dots would advance twice as fast.
  CancelCall("StepLoadingText");
  CallRepeating("StepLoadingText", 0.25f, 1.0f, true);
}

void LoadImageBoard::HideLoading() {
  if (GameObject* panel = panelLoading.Get()) panel->SetActive(false);
  CancelCall("StepLoadingText");
}

// Reads the panel's own switch, so the answer does not depend on whether the page around it is
// shown.
bool LoadImageBoard::Loading() const {
  GameObject* panel = panelLoading.Get();
  return panel && panel->ActiveSelf();
}

// The dots go 1, 2, 3, 0 and round again. The word is looked up at each step, so a language change
// shows at the next one.
void LoadImageBoard::StepLoadingText() {
  dots_ = (dots_ + 1) % 4;
  const std::string& word = AllLanguages::topLoading[static_cast<int>(Modules::indexLanguage)];
  if (GameObject* text = textLoading.Get())
    if (auto* display = text->GetComponent<TextDisplay>())
      display->SetText(word + std::string(static_cast<size_t>(dots_), '.'));
}

void LoadImageBoard::Fetch() {
  StartRoutine(FetchRows());
}

Routine LoadImageBoard::FetchRows() {
  auto* client = GetEngine().GetService<ScoreClient>();
  if (!client) co_return;
  HttpRequestRef request = client->GetBoard(Kind());
  co_await WaitForScoreReply(request, Modules::requestTime, Modules::maxTime);
  const std::string& reply = request->Text();
  // This branch leaves fetch_ alone: the earlier rows stay, and avatars still on their way to them
  // are accepted.
  if (reply.empty() || reply == "null") {
    ShowLoading();
    co_return;
  }
  Fill(ParseBoardReply(reply), ++fetch_);
  HideLoading();
}

void LoadImageBoard::Fill(const std::vector<BoardRow>& rows, int fetch) {
  GameObject* parent = content.Get();
  // There is a slot for each position up to the last row's, which relies on rows in rising order:
  // positions 1, 2 and 4 make four slots, and the third stays null.
  avatars_.assign(rows.empty() ? 0 : static_cast<size_t>(rows.back().position), nullptr);
  rowCount_ = static_cast<int>(rows.size());
  OnlineCounters::BoardRows(Kind()) = rowCount_;
  if (!parent) return;
  GameObject* item = parent->FindChild(kRowTemplate);
  // The previous fill's copies go; the template is the first row again.
  ClearRowCopies(GetEngine(), parent, item);
  if (!item) return;
  // With no rows the template is hidden, as it would otherwise stand there as a row with old
  // texts.
  item->SetActive(!rows.empty());
  const bool shown = Object().ActiveInHierarchy();
  for (size_t i = 0; i < rows.size(); ++i) {
    const BoardRow& r = rows[i];
    GameObject* row = i == 0 ? item : AddRowCopy(GetEngine(), *item, kRowCopy, i);
    SetRowText(row, "Index", std::to_string(r.position));
    SetRowText(row, "Name", r.name);
    SetRowText(row, "Score", r.value);
    // Every other line is shaded, counted as the rows stand.
    if (auto* background = row->GetComponent<UiPicture>())
      background->color = i % 2 == 1 ? Modules::colorListLine : Color{1, 1, 1, 1};
    GameObject* avatar = row->FindChild("Avatar");
    if (avatar) {
      // The template still has the last fill's picture and its copies take it along, so each row
      // goes back to the empty avatar until its own arrives.
      if (auto* picture = avatar->GetComponent<UiPicture>())
        picture->SetSprite(Modules::iconAvatarNull);
      // The holder goes as a reference because the row may be destroyed before the download ends.
      if (shown) StartRoutine(LoadImage(r.avatar, r.position - 1, avatar->Ref(), fetch));
    }
  }
}

// The address is taken by value: the routine runs on after the list of rows it came from is gone.
Routine LoadImageBoard::LoadImage(std::string url, int index, ObjectRef holder, int fetch) {
  // Addresses come from other players: the web only, never a file or "Null".
  if (!IsAvatarAddress(url)) co_return;
  auto* http = GetEngine().GetService<HttpClient>();
  if (!http) co_return;
  HttpRequestRef request = http->Get(url, kMaxAvatarBytes);
  while (!request->Done()) co_await WaitSeconds{kAvatarCheckSeconds};
  // The template survives each refill, so without the number check a late picture from an older
  // fill would land on the new first row.
  if (!request->Ok() || fetch != fetch_) co_return;
  std::string error;
  SpriteRef sprite = AvatarSprite(request->Bytes(), &error);
  if (!sprite) co_return;
  if (index >= 0 && static_cast<size_t>(index) < avatars_.size())
    avatars_[static_cast<size_t>(index)] = sprite;
  if (GameObject* o = holder.Get())
    if (auto* picture = o->GetComponent<UiPicture>()) picture->SetSprite(sprite);
}

}  // namespace md
