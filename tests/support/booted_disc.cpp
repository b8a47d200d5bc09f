/*
 * Layers the disc services onto a booted test run. The caller's install hook is wrapped so that
 * the system and input come first, then the image path, the UMD and file I/O, and the caller's own
 * additions last.
 */
#include "support/booted_disc.h"

#include "kelprun/dispatch.h"
#include "talvok/ctrl/controller.h"
#include "talvok/io/disc_state.h"
#include "talvok/io/io.h"
#include "talvok/io/umd.h"
#include "talvok/system/system.h"

namespace test_support {

void install_disc(kelprun::Runtime& runtime, const std::filesystem::path& disc) {
  runtime.set_disc_image_path(disc);
  talvok::install_umd(runtime);
  talvok::install_io(runtime);
}

void install_disc_services(kelprun::Runtime& runtime, const std::filesystem::path& disc) {
  talvok::install_system(runtime);
  talvok::install_input(runtime);
  install_disc(runtime, disc);
}

RecompiledRun run_booted_on_disc(const RecompiledProgram& program, const std::filesystem::path& disc,
                                 kelprun::u64 max_dispatches,
                                 const std::function<void(kelprun::Runtime&)>& install,
                                 const std::function<void(kelprun::Runtime&)>& inspect) {
  // Destroyed only after run_booted has returned or thrown, so the image stays open for the whole
  // run.
  struct AfterTheRun {
    ~AfterTheRun() {
      talvok::close_disc_image();
      kelprun::reset_dispatch_state();
    }
  } after;
  return run_booted(
      program,
      [&](kelprun::Runtime& runtime) {
        install_disc_services(runtime, disc);
        // The default is an empty function, and calling that would throw std::bad_function_call.
        if (install) install(runtime);
      },
      max_dispatches, inspect);
}

}  // namespace test_support
