#include "support/booted_run.h"

#include "kelprun/dispatch.h"
#include "kelprun/error.h"
#include "kelprun/psp_executable.h"
#include "support/booted_kernel.h"
#include "talvok/kernel/boot.h"

namespace test_support {

RecompiledRun run_booted(const RecompiledProgram& program,
                         const std::function<void(kelprun::Runtime&)>& install,
                         kelprun::u64 max_dispatches,
                         const std::function<void(kelprun::Runtime&)>& inspect,
                         std::span<const kelprun::u8> input) {
  kelprun::reset_dispatch_state();
  kelprun::Runtime runtime(0x2000000);
  // The kernel (threads, timers) and the dispatch state end with the run on every way out, a
  // guest error thrown from the run included, so that no run leaves them to the next case.
  struct KernelEnd {
    ~KernelEnd() { end_test_kernel(); }
  } kernel_end;
  const kelprun::PspExecutable executable = kelprun::read_psp_executable(program.psp_elf);
  kelprun::load_psp_segments(executable, runtime.memory, kBootLoadBase);
  const kelprun::u32 image_end = kelprun::checked_psp_image_end(executable, kBootLoadBase);
  program.register_code(runtime);
  const kelprun::ModuleInfo info = kelprun::find_module_info(executable, runtime.memory, kBootLoadBase);
  if (!info.found) throw kelprun::Error("PSP module info not found in " + program.psp_elf);
  const kelprun::u32 entry = executable.entry_address(kBootLoadBase);
  talvok::boot_kernel(runtime, image_end, info.gp, entry, kBootArgument);
  if (!input.empty() && !put_guest_input(runtime, input)) return {"the input does not fit its area", {}};
  if (install) install(runtime);
  kelprun::run_loop(runtime, entry, max_dispatches);

  RecompiledRun run;
  run.stop_reason = runtime.error_text();
  run.result.resize(program.result_bytes);
  runtime.memory.copy_out(program.result_address, run.result);
  if (inspect) inspect(runtime);
  return run;
}

}  // namespace test_support
