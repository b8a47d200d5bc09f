// The common frame through the close prompt: scripted keys one every sixth iteration, a key
// held at entry, keys pressed together, the keyboard off, a window closed, what leaving leaves,
// the sound paused and resumed once, and the game's picture taken from its surface first.
#include <gtest/gtest.h>

#include <vector>

#include "screen_test.h"
#include "talvok/gpu/gpu_state.h"
#include "talvok/gpu/surface.h"
#include "talvok/gpu/surface_id.h"
#include "talvok/input/key_codes.h"
#include "talvok/input/keyboard.h"

namespace talvok {
namespace {

class ClosePrompt : public ScreenTest {};

TEST_F(ClosePrompt, AnswersByScriptedKeysTakenEverySixthIteration) {
  struct Case {
    std::initializer_list<kelprun::i32> keys;
    bool yes;
    int iterations;  // slept before the answer
  };
  const Case cases[] = {
      {{27}, false, 5},                 // Escape at once: No
      {{13}, false, 5},                 // Enter at once: No is selected
      {{40, 13}, true, 11},             // down to Yes, then Enter
      {{37, 0x101000}, true, 11},       // left to Yes, then pad A
      {{38, 38, 0x100010}, false, 17},  // twice round, then pad Start on No
      {{39, 222}, false, 11},           // Yes selected, but back answers No
  };
  for (const Case& c : cases) {
    host_state().window_closed = false;
    runtime_.clear_stop();
    clock_.iterations = 0;
    log_.str("");
    queue(c.keys);
    run_close_prompt(opening());
    EXPECT_EQ(clock_.iterations, c.iterations);
    EXPECT_EQ(host_state().window_closed, c.yes);
    EXPECT_EQ(runtime_.error_text(), c.yes ? "The window was closed" : "");
    EXPECT_EQ(log_.str(), std::string("[host] close the game? ") + (c.yes ? "yes" : "no") + " (frame 0)\n");
    EXPECT_TRUE(menu_key_queue().empty());
  }
}

// A frame shown straight from its render-scale surface left the frame picture stale: the
// prompt draws over the surface's picture, exactly as over that picture given converted.
TEST_F(ClosePrompt, AFrameShownFromItsSurfaceIsWhatThePromptDrawsOver) {
  ASSERT_EQ(render_scale(), 1);
  const auto answered = [this](std::vector<kelprun::u32>& picture) {
    queue({27});
    const std::size_t before = window_->presents().size();
    run_close_prompt({runtime_, picture.data(), 480, 272, clock_, log_});
    return window_->presents().at(before).pixels;
  };
  std::vector<kelprun::u32> converted(480 * 272, 0x00FF0000);  // 5551 red 31, green 0, blue 0
  const std::vector<kelprun::u32> over_converted = answered(converted);

  constexpr kelprun::u32 kShown = surface_id(0x04000000);
  std::vector<kelprun::u16> surface(480 * 272, 0x801F);
  GpuState& g = gpu_state();
  g.native_surfaces.surfaces[kShown] =
      NativeSurface{reinterpret_cast<kelprun::u8*>(surface.data()), surface.size() * 2, 480, 272, false, kNativeSame,
                    static_cast<int>(surface.size() * 2)};
  g.in_between.shown_surface = kShown;
  g.captures.frame_picture.assign(480 * 272, 0x00336699);  // what the present left there
  EXPECT_EQ(answered(g.captures.frame_picture), over_converted);
  EXPECT_NE(over_converted, answered(picture_)) << "the picture shows through the prompt";
  g.native_surfaces.surfaces.clear();
}

TEST_F(ClosePrompt, AKeyHeldAtEntryActsOnlyWhenPressedAgain) {
  key_table().set(vk::kDown, true);
  clock_.between = [](int done) {
    if (done == 3) key_table().set(vk::kDown, false);
    if (done == 4) key_table().set(vk::kDown, true);  // Yes
    if (done == 5) key_table().set(vk::kReturn, true);
  };
  run_close_prompt(opening());
  EXPECT_EQ(clock_.iterations, 5) << log_.str();
  EXPECT_TRUE(host_state().window_closed) << log_.str();
}

TEST_F(ClosePrompt, KeysTogetherFlipTheChoiceOnceAndBackWinsOverChoose) {
  clock_.between = [](int done) {
    if (done == 1) {
      key_table().set('W', true);
      key_table().set('S', true);  // flips once: Yes
    }
    if (done == 2) {
      key_table().set(vk::kReturn, true);
      key_table().set(vk::kEscape, true);
    }
  };
  run_close_prompt(opening());
  EXPECT_FALSE(host_state().window_closed);
  EXPECT_EQ(window_->presents().size(), 2u);  // the entry's drawing and the flip's
}

TEST_F(ClosePrompt, WithTheKeyboardOffOnlyScriptedKeysAnswer) {
  keyboard_input().keyboard_enabled = false;
  clock_.between = [this](int done) {
    key_table().set(vk::kEscape, true);
    if (done == 3) queue({40, 13});
  };
  run_close_prompt(opening());
  EXPECT_TRUE(host_state().window_closed);
  EXPECT_EQ(clock_.iterations, 11);
}

TEST_F(ClosePrompt, LeavingLatchesEscapeHoldsButtonsAndRestartsPacingOnNo) {
  host_state().pacing.valid = true;
  queue({27});
  run_close_prompt(opening());
  EXPECT_TRUE(keyboard_input().escape_latched);
  EXPECT_EQ(keyboard_input().held_mask, ~0u);
  EXPECT_FALSE(host_state().pacing.valid);
  EXPECT_EQ(pauses_, 1);
  EXPECT_EQ(resumes_, 1);
  EXPECT_FALSE(host_state().sound_paused_by_screen);

  host_state().pacing.valid = true;
  queue({40, 13});
  run_close_prompt(opening());
  EXPECT_TRUE(host_state().pacing.valid);  // Yes: the run stops
  EXPECT_EQ(pauses_, 2);
  EXPECT_EQ(resumes_, 2);
}

TEST_F(ClosePrompt, AClosedWindowIsYesAndResumesTheSound) {
  window_->queue_event({platform::WindowEvent::Kind::close});
  run_close_prompt(opening());
  EXPECT_EQ(runtime_.error_text(), "The window was closed");
  EXPECT_EQ(clock_.iterations, 0);
  EXPECT_EQ(resumes_, 1);
  EXPECT_EQ(log_.str(), "");
}

}  // namespace
}  // namespace talvok
