// A game program booted with the host's savedata utility over a memory stick: a test disc
// built from a spec, the stick's folder, the utility's hooks; what the run printed is kept.
#pragma once

#include <filesystem>
#include <span>
#include <string>

#include "kelprun/types.h"
#include "support/guest_program_run.h"
#include "support/iso_builder.h"
#include "talvok/utility/utility.h"

namespace save_test {

struct StickBoot {
  test_support::RecompiledRun run;
  std::string out;
};

StickBoot boot_with_stick(const test_support::RecompiledProgram& program, const std::filesystem::path& stick,
                          const test_support::GameDiscSpec& spec, std::span<const kelprun::u8> input,
                          kelprun::u64 max_dispatches, const talvok::UtilityHooks& hooks = {});

}  // namespace save_test
