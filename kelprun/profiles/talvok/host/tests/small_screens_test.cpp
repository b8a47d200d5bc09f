// The common frame through the close prompt: scripted keys one every sixth iteration, a key
// held at entry, keys pressed together, the keyboard off, a window closed, what leaving leaves,
// and the sound paused and resumed once.
#include <gtest/gtest.h>

#include "screen_test.h"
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
