/*
 * Puts up the login, share and invite screens and hands the player's answer back through a
 * callback. SocialScreensHost registers itself as the SocialScreens service and passes a request
 * to the matching screen, or answers it at once when that screen is missing. A screen holds one
 * pending callback: Show first ends the previous request, and a button or OnDestroy ends the
 * current one through Finish. Finish clears the stored callback before calling it, so a request is
 * answered once. The buttons close the dialog before they answer, because the callback may open
 * the same screen again and a later close would shut it.
 */
#include "online/social_screens.h"

#include <cmath>
#include <filesystem>
#include <system_error>

#include "localisation/all_languages.h"
#include "localisation/lang_text.h"
#include "platform/device/clipboard.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/text_display.h"
#include "platform/http/http_client.h"
#include "platform/render/avatar_picture.h"
#include "platform/render/image.h"
#include "platform/render/texture.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_dialog.h"
#include "platform/ui/ui_input_field.h"
#include "platform/ui/ui_picture.h"
#include "platform/ui/ui_text.h"
#include "state/modules.h"
#include "state/template_rows.h"

namespace fs = std::filesystem;

namespace md {

namespace {

// A name nobody typed: the account still gets one.
constexpr const char* kDefaultName = "Runner";
constexpr size_t kMaxNameBytes = 40;
// Pause between two looks at the icon request, in unscaled time so that a stopped game clock does
// not hold the icon back.
constexpr float kIconCheckSeconds = 0.1f;

// For text already composed or chosen, where SetLangText elsewhere takes a whole language list. A
// missing label is skipped.
void SetPlain(const ObjectRef& label, const std::string& text, LangFont font) {
  GameObject* o = label.Get();
  if (auto* ui = o ? o->GetComponent<UiText>() : nullptr) SetLangText(ui, text, font);
}

UiButton* ButtonOf(const ObjectRef& ref) {
  GameObject* o = ref.Get();
  return o ? o->GetComponent<UiButton>() : nullptr;
}

void Open(Component& screen) { OpenDialog(&screen.Object()); }
// Only plays the click and closes the dialog; the caller still has to call Finish to answer the
// request.
void Close(Component& screen) {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  CloseDialog(&screen.Object());
}

// The whole picture as a sprite (the card's icon).
SpriteRef WholeSprite(const Image& image) {
  // An empty picture and a failed MakeSprite both give null, and the error text is dropped.
  if (image.Empty()) return nullptr;
  TextureRef texture = Texture::FromImage(image, true, false);
  auto sprite = std::make_shared<Sprite>();
  std::string error;
  if (!MakeSprite(texture, 0, 0, image.width, image.height, sprite.get(), &error)) return nullptr;
  return sprite;
}

}  // namespace

// ---- Login ---------------------------------------------------------------------------------

void SocialLoginScreen::Describe(TypeBuilder<SocialLoginScreen>& t) {
  t.Field("textTitle", &SocialLoginScreen::textTitle)
      .Field("textName", &SocialLoginScreen::textName)
      .Field("textPortrait", &SocialLoginScreen::textPortrait)
      .Field("textAccept", &SocialLoginScreen::textAccept)
      .Field("textClose", &SocialLoginScreen::textClose)
      .Field("nameField", &SocialLoginScreen::nameField)
      .Field("portraits", &SocialLoginScreen::portraits)
      .Field("permissionLines", &SocialLoginScreen::permissionLines)
      .Field("colorChosen", &SocialLoginScreen::colorChosen)
      .Field("colorOther", &SocialLoginScreen::colorOther)
      .Operation("ButtonAcceptClick", &SocialLoginScreen::ButtonAcceptClick)
      .Operation("ButtonCloseClick", &SocialLoginScreen::ButtonCloseClick);
}

// Returns a reference, so the empty answer for an unknown permission is a static that outlives the
// call. Show takes empty as the sign to skip the line.
const std::string& SocialLoginScreen::PermissionText(const std::string& permission) {
  static const std::string none;
  const int lang = Modules::indexLanguage;
  if (permission == "public_profile") return AllLanguages::socialSharesProfile[lang];
  if (permission == "user_friends") return AllLanguages::socialSharesFriends[lang];
  if (permission == "publish_actions") return AllLanguages::socialSharesPublish[lang];
  return none;
}

void SocialLoginScreen::Show(const std::vector<std::string>& permissions,
                             std::function<void(const SocialScreens::LoginChoice&)> done) {
  // A screen asked again before it answered: the first asker hears "closed".
  Finish(false);
  done_ = std::move(done);
  SetLangText(textTitle.Get(), AllLanguages::socialAccountTitle, LangFont::kA);
  SetLangText(textName.Get(), AllLanguages::socialFirstName, LangFont::kB);
  SetLangText(textPortrait.Get(), AllLanguages::socialPortrait, LangFont::kB);
  SetLangText(textAccept.Get(), AllLanguages::socialAccept, LangFont::kA);
  SetLangText(textClose.Get(), AllLanguages::menuCancel, LangFont::kA);
  // One line per permission asked, in the order asked; unknown ones say nothing.
  size_t line = 0;
  // `line` advances only for permissions that have a text, so the labels fill without gaps. Asking
  // for "public_profile", an unknown one and "user_friends" fills labels 0 and 1 and leaves `line`
  // at 2; the loop below then hides the labels from 2 on.
  for (const std::string& permission : permissions) {
    const std::string& text = PermissionText(permission);
    if (text.empty() || line >= permissionLines.size()) continue;
    SetPlain(permissionLines[line++], "• " + text, LangFont::kB);
  }
  for (size_t i = 0; i < permissionLines.size(); ++i)
    if (GameObject* o = permissionLines[i].Get()) o->SetActive(i < line);
  if (GameObject* o = nameField.Get())
    if (auto* field = o->GetComponent<UiInputField>()) {
      // 40 / 2 allows 20 characters, which fill the 40 bytes when each takes two.
      field->characterLimit = static_cast<int>(kMaxNameBytes / 2);
      // A name left in the field from an earlier showing is kept; only an empty field takes the
      // stored name. "Null" is the text that marks no stored name.
      if (field->text.empty() && Modules::fbName != "Null") field->text = Modules::fbName;
    }
  for (size_t i = 0; i < portraits.size(); ++i)
    if (UiButton* b = ButtonOf(portraits[i])) {
      // Show runs again on the same buttons, so the old listeners go first; otherwise they would
      // pile up with each showing.
      b->RemoveAllListeners();
      b->AddClickListener([this, i] { ChoosePortrait(static_cast<int>(i)); });
    }
  // The portrait chosen last time stays chosen; this call repaints the frames to match it.
  ChoosePortrait(portrait);
  Open(*this);
}

void SocialLoginScreen::ChoosePortrait(int index) {
  // An index outside the range leaves the earlier choice and the frames as they were.
  if (index < 0 || index >= kPortraits) return;
  portrait = index;
  for (size_t i = 0; i < portraits.size(); ++i) {
    GameObject* o = portraits[i].Get();
    GameObject* frame = o ? o->FindChild("Frame") : nullptr;
    if (auto* picture = frame ? frame->GetComponent<UiPicture>() : nullptr)
      picture->color = static_cast<int>(i) == index ? colorChosen : colorOther;
  }
}

void SocialLoginScreen::ButtonAcceptClick() {
  Close(*this);
  Finish(true);
}

void SocialLoginScreen::ButtonCloseClick() {
  Close(*this);
  Finish(false);
}

// Does nothing when no request is pending, which lets Show and OnDestroy call it freely after a
// button has already answered. The portrait is reported even on a refusal, the name only on
// acceptance.
void SocialLoginScreen::Finish(bool accepted) {
  if (!done_) return;
  SocialScreens::LoginChoice choice;
  choice.accepted = accepted;
  choice.portrait = portrait;
  if (accepted) {
    GameObject* o = nameField.Get();
    auto* field = o ? o->GetComponent<UiInputField>() : nullptr;
    choice.firstName = field ? field->text : std::string();
    // Catches both an empty name and one made of spaces, since neither has a character other than
    // a space. A name with leading spaces, such as "  Ann", is passed on unchanged.
    if (choice.firstName.find_first_not_of(' ') == std::string::npos) choice.firstName = kDefaultName;
  }
  // The answer may ask for this screen again: the handler is taken first.
  auto done = std::move(done_);
  // A moved-from std::function is not guaranteed to be empty, and the test at the top of Finish
  // relies on it being so.
  done_ = nullptr;
  done(choice);
}

// A screen destroyed while open answers as refused, so the asker is not left waiting.
void SocialLoginScreen::OnDestroy() { Finish(false); }

// ---- Share ---------------------------------------------------------------------------------

void SocialShareScreen::Describe(TypeBuilder<SocialShareScreen>& t) {
  t.Field("textTitle", &SocialShareScreen::textTitle)
      .Field("cardTitle", &SocialShareScreen::cardTitle)
      .Field("cardDescription", &SocialShareScreen::cardDescription)
      .Field("cardLink", &SocialShareScreen::cardLink)
      .Field("cardIcon", &SocialShareScreen::cardIcon)
      .Field("textSave", &SocialShareScreen::textSave)
      .Field("textCopy", &SocialShareScreen::textCopy)
      .Field("textStatus", &SocialShareScreen::textStatus)
      .Operation("ButtonSavePictureClick", &SocialShareScreen::ButtonSavePictureClick)
      .Operation("ButtonCopyLinkClick", &SocialShareScreen::ButtonCopyLinkClick)
      .Operation("ButtonCloseClick", &SocialShareScreen::ButtonCloseClick);
}

// Fills the card at once with the badge as its icon, then starts a fetch for the real picture, so
// the screen opens without waiting for the network.
void SocialShareScreen::Show(const SocialScreens::ShareCard& card, std::function<void()> closed) {
  Finish();
  closed_ = std::move(closed);
  card_ = card;
  // Dropping the old icon keeps ButtonSavePictureClick from writing the previous card's picture
  // while the new one is loading.
  icon_.reset();
  // The new number makes a fetch begun for an earlier card recognise itself as outdated.
  ++show_;
  SetLangText(textTitle.Get(), AllLanguages::menuShare, LangFont::kA);
  SetPlain(cardTitle, card.title, LangFont::kA);
  SetPlain(cardDescription, card.description, LangFont::kB);
  SetPlain(cardLink, card.contentUrl, LangFont::kB);
  SetLangText(textSave.Get(), AllLanguages::socialSavePicture, LangFont::kA);
  SetLangText(textCopy.Get(), AllLanguages::socialCopyLink, LangFont::kA);
  SetPlain(textStatus, "", LangFont::kB);
  if (GameObject* o = cardIcon.Get())
    if (auto* picture = o->GetComponent<UiPicture>()) picture->SetSprite(WholeSprite(BadgePicture()));
  Open(*this);
  // Any other address is not fetched, and the card keeps the badge.
  if (IsAvatarAddress(card.pictureUrl)) StartRoutine(FetchIcon(card.pictureUrl, show_));
}

// The address is taken by value because the routine goes on after Show has returned. Each early
// exit leaves the badge in place.
Routine SocialShareScreen::FetchIcon(std::string url, int show) {
  auto* http = GetEngine().GetService<HttpClient>();
  if (!http) co_return;
  HttpRequestRef request = http->Get(url, kMaxAvatarBytes);
  while (!request->Done()) co_await WaitSecondsUnscaled{kIconCheckSeconds};
  // If the card was shown as number 1 and show_ is 2 when the reply comes, the bytes belong to the
  // old card and are dropped.
  if (!request->Ok() || show != show_) co_return;
  auto image = std::make_shared<Image>();
  std::string error;
  const std::vector<uint8_t>& bytes = request->Bytes();
  if (!DecodePicture(bytes.data(), bytes.size(), kMaxAvatarSide, kMaxAvatarSide, image.get(),
                     &error)) {
    LogInfo("share icon: " + error);
    co_return;
  }
  // Kept for the save button, and set only once decoding has succeeded, so a half-read picture is
  // never saved.
  icon_ = image;
  if (GameObject* o = cardIcon.Get())
    if (auto* picture = o->GetComponent<UiPicture>()) picture->SetSprite(WholeSprite(*image));
}

// Drawn in code, so a card has a picture to show and save even when no icon can be fetched.
Image SocialShareScreen::BadgePicture() {
  // A round orange badge with a dark ring on a clear ground, 128 pixels a side.
  constexpr int kSide = 128;
  Image image;
  image.Resize(kSide, kSide, 4);
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      // Pixels run from 0 to 127, so the centre lies between 63 and 64. The pixel at x = 120, y =
      // 63 has dx = 56.5 and dy = -0.5, so r is about 56.5 and it falls in the ring.
      const float dx = static_cast<float>(x) - 63.5f, dy = static_cast<float>(y) - 63.5f;
      const float r = std::sqrt(dx * dx + dy * dy);
      uint8_t* p = image.Pixel(x, y);
      const bool ring = r > 52 && r <= 62;
      const bool inside = r <= 52;
      p[0] = ring ? 20 : 255;
      // The green of the disc rises from 150 in the top row to 150 + 127 / 3 = 192 in the bottom
      // one, which stays within a byte.
      p[1] = ring ? 40 : static_cast<uint8_t>(150 + y / 3);
      p[2] = ring ? 90 : 40;
      p[3] = (ring || inside) ? 255 : 0;
    }
  return image;
}

