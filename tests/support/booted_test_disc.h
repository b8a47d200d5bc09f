// The built EBOOT.BIN booted in-process on the synthetic disc with the guest services, for
// benchmarks and tests that follow the run through frame hooks of their own.
#pragma once

#include <string>

#include "support/booted_run.h"
#include "talvok/display/display_state.h"
#include "talvok/display/frame_hooks.h"
#include "talvok/host/talvok_native.h"
#include "talvok/net/net_answers.h"
#include "talvok/settings/settings_state.h"
#include "talvok_generated.h"
#include "talvok_guest_addresses.h"

namespace test_support {

// A fresh boot of the game on the disc with the guest services, `install_hooks()` run after
// them (to set the frame hooks the run is measured by, which are reset after); the run's
// stop reason.
template <typename InstallHooks>
std::string boot_test_disc(InstallHooks install_hooks) {
  talvok::reset_display_state();
  talvok::reset_net_answers();
  const auto install = [&](kelprun::Runtime& runtime) {
    runtime.set_disc_image_path(TALVOK_TEST_DISC_PATH);
    static talvok::SettingsState settings;
    settings.reset();
    talvok::install_guest_services(runtime, settings, {});
    install_hooks();
  };
  const test_support::RecompiledProgram program{
      TALVOK_EBOOT_PATH, talvok_generated::register_generated_code, TALVOK_GUEST_SYS_WORK, 4};
  const std::string stop = test_support::run_booted(program, install, 100000000).stop_reason;
  talvok::reset_frame_hooks();
  return stop;
}

}  // namespace test_support
