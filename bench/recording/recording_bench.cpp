// What filming costs a frame: the read-back of a drawn 540x960 frame at half
// size (the grab the recorder makes every fourth frame at 60 fps), the hand-
// over to the encoder, and the encoder's own work on its thread (which must
// stay under 1/15 s a picture, or pictures are dropped).
//   recording_bench                                   all cores
//   LP_NUM_THREADS=2 taskset -c 0,1 recording_bench   two cores
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/log.h"
#include "platform/recording/frame_grabber.h"
#include "platform/recording/mjpeg_recorder.h"
#include "platform/render/jpeg_codec.h"
#include "platform/window/window.h"

namespace md {
namespace {

constexpr int kW = 540, kH = 960;

Window* SharedWindow() {
  static std::unique_ptr<Window> window = [] {
    SetLogLevel(LogLevel::kWarning);
    std::string error;
    auto w = Window::Create({kW, kH, true}, &error);
    if (!w) std::fprintf(stderr, "recording_bench: %s\n", error.c_str());
    return w;
  }();
  return window.get();
}

// A frame with detail for the encoder: bands of colour, not a flat fill.
Image Picture(int width, int height) {
  Image image;
  image.Resize(width, height, 4);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      uint8_t* p = image.Pixel(x, y);
      p[0] = static_cast<uint8_t>(x * 3 + y);
      p[1] = static_cast<uint8_t>(y * 2);
      p[2] = static_cast<uint8_t>((x ^ y) & 0xFF);
      p[3] = 255;
    }
  return image;
}

// The frame without the grab, to read the grab's own share off the next one.
void BM_ClearOnly(benchmark::State& state) {
  if (!SharedWindow()) {
    state.SkipWithError("no window");
    return;
  }
  for (auto _ : state) {
    glClearColor(0.2f, 0.5f, 0.8f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glFinish();
  }
}
BENCHMARK(BM_ClearOnly)->Unit(benchmark::kMillisecond);

void BM_GrabHalfSize(benchmark::State& state) {
  Window* window = SharedWindow();
  if (!window) {
    state.SkipWithError("no window");
    return;
  }
  FrameGrabber grabber;
  Image out;
  std::string error;
  for (auto _ : state) {
    glClearColor(0.2f, 0.5f, 0.8f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    grabber.Grab(kW, kH, &out, &error);
    glFinish();  // as the headless game finishes each frame
  }
  if (!error.empty()) state.SkipWithError(error.c_str());
}
BENCHMARK(BM_GrabHalfSize)->Unit(benchmark::kMillisecond);

void BM_EncodeHalfSizePicture(benchmark::State& state) {
  const Image picture = Picture(kW / 2, kH / 2);
  JpegCodec codec;
  std::vector<uint8_t> out;
  std::string error;
  for (auto _ : state) {
    codec.Encode(picture, RecordingLimits{}.quality, &out, &error);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(out.size());
}
BENCHMARK(BM_EncodeHalfSizePicture)->Unit(benchmark::kMillisecond);

// The game thread's side of a filmed frame: handing the picture over, with
// the encoder running behind it.
void BM_OfferFrame(benchmark::State& state) {
  const std::string folder =
      (std::filesystem::temp_directory_path() / "metro-dash-recording-bench").string();
  MjpegRecorder recorder(folder);
  std::string error;
  if (!recorder.Start(kW / 2, kH / 2, "bench", &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  const Image picture = Picture(kW / 2, kH / 2);
  for (auto _ : state) benchmark::DoNotOptimize(recorder.OfferFrame(picture));
  state.counters["taken"] = recorder.FramesWritten();
  recorder.Stop(&error);
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_OfferFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace md
