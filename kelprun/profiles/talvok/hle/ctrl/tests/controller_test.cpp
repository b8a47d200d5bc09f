/*
 * Tests the controller code against a bare runtime, without a guest program. The fixture resets
 * the kernel and hooks, installs the input calls, and then points the hooks at its own members, so
 * a test changes the frame, battle, macro or host input by assigning a field. Calls to input_trace
 * with the fighter routine's address stand in for the game running it.
 */
#include <gtest/gtest.h>

#include "kelprun/runtime.h"
#include "talvok/ctrl/controller.h"
#include "talvok/ctrl/input_hooks.h"
#include "talvok/input/input_scripts.h"
#include "talvok/input/psp_buttons.h"
#include "talvok/display/vblank_clock.h"
#include "talvok/kernel/kernel_state.h"
#include "talvok/kernel/virtual_time.h"

namespace talvok {
namespace {

using kelprun::u32;

class ControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_kernel();
    reset_input_hooks();
    install_input(runtime);
    InputHooks& h = input_hooks();
    h.gpu_frame = [this] { return frame; };
    h.battle_in_progress = [this] { return battle; };
    h.macro_buttons = [this](kelprun::i32) { return macro; };
    h.host_buttons = [this] { return host; };
  }
  // The hooks capture the fixture's address, so they must be cleared before it is destroyed;
  // otherwise a later call would read a dead object.
  void TearDown() override { reset_input_hooks(); }

  // 32 MiB of guest memory, which ends at 0x0A000000.
  kelprun::Runtime runtime{0x2000000};
  kelprun::u64 frame = 100;
  bool battle = false;
  u32 macro = 0;
  u32 host = 0;
};

// Follows one press through two flips of the convention. The ports are used separately because
// each keeps its own convention and held mask, so port 0 alone sees the flips.
TEST_F(ControllerTest, MenuConventionSwapsAndDropsAPressHeldAcrossTheFlip) {
  ::testing::internal::CaptureStdout();
  EXPECT_TRUE(menu_buttons_western());
  EXPECT_EQ(apply_menu_convention(kPspCross, 0), kPspCircle);  // first use: no drop
  // Start passes through untouched; only the circle and cross pair is swapped.
  EXPECT_EQ(apply_menu_convention(kPspCircle | kPspStart, 1), kPspCross | kPspStart);
  EXPECT_EQ(apply_menu_convention(kPspCross | kPspCircle, 2), kPspCross | kPspCircle);
  // The fighter routine runs: the game's own convention; the held cross is dropped.
  input_trace(0x0884AC04);
  EXPECT_FALSE(menu_buttons_western());
  EXPECT_EQ(apply_menu_convention(kPspCross | kPspUp, 0), kPspUp);
  EXPECT_EQ(apply_menu_convention(kPspCross, 0), 0u);
  EXPECT_EQ(apply_menu_convention(0, 0), 0u);  // released
  EXPECT_EQ(apply_menu_convention(kPspCross, 0), kPspCross);
  frame += 3;  // the routine stopped running 3 frames ago
  EXPECT_FALSE(pad_routine_running());
  // The convention turns Western again while cross is still down from the line above, so cross is
  // dropped a second time.
  EXPECT_EQ(apply_menu_convention(kPspCross, 0), 0u);
  // Cross is absent from this call, which clears its mask, and the new circle is swapped at once.
  EXPECT_EQ(apply_menu_convention(kPspCircle, 0), kPspCross);
  // Port 7 has had no input before this, so the circle is not taken for one held across the flip.
  EXPECT_EQ(apply_menu_convention(kPspCircle, 9), kPspCross);  // clamped to port 7
  // One line per change, not per call: the first use at frame 100, the flip at the same frame, and
  // the return at 103.
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "[input] menu buttons Western (cross confirms) (frame 100)\n"
            "[input] menu buttons the game's own (battle, replay or online) (frame 100)\n"
            "[input] menu buttons Western (cross confirms) (frame 103)\n");
}

TEST_F(ControllerTest, DuringABattleTheDecidedMatchBitGivesTheWesternConvention) {
  battle = true;
  EXPECT_FALSE(menu_buttons_western());
  // Sets the decided bit in the match flags, which are read through the memory given to
  // install_input.
  runtime.memory.store32(0x08A41468, 0x8);
  EXPECT_TRUE(menu_buttons_western());
  // The bit is still set and the battle still runs, yet the answer turns false, because the replay
  // test comes first.
  input_hooks().replay_stream_active = [] { return true; };
  EXPECT_FALSE(menu_buttons_western());
}

TEST_F(ControllerTest, MacrosGiveButtonsInALiveBattleOnlyOnceReleased) {
  macro = kPspCircle | kPspSquare;
  // Gives nothing but still records both buttons as held in latch 0, which is what blocks them two
  // steps later.
  EXPECT_EQ(device_macro_buttons(-1), 0u);  // no battle
  battle = true;
  input_trace(0x0884AC04);
  EXPECT_EQ(device_macro_buttons(-1), 0u);  // held as the battle turned live
  // Each device has its own latch: one not asked before the battle gives its buttons.
  EXPECT_EQ(device_macro_buttons(2), kPspCircle | kPspSquare);
  macro = 0;
  // Reading with no macro held empties the latch; without this call the next press would still
  // look like the old one.
  EXPECT_EQ(device_macro_buttons(-1), 0u);
  macro = kPspCircle | kPspSquare;
  EXPECT_EQ(device_macro_buttons(-1), kPspCircle | kPspSquare);
  // The macro is still down. The pause ends the live state, so the buttons stop and are latched
  // again until released.
  input_hooks().game_paused = [] { return true; };
  EXPECT_EQ(device_macro_buttons(-1), 0u);
}

