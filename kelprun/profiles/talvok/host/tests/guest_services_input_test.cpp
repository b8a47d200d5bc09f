// The controller calls as the program installs them: their frame clock is the GPU's, so the
// game's pad routine counts as running for two frames after it was entered, and no longer.
#include <gtest/gtest.h>

#include "kelprun/runtime.h"
#include "talvok/ctrl/controller.h"
#include "talvok/ctrl/input_hooks.h"
#include "talvok/gpu/gpu_state.h"
#include "talvok/settings/settings_state.h"
#include "talvok/host/talvok_native.h"
#include "talvok/kernel/kernel_state.h"
#include "talvok_guest_addresses.h"

namespace talvok {
namespace {

TEST(GuestServicesInput, ThePadRoutineWatchRunsOnTheGpuFrames) {
  reset_kernel();
  reset_gpu_state();
  kelprun::Runtime runtime(0x2000000);
  SettingsState settings;
  install_guest_services(runtime, settings, {});
  gpu_state().frame_number = 100;
  input_trace(TALVOK_GUEST_PAD_ROUTINE);
  for (const kelprun::u64 frame : {100, 102}) {
    gpu_state().frame_number = frame;
    EXPECT_TRUE(pad_routine_running()) << frame;
  }
  gpu_state().frame_number = 103;
  EXPECT_FALSE(pad_routine_running());
  reset_input_hooks();
  reset_gpu_state();
  reset_kernel();
}

}  // namespace
}  // namespace talvok
