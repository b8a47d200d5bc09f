/*
 * Table-driven checks of the two sizing functions behind the host window: where the 480x272
 * picture lands in a client area, and how a requested window scale is limited by the display. Each
 * row streams its input into the failure message, so a failing case can be told apart.
 */
#include "talvok/host/window_viewport.h"

#include <gtest/gtest.h>

#include <sstream>

namespace talvok {
namespace {

using platform::WindowRect;
using platform::WindowSize;

struct ViewportCase {
  int scale;
  bool fullscreen;
  WindowSize client;
  WindowRect expected;
};

TEST(PictureViewport, FillsTheFramedWindowAndLetterboxesFullScreen) {
  // With 1920x1080, full height gives 1080 * 480 / 272 = 1906 wide after rounding, leaving (1920 -
  // 1906) / 2 = 7 at the left. With 1920x1200, full width gives 1088 high and bars of 56.
  const ViewportCase cases[] = {
      {2, false, {960, 544}, {0, 0, 960, 544}},
      {3, false, {1440, 816}, {0, 0, 1440, 816}},
      {2, true, {1920, 1080}, {7, 0, 1913, 1080}},  // full width would be 1088 high
      {2, true, {1920, 1200}, {0, 56, 1920, 1144}},
      {2, true, {1440, 816}, {0, 0, 1440, 816}},
      {2, true, {0, 0}, {0, 0, 960, 544}},  // no client area yet
  };
  for (const ViewportCase& c : cases) {
    const WindowRect got = picture_viewport(c.scale, c.fullscreen, c.client);
    EXPECT_EQ(got.left, c.expected.left) << c.client.width << "x" << c.client.height;
    EXPECT_EQ(got.top, c.expected.top) << c.client.width << "x" << c.client.height;
    EXPECT_EQ(got.right, c.expected.right) << c.client.width << "x" << c.client.height;
    EXPECT_EQ(got.bottom, c.expected.bottom) << c.client.width << "x" << c.client.height;
  }
}

TEST(BoundedWindowScale, IsOneBelowTwoAndAtMostWhatFitsTheDisplay) {
  struct Case {
    int requested;
    WindowSize usable;
    int expected;
    const char* log;
  };
  // For 1920x1040, 1920 / 480 = 4 but 1040 / 272 is 3 whole times, so the height decides. Only a
  // reduction to fit is logged; raising 0 or -3 to 1 is silent.
  const Case cases[] = {
      {0, {1920, 1040}, 1, ""},
      {1, {1920, 1040}, 1, ""},
      {-3, {1920, 1040}, 1, ""},
      {3, {1920, 1040}, 3, ""},
      {40, {1920, 1040}, 3, "[host] window scale 40 does not fit the display's 1920x1040; scale 3\n"},
      {4, {1000, 300}, 1, "[host] window scale 4 does not fit the display's 1000x300; scale 1\n"},
      {7, {0, 0}, 7, ""},  // the display's size is unknown
  };
  for (const Case& c : cases) {
    std::ostringstream log;
    EXPECT_EQ(bounded_window_scale(c.requested, c.usable, log), c.expected) << c.requested;
    EXPECT_EQ(log.str(), c.log) << c.requested;
  }
}

}  // namespace
}  // namespace talvok
