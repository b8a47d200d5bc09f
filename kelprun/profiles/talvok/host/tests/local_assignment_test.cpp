// The local multiplayer assignment: the opening's fill, the device cycle, and the screen with
// virtual controllers plugged in and pulled out, going on and backing out, without a window, and
// joined to the local players the game asks for.
#include "talvok/host/local_assignment.h"

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>

#include "screen_test.h"
#include "talvok/ctrl/input_hooks.h"
#include "talvok/gpu/frame_steps.h"
#include "talvok/host/local_play_install.h"
#include "talvok/local_play/local_players.h"
#include "talvok/input/host_input_hooks.h"
#include "talvok/input/keyboard.h"
#include "talvok/live_switches/feature_hooks.h"
#include "talvok/pads/pad_library.h"
#include "talvok/platform/sdl_controllers.h"
#include "virtual_controller.h"

namespace talvok {
namespace {

using Devices = std::array<int, 4>;
using Connected = std::array<bool, 4>;

// Devices 0 to 3 are controllers, 4 is the keyboard and -1 the CPU. Controllers no longer
// connected are cleared first; unless the assignment is confirmed, unheld ones then fill the free
// players in order. So {3, 4, -1, -1} with only controller 0 connected becomes {0, 4, -1, -1}. The
// keyboard goes to player 1 when there is no controller at all.
TEST(LocalAssignmentRules, TheOpeningFillsFromTheConnectedControllers) {
  struct Case {
    Devices before;
    bool confirmed;
    Connected connected;
    Devices after;
  };
  const Case cases[] = {
      {{-1, -1, -1, -1}, false, {true, true, false, false}, {0, 1, -1, -1}},
      {{-1, -1, -1, -1}, false, {false, false, false, false}, {4, -1, -1, -1}},
      {{-1, -1, -1, -1}, false, {false, true, false, true}, {1, 3, -1, -1}},
      {{2, 4, 1, -1}, true, {false, true, false, false}, {-1, 4, 1, -1}},  // confirmed: only cleaned
      {{3, 4, -1, -1}, false, {true, false, false, false}, {0, 4, -1, -1}},
  };
  for (const Case& c : cases) {
    LocalAssignment assignment{c.before, c.confirmed};
    fill_local_assignment(assignment, c.connected);
    EXPECT_EQ(assignment.devices, c.after);
  }
}

// Going right the ring runs CPU, keyboard, controllers 0 to 3, and back to the CPU. Devices that
// are unplugged or held by another player are stepped over, but the CPU can be shared. With {4, 0,
// -1, -1}, player index 1 going left from controller 0 meets the held keyboard and lands on the
// CPU.
TEST(LocalAssignmentRules, TheCycleSkipsDevicesOtherPlayersHold) {
  struct Case {
    Devices devices;
    Connected connected;
    int player;
    int direction;
    int next;
  };
  const Case cases[] = {
      {{-1, -1, -1, -1}, {false, false, false, false}, 0, 1, 4},  // CPU to the keyboard
      {{4, -1, -1, -1}, {false, false, false, false}, 0, 1, -1},
      {{4, -1, -1, -1}, {true, false, true, false}, 1, 1, 0},  // the keyboard is held: a controller
      {{4, 0, -1, -1}, {true, false, true, false}, 1, 1, 2},
      {{4, 2, -1, -1}, {true, false, true, false}, 1, 1, -1},
      {{4, 0, -1, -1}, {true, false, true, false}, 1, -1, -1},
      {{-1, -1, -1, -1}, {true, false, false, false}, 2, -1, 0},
      {{-1, 3, -1, -1}, {true, false, false, false}, 1, 1, 4},  // a gone controller counts as position 0
  };
  for (const Case& c : cases) {
    LocalAssignment assignment{c.devices, false};
    EXPECT_EQ(next_local_device(assignment, c.connected, c.player, c.direction), c.next);
  }
}

// The screen with SDL's virtual game controllers as pads 1 to 4.
class AssignmentScreen : public ScreenTest {
 protected:
  // The order matters: SDL's events come up before the controllers, and the controllers before the
  // pads, which are given a bare pointer to them.
  void SetUp() override {
    reset_local_assignment();
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    controllers_ = std::make_unique<SdlControllers>(pad_device_open);
    // Set just around start_pads, so the variable does not reach later tests.
    setenv("TALVOK_NATIVE_PADS", "0", 1);
    start_pads(PadBackends{nullptr, controllers_.get(), {}});
    unsetenv("TALVOK_NATIVE_PADS");
    steady_ms_ = host_input_hooks().steady_ms;
    // Puts the pads on the test's clock, which moves with the screen's iterations rather than real
    // time; the division turns its nanoseconds into milliseconds.
    host_input_hooks().steady_ms = [this] { return static_cast<kelprun::u64>(clock_.now / 1'000'000); };
    HostFeatureHooks& hooks = host_feature_hooks();
    hooks.leave_local_assignment = [this] { ++left_; };
    hooks.apply_local_assignment = [this](const Devices& devices) { applied_ = devices; };
  }
  // Undoes SetUp in reverse where it matters: the pads stop before the controllers they point to
  // are destroyed, and the clock hook, which refers to this fixture, is put back first.
  void TearDown() override {
    host_input_hooks().steady_ms = steady_ms_;
    stop_pads();
    controllers_.reset();
    reset_host_feature_hooks();
    reset_local_assignment();
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
  }

