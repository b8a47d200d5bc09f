/*
 * Builds a test disc from the spec, installs the host's modules into the runtime with the given
 * stick and savedata hooks, runs the program, and returns the run together with what it printed to
 * standard output.
 */
#include "save_stick_boot.h"

#include <gtest/gtest.h>

#include "support/booted_run.h"
#include "support/temp_dir.h"
#include "talvok/display/display.h"
#include "talvok/display/display_state.h"
#include "talvok/gpu/ge.h"
#include "talvok/io/disc_state.h"
#include "talvok/io/io.h"
#include "talvok/io/memstick.h"
#include "talvok/io/umd.h"
#include "talvok/system/system.h"
#include "talvok/utility/savedata_store.h"

namespace save_test {

StickBoot boot_with_stick(const test_support::RecompiledProgram& program, const std::filesystem::path& stick,
                          const test_support::GameDiscSpec& spec, std::span<const kelprun::u8> input,
                          kelprun::u64 max_dispatches, const talvok::UtilityHooks& hooks) {
  // The folder is held here until the run is over, since install gives the runtime the path of the
  // image inside it.
  const test_support::TempDir disc;
  const auto disc_path = test_support::write_image(disc.path() / "disc.iso", test_support::build_game_disc(spec));
  const auto install = [&](kelprun::Runtime& runtime) {
    runtime.set_disc_image_path(disc_path);
    talvok::install_umd(runtime);
    talvok::install_system(runtime);
    talvok::install_display(runtime);
    talvok::install_ge(runtime);
    talvok::install_io(runtime);
    talvok::install_utility(runtime);
    talvok::set_utility_hooks(hooks);
    talvok::set_memstick_root(stick);
    talvok::set_memstick_dir(stick);
  };
  talvok::reset_display_state();
  testing::internal::CaptureStdout();
  StickBoot boot;
  boot.run = test_support::run_booted(program, install, max_dispatches,
                                      [](kelprun::Runtime&) { talvok::close_disc_image(); }, input);
  boot.out = testing::internal::GetCapturedStdout();
  // The utility and the stick's root are set outside any one runtime, so they are put back here
  // and a later boot in the same process doesn't inherit them.
  talvok::reset_utility();
  talvok::set_memstick_root({});
  return boot;
}

}  // namespace save_test
