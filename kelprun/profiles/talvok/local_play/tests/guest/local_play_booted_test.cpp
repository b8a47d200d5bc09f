// Local play on the booted kernel: a program that plays the title menu and the versus select
// is answered through the mailbox, has its fighters created human or CPU, gets its pads 2-4's
// buffers written at its own memory copy and its records held and put back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <sstream>
#include <vector>

#include "fake_pad_devices.h"
#include "kelprun/hle.h"
#include "kelprun/runtime.h"
#include "local_play_program.h"
#include "support/booted_run.h"
#include "talvok/ctrl/controller.h"
#include "talvok/ctrl/input_hooks.h"
#include "talvok/display/display.h"
#include "talvok/display/vblank_clock.h"
#include "talvok/host/guest_call_hooks.h"
#include "talvok/input/connect_host_input.h"
#include "talvok/input/host_controller.h"
#include "talvok/input/host_input_hooks.h"
#include "talvok/input/psp_buttons.h"
#include "talvok/kernel/virtual_time.h"
#include "talvok/local_play/local_players.h"
#include "talvok/local_play/royale_colours.h"
#include "talvok/pads/pad_library.h"

namespace talvok {
namespace {

using kelprun::u32;

TEST(LocalPlayBooted, TheTitleMenusChoiceGivesFourFightersTheirPlayersAndPads) {
  testing::FakeXInput pads;
  pads.connect(1, {kY});
  pads.connect(2, {kX});
  ::testing::internal::CaptureStdout();
  const test_support::RecompiledRun run = test_support::run_booted(local_play_program(), [&](kelprun::Runtime& rt) {
    reset_input_hooks();
    install_display(rt);
    install_input(rt);
    reset_host_input();
    connect_host_input();
    HostInputHooks& host = host_input_hooks();
    host.window_open = [] { return true; };
    host.window_foreground = [] { return true; };
    host.presented_frames = [] { return vcount_at(virtual_time()); };
    setenv("TALVOK_NATIVE_PADS", "0", 1);
    start_pads(PadBackends{nullptr, &pads, {}});
    unsetenv("TALVOK_NATIVE_PADS");
    configure_host_controller(nullptr);
    input_hooks().gpu_frame = [] { return vcount_at(virtual_time()); };
    reset_local_players();
    reset_royale_colours();
    input_hooks().local_pad_override = local_pad_override;
    // The frame end's local work; the assignment screen gives the keyboard, pads 2 and 3.
    kelprun::register_hle(rt, "TalvokTest", 1, [](kelprun::Runtime& runtime, kelprun::AllegrexContext&) {
      local_multiplayer_frame(runtime);
      local_colours_frame(runtime);
      if (local_assignment_wanted()) set_players_from_screen({4, 1, 2, -1});
    });
    install_guest_call_hooks();
  });
  const std::string out = ::testing::internal::GetCapturedStdout();
  std::ostringstream exit_line;
  print_local_multiplayer_statistics(exit_line);
  stop_pads();
  reset_input_hooks();
  reset_host_input_hooks();
  ASSERT_EQ(run.stop_reason, test_support::kAllThreadsEnded) << out;

  std::vector<u32> w(run.result.size() / 4);
  std::memcpy(w.data(), run.result.data(), w.size() * 4);
  constexpr std::size_t kWords = 2 + 4 + 3 * 9 + 3;
  ASSERT_GE(w.size(), kWords);
  w.resize(kWords);
  EXPECT_EQ(w[0], 1u) << "answered: go on";
  EXPECT_EQ(w[1], 2u) << "the choice's frame asks for the screen, the next writes its answer";
  EXPECT_EQ(std::vector<u32>(w.begin() + 2, w.begin() + 6), (std::vector<u32>{0, 0, 0, 1}));
  for (int f = 0; f < 3; ++f) {
    const u32* frame = &w[6 + 9 * static_cast<std::size_t>(f)];
    EXPECT_EQ(frame[0], kPspTriangle) << "pad 2's buffer, frame " << f;
    EXPECT_EQ(frame[1], 1u) << "time stamps copied";
    EXPECT_EQ(frame[2], kPspSquare) << "pad 3's buffer";
    EXPECT_EQ(frame[3], 1u);
    EXPECT_EQ(frame[4], 0u) << "pad 4 has no player";
    EXPECT_EQ(std::vector<u32>(frame + 6, frame + 9), (std::vector<u32>{0, 0, 0xFFFFFFFFu})) << "records present";
  }
  EXPECT_EQ(std::vector<u32>(w.end() - 3, w.end()), (std::vector<u32>{0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu}))
      << "put back after versus";
  // The first record: five samples a frame from the hand-over's frame to versus' end (five
  // frames); the buffers of pads 2 and 3 once a frame from the next, when their records are held.
  EXPECT_EQ(exit_line.str(), "Local multiplayer: chosen 1 times, 4 fighters given their player; samples by port 25 4 4 0\n");
  for (const char* line : {"[local] ローカル対戦 chosen (frame ", "[local] players: 1 keyboard, 2 pad 2, 3 pad 3, 4 CPU\n",
                           "[local] fighter 0: controller 0, keyboard (human, was CPU)\n",
                           "[local] fighter 3: controller 3, CPU (CPU)\n", "[local] mode 6\n",
                           "[local] out of versus: the players are let go\n",
                           "[local] controller record 2 put back (not there)\n"}) {
    EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
  }
}

}  // namespace
}  // namespace talvok
