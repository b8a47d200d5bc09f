/*
 * Resets the process-wide kernel, dispatch, snapshot and disc reader state on both sides of each
 * test, and boots the kernel or calls a single handler on request.
 */
#include "kernel_fixture.h"

#include <cstdlib>

#include "kelprun/dispatch.h"
#include "talvok/kernel/boot.h"
#include "talvok/kernel/disc_reader.h"
#include "talvok/kernel/kernel_snapshot.h"
#include "support/hle_call.h"

namespace talvok::test {

void KernelTest::SetUp() {
  kelprun::reset_dispatch_state();
  reset_kernel();
  reset_kernel_snapshots();
  reset_disc_reader();
  setenv("TALVOK_CLOCK_BASE", std::to_string(kClockBaseSeconds).c_str(), 1);
}

void KernelTest::TearDown() {
  unsetenv("TALVOK_CLOCK_BASE");
  kelprun::reset_dispatch_state();
  reset_kernel();
  reset_kernel_snapshots();
  reset_disc_reader();
}

void KernelTest::boot(u32 entry) { boot_kernel(rt, kImageEnd, kGp, entry, kBootArgument); }

void KernelTest::call(const char* module, u32 nid, std::initializer_list<u32> args) {
  // A failed ASSERT leaves only this helper, so the calling test still runs on.
  ASSERT_TRUE(test_support::call_handler(rt, module, nid, args)) << module << " " << std::hex << nid;
}

}  // namespace talvok::test
