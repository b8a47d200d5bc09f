// A guest program's pictures in every framebuffer format, shown by the host's SDL window on a
// private X server and read back from the server's screen.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <sstream>
#include <thread>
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
#include "talvok/gpu/host_window.h"
#include "talvok/gpu/render_pool.h"
#include "talvok/host/host_present.h"
#include "talvok/host/host_state.h"
#include "talvok/host/settings_state.h"
#include "talvok/kernel/virtual_time.h"
#include "talvok/platform/sdl_host_window.h"
#include "window_formats.h"
#include "window_formats_program.h"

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
  for (int attempt = 0; attempt < 150; ++attempt) {
    shown.screen = server.screen();
    for (int i = 0; i < static_cast<int>(shown.screen.pixels.size()); ++i) {
      if (shown.screen.pixels[static_cast<std::size_t>(i)] == colour) {
        shown.left = i % shown.screen.width;
        shown.top = i / shown.screen.width;
        return shown;
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return shown;
}

class WindowFormats : public ::testing::Test {
 protected:
  WindowFormats() : server_(1920, 1080) {
    setenv("DISPLAY", server_.display().c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    unsetenv("WAYLAND_DISPLAY");
  }

  // Runs the program with the window open as asked; the screen of each format's frame.
  std::vector<Shown> run(std::optional<std::string> scale) {
    std::vector<Shown> frames;
    std::ostringstream log;
    SettingsState settings;
    settings.live.graphics = false;  // the picture as the game drew it
    settings.path = dir_.path() / "talvok-settings.cfg";
    const auto result = test_support::run_booted(window_formats_program(), [&](kelprun::Runtime& runtime) {
      install_ge(runtime);
      testing::internal::CaptureStdout();
      gpu_init(runtime, settings);
      testing::internal::GetCapturedStdout();
      install_display(runtime);
      HostWindowEnvironment environment;
      environment.window = "1";
      environment.window_scale = scale;
      environment.pacing = "0";
      init_host(runtime, settings, environment, platform::make_sdl_host_window, log);
      HostWindow calls;
      calls.window_open = [] { return host_state().window_open; };
      calls.present = [&, runtime_pointer = &runtime](const PresentedPicture& picture) {
        host_present(*runtime_pointer, picture.pixels, picture.width, picture.height,
                     {virtual_time(), gpu_frame_number(), kNormalSpeed}, system_pace_clock(), log);
        const int format = static_cast<int>(frames.size());
        frames.push_back(wait_for(server_, shown_colour(format, 0, 0)));
      };
      set_host_window(std::move(calls));
    });
    EXPECT_EQ(result.stop_reason, test_support::kAllThreadsEnded) << log.str();
    reset_host();
    reset_host_window();
    stop_render_threads();
    reset_ge_state();
    reset_gpu_state();
    reset_frame_hooks();
    return frames;
  }

  test_support::SystemLibraryLeaksIgnored ignored_;
  test_support::XvfbServer server_;
  test_support::TempDir dir_;
};

TEST_F(WindowFormats, EveryFormatShowsEachPixelDoubledAtScaleTwo) {
  ASSERT_TRUE(server_.running());
  const std::vector<Shown> frames = run(std::nullopt);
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
  const std::vector<Shown> frames = run("3");
  ASSERT_FALSE(frames.empty());
  const Shown& shown = frames[0];
  ASSERT_GE(shown.left, 0);
  for (int y = 0; y < 3 * WINDOW_HEIGHT; ++y) {
    for (int x = 0; x < 3 * WINDOW_WIDTH; ++x) {
      ASSERT_EQ(shown.screen.at(shown.left + x, shown.top + y), shown_colour(0, x / 3, y / 3)) << x << "," << y;
    }
  }
}

}  // namespace
}  // namespace talvok
