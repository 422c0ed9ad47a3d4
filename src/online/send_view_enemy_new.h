// One side of the race's live picture: the writing copy captures this
// device's 60x80 view ten times a second and streams it as JPEG; the reading
// copy decodes what the other device streams and shows it in the opponent
// panel's picture.
//
// The capture runs only while a race is running and the round trip is at
// most `maxPing`: above that the opponent keeps the last picture. At most one
// encoded picture waits (a newer capture overwrites an unsent one), and once
// warmed a capture reuses its picture, pixel buffer and JPEG buffer, so it
// allocates nothing. Without a drawn view (simulation-only runs) the picture
// is blank, so the stream and its counters still run.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/render/image.h"
#include "platform/render/jpeg_codec.h"
#include "platform/render/texture.h"

namespace md {

class RoomsClient;
class UiPicture;

class SendViewEnemyNew : public Component {
  MD_COMPONENT(SendViewEnemyNew)

 public:
  ObjectRef myRender;               // the camera drawing the view that is streamed
  ComponentRef<UiPicture> myImage;  // where a received picture is shown
  int widthImage = 60;
  int heighImage = 80;
  bool isWriting = true;
  int maxPing = 500;
  uint32_t viewId = 0;  // the network copy this object stands for (set when made)

  SendViewEnemyNew() = default;
  // A copy takes the authored fields; its pictures and codec are its own.
  SendViewEnemyNew(const SendViewEnemyNew& o)
      : Component(o),
        myRender(o.myRender),
        myImage(o.myImage),
        widthImage(o.widthImage),
        heighImage(o.heighImage),
        isWriting(o.isWriting),
        maxPing(o.maxPing) {}

  static void Describe(TypeBuilder<SendViewEnemyNew>& t);

  void CallStart();
  // The capture step (every 0.1 s on the writing side).
  void CaptureView();
  // The streaming tick: writes the newest capture, or shows the newest picture
  // received. Nothing happens unless a race is running.
  void Serialize(RoomsClient& client);

  // Pictures decoded and shown; received pictures dropped as unfit.
  int64_t PicturesShown() const { return shown_; }
  int64_t PicturesDropped() const { return dropped_; }
  bool StatusSend() const { return statusSend_; }
  const std::vector<uint8_t>& ByteImage() const { return byteImage_; }

 private:
  Image sendImage_, receiveImage_;
  std::vector<uint8_t> byteImage_, received_;
  JpegCodec codec_;
  TextureRef shownTexture_;
  bool statusSend_ = false;
  int64_t shown_ = 0, dropped_ = 0;
};

}  // namespace md
