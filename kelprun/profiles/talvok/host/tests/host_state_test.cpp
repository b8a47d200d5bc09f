/*
 * Starts the host against a recording window and checks what ends up in the shared host state, the
 * log and the window's own records. The fixture passes init_host a factory that builds the window,
 * so a test can choose the display size or make the start or creation fail beforehand. Later tests
 * queue window events, which take effect when dispatch_window_messages runs, and then read the
 * state or take the typed text. Several tests start the host repeatedly, while the log goes on
 * collecting across those starts.
 */
#include "talvok/host/host_state.h"

#include <gtest/gtest.h>

#include <sstream>

#include "kelprun/runtime.h"
#include "support/temp_dir.h"
#include "talvok/input/connect_host_input.h"
#include "talvok/input/host_input_hooks.h"
#include "talvok/input/keyboard.h"
#include "talvok/platform/recording_host_window.h"

namespace talvok {
namespace {

using platform::RecordingHostWindow;

class InitHost : public ::testing::Test {
 protected:
  InitHost() : runtime_(0x2000000) {}
  // The host keeps a pointer to runtime_, and host and input hooks are reached through free
  // functions. Resetting both here, before the members are destroyed, keeps one test's state out
  // of the next.
  ~InitHost() override {
    reset_host();
    reset_host_input();
  }

  // Starts the host with a recording window the test keeps a view of.
  void start(const HostWindowEnvironment& environment, const HostServices& services = {}) {
    init_host(runtime_, settings_, environment,
              [this] {
                auto window = std::make_unique<RecordingHostWindow>();
                // The display and the failures are set before the window is handed over, because
                // init_host uses them while it starts.
                window->set_display(display_);
                window->fail_start(fail_start_);
                window->fail_create(fail_create_);
                // Ownership goes to the host with the return; this plain pointer is good only
                // while the host keeps that window.
                window_ = window.get();
                return window;
              },
              log_, services);
  }

  kelprun::Runtime runtime_;
  SettingsState settings_;
  std::ostringstream log_;
  RecordingHostWindow* window_ = nullptr;
  platform::WindowSize display_{1920, 1040};
  bool fail_start_ = false;
  bool fail_create_ = false;
};

TEST_F(InitHost, WithoutTalvokWindowTheRunIsHeadless) {
  // "0yes" is off as well, so the test for off is wider than the exact text "0".
  for (const char* value : {"", "0", "0yes"}) {
    HostWindowEnvironment environment;
    environment.window = value;
    start(environment);
    EXPECT_FALSE(host_state().window_open) << value;
    // Still null means the factory was not even called, rather than called and its window dropped.
    EXPECT_EQ(window_, nullptr) << value;
    EXPECT_EQ(host_runtime(), &runtime_);
  }
  start({});
  EXPECT_FALSE(host_state().window_open);
}

TEST_F(InitHost, OpensTheWindowAtTheScaleAndTitleAsked) {
  struct Case {
    std::optional<std::string> scale;
    std::optional<std::string> viewer;
    int width;
    int height;
    const char* title;
  };
  // Sizes are multiples of 480x272, with 2 as the default scale and 1 as the least. For 9, the
  // height decides: 1040 / 272 is 3.8, so 3 is the largest whole scale that fits, giving 1440x816.
  const Case cases[] = {
      {std::nullopt, std::nullopt, 960, 544, "TalvokNative"},
      {"3", "1", 1440, 816, "Talvok Model Viewer"},
      {"0", "0", 480, 272, "TalvokNative"},
      {"-3", std::nullopt, 480, 272, "TalvokNative"},
      {"9", std::nullopt, 1440, 816, "TalvokNative"},  // bounded to the 1920x1040 display
  };
  for (const Case& c : cases) {
    HostWindowEnvironment environment;
    environment.window = "1";
    environment.window_scale = c.scale;
    environment.viewer = c.viewer;
    start(environment);
    // A fatal check, since the lines below read through window_, which must be the window the host
    // holds now.
    ASSERT_TRUE(host_state().window_open);
    ASSERT_EQ(host_platform_window(), window_);
    EXPECT_EQ(window_->client_size().width, c.width);
    EXPECT_EQ(window_->client_size().height, c.height);
    EXPECT_EQ(window_->titles().front(), c.title);
    EXPECT_EQ(host_state().viewport.right, c.width);
    EXPECT_EQ(host_state().viewport.bottom, c.height);
  }
  // Only the scale cut down to the display is reported; raising 0 and -3 to 1 is silent.
  EXPECT_EQ(log_.str(), "[host] window scale 9 does not fit the display's 1920x1040; scale 3\n");
}

TEST_F(InitHost, AWindowThatCannotBeMadeLeavesAHeadlessRun) {
  HostWindowEnvironment environment;
  environment.window = "1";
  // The first pass fails the window's start, the second its creation. Both end in the same
  // headless state with the same log line.
  for (int failing = 0; failing < 2; ++failing) {
    fail_start_ = failing == 0;
    fail_create_ = failing == 1;
    start(environment);
    EXPECT_FALSE(host_state().window_open);
    // The host must hold no window here even though the factory did run and set window_, so
    // window_ is not read in this test.
    EXPECT_EQ(host_platform_window(), nullptr);
  }
  EXPECT_EQ(log_.str(), "[host] could not create the window\n[host] could not create the window\n");
}

TEST_F(InitHost, ReadsThePacingSwitchAndStartsThePresentLog) {
  test_support::TempDir dir;
  HostWindowEnvironment environment;
  environment.window = "1";
  environment.pacing = "0";
  environment.present_log = (dir.path() / "present.csv").string();
  environment.menu_shot_dir = (dir.path() / "shots" / "menu").string();
  start(environment);
  EXPECT_FALSE(host_state().pacing_enabled);
  // The host still has the log open, so its buffered text must be pushed out before the file is
  // read.
  host_state().present_log->flush();
  // The header is there before any picture has been presented.
  EXPECT_EQ(test_support::read_file(dir.path() / "present.csv"),
            "frame,virtual_us,shown_ms,interval_ms,game_interval_ms,late_ms,tween_ms,frame_before_late_ms\n");
  EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "shots" / "menu"));

