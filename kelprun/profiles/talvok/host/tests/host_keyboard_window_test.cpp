// The keyboard's latches through the host's own SDL window (dummy video driver): key and focus
// events pushed into SDL's queue, taken by the window's pump in host_present, to the sample
// the game reads.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <stdlib.h>

#include <filesystem>
#include <sstream>
#include <vector>

#include "kelprun/runtime.h"
#include "step_clock.h"
#include "support/temp_dir.h"
#include "talvok/ctrl/controller.h"
#include "talvok/ctrl/input_hooks.h"
#include "talvok/host/host_present.h"
#include "talvok/host/host_state.h"
#include "talvok/input/connect_host_input.h"
#include "talvok/input/host_input_hooks.h"
#include "talvok/input/host_input_start.h"
#include "talvok/input/keyboard.h"
#include "talvok/input/psp_buttons.h"
#include "talvok/kernel/kernel_state.h"
#include "talvok/platform/sdl_host_window.h"

namespace talvok {
namespace {

using kelprun::u32;

constexpr u32 kSample = 0x08900000;
// Stands for a window event instead of a key.
constexpr SDL_Scancode kFocusLost = SDL_SCANCODE_UNKNOWN;

struct Push {
  SDL_Scancode scancode;
  bool down = true;
};

struct Frame {
  std::vector<Push> pushes;
  u32 buttons;                      // in the sample after this frame
  bool host_screen_before = false;  // a host screen ended before the frame
};

struct Scenario {
  const char* name;
  bool close_prompt_screen;
  std::vector<Frame> frames;
  kelprun::u64 fullscreen_switches;
  bool close_prompt_requested;
};

class HostKeyboardWindow : public ::testing::Test {
 protected:
  HostKeyboardWindow() : runtime_(0x2000000), picture_(480 * 272, 0) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
  }
  ~HostKeyboardWindow() override {
    reset_host();
    reset_host_input();
    reset_input_hooks();
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("SDL_RENDER_DRIVER");
  }

  // A fresh host with the SDL window and the controller calls reading its keyboard, and no
  // settings file left from an earlier scenario.
  void open(bool close_prompt_screen) {
    settings_ = SettingsState{};
    settings_.path = dir_.path() / "talvok-settings.ini";
    std::filesystem::remove(settings_.path);
    reset_kernel();
    reset_input_hooks();
    install_input(runtime_);
    HostServices services;
    services.start_input = [] { init_host_input({}); };
    HostWindowEnvironment environment;
    environment.window = "1";
    init_host(runtime_, settings_, environment, platform::make_sdl_host_window, log_, services);
    ASSERT_TRUE(host_state().window_open) << log_.str();
    connect_host_input();
    // The dummy driver gives no window the input focus: the test stands in for it.
    host_input_hooks().window_foreground = [] { return true; };
    host_input_hooks().close_prompt_screen_showing = [close_prompt_screen] { return close_prompt_screen; };
    // The keyboard poll of a frame takes the focus; the hot keys of the next frame see it.
    ASSERT_EQ(frame(), 0u);
  }

  void push(const Push& p) {
    SDL_Event e;
    SDL_zero(e);
    if (p.scancode == kFocusLost) {
      e.type = SDL_WINDOWEVENT;
      e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    } else {
      e.type = p.down ? SDL_KEYDOWN : SDL_KEYUP;
      e.key.state = p.down ? SDL_PRESSED : SDL_RELEASED;
      e.key.keysym.scancode = p.scancode;
    }
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }

  // One shown frame a game frame later, then the sample.
  u32 frame() {
    virtual_us_ += 16'683;
    host_present(runtime_, picture_.data(), 480, 272, {virtual_us_, 0, kNormalSpeed}, clock_, log_);
    write_pad_sample(runtime_.memory, kSample, 1);
    return runtime_.memory.load32(kSample + 4);
  }

  test_support::TempDir dir_;
  kelprun::Runtime runtime_;
  SettingsState settings_;
  std::vector<u32> picture_;
  std::ostringstream log_;
  StepClock clock_;
  kelprun::u64 virtual_us_ = 0;
};

TEST_F(HostKeyboardWindow, KeyLatchesThroughTheWindowsPump) {
  const SDL_Scancode alt = SDL_SCANCODE_LALT;
  const SDL_Scancode enter = SDL_SCANCODE_RETURN;
  const SDL_Scancode escape = SDL_SCANCODE_ESCAPE;
  const SDL_Scancode cross_key = SDL_SCANCODE_SEMICOLON;
  // Western menus: the game's confirm is circle and its cancel cross.
  const Scenario scenarios[] = {
      {"Alt+Enter switches once and confirms nothing",
       false,
       {{{{alt}, {enter}}, 0},
        {{}, 0},
        {{{enter, false}, {alt, false}}, 0},
        {{{enter}}, kPspCircle},
        {{{enter, false}}, 0}},
       1,
       false},
      {"Alt let go before Enter",
       false,
       {{{{alt}, {enter}}, 0}, {{{alt, false}}, 0}, {{}, 0}, {{{enter, false}}, 0}, {{{enter}}, kPspCircle}},
       1,
       false},
      {"Escape outside the close prompt cancels",
       false,
       {{{{escape}}, kPspCross}, {{}, kPspCross}, {{{escape, false}}, 0}},
       0,
       false},
      {"Escape on the close prompt asks for it and gives nothing until let go",
       true,
       {{{{escape}}, 0}, {{}, 0}, {{{escape, false}}, 0}},
       0,
       true},
      {"Focus loss lets every key go",
       false,
       {{{{SDL_SCANCODE_W}, {SDL_SCANCODE_SPACE}}, kPspUp | kPspStart},
        {{{kFocusLost}}, 0},
        {{}, 0},
        {{{SDL_SCANCODE_W}}, kPspUp}},
       0,
       false},
      {"A key held through a host screen waits for its release",
       false,
       {{{{cross_key}}, kPspCircle},
        {{}, 0, true},
        {{}, 0},
        {{{cross_key, false}}, 0},
        {{{cross_key}}, kPspCircle}},
       0,
       false},
  };
  for (const Scenario& s : scenarios) {
    SCOPED_TRACE(s.name);
    open(s.close_prompt_screen);
    int n = 0;
    for (const Frame& f : s.frames) {
      for (const Push& p : f.pushes) push(p);
      if (f.host_screen_before) end_host_screen();
      EXPECT_EQ(frame(), f.buttons) << "frame " << n;
      ++n;
    }
    EXPECT_EQ(host_state().fullscreen_switches, s.fullscreen_switches);
    EXPECT_EQ(keyboard_input().close_prompt_requested, s.close_prompt_requested);
  }
}

}  // namespace
}  // namespace talvok