// Takes the lowest free number: with share-1.png and share-2.png present it gives share-3.png, and
// if share-1.png is later removed that name is used again. The file is not created here, so two
// calls without a write between them give the same path.
std::string SocialShareScreen::NextPicturePath(const std::string& folder) {
  for (int n = 1;; ++n) {
    fs::path path = fs::path(folder) / ("share-" + std::to_string(n) + ".png");
    // The overload with an error code does not throw. A path that cannot be examined reads as not
    // existing, which ends the search and leaves the outcome to the write.
    std::error_code ec;
    if (!fs::exists(path, ec)) return path.string();
  }
}

void SocialShareScreen::ButtonSavePictureClick() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  // With no folder set the click makes its sound and nothing more.
  if (sharesFolder.empty()) return;
  std::error_code ec;
  // The error code is not read: if the folder could not be made, the write below fails and its
  // message reaches the player.
  fs::create_directories(sharesFolder, ec);
  const std::string path = NextPicturePath(sharesFolder);
  std::string error;
  // Saves what the card stands for at this moment: the fetched icon once it is in, otherwise the
  // badge.
  if (!WritePngFile(icon_ ? *icon_ : BadgePicture(), path, &error)) {
    LogWarning("share picture: " + error);
    SetPlain(textStatus, error, LangFont::kB);
    return;
  }
  // Changed only after a successful write, so a failed save leaves the path of the last good one.
  savedPath_ = path;
  SetPlain(textStatus, AllLanguages::socialSaved[Modules::indexLanguage], LangFont::kB);
}

