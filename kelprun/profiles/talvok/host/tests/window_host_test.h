#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <vector>

#include "kelprun/runtime.h"
#include "step_clock.h"
#include "support/temp_dir.h"
#include "talvok/host/host_state.h"
#include "talvok/input/connect_host_input.h"
#include "talvok/live_switches/live_switches.h"
#include "talvok/platform/recording_host_window.h"

namespace talvok {

// The host opened on a recording window (a 1920x1080 display), its settings file in a
// temporary folder and a flat 480x272 picture to show; everything reset afterwards.
class WindowHostTest : public ::testing::Test {
 protected:
  WindowHostTest() : runtime_(0x2000000), picture_(480 * 272, 0x00336699) {
    reset_host_input();
    live_switches().reset();
    settings_.path = dir_.path() / "talvok-settings.ini";
  }
  ~WindowHostTest() override {
    reset_host();
    reset_host_input();
    live_switches().reset();
  }

  void open(HostWindowEnvironment environment = {}) {
    environment.window = "1";
    init_host(runtime_, settings_, environment,
              [this] {
                auto window = std::make_unique<platform::RecordingHostWindow>();
                window->set_display({1920, 1080});
                window_ = window.get();
                return window;
              },
              log_);
  }

  test_support::TempDir dir_;
  kelprun::Runtime runtime_;
  SettingsState settings_;
  std::vector<kelprun::u32> picture_;
  std::ostringstream log_;
  StepClock clock_;
  platform::RecordingHostWindow* window_ = nullptr;
};

}  // namespace talvok
