/*
 * Runs the SDL host window against a private X server and checks what comes out at both ends.
 * Pictures handed to the window are read back from the server's screen, and pointer, key and wheel
 * input is injected by xdotool and collected with poll_events. The fixture must set the
 * environment before a test starts its window, because SDL picks its display and drivers from
 * there. Drawing and input both arrive asynchronously, so the tests wait for a marker pixel or
 * poll a bounded number of times.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "support/child_process.h"
#include "support/system_library_leaks.h"
#include "support/xvfb_server.h"
#include "talvok/input/key_codes.h"
#include "talvok/input/key_table.h"
#include "talvok/platform/sdl_host_window.h"

namespace talvok::platform {
namespace {

using test_support::ScreenPixels;
using test_support::XvfbServer;

// Colour of the pattern's first pixel, by which the picture is located on the screen. No other
// pixel of the 64 by 32 pattern works out to this value.
constexpr kelprun::u32 kMarker = 0x123456;

// Points SDL at a private X server and its software renderer.
class SdlWindowTest : public ::testing::Test {
 protected:
  // The server comes up first because its display name is needed here. These settings outlast the
  // test, so each fixture writes DISPLAY afresh, also after a test that pointed it elsewhere.
  SdlWindowTest() : server_(1024, 768) {
    setenv("DISPLAY", server_.display().c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    unsetenv("WAYLAND_DISPLAY");
  }

  // The screen once the marker pixel shows (the server draws asynchronously); empty if never.
  ScreenPixels screen_with_marker(int& x, int& y) { return server_.screen_showing(kMarker, x, y); }

  // Declared before the server, so it is constructed first and destroyed last, spanning the
  // server's whole life.
  test_support::SystemLibraryLeaksIgnored ignored_;
  XvfbServer server_;
};

// Neighbouring pixels get different colours, so a shifted or transposed picture fails: (1,0) is
// 0x071523 and (0,1) is 0x0D2741. The mask keeps the top byte zero.
std::vector<kelprun::u32> pattern(int width, int height) {
  std::vector<kelprun::u32> pixels(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) pixels[static_cast<std::size_t>(y) * width + x] = (x * 7 + y * 13) * 0x010305u & 0xFFFFFF;
  }
  pixels[0] = kMarker;
  return pixels;
}

TEST_F(SdlWindowTest, PresentDoublesEveryPixelIntoTheViewportAndBlackensTheRest) {
  ASSERT_TRUE(server_.running());
  auto window = make_sdl_host_window();
  std::string error;
  ASSERT_TRUE(window->start(error)) << error;
  ASSERT_TRUE(window->create("TalvokNative", 200, 100, error)) << error;
  EXPECT_EQ(window->client_size().width, 200);
  const int w = 64;
  const int h = 32;
  const std::vector<kelprun::u32> pixels = pattern(w, h);
  // Picture at 20,10 of the client area, doubled; the columns left of it black.
  const WindowRect viewport{20, 10, 20 + 2 * w, 10 + 2 * h};
  // The viewport, 20,10 to 148,74, is exactly twice the picture, so nearest scaling must give 2 by
  // 2 blocks of unchanged colours.
  window->present(pixels.data(), w, h, viewport, ScaleFilter::nearest);
  int mx = 0;
  int my = 0;
  const ScreenPixels screen = screen_with_marker(mx, my);
  ASSERT_FALSE(screen.pixels.empty()) << "the picture never reached the screen";
  for (int y = 0; y < 2 * h; ++y) {
    for (int x = 0; x < 2 * w; ++x) {
      // Halving maps back to the source: screen offset (5,3) must show source pixel (2,1).
      ASSERT_EQ(screen.at(mx + x, my + y), pixels[static_cast<std::size_t>(y / 2) * w + x / 2]) << x << "," << y;
    }
  }
  for (int x = mx - viewport.left; x < mx; ++x) EXPECT_EQ(screen.at(x, my), 0u) << x;
}

TEST_F(SdlWindowTest, StartFailsWhereTheDisplayLeadsNowhere) {
  setenv("DISPLAY", ":4093", 1);
  auto window = make_sdl_host_window();
  std::string error;
  // Either step may be the one that fails; create is tried only if start succeeded, and error must
  // be filled in both cases.
  EXPECT_FALSE(window->start(error) && window->create("TalvokNative", 480, 272, error));
  EXPECT_FALSE(error.empty());
}

TEST_F(SdlWindowTest, FullscreenCoversTheDisplayAndComesBackToTheFramedSize) {
  ASSERT_TRUE(server_.running());
  auto window = make_sdl_host_window();
  std::string error;
  ASSERT_TRUE(window->start(error)) << error;
  ASSERT_TRUE(window->create("TalvokNative", 480, 272, error)) << error;
  // The sizes are read without polling events in between, so set_fullscreen must have them up to
  // date when it returns. 1024 by 768 is the private server's screen.
  window->set_fullscreen(true);
  EXPECT_EQ(window->client_size().width, 1024) << window->client_size().height;
  EXPECT_EQ(window->client_size().height, 768);
  window->set_fullscreen(false);
  EXPECT_EQ(window->client_size().width, 480);
  EXPECT_EQ(window->client_size().height, 272);
}

TEST_F(SdlWindowTest, RealKeysReachTheKeyTableAndAClickItsPosition) {
  ASSERT_TRUE(server_.running());
  auto window = make_sdl_host_window();
  std::string error;
  ASSERT_TRUE(window->start(error)) << error;
  ASSERT_TRUE(window->create("TalvokNative", 480, 272, error)) << error;
  // The key table outlives a single test, so a key left down earlier could otherwise satisfy the
  // wait below.
  key_table().release_all();
  // F11 is pressed without a keyup, so it is still down whenever the polling gets to it.
  const test_support::ChildResult typed = test_support::run_child(
      {"/usr/bin/xdotool", "search", "--name", "TalvokNative", "mousemove", "--window", "%1", "30", "20",
       "keydown", "F11", "click", "1"}, {{"DISPLAY", server_.display()}});
  ASSERT_EQ(typed.exit_code, 0) << typed.err;
  std::vector<WindowEvent> events;
  // F1 + 10 is F11. The wait gives up after 100 passes of 20 ms, about two seconds.
  for (int attempt = 0; attempt < 100 && (events.empty() || !key_table().down(vk::kF1 + 10)); ++attempt) {
    window->poll_events(events);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_TRUE(key_table().down(vk::kF1 + 10));
  ASSERT_FALSE(events.empty());
  const auto click = std::find_if(events.begin(), events.end(),
                                  [](const WindowEvent& e) { return e.kind == WindowEvent::Kind::left_click; });
  ASSERT_NE(click, events.end());
  EXPECT_EQ(click->x, 30);
  EXPECT_EQ(click->y, 20);
  EXPECT_EQ(click->clicks, 1);
  test_support::run_child({"/usr/bin/xdotool", "keyup", "F11"}, {{"DISPLAY", server_.display()}});
  key_table().release_all();
}

TEST_F(SdlWindowTest, ThePointersPlaceADoubleClickAndTheWheelReachTheHost) {
  ASSERT_TRUE(server_.running());
  auto window = make_sdl_host_window();
  std::string error;
  ASSERT_TRUE(window->start(error)) << error;
  ASSERT_TRUE(window->create("TalvokNative", 480, 272, error)) << error;
  // Buttons 4 and 5 are the wheel turned away and back.
  const test_support::ChildResult moved = test_support::run_child(
      {"/usr/bin/xdotool", "search", "--name", "TalvokNative", "mousemove", "--window", "%1", "100", "60", "click",
       "--repeat", "2", "--delay", "50", "1", "click", "4", "click", "4", "click", "5"},
      {{"DISPLAY", server_.display()}});
  ASSERT_EQ(moved.exit_code, 0) << moved.err;
  std::vector<WindowEvent> events;
  int wheel = 0;
  int wheel_events = 0;
  int most_clicks = 0;
  bool moved_there = false;
  // The wheel turns are injected last, so the third one ends the wait after the move and both
  // clicks.
  for (int attempt = 0; attempt < 100 && wheel_events < 3; ++attempt) {
    // Emptied before each poll so that no wheel event is counted twice.
    events.clear();
    window->poll_events(events);
    for (const WindowEvent& e : events) {
      if (e.kind == WindowEvent::Kind::wheel) {
        wheel += e.steps;
        ++wheel_events;
      }
      // A double click reports 1 and then 2, so the largest count is kept.
      if (e.kind == WindowEvent::Kind::left_click) most_clicks = std::max(most_clicks, e.clicks);
      if (e.kind == WindowEvent::Kind::pointer_moved) moved_there = moved_there || (e.x == 100 && e.y == 60);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_TRUE(moved_there);
  EXPECT_EQ(most_clicks, 2);
  EXPECT_EQ(wheel_events, 3);
  // Two steps away and one back: 1 + 1 - 1.
  EXPECT_EQ(wheel, 1);
}

}  // namespace
}  // namespace talvok::platform
