#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "fake_pad_devices.h"
#include "kelprun/runtime.h"
#include "talvok/ctrl/controller.h"
#include "talvok/ctrl/input_hooks.h"
#include "talvok/input/connect_host_input.h"
#include "talvok/input/host_controller.h"
#include "talvok/input/host_input_hooks.h"
#include "talvok/input/input_scripts.h"
#include "talvok/input/key_bindings.h"
#include "talvok/input/key_table.h"
#include "talvok/input/keyboard.h"
#include "talvok/input/local_devices.h"
#include "talvok/input/menu_buttons.h"
#include "talvok/kernel/kernel_state.h"
#include "talvok/kernel/virtual_time.h"
#include "talvok/pads/pad_library.h"

namespace talvok::testing {

// Standard output captured until taken; a failed assertion that leaves the scope early
// gets what was captured (its own message among it) printed after all.
class CapturedStdout {
 public:
  CapturedStdout() { ::testing::internal::CaptureStdout(); }
  ~CapturedStdout() {
    if (!taken_) std::fputs(::testing::internal::GetCapturedStdout().c_str(), stdout);
  }
  std::string take() {
    taken_ = true;
    return ::testing::internal::GetCapturedStdout();
  }

 private:
  bool taken_ = false;
};

// A host with a focused window, the keyboard and the controller calls connected, made-up
// XInput pads behind the controller library (which is off) and a steady clock the test
// moves.
class HostInputTest : public ::testing::Test {
 protected:
  HostInputTest() : runtime(0x2000000) {}

  void SetUp() override {
    reset_kernel();
    reset_input_scripts();
    reset_input_hooks();
    install_input(runtime);
    connect_host_input();
    reset_host_input();
    HostInputHooks& h = host_input_hooks();
    h.window_open = [this] { return window; };
    h.window_foreground = [this] { return foreground; };
    h.steady_ms = [this] { return clock_ms; };
    h.presented_frames = [this] { return frame; };
    input_hooks().gpu_frame = [this] { return frame; };
    setenv("TALVOK_NATIVE_PADS", "0", 1);
    start_pads(PadBackends{nullptr, &xinput, {}});
    unsetenv("TALVOK_NATIVE_PADS");
    configure_host_controller(nullptr);
  }
  void TearDown() override {
    stop_pads();
    reset_input_hooks();
    reset_host_input_hooks();
    reset_input_scripts();
    reset_kernel();
  }

  // Moves virtual time, which the scripts run on, to `ms`.
  void advance_scripts_to(kelprun::u64 ms) { advance_virtual_time(ms * 1000 - virtual_time()); }
  void press(int key, bool down = true) { key_table().set(key, down); }
  // One frame of the host: keyboard, the keyboard-only copy, the host controller.
  void frame_poll() {
    poll_keyboard();
    copy_keyboard_only();
    poll_host_controller();
    narrow_held_mask();
    frame += 1;
  }

  kelprun::Runtime runtime;
  FakeXInput xinput;
  bool window = true;
  bool foreground = true;
  kelprun::u64 clock_ms = 10000;
  kelprun::u64 frame = 1;
};

}  // namespace talvok::testing
