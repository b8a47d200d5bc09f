#pragma once
#include <filesystem>
#include <functional>

#include "support/booted_run.h"

// Booted runs of game test programs that read a disc image (library test_support_booted_disc).
namespace test_support {

// The image at `disc` and the services that read it, the UMD and file I/O, in the order they
// stand on each other.
void install_disc(kelprun::Runtime& runtime, const std::filesystem::path& disc);

// The services a game program needs to read its disc: the system, the pads, then install_disc.
void install_disc_services(kelprun::Runtime& runtime, const std::filesystem::path& disc);

// run_booted with the disc services installed before `install`; the image is closed and the
// dispatch state reset after the run, also when it ends by an exception.
RecompiledRun run_booted_on_disc(const RecompiledProgram& program, const std::filesystem::path& disc,
                                 kelprun::u64 max_dispatches,
                                 const std::function<void(kelprun::Runtime&)>& install = {},
                                 const std::function<void(kelprun::Runtime&)>& inspect = {});

}  // namespace test_support
