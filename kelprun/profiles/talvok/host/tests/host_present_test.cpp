/*
 * Tests host_present against a recording window, a key table and a stepped clock. A call takes the
 * window's events and the keys, paces the frame by its virtual time, filters the picture when
 * asked and shows it. The tests make such calls through HostPresent::frame, then read the host
 * state, the settings file, the log and the recorded presents. The first frame sets the pacing
 * base and gives the keyboard the focus, so most key tests begin with frame(0). The key table,
 * hooks, texture and GPU state lie outside the fixture, so several tests clear them at the end.
 */
#include "talvok/host/host_present.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <sstream>

#include "kelprun/runtime.h"
#include "window_host_test.h"
#include "support/scoped_environment.h"
#include "support/temp_dir.h"
#include "talvok/gpu/gpu_state.h"
#include "talvok/host/host_state.h"
#include "talvok/settings/settings_file.h"
#include "talvok/input/connect_host_input.h"
#include "talvok/input/input_scripts.h"
#include "talvok/input/key_codes.h"
#include "talvok/input/key_table.h"
#include "talvok/input/keyboard.h"
#include "talvok/live_switches/live_switches.h"
#include "talvok/texture_mods/texture_catalog.h"
#include "talvok/mesh_pack/mesh_pack.h"
#include "talvok/texture_mods/texture_list.h"
#include "talvok/texture_mods/texture_mods_inputs.h"
#include "talvok/texture_mods/texture_packs.h"
#include "talvok/platform/recording_host_window.h"

