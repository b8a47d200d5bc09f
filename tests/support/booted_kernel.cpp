/*
 * Boots a guest kernel over fixed image bounds, with no executable loaded, and clears the dispatch
 * and kernel state first so that nothing from an earlier case reaches the new boot.
 */
#include "support/booted_kernel.h"

#include "kelprun/dispatch.h"
#include "talvok/kernel/boot.h"
#include "talvok/kernel/kernel_state.h"
#include "talvok/kernel/virtual_time.h"

namespace test_support {
namespace {

constexpr kelprun::u32 kImageEnd = 0x08A00000;
constexpr kelprun::u32 kGp = 0x08A38000;

}  // namespace

void boot_test_kernel(kelprun::Runtime& runtime) {
  end_test_kernel();
  talvok::boot_kernel(runtime, kImageEnd, kGp, kBootLoadBase, kBootArgument);
  talvok::set_clock_base(kBootClockBaseSeconds);
}

void end_test_kernel() {
  kelprun::reset_dispatch_state();
  talvok::reset_kernel();
}

}  // namespace test_support
