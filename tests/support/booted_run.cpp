#include "support/booted_run.h"

#include "kelprun/dispatch.h"
#include "kelprun/error.h"
#include "kelprun/psp_executable.h"
#include "talvok/kernel/boot.h"
#include "talvok/kernel/kernel_state.h"

namespace test_support {
namespace {

constexpr kelprun::u32 kLoadBase = 0x08804000;
constexpr const char* kBootArgument = "disc0:/PSP_GAME/SYSDIR/EBOOT.BIN";

}  // namespace

RecompiledRun run_booted(const RecompiledProgram& program,
                         const std::function<void(kelprun::Runtime&)>& install,
                         kelprun::u64 max_dispatches,
                         const std::function<void(kelprun::Runtime&)>& inspect) {
  kelprun::reset_dispatch_state();
  kelprun::Runtime runtime(0x2000000);
  const kelprun::PspExecutable executable = kelprun::read_psp_executable(program.psp_elf);
  kelprun::load_psp_segments(executable, runtime.memory, kLoadBase);
  const kelprun::u32 image_end = kelprun::checked_psp_image_end(executable, kLoadBase);
  program.register_code(runtime);
  const kelprun::ModuleInfo info = kelprun::find_module_info(executable, runtime.memory, kLoadBase);
  if (!info.found) throw kelprun::Error("PSP module info not found in " + program.psp_elf);
  const kelprun::u32 entry = executable.entry_address(kLoadBase);
  talvok::boot_kernel(runtime, image_end, info.gp, entry, kBootArgument);
  if (install) install(runtime);
  kelprun::run_loop(runtime, entry, max_dispatches);

  RecompiledRun run;
  run.stop_reason = runtime.error_text();
  run.result.resize(program.result_bytes);
  runtime.memory.copy_out(program.result_address, run.result);
  if (inspect) inspect(runtime);
  talvok::reset_kernel();
  kelprun::reset_dispatch_state();
  return run;
}

}  // namespace test_support
