// The training tools of a training battle on a step clock: keys outside a battle never act,
// pause and single frames, the right stick's panel with its repeat and release, the time scale's
// cycle, the stick click against a macro, clicks on the overlay's panels, and the counters in
// the exit report.
#include "talvok/host/training_tools.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "fake_pad_devices.h"
#include "support/temp_dir.h"
#include "talvok/ctrl/controller.h"
#include "talvok/input/keyboard.h"
#include "screen_test.h"
#include "talvok/input/host_controller.h"
#include "talvok/input/key_bindings.h"
#include "talvok/input/key_codes.h"
#include "talvok/live_switches/feature_hooks.h"
#include "talvok/overlay/overlay_layer.h"
#include "talvok/pads/pad_library.h"
#include "talvok_guest_addresses.h"

namespace talvok {
namespace {

// Each frame moves the clock 10 ms, so the stick's repeat times come out as exact multiples of 10.
constexpr kelprun::i64 kFrameNs = 10'000'000;
// The same bit goes into the fake pad's buttons and into a macro's pad mask; the macro test
// depends on the two being equal.
constexpr kelprun::u16 kStickClick = 0x40;

// Drives the tools one frame at a time with a fake XInput pad, a clock the test moves and hooks
// that only note what was asked. Tests set keys, stick or guest memory first, then call frame()
// and read the switches.
class TrainingTools : public ScreenTest {
 protected:
  TrainingTools() {
    reset_host_feature_hooks();
    reset_overlay_layer();
    // The variable is set only around start_pads and removed straight after, so nothing later in
    // the process sees it.
    setenv("TALVOK_NATIVE_PADS", "0", 1);
    start_pads(PadBackends{nullptr, &xinput_, {}});
    unsetenv("TALVOK_NATIVE_PADS");
    configure_host_controller(nullptr);
    HostFeatureHooks& hooks = host_feature_hooks();
    hooks.recorder_command = [this](const std::string& c) {
      commands_.push_back(c);
      return true;
    };
    hooks.request_training_position_reset = [this] {
      ++resets_asked_;
      return true;
    };
    hooks.training_dummy_ai = [this] { return dummy_ai_; };
    hooks.set_training_dummy_ai = [this](int mode) { dummy_ai_ = mode; };
  }
  ~TrainingTools() override {
    // A destructor's body runs before the members go, so the pads stop while xinput_ still exists.
    // The hooks capture this and must be dropped here too.
    stop_pads();
    reset_host_feature_hooks();
    reset_overlay_layer();
    set_macro_bindings({});
  }

  void training(bool on) {
    // Only the mode word tells the two states apart; the first object slot stays filled in both.
    runtime_.memory.store32(TALVOK_GUEST_GAME_MODE_WORD, on ? 8 : 4);
    runtime_.memory.store32(TALVOK_GUEST_OBJECT_SLOT_TABLE, 1);
  }
  void game_paused(bool on) { runtime_.memory.store32(TALVOK_GUEST_PAUSE_WORD, on ? 1 : 0); }
  // One presented frame: the host controller read as the frame's input does, then the tools.
  void frame() {
    // The pad is polled first so the tools see this frame's stick. The clock moves last, so the
    // tools run at the time the frame began.
    poll_host_controller();
    training_tools_frame(opening(), [this](int) { ++re_presents_; });
    clock_.now += kFrameNs;
  }
  void stick(float x, float y) {
    XInputGamepad pad;
    // Truncates toward zero: 0.9 gives 29490. Arguments must stay within -1 to 1 to fit the 16-bit
    // field.
    pad.rx = static_cast<kelprun::i16>(x * 32767);
    pad.ry = static_cast<kelprun::i16>(y * 32767);
    xinput_.connect(0, pad);
  }
  TrainingSwitches& t() { return host_state().training; }