void SocialShareScreen::ButtonCopyLinkClick() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  copiedLink_ = card_.contentUrl;
  if (auto* clipboard = GetEngine().GetService<Clipboard>()) clipboard->SetText(copiedLink_);
  SetPlain(textStatus, AllLanguages::socialCopied[Modules::indexLanguage], LangFont::kB);
}

void SocialShareScreen::ButtonCloseClick() {
  Close(*this);
  Finish();
}

// Closing is the only answer a share gives, so the callback carries no value.
void SocialShareScreen::Finish() {
  if (!closed_) return;
  auto closed = std::move(closed_);
  closed_ = nullptr;
  closed();
}

void SocialShareScreen::OnDestroy() { Finish(); }

// ---- Invite --------------------------------------------------------------------------------

void SocialInviteScreen::Describe(TypeBuilder<SocialInviteScreen>& t) {
  t.Field("textTitle", &SocialInviteScreen::textTitle)
      .Field("textMessage", &SocialInviteScreen::textMessage)
      .Field("textSend", &SocialInviteScreen::textSend)
      .Field("textCancel", &SocialInviteScreen::textCancel)
      .Field("textEmpty", &SocialInviteScreen::textEmpty)
      .Field("content", &SocialInviteScreen::content)
      .Field("buttonSend", &SocialInviteScreen::buttonSend)
      .Field("colorTicked", &SocialInviteScreen::colorTicked)
      .Field("colorUnticked", &SocialInviteScreen::colorUnticked)
      .Operation("ButtonSendClick", &SocialInviteScreen::ButtonSendClick)
      .Operation("ButtonCancelClick", &SocialInviteScreen::ButtonCancelClick);
}

