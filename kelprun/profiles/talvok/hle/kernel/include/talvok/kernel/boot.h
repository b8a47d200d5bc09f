#pragma once
#include <string>

#include "talvok/kernel/kernel_state.h"

namespace talvok {

// Builds a fresh kernel over the live one, installs the kernel's host handlers and
// makes `user_main` (uid 257) the running thread at `entry` with `argument`.
void boot_kernel(kelprun::Runtime& runtime, u32 image_end, u32 gp, u32 entry,
                 const std::string& argument);

void install_thread_manager(kelprun::Runtime& runtime);
void install_kernel_library(kelprun::Runtime& runtime);
void install_system_memory(kelprun::Runtime& runtime);
void install_misc(kelprun::Runtime& runtime);
void install_pools(kelprun::Runtime& runtime);
void install_lw_mutexes(kelprun::Runtime& runtime);

}  // namespace talvok
