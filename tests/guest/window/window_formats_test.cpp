// A guest program's pictures in every framebuffer format, shown by the host's SDL window on a
// private X server and read back from the server's screen.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <sstream>
#include <vector>

#include "kelprun/runtime.h"
#include "support/booted_run.h"
#include "support/system_library_leaks.h"
#include "support/xvfb_server.h"
#include "talvok/display/display.h"
#include "talvok/display/frame_hooks.h"
#include "talvok/gpu/expand_color16.h"
#include "talvok/gpu/ge.h"
#include "talvok/gpu/gpu_frame.h"
#include "talvok/gpu/gpu_state.h"
#include "talvok/gpu/render_pool.h"
#include "talvok/gpu/window_calls.h"
#include "talvok/host/host_present.h"
#include "talvok/host/host_state.h"
#include "talvok/settings/settings_state.h"
#include "talvok/input/keyboard.h"
#include "support/child_process.h"
#include "talvok/kernel/virtual_time.h"
#include "talvok/platform/sdl_host_window.h"
#include "window_formats.h"
#include "window_formats_program.h"
#include "window_keys_program.h"

namespace talvok {
namespace {

using kelprun::u32;
using test_support::ScreenPixels;

// 0x00RRGGBB of a guest pixel of `format`, as the window shows it.
u32 shown_colour(int format, int x, int y) {
  const u32 abgr = format == 3 ? window_pixel32(x, y) : expand_color16(format, window_pixel16(x, y));
  return (abgr & 0xFF) << 16 | (abgr & 0xFF00) | ((abgr >> 16) & 0xFF);
}

struct Shown {
  ScreenPixels screen;
  int left = -1;  // where the picture's top-left pixel was found
  int top = -1;
};

// The screen once a pixel of `colour` shows on it (the server draws on its own time).
Shown wait_for(const test_support::XvfbServer& server, u32 colour) {
  Shown shown;
  shown.screen = server.screen_showing(colour, shown.left, shown.top);
  return shown;
}

// The 1906x1080 picture at 7,0 of a 1920x1080 screen: the columns beside it black.
void expect_letterboxed(const ScreenPixels& screen) {
  ASSERT_EQ(screen.width, 1920);
  for (int y = 0; y < 1080; y += 5) {
    for (int x : {0, 6, 1913, 1919}) EXPECT_EQ(screen.at(x, y), 0u) << x << "," << y;
    EXPECT_NE(screen.at(7, y) | screen.at(1912, y), 0u) << y;
  }
}

class WindowFormats : public ::testing::Test {
 protected:
  WindowFormats() : server_(1920, 1080) {
    setenv("DISPLAY", server_.display().c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    unsetenv("WAYLAND_DISPLAY");
  }

  // Runs `program` with the window open on the environment's switches; `on_present` sees each
  // frame after the host presented it. The stop reason of the run.
  std::string run(const test_support::RecompiledProgram& program, HostWindowEnvironment environment,
                  const std::function<void(kelprun::Runtime&)>& on_present) {
    settings_.path = dir_.path() / "talvok-settings.cfg";
    const auto result = test_support::run_booted(program, [&](kelprun::Runtime& runtime) {
      install_ge(runtime);
      testing::internal::CaptureStdout();
      gpu_init(runtime, settings_);
      testing::internal::GetCapturedStdout();
      install_display(runtime);
      environment.window = "1";
      environment.pacing = "0";
      init_host(runtime, settings_, environment, platform::make_sdl_host_window, log_);
      WindowCalls calls;
      calls.window_open = [] { return host_state().window_open; };
      calls.present = [&, runtime_pointer = &runtime](const PresentedPicture& picture) {
        host_present(*runtime_pointer, picture.pixels, picture.width, picture.height,
                     {virtual_time(), gpu_frame_number(), kNormalSpeed}, system_pace_clock(), log_);
        on_present(*runtime_pointer);
      };
      set_window_calls(std::move(calls));
    }, 2'000'000);
    reset_host();
    reset_window_calls();
    stop_render_threads();
    reset_ge_state();
    reset_gpu_state();
    reset_frame_hooks();
    return result.stop_reason;
  }

  // The format program's screen of each format's frame.
  std::vector<Shown> show_formats(std::optional<std::string> scale) {
    settings_.live.graphics = false;  // the picture as the game drew it
    HostWindowEnvironment environment;
    environment.window_scale = scale;
    std::vector<Shown> frames;
    const std::string stop = run(window_formats_program(), environment, [&](kelprun::Runtime&) {
      const int format = static_cast<int>(frames.size());
      frames.push_back(wait_for(server_, shown_colour(format, 0, 0)));
    });
    EXPECT_EQ(stop, test_support::kAllThreadsEnded) << log_.str();
    return frames;
  }

  // xdotool on this server.
  int xdotool(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "/usr/bin/xdotool");
    return test_support::run_child(arguments, {{"DISPLAY", server_.display()}}, {}, "", std::chrono::seconds(20))
        .exit_code;
  }