// Rebuilds the candidate list from nothing on each showing. ids_, ticked_ and rows_ run in
// parallel, one entry per candidate under the same index, and the row listeners and
// ButtonSendClick depend on that.
void SocialInviteScreen::Show(const std::string& title, const std::string& message,
                              const std::vector<SocialScreens::InviteCandidate>& candidates,
                              std::function<void(const std::vector<std::string>&)> done) {
  // An asker still waiting gets an empty list, the same answer as a cancel.
  Finish({});
  done_ = std::move(done);
  SetPlain(textTitle, title, LangFont::kA);
  SetPlain(textMessage, message, LangFont::kB);
  SetLangText(textSend.Get(), AllLanguages::socialSend, LangFont::kA);
  SetLangText(textCancel.Get(), AllLanguages::menuCancel, LangFont::kA);
  SetLangText(textEmpty.Get(), AllLanguages::socialNoAccounts, LangFont::kB);
  const size_t count = std::min(candidates.size(), kMaxCandidates);
  ids_.clear();
  // Sized before the loop because RefreshRow reads the entry of each row as it is added. Nobody is
  // ticked at the start.
  ticked_.assign(count, false);
  rows_.clear();
  if (GameObject* o = textEmpty.Get()) o->SetActive(count == 0);
  GameObject* parent = content.Get();
  GameObject* item = parent ? parent->FindChild("Item") : nullptr;
  if (parent) ClearRowCopies(GetEngine(), parent, item);
  // The template doubles as the first row, so it is hidden only when there are no candidates.
  if (item) item->SetActive(count > 0);
  for (size_t i = 0; i < count; ++i) {
    ids_.push_back(candidates[i].id);
    GameObject* row = nullptr;
    if (item) {
      // Three candidates use the template itself for the first and two copies for the others.
      row = i == 0 ? item : AddRowCopy(GetEngine(), *item, "Row", i);
      if (GameObject* name = row->FindChild("Name"))
        if (auto* ui = name->GetComponent<UiText>()) SetLangText(ui, candidates[i].name, LangFont::kB);
      if (auto* b = row->GetComponent<UiButton>()) {
        // The template keeps its listeners between showings. Two of them would flip a tick twice
        // in one click and leave it unchanged.
        b->RemoveAllListeners();
        b->AddClickListener([this, i] { ToggleRow(static_cast<int>(i)); });
      }
    }
    // Added even when there is no row object, so that the indices stay in step with ids_ and
    // ticked_.
    rows_.push_back(ObjectRef(row));
    RefreshRow(static_cast<int>(i));
  }
  // Matches the empty selection; ToggleRow switches it on with the first tick.
  if (UiButton* send = ButtonOf(buttonSend)) send->interactable = false;
  Open(*this);
}

