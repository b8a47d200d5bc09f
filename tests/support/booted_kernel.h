#pragma once
#include "kelprun/runtime.h"
#include "kelprun/types.h"

// A booted guest kernel for tests, fuzzers and benchmarks that call host services directly
// (library test_support_booted). The kernel is booted the way the loader boots the game: a
// module image from 0x08804000 to 0x08A00000 with its gp at 0x08A38000, user_main running at
// the load address with the disc's executable path as its argument.
namespace test_support {

inline constexpr kelprun::u32 kBootLoadBase = 0x08804000;
inline constexpr const char* kBootArgument = "disc0:/PSP_GAME/SYSDIR/EBOOT.BIN";
// The clock a booted test's guest reads, so that guest dates repeat from run to run.
inline constexpr kelprun::u64 kBootClockBaseSeconds = 1700000000;

// Empties the dispatch state and the kernel a previous case left, then boots a fresh kernel
// over `runtime` with the clock at kBootClockBaseSeconds. The services a test needs are
// installed by the caller afterwards.
void boot_test_kernel(kelprun::Runtime& runtime);

// Empties the kernel and the dispatch state a booted case leaves behind.
void end_test_kernel();

}  // namespace test_support
