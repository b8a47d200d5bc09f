/*
 * Checks the banner drawing on its own, then the pump that keeps the window alive while a netplay
 * wait lasts. The banner tests compare the pixels on the text line with those away from it. The
 * pump tests call it repeatedly and move the step clock by hand after each call, so the number of
 * presents follows from call times alone. Pictures, menu shots and the guest's clock are then read
 * back to see what the wait changed.
 */
#include "talvok/host/netplay_wait_screen.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "talvok/kernel/virtual_time.h"
#include "window_host_test.h"

namespace talvok {
namespace {

using kelprun::i64;
using kelprun::u32;

constexpr i64 kMs = 1'000'000;

// Pixels of the banner's line (rows 37 to 55) that are not the background: the letters.
int letter_pixels(const std::vector<u32>& picture, u32 background) {
  int n = 0;
  for (int y = 37; y < 56; ++y) {
    for (int x = 0; x < 480; ++x) n += picture[static_cast<std::size_t>(y) * 480 + x] != background;
  }
  return n;
}

TEST(DrawBanner, TheLineOverTheBackgroundAndNothingElse) {
  const std::vector<u32> flat(480 * 272, 0xFF336699);
  const struct {
    const char* text;
    const u32* background;
    u32 around;  // what the picture holds away from the banner
    bool letters;
  } cases[] = {
      {kUnstableNotice, flat.data(), 0x336699, true},
      {kUnstableNotice, nullptr, 0, true},
      {"", flat.data(), 0x336699, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const std::vector<u32> picture = draw_banner(c.text, c.background, 480, 272);
    ASSERT_EQ(picture.size(), 480u * 272u);
    for (u32 p : picture) ASSERT_EQ(p >> 24, 0u) << "alpha cleared";
    for (std::size_t i = 60 * 480; i < picture.size(); ++i) ASSERT_EQ(picture[i], c.around) << i;
    EXPECT_EQ(picture[0], c.around);
    EXPECT_EQ(letter_pixels(picture, c.around) > 0, c.letters);
  }
  // A background narrower than a pixel is no background.
  EXPECT_EQ(draw_banner("", flat.data(), 0, 272)[0], 0u);
}

class WaitScreen : public WindowHostTest {
 protected:
  // Calls every `step_ms` for `span_ms`, the first with `first`; false at the first refusal.
  bool wait(bool unstable, i64 span_ms, i64 step_ms) {
    // The span is inclusive: 120 ms in steps of 1 makes 121 calls, and a span of 0 still makes
    // one. The flag for the first call is raised just at t = 0 of an unstable wait.
    for (i64 t = 0; t <= span_ms; t += step_ms) {
      if (!pump_while_waiting(runtime_, unstable, unstable && t == 0, clock_)) return false;
      clock_.now += step_ms * kMs;
    }
    return true;
  }
};

TEST_F(WaitScreen, TheNoticeIsPresentedAtOnceThenEveryFiftyMillisecondsWhileTheGuestStandsStill) {
  const struct {
    const char* name;
    bool unstable;
    i64 span_ms;
    i64 step_ms;
    std::size_t presents;
  } cases[] = {
      {"stable: the window's events only", false, 200, 1, 0},
      {"unstable, called every millisecond", true, 120, 1, 3},  // 0, 50 and 100 ms
      {"unstable, called every 30 ms", true, 180, 30, 4},       // 0, 60, 120 and 180 ms
      {"unstable, a single call", true, 0, 1, 1},
  };
  HostWindowEnvironment environment;
  environment.menu_shot_dir = (dir_.path() / "menu").string();
  open(environment);
  // Kept to show that waiting leaves the guest's virtual time where it was.
  const kelprun::u64 guest_time = virtual_time();
  std::size_t before = 0;
  int shots = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(wait(c.unstable, c.span_ms, c.step_ms));
    const auto& presents = window_->presents();
    ASSERT_EQ(presents.size() - before, c.presents);
    for (std::size_t i = before; i < presents.size(); ++i) {
      EXPECT_GT(letter_pixels(presents[i].pixels, 0), 0) << "no frame shown yet: the notice over black";
      EXPECT_EQ(presents[i].pixels[271 * 480], 0u);
    }
    before = presents.size();
    // The stable row comes first and adds nothing, so no shot may exist yet. The three unstable
    // rows then write 000 to 002.
    shots += c.unstable;
    EXPECT_EQ(std::filesystem::exists(dir_.path() / "menu" / "menu_000.png"), shots >= 1);
  }
  EXPECT_FALSE(std::filesystem::exists(dir_.path() / "menu" / "menu_003.png"));
  EXPECT_TRUE(std::filesystem::exists(dir_.path() / "menu" / "menu_002.png")) << "one shot at each first call";
  EXPECT_EQ(virtual_time(), guest_time);
}

TEST_F(WaitScreen, AClosedWindowEndsTheWaitAndNoWindowNeverDoes) {
  EXPECT_TRUE(pump_while_waiting(runtime_, true, true, clock_)) << "no window";
  open();
  window_->queue_event({platform::WindowEvent::Kind::close});
  // The close is noticed before any drawing: even a first call on an unstable wait presents
  // nothing.
  EXPECT_FALSE(pump_while_waiting(runtime_, true, true, clock_));
  EXPECT_TRUE(window_->presents().empty());
}

}  // namespace
}  // namespace talvok