  // The window is closed after 300 iterations unless told otherwise, so a screen that is never
  // answered ends the test instead of hanging it.
  void run(int close_after = 300) {
    // A step the test set beforehand is kept and run after the refresh, so a controller it
    // detaches on one iteration is noticed by the refresh of the next.
    clock_.between = [this, close_after, previous = clock_.between](int done) {
      controllers_->refresh();
      if (previous) previous(done);
      if (done == close_after) window_->queue_event({platform::WindowEvent::Kind::close});
    };
    ::testing::internal::CaptureStdout();
    run_local_assignment(opening());
    pad_log_ = ::testing::internal::GetCapturedStdout();
  }

  std::unique_ptr<SdlControllers> controllers_;
  std::function<kelprun::u64()> steady_ms_;
  int left_ = 0;
  // Stays empty unless the players were handed over, which tells "not applied" apart from four CPU
  // players.
  std::optional<Devices> applied_;
  std::string pad_log_;
};

TEST_F(AssignmentScreen, TwoControllersGoToPlayersOneAndTwo) {
  testing::VirtualController first, second;
  ASSERT_TRUE(first.attached()) << SDL_GetError();
  // Both controllers must be known before the screen opens, since the opening's fill looks at what
  // is connected then.
  controllers_->refresh();
  queue({13});
  run();
  ASSERT_TRUE(applied_.has_value()) << pad_log_;
  EXPECT_EQ(*applied_, (Devices{0, 1, -1, -1}));
  // The line counts pads from 1, so device 0 reads as pad 1.
  EXPECT_EQ(log_.str(), "[local] players: 1 pad 1, 2 pad 2, 3 CPU, 4 CPU\n");
  EXPECT_TRUE(local_assignment().confirmed);
  EXPECT_FALSE(keyboard_input().escape_latched);  // going on leaves the keys alone
  EXPECT_FALSE(host_state().pacing.valid);
}

// Player 2 loses controller 1 while the screen is up and falls to the CPU. Player 3, on the
// keyboard, then goes right past controller 0, which player 1 holds, and past the pulled one, and
// ends on the CPU as well. Enter goes on from a player's row.
TEST_F(AssignmentScreen, APulledControllersPlayerBecomesTheCpuAndNoDeviceIsShared) {
  testing::VirtualController first;
  auto second = std::make_unique<testing::VirtualController>();
  controllers_->refresh();
  // Player 3 cycles right: the keyboard (free), then nothing else is free but the CPU.
  queue({40, 40, 39});
  clock_.between = [&](int done) {
    if (done == 20) second->detach();
    // Queued four iterations after the detach, so the second step right is taken with the
    // controller already gone.
    if (done == 24) queue({39, 13});
  };
  run();
  ASSERT_TRUE(applied_.has_value()) << pad_log_;
  EXPECT_EQ(*applied_, (Devices{0, -1, -1, -1}));
  EXPECT_NE(pad_log_.find("[host] local multiplayer: controller 2 disconnected"), std::string::npos) << pad_log_;
}

// With no controller the screen opens with the keyboard on player 1, and one step right leaves the
// CPU. That edit stays in the assignment though nothing is applied.
TEST_F(AssignmentScreen, BackingOutKeepsTheEditsAndLatchesTheKeys) {
  queue({39, 27});  // player 1: the keyboard becomes the CPU
  run();
  EXPECT_FALSE(applied_.has_value());
  EXPECT_EQ(left_, 1);
  EXPECT_EQ(local_assignment().devices, (Devices{-1, -1, -1, -1}));
  EXPECT_EQ(log_.str(), "[local] backed out of the assignment screen\n");
  EXPECT_TRUE(keyboard_input().escape_latched);
  EXPECT_EQ(resumes_, 1);
}

// A acts on the row under the cursor, unlike Enter, and going up from the first row wraps to the
// last. Four CPU players are accepted as an assignment.
TEST_F(AssignmentScreen, AOnAPlayerChangesItAndOnGoToCharacterSelectGoesOn) {
  queue({0x101000, 38, 0x101000});  // A on player 1: keyboard to CPU; up to the last row; A there
  run();
  ASSERT_TRUE(applied_.has_value());
  EXPECT_EQ(*applied_, (Devices{-1, -1, -1, -1}));
}

// A close is neither going on nor backing out: no players are applied and the leave hook is not
// called.
TEST_F(AssignmentScreen, AClosedWindowAppliesNothing) {
  run(3);
  EXPECT_EQ(runtime_.error_text(), "The window was closed");
  EXPECT_FALSE(applied_.has_value());
  EXPECT_EQ(left_, 0);
}

// The program's entries: the game's request opens the screen from the present's screens; going
// on hands the players over with the answer to go on, backing out answers 2; either way the
// request is taken and only the screen writes its line.
TEST_F(AssignmentScreen, TheGamesRequestOpensItAndItsAnswerReachesTheLocalPlayers) {
  const struct {
    kelprun::i32 key;
    kelprun::i32 answer;
    bool active;
    const char* line;
  } cases[] = {
      {13, 1, true, "[local] players: 1 keyboard, 2 CPU, 3 CPU, 4 CPU\n"},
      {27, 2, false, "[local] backed out of the assignment screen\n"},
  };
  // From here on the program's own entries take the screen's result, so the checks read
  // local_players() and not applied_.
  install_local_play();
  for (const auto& c : cases) {
    reset_local_players();
    reset_local_assignment();
    local_players().assignment_wanted = true;
    queue({c.key});
    // Emptied for each case, so the comparison below sees this opening's line and no earlier one.
    log_.str("");
    ::testing::internal::CaptureStdout();
    EXPECT_TRUE(open_host_screens(opening()));
    const std::string printed = ::testing::internal::GetCapturedStdout();
    const LocalPlayers& players = local_players();
    EXPECT_EQ(players.answer, c.answer) << c.key;
    EXPECT_EQ(players.active, c.active) << c.key;
    EXPECT_FALSE(players.assignment_wanted) << c.key;
    EXPECT_EQ(log_.str(), c.line);
    // The line must go to the log alone; a copy on standard output would mean a second writer.
    EXPECT_EQ(printed.find("[local]"), std::string::npos) << printed;
    if (c.active) {
      EXPECT_EQ(players.devices, (Devices{4, -1, -1, -1}));
    }
  }
  EXPECT_TRUE(open_host_screens(opening())) << "no request: nothing opens";
  // The log was not emptied after the last case, so finding just that case's line shows the third
  // call wrote nothing.
  EXPECT_EQ(log_.str(), "[local] backed out of the assignment screen\n");
  // install_local_play reaches state that this fixture's TearDown does not reset, so the test
  // clears it itself.
  reset_local_players();
  reset_frame_steps();
  reset_input_hooks();
}

// Runs without the fixture, so it sets up and resets the host by hand. No pads are started and no
// key is queued, which leaves nothing that could ever answer the screen.
TEST(HeadlessAssignment, WithNothingToAnswerItBacksOutAtOnce) {
  reset_host_input();
  reset_local_assignment();
  kelprun::Runtime runtime(0x2000000);
  SettingsState settings;
  std::ostringstream log;
  HostWindowEnvironment environment;
  environment.window = "0";
  init_host(runtime, settings, environment, [] { return nullptr; }, log);
  int left = 0;
  host_feature_hooks().leave_local_assignment = [&] { ++left; };
  IterationClock clock;
  // Drops whatever init_host may have logged, as the check compares the whole text.
  log.str("");
  run_local_assignment({runtime, nullptr, 0, 0, clock, log});
  EXPECT_EQ(left, 1);
  EXPECT_EQ(log.str(), "[local] backed out of the assignment screen: no window, pad or scripted key can answer it\n");
  // Zero iterations show that it backs out before waiting even once, not after a timeout.
  EXPECT_EQ(clock.iterations, 0);
  reset_host_feature_hooks();
  reset_host();
  reset_host_input();
}

}  // namespace
}  // namespace talvok
