// The menu convention and the macro gating follow the game's fighter input routine, as a
// game loop on the booted kernel sees them through its samples.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <vector>

#include "kelprun/hle.h"
#include "kelprun/runtime.h"
#include "pad_routine_program.h"
#include "support/booted_run.h"
#include "talvok/ctrl/controller.h"
#include "talvok/ctrl/input_hooks.h"
#include "talvok/display/display.h"
#include "talvok/display/vblank_clock.h"
#include "talvok/host/guest_call_hooks.h"
#include "talvok/input/connect_host_input.h"
#include "talvok/input/host_controller.h"
#include "talvok/input/input_scripts.h"
#include "talvok/input/key_bindings.h"
#include "talvok/input/keyboard.h"
#include "talvok/input/psp_buttons.h"
#include "talvok/kernel/virtual_time.h"

namespace talvok {
namespace {

using kelprun::u32;

constexpr int kFrames = 64;
constexpr int kBattleFrame = 10;

bool in(u32 ms, u32 start, u32 end) { return start <= ms && ms < end; }

TEST(PadRoutine, ConventionAndMacrosFollowTheFighterRoutine) {
  std::ostringstream messages;
  // The cross key twice (the first press held across the battle's start), macro 1's key
  // twice likewise; boundaries fall mid-frame.
  test_support::RecompiledRun run;
  ::testing::internal::CaptureStdout();
  run = test_support::run_booted(pad_routine_program(), [&](kelprun::Runtime& rt) {
    reset_input_hooks();
    install_display(rt);
    install_input(rt);
    reset_host_input();
    connect_host_input();
    configure_host_controller("0");
    MacroBindings macros;
    macros.macro_keys[0] = 'Z';
    set_macro_bindings(macros);
    parse_key_script("0-408:;,508-608:;,0-808:Z,908-1008:Z", messages);
    InputHooks& hooks = input_hooks();
    hooks.gpu_frame = [] { return vcount_at(virtual_time()); };
    hooks.battle_in_progress = [] { return vcount_at(virtual_time()) >= kBattleFrame; };
    kelprun::register_hle(rt, "TalvokTest", 1, [](kelprun::Runtime&, kelprun::AllegrexContext&) {
      poll_keyboard();
      copy_keyboard_only();
      poll_host_controller();
    });
    install_guest_call_hooks();
  });
  const std::string out = ::testing::internal::GetCapturedStdout();
  reset_input_hooks();
  reset_input_scripts();
  EXPECT_EQ(messages.str(), "");
  ASSERT_EQ(run.stop_reason, test_support::kAllThreadsEnded);
  EXPECT_NE(out.find("[input] menu buttons the game's own (battle, replay or online) (frame 10)"), std::string::npos)
      << out;

  std::vector<u32> words(run.result.size() / 4);
  std::memcpy(words.data(), run.result.data(), words.size() * 4);
  for (int f = 0; f < kFrames; ++f) {
    const u32 time = words[2 * f], buttons = words[2 * f + 1];
    EXPECT_EQ(time, vblank_start_time(static_cast<kelprun::u64>(f))) << "frame " << f;
    const u32 ms = time / 1000;
    u32 expected = 0;
    if (f < kBattleFrame) {
      if (in(ms, 0, 408)) expected = kPspCircle;  // Western: the cross key confirms as circle
    } else {
      // The cross held across the flip and the macro held as the battle turned live give
      // nothing until they are released; pressed again, they count.
      if (in(ms, 508, 608)) expected |= kPspCross;
      if (in(ms, 908, 1008)) expected |= kPspCircle | kPspSquare;
    }
    EXPECT_EQ(buttons, expected) << "frame " << f << " at " << ms << " ms";
  }
  EXPECT_EQ(words[2 * kFrames], static_cast<u32>(kFrames - kBattleFrame));
}

}  // namespace
}  // namespace talvok
