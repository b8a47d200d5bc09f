// The replays' overlay as far as it is here: the timed message decides whether there is
// anything to draw, and its scaled picture is blended over what the layer holds.
#include "talvok/overlay/replay_player_overlay.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "overlay_test_font.h"
#include "talvok/canvas/canvas_text_state.h"
#include "talvok/live_switches/live_switches.h"

namespace talvok {
namespace {

kelprun::i64 now_ns() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

class ReplayPlayerOverlayTest : public ::testing::Test {
 protected:
  ReplayPlayerOverlayTest() {
    live_switches().reset();
    use_canvas_pgf_font(&talvok::testing::overlay_test_font());
  }
  ~ReplayPlayerOverlayTest() override {
    live_switches().reset();
    reset_replay_player_overlay();
    reset_canvas_text();
  }
};

int inked(const std::vector<u32>& pixels) {
  int count = 0;
  for (const u32 word : pixels) count += word != 0;
  return count;
}

TEST_F(ReplayPlayerOverlayTest, OnlyAShowingMessageHasAnythingToDraw) {
  std::vector<u32> layer(480 * 272, 0);
  EXPECT_FALSE(replay_player_overlay(nullptr, 480, 272));
  EXPECT_FALSE(replay_player_overlay(layer.data(), 480, 272));
  EXPECT_EQ(inked(layer), 0);
  show_timed_message("Saved", 60, now_ns());
  EXPECT_TRUE(replay_player_overlay(nullptr, 480, 272));
  show_timed_message("Saved", 60, now_ns() - 61'000'000'000);
  EXPECT_FALSE(replay_player_overlay(nullptr, 480, 272)) << "past its deadline";
}

TEST_F(ReplayPlayerOverlayTest, TheMessageScalesWithTheLayerAndKeepsWhatLiesUnderIt) {
  show_timed_message("Replay saved", 60, now_ns());
  std::vector<u32> small(480 * 272, 0), large(1440 * 816, 0);
  ASSERT_TRUE(replay_player_overlay(small.data(), 480, 272));
  ASSERT_TRUE(replay_player_overlay(large.data(), 1440, 816));
  EXPECT_GT(inked(small), 0);
  EXPECT_EQ(inked(large), 9 * inked(small)) << "each canvas pixel covers three by three layer pixels";
  // Its rows lie from the panel's top (34) down, on the canvas's grid.
  for (int y = 0; y < 34; ++y) {
    for (int x = 0; x < 480; ++x) ASSERT_EQ(small[y * 480 + x], 0u) << x << "," << y;
  }
  std::vector<u32> under(480 * 272, 0xFF204060);
  ASSERT_TRUE(replay_player_overlay(under.data(), 480, 272));
  EXPECT_EQ(under[0], 0xFF204060u) << "where the message has nothing the layer stays";
}

}  // namespace
}  // namespace talvok