void SocialInviteScreen::ToggleRow(int index) {
  if (index < 0 || static_cast<size_t>(index) >= ticked_.size()) return;
  ticked_[static_cast<size_t>(index)] = !ticked_[static_cast<size_t>(index)];
  RefreshRow(index);
  // Send is usable exactly while at least one row is ticked: unticking the only ticked row
  // switches it off again.
  bool any = false;
  for (bool t : ticked_) any = any || t;
  if (UiButton* send = ButtonOf(buttonSend)) send->interactable = any;
}

// The index is not checked here: Show calls it after adding the row, and ToggleRow after testing
// the range.
void SocialInviteScreen::RefreshRow(int index) {
  GameObject* row = rows_[static_cast<size_t>(index)].Get();
  GameObject* tick = row ? row->FindChild("Tick") : nullptr;
  if (auto* picture = tick ? tick->GetComponent<UiPicture>() : nullptr)
    picture->color = ticked_[static_cast<size_t>(index)] ? colorTicked : colorUnticked;
  if (GameObject* mark = tick ? tick->FindChild("Mark") : nullptr)
    mark->SetActive(ticked_[static_cast<size_t>(index)]);
}

void SocialInviteScreen::ButtonSendClick() {
  std::vector<std::string> chosen;
  // The ids go out in the order of the list, not in the order they were ticked.
  for (size_t i = 0; i < ids_.size(); ++i)
    if (ticked_[i]) chosen.push_back(ids_[i]);
  Close(*this);
  Finish(std::move(chosen));
}

