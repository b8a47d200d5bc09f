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

// The built game's executable as a recompiled program.
inline RecompiledProgram built_game_program() {
  return {TALVOK_EBOOT_PATH, talvok_generated::register_generated_code, TALVOK_GUEST_SYS_WORK, 4};
}

// Clears what an earlier boot in this process leaves in the host (display, network answers).
inline void reset_boot_state() {
  talvok::reset_display_state();
  talvok::reset_net_answers();
}

// Puts `disc` in the drive and installs every guest service over default settings, which
// live for the run.
inline void install_disc_and_game_services(kelprun::Runtime& runtime,
                                           const std::string& disc = TALVOK_TEST_DISC_PATH) {
  runtime.set_disc_image_path(disc);
  static talvok::SettingsState settings;
  settings.reset();
  talvok::install_guest_services(runtime, settings, {});
}

// A fresh boot of the game on the disc with the guest services, `install_hooks()` run after
// them (to set the frame hooks the run is measured by, which are reset after); the run's
// stop reason.
template <typename InstallHooks>
std::string boot_test_disc(InstallHooks install_hooks) {
  reset_boot_state();
  const auto install = [&](kelprun::Runtime& runtime) {
    install_disc_and_game_services(runtime);
    install_hooks();
  };
  const std::string stop = run_booted(built_game_program(), install, 100000000).stop_reason;
  talvok::reset_frame_hooks();
  return stop;
}

}  // namespace test_support