  testing::FakeXInput xinput_;
  std::vector<std::string> commands_;
  int resets_asked_ = 0;
  int dummy_ai_ = 0;
  int re_presents_ = 0;
};

TEST_F(TrainingTools, KeysOutsideATrainingBattleActNeitherThenNorLater) {
  training(false);
  key_table().set(vk::kF1 + 5, true);  // F6
  frame();
  EXPECT_FALSE(t().tools_active);
  // F6 is still held from before the battle. A key already down on entry is no new press, so it
  // has to be let go and pressed again before it acts.
  training(true);
  frame();
  EXPECT_TRUE(t().tools_active);
  EXPECT_TRUE(commands_.empty());
  key_table().set(vk::kF1 + 5, false);
  frame();
  key_table().set(vk::kF1 + 5, true);
  frame();
  EXPECT_EQ(commands_, (std::vector<std::string>{"rec quick"}));
  EXPECT_TRUE(t().recorder_panel);
  EXPECT_TRUE(live_switches().recording_panel_display);
}

TEST_F(TrainingTools, F3PausesThenRunsOneFrameAPress) {
  training(true);
  frame();
  // F3 while running pauses; the pause loop holds until F3 is pressed again.
  key_table().set(vk::kF1 + 2, true);
  int loop_sleeps = 0;
  // Called as the pause loop sleeps, this is the only way to move keys while frame() has not
  // returned. F3 must come up at the third sleep, or the one at the fifth would not be a new
  // press.
  clock_.between = [&](int) {
    ++loop_sleeps;
    if (loop_sleeps == 3) key_table().set(vk::kF1 + 2, false);
    if (loop_sleeps == 5) key_table().set(vk::kF1 + 2, true);
  };
  frame();
  EXPECT_TRUE(t().paused);
  EXPECT_EQ(t().pauses, 1u);
  EXPECT_EQ(t().frames_stepped, 1u);
  EXPECT_EQ(loop_sleeps, 5);  // the sixth look saw the new press and slept no more
  EXPECT_EQ(pauses_, 1);
  EXPECT_EQ(resumes_, 1);

  // Each further press runs exactly one frame.
  for (int n = 0; n < 3; ++n) {
    loop_sleeps = 0;
    // Released before the frame, so the press at the second sleep counts as new and lets one frame
    // through.
    key_table().set(vk::kF1 + 2, false);
    clock_.between = [&](int) {
      if (++loop_sleeps == 2) key_table().set(vk::kF1 + 2, true);
    };
    frame();
  }
  // One step from the first hold and three from the loop.
  EXPECT_EQ(t().frames_stepped, 4u);
  EXPECT_TRUE(t().paused);
  // F2 in the pause loop resumes.
  key_table().set(vk::kF1 + 2, false);
  loop_sleeps = 0;
  // F2 goes down from the second sleep on. F3 was released above, so only the resume can end the
  // loop, and it adds no stepped frame.
  clock_.between = [&](int) { key_table().set(vk::kF1 + 1, ++loop_sleeps >= 2); };
  frame();
  EXPECT_FALSE(t().paused);
  EXPECT_EQ(t().frames_stepped, 4u);
  EXPECT_EQ(t().pauses, 1u);
  // The callback holds a reference to a local and would keep pressing F2. With it gone, the next
  // check shows that leaving the battle alone ends the pause.
  clock_.between = nullptr;
  // Leaving the battle clears the pause.
  t().paused = true;
  training(false);
  frame();
  EXPECT_FALSE(t().paused);
}

TEST_F(TrainingTools, F4InThePauseLoopSwitchesTheFreeCameraAndWritesTheDeveloperFile) {
  developer_input().developer_mode = true;
  const std::filesystem::path file = dir_.path() / "talvok-dev.cfg";
  set_dev_file_path(file);
  training(true);
  frame();
  // Set directly so that the next frame enters the pause loop without an F3 press; the queued keys
  // are then read inside it.
  t().paused = true;
  queue({115, 113});  // F4, then F2 resumes
  frame();
  EXPECT_FALSE(t().paused);
  EXPECT_TRUE(developer_input().free_camera);
  EXPECT_EQ(developer_input().free_camera_switches, 1u);
  EXPECT_EQ(test_support::read_file(file), "freecam=1\n");
  // A file that cannot be opened is named in the log; the switch stays changed.
  set_dev_file_path(dir_.path() / "missing" / "talvok-dev.cfg");
  t().paused = true;
  queue({115, 113});
  frame();
  EXPECT_FALSE(developer_input().free_camera);
  EXPECT_NE(log_.str().find("[host] could not write " + (dir_.path() / "missing" / "talvok-dev.cfg").string() + "\n"),
            std::string::npos)
      << log_.str();
  // The first file keeps its earlier text, since the failed write went to the other path.
  EXPECT_EQ(test_support::read_file(file), "freecam=1\n");
}

TEST_F(TrainingTools, TheStickRepeatsUpAfter350MsThenEvery120) {
  training(true);
  game_paused(true);
  stick(0, 0.9f);
  std::vector<kelprun::i64> moves;
  const kelprun::i64 start = clock_.now;
  int row = t().panel_row;
  for (int n = 0; n < 70; ++n) {
    frame();
    // frame() has already moved the clock, so one frame is taken off to get the time at which the
    // row changed.
    if (t().panel_row != row) moves.push_back((clock_.now - kFrameNs - start) / 1'000'000);
    row = t().panel_row;
  }
  // The first move is immediate, the second follows at 350 and the rest 120 apart. The 70 frames
  // end at 690 ms, before a fifth move at 710.
  EXPECT_EQ(moves, (std::vector<kelprun::i64>{0, 350, 470, 590}));
  // Moving up from row 0 wraps round: 6, 5, 4, 3.
  EXPECT_EQ(t().panel_row, 3);
  EXPECT_EQ(live_switches().training_panel_row, 3);
  // Unpaused, the panel goes back to its first row and shows none.
  game_paused(false);
  frame();
  EXPECT_EQ(t().panel_row, 0);
  EXPECT_EQ(live_switches().training_panel_row, -1);
}

TEST_F(TrainingTools, WithTheMacroTraceEachStickActionIsLogged) {
  setenv("TALVOK_DEV_MACRO_TRACE", "1", 1);
  // The trace variable has to be set while install_input runs. The second call at the end, with
  // the variable gone, keeps the trace from reaching later tests.
  install_input(runtime_);
  unsetenv("TALVOK_DEV_MACRO_TRACE");
  training(true);
  game_paused(true);
  stick(0.9f, 0);  // right on the frame data row: action 11
  frame();
  stick(0, 0);
  frame();
  stick(0, -0.9f);  // down: no action
  frame();
  EXPECT_EQ(log_.str(), "[training tools] stick 4, row 0, action 11\n[training tools] stick 2, row 1, action 0\n");
  install_input(runtime_);
}

TEST_F(TrainingTools, RightActsOnceUntilReleasedBelow04) {
  training(true);
  game_paused(true);
  t().panel_row = 5;  // Playback Speed
  struct Push {
    float x;
    int frames;
    int scale;  // after them
  };
  // A push acts past 0.55 and re-arms only below 0.4, so a stick resting between the two neither
  // repeats nor re-arms. The scale goes 10, 7, 5 and back to 7, which makes the three changes.
  const Push pushes[] = {
      {0.9f, 60, 7},  // once, however long
      {0.5f, 5, 7},   // not released
      {0.9f, 5, 7},
      {0.3f, 1, 7},   // released
      {0.5f, 5, 7},   // not past 0.55
      {0.9f, 5, 5},
      {0.0f, 1, 5},
      {-0.9f, 1, 7},  // left goes back
  };
  for (const Push& p : pushes) {
    stick(p.x, 0);
    for (int n = 0; n < p.frames; ++n) frame();
    EXPECT_EQ(t().time_scale, p.scale) << p.x;
  }
  EXPECT_EQ(t().time_scale_changes, 3u);
}

TEST_F(TrainingTools, TheTimeScaleCyclesThroughItsSteps) {
  training(true);
  game_paused(true);
  t().panel_row = 5;
  std::vector<int> scales;
  for (int n = 0; n < 6; ++n) {
    stick(0.9f, 0);
    frame();
    stick(0, 0);
    frame();
    scales.push_back(t().time_scale);
  }
  // The scale is in tenths, so this runs from 0.7x down to 0.1x and round to normal speed.
  // Centring the stick between pushes is what lets each one count.
  EXPECT_EQ(scales, (std::vector<int>{7, 5, 3, 2, 1, 10}));
  EXPECT_EQ(live_switches().training_time_scale, 10);
}

TEST_F(TrainingTools, TheStickClickResetsUnlessAMacroHasIt) {
  training(true);
  const auto click = [this] {
    XInputGamepad pad;
    pad.buttons = kStickClick;
    xinput_.connect(0, pad);
    frame();
    xinput_.connect(0, {});
    frame();
  };
  click();
  EXPECT_EQ(t().position_resets, 1u);
  MacroBindings macros;
  // With the click in a macro's mask the reset leaves it alone, so the count stays at 1 until F12.
  macros.macro_pad[1] = kStickClick;
  set_macro_bindings(macros);
  click();
  EXPECT_EQ(t().position_resets, 1u);
  key_table().set(vk::kF1 + 11, true);  // F12 still resets
  frame();
  EXPECT_EQ(t().position_resets, 2u);
  EXPECT_EQ(resets_asked_, 2);
}

TEST_F(TrainingTools, ClicksOnTheOverlaysPanelsAct) {
  training(true);
  frame();
  OverlayLayerState& layer = overlay_layer();
  layer.resize(480, 272);
  layer.has_content = true;
  // Viewport and layer have the same size, so click positions equal layer positions.
  host_state().viewport = {0, 0, 480, 272};
  // Buttons start at x 10, 50, 90 and 130 and are 30 wide; the clicks land 5 pixels inside each.
  for (int b = 0; b < 4; ++b) layer.recorder_buttons[static_cast<std::size_t>(b)] = {10 + 40 * b, 200, 30, 20};
  const auto click_at = [this](int x, int y) {
    host_state().clicked = true;
    host_state().click_x = x;
    host_state().click_y = y;
    frame();
  };
  layer.recorder_panel_shown = true;
  click_at(15, 205);   // 1 record
  click_at(55, 205);   // 2 on the dummy
  click_at(95, 205);   // 3 on player 1
  click_at(135, 205);  // 4 stop
  click_at(300, 100);  // nothing there
  EXPECT_EQ(commands_, (std::vector<std::string>{"rec quick", "dummy quick loop", "self quick", "stop"}));
  EXPECT_EQ(t().overlay_clicks, 4u);

  layer.training_rows_valid = true;
  // Set only now because the click at (300, 100) that had to miss lies on the corner of row 4,
  // which starts at y 100.
  for (int r = 0; r < 7; ++r) layer.training_rows[static_cast<std::size_t>(r)] = {300, 20 + 20 * r, 150, 18};
  const bool meter = t().frame_meter;
  const bool panel = t().recorder_panel;
  const bool input_display = settings_.live.input_display;
  for (int r = 0; r < 7; ++r) click_at(310, 25 + 20 * r);  // actions 11 to 17
  EXPECT_NE(t().frame_meter, meter);
  EXPECT_EQ(t().frame_meter_switches, 1u);
  EXPECT_NE(settings_.live.input_display, input_display);
  EXPECT_NE(t().recorder_panel, panel);
  EXPECT_EQ(dummy_ai_, 2);
  EXPECT_TRUE(settings_.live.ghost_sparring);
  EXPECT_EQ(t().time_scale, 7);
  EXPECT_EQ(t().position_resets, 1u);
  // Four recorder buttons and seven rows; the click that hit nothing is not counted.
  EXPECT_EQ(t().overlay_clicks, 11u);
  EXPECT_FALSE(host_state().clicked);

  std::ostringstream report;
  shutdown_host(report);
  EXPECT_NE(report.str().find("  training: time scale 0.7x at exit, changed 1 times; paused 0 times, 0 single "
                              "frames stepped; 0 sound blocks not played; meter switched 1 times; 1 position "
                              "resets; 11 clicks on the training overlay\n"),
            std::string::npos)
      << report.str();
}

}  // namespace
}  // namespace talvok
