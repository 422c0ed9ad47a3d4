/*
 * Captures, sends, receives and shows the small pictures of a race. CallStart must run first: it
 * sizes and blanks the picture, and on the writing side starts the timer for CaptureView. From
 * there CaptureView leaves a JPEG in byteImage_ and raises statusSend_, and Serialize sends it and
 * lowers the flag. On the reading side Serialize takes the bytes into received_, checks and
 * decodes them, and updates the texture the panel's sprite shows.
 */
#include "online/send_view_enemy_new.h"

#include <algorithm>
#include <string>

#include "online/race_rules.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/net/rooms_client.h"
#include "platform/render/camera.h"
#include "platform/render/render_target.h"
#include "platform/ui/ui_picture.h"
#include "state/modules.h"

namespace md {

void SendViewEnemyNew::Describe(TypeBuilder<SendViewEnemyNew>& t) {
  t.Field("myRender", &SendViewEnemyNew::myRender)
      .Field("myImage", &SendViewEnemyNew::myImage)
      .Field("widthImage", &SendViewEnemyNew::widthImage)
      .Field("heighImage", &SendViewEnemyNew::heighImage)
      .Field("isWriting", &SendViewEnemyNew::isWriting)
      .Field("maxPing", &SendViewEnemyNew::maxPing)
      .Operation("CallStart", &SendViewEnemyNew::CallStart)
      .Operation("CaptureView", &SendViewEnemyNew::CaptureView);
}

void SendViewEnemyNew::CallStart() {
  statusSend_ = false;
  // Held to 1..60 by 1..80: on the reading side these sizes are also the largest picture Serialize
  // will accept.
  widthImage = std::clamp(widthImage, 1, kLiveWidth);
  heighImage = std::clamp(heighImage, 1, kLiveHeight);
  Image& picture = isWriting ? sendImage_ : receiveImage_;
  picture.Resize(widthImage, heighImage, 3);
  std::fill(picture.pixels.begin(), picture.pixels.end(), uint8_t{0});
  if (isWriting) {
    // Room for the largest picture the stream carries, so no capture grows it.
    byteImage_.reserve(kMaxLiveBytes);
    CallRepeating("CaptureView", 0.1f, 0.1f);
  } else {
    received_.reserve(kMaxLiveBytes);
  }
}

void SendViewEnemyNew::CaptureView() {
  if (!Modules::startViewOnline || !isWriting) return;
  const RoomsClient* client = GetEngine().GetService<RoomsClient>();
  // A high ping skips the capture but leaves statusSend_ alone, so a picture already waiting still
  // goes out. Without a client there is no ping to compare, and the capture goes on.
  if (client && client->RoundTripMs() > maxPing) return;
  const Camera* camera = nullptr;
  if (GameObject* render = myRender.Get()) camera = render->GetComponent<Camera>();
  // A view not drawn (no renderer, or not drawn yet) streams the blank picture.
  if (camera && camera->Target()) {
    std::string error;
    if (!camera->Target()->ReadPixels(0, 0, widthImage, heighImage, &sendImage_, &error, 3)) return;
  }
  std::string error;
  if (!codec_.Encode(sendImage_, JpegCodec::kDefaultQuality, &byteImage_, &error)) return;
  statusSend_ = true;
}

void SendViewEnemyNew::Serialize(RoomsClient& client) {
  if (!Modules::startViewOnline || viewId == 0) return;
  if (isWriting) {
    if (!statusSend_) return;
    statusSend_ = false;
    client.WriteStream(viewId, byteImage_);
    return;
  }
  if (!client.TakeStream(viewId, received_)) return;
  // The stream is taken before the image is looked up, so without an image the received picture is
  // passed over and counts as neither shown nor dropped.
  UiPicture* image = myImage.Get();
  if (!image) return;
  // The header says whether the picture is worth decoding: an oversized or
  // damaged one is dropped and the last good picture stays.
  if (!PictureFits(received_, kMaxLiveBytes, widthImage, heighImage)) {
    ++dropped_;
    return;
  }
  std::string error;
  if (!codec_.Decode(received_.data(), received_.size(), widthImage, heighImage, &receiveImage_,
                     &error, 4)) {
    ++dropped_;
    return;
  }
  // A texture and sprite are made for the first picture and when the size changes; otherwise the
  // pixels are replaced in place and the sprite keeps showing the same texture.
  if (!shownTexture_ || shownTexture_->Width() != receiveImage_.width ||
      shownTexture_->Height() != receiveImage_.height) {
    shownTexture_ = Texture::FromImage(receiveImage_, true, false);
    auto sprite = std::make_shared<Sprite>();
    if (!MakeSprite(shownTexture_, 0, 0, receiveImage_.width, receiveImage_.height, sprite.get(),
                    &error))
      return;
    image->SetSprite(std::move(sprite));
  } else {
    shownTexture_->SetPixels(receiveImage_);
  }
  ++shown_;
}

}  // namespace md