  SettingsState settings_;
  std::ostringstream log_;
  test_support::SystemLibraryLeaksIgnored ignored_;
  test_support::XvfbServer server_;
  test_support::TempDir dir_;
};

TEST_F(WindowFormats, EveryFormatShowsEachPixelDoubledAtScaleTwo) {
  ASSERT_TRUE(server_.running());
  const std::vector<Shown> frames = show_formats(std::nullopt);
  ASSERT_EQ(frames.size(), static_cast<std::size_t>(WINDOW_FORMATS));
  for (int format = 0; format < WINDOW_FORMATS; ++format) {
    const Shown& shown = frames[static_cast<std::size_t>(format)];
    ASSERT_GE(shown.left, 0) << "format " << format << " never reached the screen";
    for (int y = 0; y < 2 * WINDOW_HEIGHT; ++y) {
      for (int x = 0; x < 2 * WINDOW_WIDTH; ++x) {
        ASSERT_EQ(shown.screen.at(shown.left + x, shown.top + y), shown_colour(format, x / 2, y / 2))
            << "format " << format << " at " << x << "," << y;
      }
    }
  }
}

TEST_F(WindowFormats, ScaleThreeTriplesEachPixel) {
  ASSERT_TRUE(server_.running());
  const std::vector<Shown> frames = show_formats("3");
  ASSERT_FALSE(frames.empty());
  const Shown& shown = frames[0];
  ASSERT_GE(shown.left, 0);
  for (int y = 0; y < 3 * WINDOW_HEIGHT; ++y) {
    for (int x = 0; x < 3 * WINDOW_WIDTH; ++x) {
      ASSERT_EQ(shown.screen.at(shown.left + x, shown.top + y), shown_colour(0, x / 3, y / 3)) << x << "," << y;
    }
  }
}

// Keys pressed on the X server, each held until the host saw it: F4 turns the picture
// filters on and saves it, F11 switches to full screen and saves it, and in developer mode
// Ctrl+Shift+J switches to the alternate art, whose pictures the present shots name vsqk_.
TEST_F(WindowFormats, RealKeysSwitchTheFiltersFullScreenAndTheAlternateArt) {
  ASSERT_TRUE(server_.running());
  settings_.live.graphics = false;
  HostWindowEnvironment environment;
  environment.present_shots = (dir_.path() / "shots").string() + ":0:1000000:1";
  std::filesystem::create_directories(dir_.path() / "shots");
  struct Step {
    std::string keys;
    std::function<bool()> seen;
  };
  const Step steps[] = {
      {"F4", [&] { return settings_.live.graphics; }},
      {"F11", [&] { return host_state().fullscreen_active; }},
      {"ctrl+shift+j", [&] { return host_state().alt_art; }},
  };
  std::size_t step = 0;
  bool held = false;
  int frames = 0;
  kelprun::u64 alt_art_frame = 0;
  Shown full_screen;
  const std::string stop = run(window_keys_program(), environment, [&](kelprun::Runtime& runtime) {
    if (++frames > 1500) runtime.record_error("step " + std::to_string(step) + " not seen");
    if (step == std::size(steps)) {
      if (alt_art_frame == 0) alt_art_frame = gpu_frame_number();
      if (gpu_frame_number() > alt_art_frame + 2) runtime.record_error("done");
      return;
    }
    if (!held) {
      if (step == 2) developer_input().developer_mode = true;  // F4 is the developer's own there
      ASSERT_EQ(xdotool({"search", "--name", "TalvokNative", "windowfocus", "--sync", "%1", "keydown",
                         steps[step].keys}), 0);
      held = true;
    } else if (steps[step].seen()) {
      if (step == 1) full_screen = wait_for(server_, host_state().filter_buffer[0]);
      ASSERT_EQ(xdotool({"keyup", steps[step].keys}), 0);
      held = false;
      ++step;
    }
  });
  ASSERT_EQ(stop, "done") << log_.str();
  const std::string saved = test_support::read_file(settings_.path);
  EXPECT_NE(saved.find("graphics=1"), std::string::npos) << saved;
  EXPECT_NE(saved.find("fullscreen=1"), std::string::npos) << saved;
  EXPECT_TRUE(std::filesystem::exists(dir_.path() / "shots" / ("vsqk_" + std::to_string(alt_art_frame + 1) + ".png")));
  EXPECT_TRUE(std::filesystem::exists(dir_.path() / "shots" / "classic_1.png"));
  EXPECT_NE(log_.str().find("[host] graphics on (F4, frame "), std::string::npos) << log_.str();
  EXPECT_NE(log_.str().find("[host] art: alternate (frame "), std::string::npos);
  // Full screen on the 1920x1080 display: the picture at 7,0 between black columns.
  EXPECT_EQ(full_screen.left, 7);
  EXPECT_EQ(full_screen.top, 0);
  if (full_screen.left == 7) expect_letterboxed(full_screen.screen);
}

// The saved full screen applied at the first frame. Under a server without a window manager the
// window system reports the new window's first size after the switch, so the first frames
// may still be drawn at the framed size; the frames after them are letterboxed.
TEST_F(WindowFormats, TheSavedFullScreenLetterboxesTheFrames) {
  ASSERT_TRUE(server_.running());
  settings_.live.graphics = false;
  settings_.live.fullscreen = true;
  Shown shown;
  int n = 0;
  const std::string stop = run(window_keys_program(), {}, [&](kelprun::Runtime& runtime) {
    if (++n < 30) return;
    shown = wait_for(server_, shown_colour(0, 0, 0));
    runtime.record_error("shown");
  });
  ASSERT_EQ(stop, "shown");
  ASSERT_EQ(shown.left, 7);
  ASSERT_EQ(shown.top, 0);
  expect_letterboxed(shown.screen);
  EXPECT_EQ(shown.screen.at(1912, 1079), shown_colour(0, 479, 271));
}

}  // namespace
}  // namespace talvok