  environment.pacing = "1";
  // Parent folders are made for menu shots but not for the present log. The failure costs one line
  // and the start carries on, as the pacing switch shows.
  environment.present_log = (dir.path() / "missing" / "present.csv").string();
  start(environment);
  EXPECT_TRUE(host_state().pacing_enabled);
  EXPECT_EQ(log_.str(), "[host] could not create " + *environment.present_log + "\n");
}

TEST_F(InitHost, FullscreenLetterboxesOnceAndBack) {
  HostWindowEnvironment environment;
  environment.window = "1";
  display_ = {1920, 1080};
  start(environment);
  // Set by hand so that the switch to fullscreen can be seen to clear it.
  host_state().pacing.valid = true;
  std::ostringstream log;
  set_fullscreen(true, log);
  set_fullscreen(true, log);  // already on: nothing
  EXPECT_TRUE(window_->fullscreen());
  EXPECT_FALSE(host_state().pacing.valid);
  // Two calls asked for fullscreen, but only the one that changed something is counted.
  EXPECT_EQ(host_state().fullscreen_switches, 1u);
  // At full height the picture is 1080 * 480 / 272 = 1906 wide, rounded. The remaining 14 of 1920
  // columns are split into 7 on each side.
  EXPECT_EQ(host_state().viewport.left, 7);
  set_fullscreen(false, log);
  EXPECT_EQ(host_state().viewport.right, 960);
  EXPECT_EQ(log.str(),
            "[host] fullscreen on: client area 1920x1080, picture 1906x1080 at 7,0\n"
            "[host] fullscreen off: client area 960x544, picture 960x544 at 0,0\n");
}

TEST_F(InitHost, ErrorBoxAndClipboardGoThroughTheWindow) {
  HostWindowEnvironment environment;
  environment.window = "1";
  start(environment);
  window_->set_clipboard("\t 10.1.2.3 \r\n");
  // Tabs, spaces and line ends around the text are trimmed away.
  EXPECT_EQ(clipboard_text(), "10.1.2.3");
  error_box("Disc image not found");
  ASSERT_EQ(window_->error_boxes().size(), 1u);
  EXPECT_EQ(window_->error_boxes()[0], "TalvokNative: Disc image not found");
  // From here the window is gone and window_ must not be used; the clipboard then reads as empty
  // instead of failing.
  reset_host();
  EXPECT_EQ(clipboard_text(), "");
}