TEST_F(ControllerTest, SnapshotsBringTheClockAndCountersBack) {
  // A reference to the one shared state, so the reset and the restore below both show through it.
  ControllerState& s = controller_state();
  s.reads = 5;
  s.cycle_us = 10000;
  force_pad_input(true, kPspStart, 1, 2);
  save_restore_input_state(3, true);
  s = ControllerState{};
  save_restore_input_state(3, false);
  EXPECT_EQ(s.reads, 5u);
  EXPECT_EQ(s.cycle_us, 10000u);
  EXPECT_TRUE(s.force_on);
  EXPECT_EQ(s.forced, (PadSample{kPspStart, 1, 2}));
  save_restore_input_state(12, true);  // no such slot
}

TEST_F(ControllerTest, StatisticsLine) {
  // At time 0 sample 1 already exists, so the count starts at one before anything is read.
  EXPECT_EQ(input_statistics_text(),
            "Input: digital mode, sampling at vblank, 1 samples taken, 0 reads (0 waited), 0 peeks; "
            "0 scripted presses, no host input connected\n");
  controller_state().analog_mode = true;
  // Changing the cycle leaves the count at 1, since no full 5555 us have passed since the origin.
  controller_state().cycle_us = 5555;
  controller_state().reads = 4;
  controller_state().waits = 2;
  EXPECT_EQ(input_statistics_text(),
            "Input: analog mode, sampling every 5555 us, 1 samples taken, 4 reads (2 waited), 0 peeks; "
            "0 scripted presses, no host input connected\n");
}

TEST_F(ControllerTest, InTheEvenFramesOfSixtyFpsTheFighterRoutineReadsTheSampleBeforeTheNewest) {
  // Sample n begins at vertical blank n - 1, so blank 3 makes sample 4 the newest.
  advance_virtual_time(vblank_start_time(3));  // sample 4
  const u32 buffer = 0x08900000;
  EXPECT_EQ(write_pad_samples(runtime.memory, buffer, 2), 2u);
  EXPECT_EQ(runtime.memory.load32(buffer + 16), vblank_start_time(3));
  input_hooks().sixty_hz_even_frame = [] { return true; };
  EXPECT_EQ(write_pad_samples(runtime.memory, buffer, 2), 2u);
  EXPECT_EQ(runtime.memory.load32(buffer + 16), vblank_start_time(3));  // the routine is not running
  input_trace(0x0884AC04);
  EXPECT_EQ(write_pad_samples(runtime.memory, buffer, 2), 2u);
  // All three conditions now hold, so the newest becomes sample 3, from blank 2, and the entry
  // before it sample 2, from blank 1.
  EXPECT_EQ(runtime.memory.load32(buffer), vblank_start_time(1));
  EXPECT_EQ(runtime.memory.load32(buffer + 16), vblank_start_time(2));
  // Two samples need 32 bytes but only 16 remain before the end, so the whole request is refused,
  // not cut to one.
  EXPECT_EQ(write_pad_samples(runtime.memory, 0x09FFFFF0, 2), 0u);  // past the end of RAM
  EXPECT_EQ(write_pad_samples(runtime.memory, buffer, 0), 0u);
  reset_kernel();
}

TEST_F(ControllerTest, HostInputAndMacrosReachTheSampleUnlessTheOverrideAnswers) {
  host = kPspUp;
  write_pad_sample(runtime.memory, 0x08900000, 1);
  EXPECT_EQ(runtime.memory.load32(0x08900004), kPspUp);
  input_hooks().local_pad_override = [](u32 address, u32& buttons, kelprun::u8& x, kelprun::u8&) {
    // Answers only for an 80-byte range, room for five samples. Returning false elsewhere sends
    // the sample back to host and macro input.
    if (address < 0x08BB5DD4 || address >= 0x08BB5E24) return false;
    buttons = kPspTriangle;
    x = 255;
    return true;
  };
  write_pad_sample(runtime.memory, 0x08BB5DD4, 1);
  // The host still holds Up, but an answered override leaves it out.
  EXPECT_EQ(runtime.memory.load32(0x08BB5DD8), kPspTriangle);
  // The stick x is the lowest byte, so 255 shows as FF; y keeps its centred default of 128 because
  // the override does not set it.
  EXPECT_EQ(runtime.memory.load32(0x08BB5DDC), 0x808080FFu);
}

TEST_F(ControllerTest, AnOfferedSaveKeepsTheHostsSelectFromTheGame) {
  bool offered = true;
  // The flag is captured by reference, so clearing it below takes effect at the next sample
  // without a new hook.
  input_hooks().replay_save_holds_select = [&] { return offered; };
  host = kPspSelect | kPspCross;
  write_pad_sample(runtime.memory, 0x08900000, 1);
  EXPECT_EQ(runtime.memory.load32(0x08900004), kPspCross);
  offered = false;
  write_pad_sample(runtime.memory, 0x08900000, 1);
  EXPECT_EQ(runtime.memory.load32(0x08900004), kPspSelect | kPspCross);
}

}  // namespace
}  // namespace talvok