void SocialInviteScreen::ButtonCancelClick() {
  Close(*this);
  Finish({});
}

void SocialInviteScreen::Finish(std::vector<std::string> ids) {
  if (!done_) return;
  auto done = std::move(done_);
  done_ = nullptr;
  done(ids);
}

void SocialInviteScreen::OnDestroy() { Finish({}); }

// ---- Host ----------------------------------------------------------------------------------

void SocialScreensHost::Describe(TypeBuilder<SocialScreensHost>& t) {
  t.Field("loginScreen", &SocialScreensHost::loginScreen)
      .Field("shareScreen", &SocialScreensHost::shareScreen)
      .Field("inviteScreen", &SocialScreensHost::inviteScreen);
}

void SocialScreensHost::OnCreate() { GetEngine().SetService<SocialScreens>(this); }

void SocialScreensHost::OnDestroy() {
  // Gives up the service only while it is still this host; another one registered since then stays
  // in place.
  if (GetEngine().GetService<SocialScreens>() == this)
    GetEngine().SetService<SocialScreens>(nullptr);
}

// Null without an engine, without a registered service, or when the service is some other kind of
// SocialScreens.
SocialScreensHost* SocialScreensHost::Find() {
  auto* screens = Modules::engine ? Modules::engine->GetService<SocialScreens>() : nullptr;
  return dynamic_cast<SocialScreensHost*>(screens);
}

void SocialScreensHost::ShowLogin(const std::vector<std::string>& permissions,
                                  std::function<void(const LoginChoice&)> done) {
  GameObject* o = loginScreen.Get();
  auto* screen = o ? o->GetComponent<SocialLoginScreen>() : nullptr;
  // With no login screen the asker gets a default LoginChoice within this same call, so it must be
  // ready for an answer before ShowLogin returns. `shown` counts only requests that reach a
  // screen.
  if (!screen) {
    if (done) done(LoginChoice{});
    return;
  }
  ++shown;
  screen->Show(permissions, std::move(done));
}

void SocialScreensHost::ShowShare(const ShareCard& card, std::function<void()> closed) {
  GameObject* o = shareScreen.Get();
  auto* screen = o ? o->GetComponent<SocialShareScreen>() : nullptr;
  // Counts as closed straight away, so whatever waits for the end of the share goes on.
  if (!screen) {
    if (closed) closed();
    return;
  }
  ++shown;
  screen->Show(card, std::move(closed));
}

void SocialScreensHost::ShowInvite(const std::string& title, const std::string& message,
                                   const std::vector<InviteCandidate>& candidates,
                                   std::function<void(const std::vector<std::string>&)> done) {
  GameObject* o = inviteScreen.Get();
  auto* screen = o ? o->GetComponent<SocialInviteScreen>() : nullptr;
  // Without a screen nobody can be chosen, so the answer is the empty list that a cancel gives.
  if (!screen) {
    if (done) done({});
    return;
  }
  ++shown;
  screen->Show(title, message, candidates, std::move(done));
}

}  // namespace md
