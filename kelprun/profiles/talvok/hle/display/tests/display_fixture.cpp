/*
 * Boots a test kernel with the display calls installed and has all three frame hooks append to one
 * list, stamped with the virtual time. A test can so check the order, time and arguments of the
 * hooks together.
 */
#include "display_fixture.h"

#include "talvok/display/display.h"
#include "talvok/display/display_state.h"
#include "talvok/display/frame_hooks.h"
#include "talvok/kernel/kernel_state.h"
#include "talvok/kernel/virtual_time.h"
#include "support/booted_kernel.h"
#include "support/hle_call.h"

namespace talvok::test {

using kelprun::AllegrexContext;
using kelprun::Runtime;

void DisplayTest::SetUp() {
  // The record and the hooks are process-wide, so anything left from an earlier test is dropped
  // first.
  reset_display_state();
  reset_frame_hooks();
  test_support::boot_test_kernel(rt);
  install_display(rt);
  set_netplay_frame_hook([this](Runtime&, AllegrexContext& ctx) {
    hook_calls.push_back({"netplay", virtual_time(), ctx.a0(), ctx.a1(), ctx.a2()});
  });
  set_frame_end([this](Runtime&, u32 address, u32 stride, u32 format) {
    hook_calls.push_back({"frame_end", virtual_time(), address, stride, format});
  });
  set_determinism_frame_hook([this](Runtime&, AllegrexContext& ctx) {
    hook_calls.push_back({"determinism", virtual_time(), ctx.a0(), ctx.a1(), ctx.a2()});
  });
}

void DisplayTest::TearDown() {
  // The hooks hold this fixture's `this` pointer and must be gone before it is destroyed.
  reset_frame_hooks();
  reset_display_state();
  test_support::end_test_kernel();
}

void DisplayTest::call(u32 nid, std::initializer_list<u32> args) {
  ASSERT_TRUE(test_support::call_handler(rt, kDisplay, nid, args)) << std::hex << nid;
}

// Writes the clock directly, without running timed events here.
void DisplayTest::set_time(u64 microseconds) { kernel().virtual_time_us = microseconds; }

}  // namespace talvok::test
