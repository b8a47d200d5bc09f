#pragma once
#include <functional>

#include "kelprun/runtime.h"
#include "kelprun/types.h"
#include "support/guest_program_run.h"

// A guest test program run recompiled on a booted guest kernel, for programs that call host
// services (library test_support_booted, which links the kernel; test_support stays
// kernel-free).
namespace test_support {

// Loads the PSP build at 0x08804000, registers its generated code, boots the kernel with the
// program's module info (user_main at the entry point, the disc's executable path as its
// argument), installs the handlers `install` adds (after the kernel's, so it may replace
// them), and runs until the run stops or `max_dispatches` is reached. `inspect` sees the
// Runtime after the run, before the kernel is reset. The kernel and the dispatch state are
// reset after the run, also when it ends by an exception. `input` is the program's input
// (put_guest_input). A program whose module_main returns ends
// its only thread, so a normal run stops with "All PSP threads have ended".
RecompiledRun run_booted(const RecompiledProgram& program,
                         const std::function<void(kelprun::Runtime&)>& install,
                         kelprun::u64 max_dispatches = 10000000,
                         const std::function<void(kelprun::Runtime&)>& inspect = {},
                         std::span<const kelprun::u8> input = {});

// The stop reason of a run in which every guest thread ended.
inline constexpr const char* kAllThreadsEnded = "All PSP threads have ended";

}  // namespace test_support
