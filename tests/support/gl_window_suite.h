// One offscreen window and its GL context for a whole test suite: made
// before the first test, gone after the last (SDL itself stays up, since
// shutting it down unloads the driver and shows as a leak).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/log.h"
#include "platform/window/window.h"

namespace md::test {

template <int Width, int Height>
class GlWindowSuite : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    SetLogLevel(LogLevel::kError);
    std::string error;
    window_ = Window::Create({Width, Height, true}, &error).release();
    ASSERT_TRUE(window_) << error;
  }
  static void TearDownTestSuite() {
    delete window_;
    window_ = nullptr;
  }
  static inline Window* window_ = nullptr;
};

}  // namespace md::test