TEST_F(InitHost, StartsAndStopsTheHostsPartsInTheirOrder) {
  struct Case {
    const char* window;
    bool fail_create;
    std::vector<std::string> started;
  };
  const Case cases[] = {
      {"0", false, {"sound", "input"}},
      {"1", false, {"sound", "input", "window input", "sound device"}},
      {"1", true, {"sound", "input"}},  // no window: no controllers, no sound device
  };
  for (const Case& c : cases) {
    // The services below capture this list by reference, so the host has to be shut down before
    // this pass of the loop ends.
    std::vector<std::string> calls;
    HostServices services;
    services.start_sound = [&] { calls.push_back("sound"); };
    // The input's start resets its hooks: the window's must come after it.
    services.start_input = [&] {
      calls.push_back("input");
      reset_host_input();
    };
    services.start_window_input = [&] { calls.push_back("window input"); };
    services.open_sound_device = [&] { calls.push_back("sound device"); };
    services.stop_sound = [&] { calls.push_back("stop sound"); };
    services.stop_pads = [&] { calls.push_back("stop pads"); };
    HostWindowEnvironment environment;
    environment.window = c.window;
    fail_create_ = c.fail_create;
    start(environment, services);
    EXPECT_EQ(calls, c.started) << c.window << c.fail_create;
    // Had the window's hook been installed before the input's start, the reset there would have
    // removed it, and the answer would not match the state in the case with a window.
    EXPECT_EQ(host_input::ask(host_input_hooks().window_open), host_state().window_open);
    // Drops the start calls so that the next comparison sees the stops alone.
    calls.clear();
    std::ostringstream report;
    shutdown_host(report);
    // Sound stops before the pads, and both are stopped even when no window was opened.
    EXPECT_EQ(calls, (std::vector<std::string>{"stop sound", "stop pads"}));
  }
}

TEST_F(InitHost, DeveloperModeSaysWhereItsSettingsAre) {
  set_dev_file_path("/games/talvok/talvok-dev.cfg");
  HostServices services;
  // The flags are set inside this callback, so the log line can be right only if the host reads
  // them after window input has started.
  services.start_window_input = [] {
    developer_input().developer_mode = true;
    developer_input().free_camera = true;
  };
  HostWindowEnvironment environment;
  environment.window = "1";
  start(environment, services);
  EXPECT_EQ(log_.str(), "[host] developer mode: free camera on, settings in /games/talvok/talvok-dev.cfg\n");
}

}  // namespace
}  // namespace talvok

namespace talvok {
namespace {

TEST_F(InitHost, TypedTextIsKeptAsUtf8WithoutControlCharactersUntilTaken) {
  HostWindowEnvironment environment;
  environment.window = "1";
  start(environment);
  using Kind = platform::WindowEvent::Kind;
  // The two-byte and three-byte characters must pass whole although their bytes lie above 0x7F.
  // The codes 0x01, 0x7F and tab are dropped, while the space in "b c" stays.
  const char* typed[] = {"a", "\xC3\xA9", "\x01", "\x7F", "\t", "\xE6\x97\xA5\xE6\x9C\xAC", "b c"};
  for (const char* text : typed) {
    platform::WindowEvent event{Kind::text};
    event.text = text;
    window_->queue_event(event);
  }
  dispatch_window_messages();
  // The literal is split before "b c" because a hex escape takes in every hex digit that follows,
  // and b is one.
  EXPECT_EQ(take_typed_text(), "a\xC3\xA9\xE6\x97\xA5\xE6\x9C\xAC" "b c");
  // Taking the text also empties it, so a second call has nothing left to return.
  EXPECT_EQ(take_typed_text(), "");
  EXPECT_FALSE(host_state().clicked);
}

TEST_F(InitHost, TheWindowsMouseEventsReachTheHostsRecord) {
  HostWindowEnvironment environment;
  environment.window = "1";
  start(environment);
  using Kind = platform::WindowEvent::Kind;
  window_->queue_event({Kind::pointer_moved, 40, 50});
  // The fifth value is the wheel movement; for a click the fourth is the click count. Steps add up
  // until they are used: 2 - 3 leaves -1.
  window_->queue_event({Kind::wheel, 0, 0, 0, 2});
  window_->queue_event({Kind::wheel, 0, 0, 0, -3});
  dispatch_window_messages();
  // A reference to the live state, so the checks after later dispatches see new values without
  // asking again.
  const HostState& state = host_state();
  EXPECT_TRUE(state.pointer_inside);
  EXPECT_EQ(state.pointer_x, 40);
  EXPECT_EQ(state.pointer_y, 50);
  EXPECT_EQ(state.wheel_steps, -1);
  EXPECT_FALSE(state.clicked);
  // A click moves the pointer there too; a double click keeps its count.
  window_->queue_event({Kind::left_click, 7, 9, 2});
  dispatch_window_messages();
  EXPECT_TRUE(state.clicked);
  EXPECT_EQ(state.click_count, 2);
  EXPECT_EQ(state.pointer_x, 7);
  window_->queue_event({Kind::pointer_left});
  dispatch_window_messages();
  EXPECT_FALSE(state.pointer_inside);
  // The pointer leaving the window must not be mistaken for the window closing.
  EXPECT_FALSE(state.window_closed);
}

}  // namespace
}  // namespace talvok