namespace talvok {
namespace {

using kelprun::i64;
using kelprun::u32;
using kelprun::u64;
using platform::RecordingHostWindow;

constexpr i64 kStartNs = StepClock::kStartNs;
constexpr u64 kFrameUs = 16'683;

class HostPresent : public WindowHostTest {
 protected:
  // gpu_frame is the number that log lines name, as in "(F4, frame 77)"; tests that do not look at
  // it leave it 0.
  void frame(u64 virtual_us, u64 gpu_frame = 0) {
    host_present(runtime_, picture_.data(), 480, 272, {virtual_us, gpu_frame, kNormalSpeed}, clock_, log_);
  }
};

// The close event is taken before the picture is shown, so the run stops through the runtime's
// error text and the frame is neither presented nor counted.
TEST_F(HostPresent, AClosedWindowStopsTheRunWithoutPresenting) {
  open();
  window_->queue_event({platform::WindowEvent::Kind::close});
  frame(0);
  EXPECT_EQ(runtime_.error_text(), "The window was closed");
  EXPECT_TRUE(window_->presents().empty());
  EXPECT_EQ(host_state().frames_presented, 0u);
}

TEST_F(HostPresent, AClickIsKeptWithItsPosition) {
  open();
  // The negative y checks that a click above the picture keeps its position unclamped.
  window_->queue_event({platform::WindowEvent::Kind::left_click, 120, -4});
  frame(0);
  EXPECT_TRUE(host_state().clicked);
  EXPECT_EQ(host_state().click_x, 120);
  EXPECT_EQ(host_state().click_y, -4);
}

TEST_F(HostPresent, FramesAreShownAtTheirVirtualTimesIntoTheViewport) {
  // With the filters off, the recorded pixels can be compared with picture_ directly.
  settings_.live.graphics = false;
  open();
  frame(5'000'000);  // the first frame sets the base and shows at once
  frame(5'000'000 + kFrameUs);
  frame(5'000'000 + 2 * kFrameUs);
  ASSERT_EQ(window_->presents().size(), 3u);
  const RecordingHostWindow::Present& shown = window_->presents()[1];
  EXPECT_EQ(shown.pixels, picture_);
  EXPECT_EQ(shown.viewport.right, 960);
  EXPECT_EQ(shown.viewport.bottom, 544);
  EXPECT_EQ(shown.filter, platform::ScaleFilter::nearest);
  EXPECT_EQ(clock_.now, kStartNs + 2 * 16'683'000);
  EXPECT_EQ(clock_.sleeps, 2);
  EXPECT_EQ(host_state().frames_presented, 3u);
  // Three frames make two intervals. Both are 16.683 ms on the host clock and in the game, so
  // neither is off.
  EXPECT_EQ(host_state().intervals_compared, 2u);
  EXPECT_EQ(host_state().intervals_off, 0u);
  EXPECT_EQ(frames_per_second(), 3);
}

TEST_F(HostPresent, WithoutPacingFramesShowAtOnceThenWaitTheirTime) {
  HostWindowEnvironment environment;
  environment.pacing = "0";
  open(environment);
  frame(0);
  const i64 after_first = clock_.now;
  frame(kFrameUs);
  EXPECT_EQ(after_first, kStartNs);
  EXPECT_EQ(clock_.now, kStartNs + 16'683'000);  // slept after showing
  EXPECT_EQ(window_->presents().size(), 2u);
}

TEST_F(HostPresent, ARestoredSnapshotShowsAtOnceAndLogsANegativeGameInterval) {
  HostWindowEnvironment environment;
  environment.present_log = (dir_.path() / "present.csv").string();
  open(environment);
  frame(10'000'000);
  frame(10'000'000 + kFrameUs);
  const i64 before = clock_.now;
  // The game interval is 2'000'000 - 10'016'683 us, the -8016.683 ms of the log line. Its lateness
  // column stays empty because a frame that moves the base has no target.
  frame(2'000'000);  // back in virtual time
  EXPECT_EQ(clock_.now, before);
  frame(2'000'000 + kFrameUs);
  EXPECT_EQ(clock_.now, before + 16'683'000);
  // The host still has the log open, so its buffer must be written out before the file is read.
  host_state().present_log->flush();
  const std::string text = test_support::read_file(dir_.path() / "present.csv");
  EXPECT_NE(text.find("\n2,2000000,16.683,0.000,-8016.683,,,\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\n1,10016683,16.683,16.683,16.683,0.000,,\n"), std::string::npos) << text;
}

// A line is an interval: none for the first frame, none for the first after a pacing restart.
// Without pacing a frame shows when drawn (here at once) and has no lateness.
TEST_F(HostPresent, ThePresentLogHasALineForEveryIntervalOnly) {
  struct Case {
    const char* pacing;
    const char* lines;
  };
  // The first column is the frame counted from 0, so 0 and 3 have no line. Without pacing, frame 1
  // shows at 0.000 and waits afterwards, which puts frame 2 at 16.683. Frame 2's own wait puts
  // frame 3 at 33.366; after the restart frame 3 has nothing to wait for, so frame 4 shows at
  // 33.366 too, with an interval of 0.000.
  const Case cases[] = {{"1",
                         "1,16683,16.683,16.683,16.683,0.000,,\n"
                         "2,33366,33.366,16.683,16.683,0.000,,\n"
                         "4,66732,50.049,16.683,16.683,0.000,,\n"},
                        {"0",
                         "1,16683,0.000,0.000,16.683,,,\n"
                         "2,33366,16.683,16.683,16.683,,,\n"
                         "4,66732,33.366,0.000,16.683,,,\n"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("TALVOK_PACING=") + c.pacing);
    clock_.now = kStartNs;
    HostWindowEnvironment environment;
    environment.pacing = c.pacing;
    environment.present_log = (dir_.path() / (std::string("present") + c.pacing + ".csv")).string();
    open(environment);
    frame(0);
    frame(kFrameUs);
    frame(2 * kFrameUs);
    restart_pacing();
    frame(3 * kFrameUs);
    frame(4 * kFrameUs);
    host_state().present_log->flush();
    EXPECT_EQ(test_support::read_file(*environment.present_log),
              std::string("frame,virtual_us,shown_ms,interval_ms,game_interval_ms,late_ms,tween_ms,"
                          "frame_before_late_ms\n") +
                  c.lines);
    EXPECT_EQ(host_state().intervals_compared, 3u);
  }
}

TEST_F(HostPresent, F4FlipsTheGraphicsSettingButNotWithAlt) {
  settings_.live.graphics = false;
  open();
  frame(0);  // the keyboard has the focus from here on
  // kF1 + 3 is F4. The key table says whether a key is down, not that it was just pressed, so
  // host_present has to find the change itself; two frames with the key down must flip the setting
  // once.
  key_table().set(vk::kF1 + 3, true);
  frame(kFrameUs, 77);
  frame(2 * kFrameUs, 78);  // still held: no second flip
  EXPECT_TRUE(settings_.live.graphics);
  EXPECT_EQ(host_state().graphics_toggles, 1u);
  EXPECT_EQ(live_switches().notice, "Graphics ON");
  EXPECT_NE(log_.str().find("[host] graphics on (F4, frame 77)\n"), std::string::npos);
  EXPECT_NE(test_support::read_file(settings_.path).find("graphics=1"), std::string::npos);
  key_table().set(vk::kF1 + 3, false);
  frame(3 * kFrameUs);
  // F4 was up for a frame, so this is a new press that would flip the setting if Alt were not
  // down.
  key_table().set(vk::kLMenu, true);
  key_table().set(vk::kF1 + 3, true);
  frame(4 * kFrameUs);
  EXPECT_TRUE(settings_.live.graphics);
  EXPECT_EQ(host_state().graphics_toggles, 1u);
}

// In developer mode F4 is the free camera's, pressed or at the head of the menu script's keys;
// each switch rewrites the developer file and the exit line counts them.
TEST_F(HostPresent, InDeveloperModeF4SwitchesTheFreeCameraAndTheExitLineCountsIt) {
  settings_.live.graphics = false;
  open();
  developer_input().developer_mode = true;
  const std::filesystem::path file = dir_.path() / "talvok-dev.cfg";
  // The path outlives the test, so it is emptied again at the end rather than left pointing into
  // the temporary directory.
  set_dev_file_path(file);
  frame(0);
  key_table().set(vk::kF1 + 3, true);
  frame(kFrameUs);
  frame(2 * kFrameUs);  // still held: no second switch
  EXPECT_TRUE(developer_input().free_camera);
  EXPECT_EQ(test_support::read_file(file), "freecam=1\n");
  EXPECT_FALSE(settings_.live.graphics) << "F4 is not the picture filters' in developer mode";
  EXPECT_EQ(window_->titles().back(), "TalvokNative  [dev: free camera]");
  key_table().set(vk::kF1 + 3, false);
  // Frame 3 takes the F4 at the head. Frame 4 finds F5 there and leaves it, so the count of
  // switches stays at 2.
  menu_key_queue().assign({vk::kF1 + 3, vk::kF1 + 4});
  frame(3 * kFrameUs);
  EXPECT_FALSE(developer_input().free_camera);
  EXPECT_EQ(test_support::read_file(file), "freecam=0\n");
  EXPECT_EQ(menu_key_queue(), std::deque<i32>{vk::kF1 + 4}) << "only the F4 at the head is taken";
  frame(4 * kFrameUs);
  EXPECT_EQ(developer_input().free_camera_switches, 2u);
  // The F5 left over would otherwise wait in the queue for a later test.
  menu_key_queue().clear();
  std::ostringstream report;
  shutdown_host(report);
  EXPECT_NE(report.str().find("clicks on the training overlay\n  developer mode: free camera off at exit, switched 2 "
                              "times, moved on 0 frames\n"),
            std::string::npos)
      << report.str();
  set_dev_file_path({});
}

TEST_F(HostPresent, F11SwitchesFullScreenAndSavesIt) {
  open();
  frame(0);
  key_table().set(vk::kF1 + 10, true);
  frame(kFrameUs);
  EXPECT_TRUE(window_->fullscreen());
  EXPECT_TRUE(settings_.live.fullscreen);
  EXPECT_NE(test_support::read_file(settings_.path).find("fullscreen=1"), std::string::npos);
  // At a height of 1080 the width is 1080 x 480 / 272 = 1905.9, so 1906. That leaves 14 of the
  // 1920 columns, 7 on each side.
  EXPECT_NE(log_.str().find("[host] fullscreen on: client area 1920x1080, picture 1906x1080 at 7,0\n"),
            std::string::npos);
  EXPECT_EQ(window_->presents().back().viewport.left, 7);
  EXPECT_EQ(window_->presents().back().filter, platform::ScaleFilter::nearest);
}

TEST_F(HostPresent, TheFirstPresentAppliesTheSavedFullScreen) {
  settings_.live.fullscreen = true;
  open();
  // Applying the saved setting counts as a switch, just as a press of F11 does.
  frame(0);
  EXPECT_TRUE(window_->fullscreen());
  EXPECT_EQ(host_state().fullscreen_switches, 1u);
}

TEST_F(HostPresent, WithGraphicsOnTheFilteredPictureIsShown) {
  settings_.live.graphics = true;
  open();
  frame(0);
  EXPECT_EQ(host_state().filter_count, 1u);
  EXPECT_EQ(host_state().filter_frame, 1);
  ASSERT_EQ(window_->presents().size(), 1u);
  // The window must be given the filter's buffer. The check below is needed too, since a filter
  // that only copied its input would pass this one.
  EXPECT_EQ(window_->presents()[0].pixels, host_state().filter_buffer);
  EXPECT_NE(window_->presents()[0].pixels, picture_);  // the grade moved the flat colour
}

TEST_F(HostPresent, AViewportNarrowerThanThePictureScalesLinearly) {
  open();
  // The viewport is set by hand to half the picture's width. Wider viewports get nearest, as the
  // tests with widths of 960 and 1906 show.
  host_state().viewport = {0, 0, 240, 136};
  present_picture(picture_.data(), 480, 272);
  EXPECT_EQ(window_->presents().back().filter, platform::ScaleFilter::linear);
}

TEST_F(HostPresent, TheFpsQueueKeepsExactlyOneSecond) {
  open();
  note_present_time(kStartNs);
  // Two times exactly one second apart both count. One nanosecond more makes the older one drop
  // out, so the number stays at two.
  note_present_time(kStartNs + 1'000'000'000);
  EXPECT_EQ(frames_per_second(), 2);
  note_present_time(kStartNs + 1'000'000'001);
  EXPECT_EQ(frames_per_second(), 2);  // the first went, the third came
  EXPECT_EQ(host_state().present_times.front(), kStartNs + 1'000'000'000);
}

TEST_F(HostPresent, PumpingTakesClicksAndFullScreenKeysUntilTheWindowCloses) {
  open();
  frame(0);  // the keyboard has the focus from here on
  window_->queue_event({platform::WindowEvent::Kind::left_click, 30, 40});
  key_table().set(vk::kF1 + 10, true);
  // Clicks and F11 must work here without a frame being shown, with the same rule that a held key
  // acts once.
  EXPECT_TRUE(pump_window_messages());
  EXPECT_TRUE(host_state().clicked);
  EXPECT_EQ(host_state().click_x, 30);
  EXPECT_TRUE(window_->fullscreen());
  EXPECT_TRUE(pump_window_messages());  // F11 still held: no second switch
  EXPECT_EQ(host_state().fullscreen_switches, 1u);
  // One close event has to make both pumps return false and also stop the next frame.
  window_->queue_event({platform::WindowEvent::Kind::close});
  EXPECT_FALSE(pump_window_messages());
  EXPECT_FALSE(pump_window_messages());  // closed for good
  frame(kFrameUs);
  EXPECT_EQ(runtime_.error_text(), "The window was closed");
}

TEST_F(HostPresent, AfterAHostScreenTheNextFrameShowsAtOnceWithTheKeysHeld) {
  open();
  frame(0);
  frame(kFrameUs);
  const int sleeps = clock_.sleeps;
  // Ending a host screen marks Escape and all the bits of the mask as held, so that a key still
  // down from that screen gives the game nothing until it is let go.
  end_host_screen();
  EXPECT_TRUE(keyboard_input().escape_latched);
  EXPECT_EQ(keyboard_input().held_mask, 0xFFFFFFFFu);
  // On the old base this frame would be due 49 periods ahead of the clock, a wait of about 817 ms.
  // The restart forgets that base without counting as running late, and the gap is not compared,
  // so only the interval between the first two frames is counted.
  frame(50 * kFrameUs);  // long after: shown at once, no sleep, no lateness
  EXPECT_EQ(clock_.sleeps, sleeps);
  EXPECT_EQ(host_state().pacing.clock_restarts, 0u);
  EXPECT_EQ(host_state().intervals_compared, 1u);
}

TEST_F(HostPresent, ShutdownReportsTheWindow) {
  settings_.live.graphics = true;
  open();
  frame(0);
  frame(kFrameUs);
  key_table().set(vk::kF1 + 10, true);
  frame(2 * kFrameUs);
  // The clock gains 700 ms while the game moves on by 16.683 ms. The difference, 683.317 ms, is
  // both the lateness and the worst interval error in the report, and being over 100 ms it
  // restarts the pacing clock.
  clock_.now += 700'000'000;
  frame(3 * kFrameUs);  // 683.317 ms late: the clock restarts
  std::ostringstream report;
  shutdown_host(report);
  const std::string text = report.str();
  // The comparison stops before the graphics line because the CPU time in that line is not a fixed
  // number; the check after it picks the text up again behind that number.
  EXPECT_EQ(text.substr(0, text.find("  graphics")),
            "Host window: 4 frames presented, clock restarted 1 times for running late, 0 button presses from the "
            "keyboard or key script, settings menu opened 0 times with 0 changes; fullscreen on at exit, switched 1 "
            "times\n"
            "  pacing: each frame shown at its time; 1 of 2 frames came more than 4 ms sooner or later after the one "
            "before than in the game, the worst 683.317 ms\n"
            "  60 fps: 0 in-between pictures shown, held at 30 fps 0 times for frames not ready in time; the frames "
            "after them were on the screen 0 ms late at the worst, 0 of them more than 3 ms\n");
  EXPECT_NE(text.find(" ms CPU time a picture over 4 pictures\n  controller: not connected at exit, connected 0 "
                      "times and lost 0 times; its buttons went down on 0 frames and its stick was moved on 0\n"),
            std::string::npos)
      << text;
  EXPECT_EQ(text.find("developer mode"), std::string::npos) << "only in developer mode";
  EXPECT_EQ(host_state().present_log, nullptr);
}

TEST_F(HostPresent, WithoutAWindowShutdownPrintsOnlyACountingController) {
  // init_host is called with a default environment instead of through open(). With no window and a
  // controller that counted nothing, the report is empty.
  init_host(runtime_, settings_, {}, [] { return std::make_unique<RecordingHostWindow>(); }, log_);
  std::ostringstream report;
  shutdown_host(report);
  EXPECT_EQ(report.str(), "");
}

TEST_F(HostPresent, CtrlShiftRAsksForATextureReloadOnceAPressOutsideOnlineVersus) {
  bool online = false;
  texture_mods_inputs().online_versus_active = [&] { return online; };
  // Taking a request also clears it, so this drops one that an earlier test may have left.
  take_texture_reload();
  // The mesh pack's request goes with the textures'.
  const auto take_mesh_reload = [] { return mesh_pack().reload_requested.exchange(false); };
  take_mesh_reload();
  open();
  frame(0);
  key_table().set(vk::kLControl, true);
  key_table().set(vk::kLShift, true);
  // The keys stay down for two frames: the request taken after the first is there, and after the
  // second there must be none.
  key_table().set('R', true);
  frame(kFrameUs);
  EXPECT_TRUE(take_texture_reload());
  EXPECT_TRUE(take_mesh_reload());
  frame(2 * kFrameUs);  // held
  EXPECT_FALSE(take_texture_reload());
  EXPECT_FALSE(take_mesh_reload());
  key_table().set('R', false);
  frame(3 * kFrameUs);
  online = true;
  key_table().set('R', true);
  // Online, the press is refused with one log line and neither request is made. The log is
  // compared whole, so the accepted press must have written nothing to it.
  frame(4 * kFrameUs);
  EXPECT_FALSE(take_texture_reload());
  EXPECT_FALSE(take_mesh_reload());
  EXPECT_EQ(log_.str(), "[textures] not reloaded during online versus\n");
  key_table().release_all();
  // The hook refers to the local variable online, so it has to be removed before the test returns.
  kelprun::HookRegistry<TextureModsInputs>::reset();
}

// With none, one and two fighters loaded (the second without textures), then in online versus.
TEST_F(HostPresent, CtrlShiftEExportsTheLoadedFightersOnceAPress) {
  test_support::TempDir packs;
  test_support::ScopedEnvironment environment;
  // Points the texture packs at a temporary directory before they are reset and before anything is
  // exported.
  environment.set("TALVOK_TEXTURE_PACKS_DIR", packs.path().c_str());
  reset_texture_packs();
  reset_texture_catalog();
  bool online = false;
  std::vector<std::string> shown;
  texture_mods_inputs().online_versus_active = [&] { return online; };
  texture_mods_inputs().show_timed_message = [&](const std::string& m, double s) {
    shown.push_back(m + " @" + std::to_string(static_cast<int>(s)));
  };
  CatalogPicture& eye = texture_catalog().pictures.emplace_back();
  eye.owner = "abc";
  eye.region = 1;
  eye.name = "eye";
  texture_catalog().entries.emplace(1, CatalogEntry{0, 1, 2, 2, {1, 2, 3, 4}, {eye}});
  open();
  frame(0);
  // A press takes three frames: down, held and let go. Starting at 1, 4, 7 and 10 periods keeps
  // the virtual time moving on evenly from one press to the next.
  const auto press = [&](kelprun::i64 at) {
    key_table().set(vk::kLControl, true);
    key_table().set(vk::kLShift, true);
    key_table().set('E', true);
    frame(at);
    frame(at + kFrameUs);  // held: no second export
    key_table().set('E', false);
    frame(at + 2 * kFrameUs);
  };
  ::testing::internal::CaptureStdout();
  press(kFrameUs);
  // The fighter is listed with costume 0 and its export goes to costume_1, so the folder names
  // count from 1.
  texture_catalog().loaded_fighters = {{"abc", 0}};
  press(4 * kFrameUs);
  // The texture of abc was written by the press before and xyz has none, so nothing new is
  // exported and the message counts one.
  texture_catalog().loaded_fighters = {{"abc", 0}, {"xyz", 1}};
  press(7 * kFrameUs);
  // This press adds a line to the log but no fourth message.
  online = true;
  press(10 * kFrameUs);
  ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(shown, (std::vector<std::string>{"NO FIGHTERS LOADED YET @4",
                                             "EXPORTED 1 TEXTURE TO textures/exports/characters/abc/costume_1/ @4",
                                             "ALREADY EXPORTED: 1 TEXTURE IN textures/exports/characters/ @4"}));
  EXPECT_EQ(log_.str(), "[texture mods] no export during online versus\n");
  key_table().release_all();
  // The hooks refer to the locals online and shown, which end with the test.
  kelprun::HookRegistry<TextureModsInputs>::reset();
  reset_texture_catalog();
  reset_texture_packs();
}

TEST_F(HostPresent, CtrlShiftJSwitchesTheAlternateArtInDeveloperModeOnly) {
  // Both rounds write to the same log. It ends up with the two lines of the developer round only,
  // which shows that the first round wrote none.
  for (bool developer : {false, true}) {
    settings_.live.graphics = false;
    open();
    developer_input().developer_mode = developer;
    frame(0, 4);
    key_table().set(vk::kLControl, true);
    key_table().set(vk::kLShift, true);
    key_table().set('J', true);
    frame(kFrameUs, 5);
    frame(2 * kFrameUs, 6);  // held: no second switch
    EXPECT_EQ(host_state().alt_art, developer);
    EXPECT_EQ(host_state().alt_art_switches, developer ? 1u : 0u);
    // The film look runs on the frames after the switch.
    EXPECT_EQ(host_state().filter_count, developer ? 2u : 0u);
    key_table().set('J', false);
    frame(3 * kFrameUs, 7);
    key_table().set('J', true);
    frame(4 * kFrameUs, 8);
    EXPECT_FALSE(host_state().alt_art);
    // Keys left down here would still be down when the next round starts, and its first press
    // would not be a new one.
    key_table().release_all();
  }
  EXPECT_EQ(log_.str(), "[host] art: alternate (frame 5)\n[host] art: original (frame 8)\n");
}

TEST_F(HostPresent, TheFirstPresentTakesTheSetupScreensFullScreenAndTheSavedArtAndMeter) {
  settings_.live.fullscreen = false;
  settings_.live.alt_art = true;
  settings_.live.frame_meter = true;
  open();
  // The setup screen's choice differs from the saved setting on purpose: it must win, and then be
  // saved in its place.
  host_state().setup_fullscreen = 1;
  developer_input().developer_mode = true;
  developer_input().free_camera = true;
  frame(0, 3);
  EXPECT_TRUE(window_->fullscreen());
  EXPECT_TRUE(settings_.live.fullscreen);
  EXPECT_NE(test_support::read_file(settings_.path).find("fullscreen=1"), std::string::npos);
  EXPECT_TRUE(host_state().alt_art);
  EXPECT_TRUE(live_switches().frame_data_display);
  EXPECT_TRUE(live_switches().free_camera);
  EXPECT_EQ(window_->titles().back(), "TalvokNative  [dev: free camera]");
  EXPECT_NE(log_.str().find("[host] art: alternate (frame 3)\n"), std::string::npos);
  frame(kFrameUs);
  EXPECT_EQ(window_->titles().size(), 2u);  // the creation's and the first present's
}

TEST_F(HostPresent, AMenuCanvasTakesTheWindowsEventsAndNotTheFilters) {
  settings_.live.graphics = true;
  open();
  window_->queue_event({platform::WindowEvent::Kind::left_click, 9, 8});
  key_table().set(vk::kF1 + 10, true);
  // No frame came before this call, so it has to ask for the keyboard focus itself or F11 would do
  // nothing. Graphics is on to show that a menu canvas is still not filtered.
  present_menu_canvas(picture_.data(), 480, 272);
  EXPECT_TRUE(host_state().clicked);
  EXPECT_TRUE(window_->fullscreen());  // the focus was asked for
  ASSERT_EQ(window_->presents().size(), 1u);
  EXPECT_EQ(window_->presents()[0].pixels, picture_);
  EXPECT_EQ(host_state().filter_count, 0u);
  key_table().release_all();
  host_state().setup_screen_showing = true;
  key_table().set(vk::kF1 + 10, true);
  present_menu_canvas(picture_.data(), 480, 272);
  EXPECT_EQ(host_state().fullscreen_switches, 1u);  // the setup screen keeps F11 to itself
  // Once the window is closed the canvas is not shown, so the count stays at the two presents
  // already made.
  window_->queue_event({platform::WindowEvent::Kind::close});
  present_menu_canvas(picture_.data(), 480, 272);
  EXPECT_EQ(window_->presents().size(), 2u);
}

// Shows nothing; each present takes 4 ms of its clock.
class SlowPresenter : public PicturePresenter {
 public:
  explicit SlowPresenter(StepClock& clock) : clock_(clock) {}
  // Moving the clock inside the call makes the present appear to take 4 ms, without any real
  // delay.
  void present(const u32*, int, int, const platform::WindowRect&) override { clock_.now += 4'000'000; }

 private:
  StepClock& clock_;
};

TEST_F(HostPresent, TheCostOfAHandedOverPictureIsCountedByTheNextPresent) {
  open();
  StepClock present_clock;
  SlowPresenter presenter(present_clock);
  // The host is given the addresses of these locals, so both must outlive the present thread;
  // shutdown_host stops it before the test ends.
  set_picture_presenter(&presenter, present_clock);
  frame(0);
  // The picture is due at the present clock's own time, so it is shown without a wait and its cost
  // is just the 4 ms of the presenter.
  present_handoff()->hand_over({present_clock.now, picture_.data(), 480, 272, host_state().viewport});
  note_handed_present_cost();  // the frame end's call before drawing
  // The cost is read right after the call, so the call must not return before the handed-over
  // present has finished.
  EXPECT_DOUBLE_EQ(host_state().pending_present_cost_ms, 4.0);
  frame(kFrameUs);
  EXPECT_DOUBLE_EQ(host_state().worst_present_cost_ms, 4.0);
  EXPECT_EQ(host_state().present_costs_over_3ms, 1u);
  // The value -1 says that no cost is waiting. Without it the next frame would count the same
  // present again.
  EXPECT_EQ(host_state().pending_present_cost_ms, -1);
  std::ostringstream report;
  shutdown_host(report);
  EXPECT_FALSE(present_handoff()->thread_started());
  EXPECT_NE(report.str().find("on the screen 4 ms late at the worst, 1 of them more than 3 ms\n"), std::string::npos)
      << report.str();
}

// Records when each handed-over picture is shown, by its own clock.
class RecordingPresenter : public PicturePresenter {
 public:
  explicit RecordingPresenter(StepClock& clock) : clock_(clock) {}
  void present(const u32* pixels, int, int, const platform::WindowRect&) override {
    // Handed-over pictures are presented by another thread, so a test may read this list only
    // after wait_last_present has returned.
    shown.push_back({pixels, clock_.now});
  }
  std::vector<std::pair<const u32*, i64>> shown;

 private:
  StepClock& clock_;
};

// With an in-between picture chosen by the frame end, the frame shows it at once and hands its
// own picture to the present thread for half a game frame later; without one it shows the
// frame itself.
TEST_F(HostPresent, AnInBetweenPictureGoesFirstAndTheFrameIsHandedOverForHalfAFrameLater) {
  HostWindowEnvironment environment;
  environment.present_log = (dir_.path() / "present.csv").string();
  open(environment);
  StepClock present_clock;
  RecordingPresenter presenter(present_clock);
  set_picture_presenter(&presenter, present_clock);
  HostState& state = host_state();
  state.vulkan_presenting = true;
  InBetweenState& between = gpu_state().in_between;
  frame(5'000'000);  // the first frame sets the pacing base: no target yet
  EXPECT_EQ(state.inbetween_shown, 0u);
  // A surface other than 0 is what tells host_present that there is an in-between picture; setting
  // it back to 0 further down takes it away.
  between.in_between_surface = 0x84000000;
  between.shown_surface = 0x04000000;
  frame(5'000'000 + kFrameUs);
  EXPECT_EQ(state.inbetween_shown, 1u);
  EXPECT_TRUE(state.inbetween_last);
  // Waits for the present thread, as without this the picture might not be recorded yet and
  // reading the list would be a race.
  EXPECT_GE(wait_last_present(), 0);
  ASSERT_EQ(presenter.shown.size(), 1u);
  EXPECT_EQ(presenter.shown[0].first, picture_.data());
  // The frame itself is due 16.683 ms after the base, and half of a 33.366 ms game frame adds
  // another 16.683 ms.
  EXPECT_GE(presenter.shown[0].second, kStartNs + 16'683'000 + 16'683'000) << "shown at the frame's half-way time";
  between.in_between_surface = 0;
  frame(5'000'000 + 2 * kFrameUs);
  EXPECT_EQ(state.inbetween_shown, 1u) << "no in-between picture this frame";
  EXPECT_FALSE(state.inbetween_last);
  EXPECT_EQ(presenter.shown.size(), 1u) << "the frame was shown by the main thread";
  state.present_log->flush();
  const std::string log = test_support::read_file(dir_.path() / "present.csv");
  // The handed frame is half a frame early against its moved target; the in-between picture's
  // time has its column, which a frame without one leaves empty.
  EXPECT_NE(log.find("\n1,5016683,16.683,16.683,16.683,-16.683,16.683,\n"), std::string::npos) << log;
  EXPECT_NE(log.find("\n2,5033366,33.366,16.683,16.683,0.000,,\n"), std::string::npos) << log;
  state.vulkan_presenting = false;
  // The presenter and its clock are locals, so the host has to let go of them before the test
  // returns.
  set_picture_presenter(nullptr, present_clock);
  reset_gpu_state();
}

// A presenter whose presents keep failing (here: no device at all) is given up after three in
// a row: one line, the window's own present back, software drawing at a scale it can draw.
TEST_F(HostPresent, APresenterThatKeepsFailingIsStoppedAndSoftwareDraws) {
  open();
  HostState& state = host_state();
  state.vulkan_presenting = true;
  // A scale above what the software renderer draws: giving up the presenter must bring it down to
  // 3.
  settings_.live.render_scale = 5;
  GpuState& g = gpu_state();
  // The GPU state now points at the fixture's settings, one reason for the reset at the end of the
  // test.
  g.captures.settings = &settings_;
  g.vulkan.running = g.vulkan.native_on = g.vulkan.draw_2d = g.vulkan.keep_on_gpu = g.vulkan.presenting = true;
  // A failed present is noticed by the frame after it, so three frames have counted two failures.
  // The fourth finds the third, gives the presenter up and shows its own picture in the window.
  for (int i = 0; i < 3; ++i) frame(5'000'000 + static_cast<u64>(i) * kFrameUs);
  EXPECT_TRUE(state.vulkan_presenting) << "two failures are not enough; the third is seen by the next frame";
  EXPECT_TRUE(window_->presents().empty());
  // Remembers the log so far, so that the check below looks only at what the fourth frame added.
  const std::string before = log_.str();
  frame(5'000'000 + 3 * kFrameUs);
  const std::string said = log_.str().substr(before.size());
  EXPECT_FALSE(state.vulkan_presenting);
  EXPECT_NE(said.find("[host] the Vulkan presenter failed 3 times in a row or lost its device: it is stopped, and the "
                      "software renderer draws from here on\n"),
            std::string::npos)
      << said;
  EXPECT_FALSE(g.vulkan.running || g.vulkan.native_on || g.vulkan.draw_2d || g.vulkan.keep_on_gpu || g.vulkan.presenting);
  EXPECT_EQ(settings_.live.render_scale, 3);
  EXPECT_EQ(window_->presents().size(), 1u) << "the window shows the frame itself";
  frame(5'000'000 + 4 * kFrameUs);
  // The first and the last match lie at the same place only when the line was written once.
  EXPECT_EQ(log_.str().find("Vulkan presenter failed"), log_.str().rfind("Vulkan presenter failed")) << "said once";
  reset_gpu_state();
}

}  // namespace
}  // namespace talvok
