/*
 * Drives the sceGe_user handlers by NID: the wrappers pass their arguments through call() and then
 * read the result from guest register v0. The state behind the handlers outlives the fixture
 * object, so it is reset on both sides of a test.
 */
#include "ge_fixture.h"

#include "state/gpu_snapshot.h"
#include "support/hle_call.h"
#include "talvok/game_state/rounds_tracker.h"
#include "talvok/gpu/draw_hooks.h"
#include "talvok/gpu/gpu_state.h"
#include "talvok/kernel/kernel_snapshot.h"
#include "talvok/kernel/kernel_state.h"
#include "talvok/live_switches/live_switches.h"

namespace talvok::test {

namespace {

constexpr u32 kCallbackBlock = 0x08000100;

void reset_all() {
  reset_kernel();
  reset_kernel_snapshots();
  reset_ge_state();
  reset_gpu_state();
  live_switches().reset();
  reset_rounds_tracker();
  reset_draw_hooks();
  reset_gpu_snapshots();
}

}  // namespace

void GeTest::SetUp() {
  reset_all();
  // Installs only after the reset, so the handlers start from cleared state.
  install_ge(rt);
}

void GeTest::TearDown() { reset_all(); }

// Returns void because ASSERT_TRUE needs it; a failed assertion leaves only this function, so the
// wrappers still go on to read v0.
void GeTest::call(u32 nid, std::initializer_list<u32> args) {
  ASSERT_TRUE(test_support::call_handler(rt, "sceGe_user", nid, args));
}

u32 GeTest::enqueue(u32 list, u32 stall, u32 slot) {
  call(nid::kListEnQueue, {list, stall, slot, 0});
  return v0();
}

// Lays out four consecutive words in guest memory and passes their address; a second call
// overwrites the same block.
u32 GeTest::set_callback(u32 signal, u32 signal_arg, u32 finish, u32 finish_arg) {
  rt.memory.store32(kCallbackBlock, signal);
  rt.memory.store32(kCallbackBlock + 4, signal_arg);
  rt.memory.store32(kCallbackBlock + 8, finish);
  rt.memory.store32(kCallbackBlock + 12, finish_arg);
  call(nid::kSetCallback, {kCallbackBlock});
  return v0();
}

u32 GeTest::list_sync(u32 id, u32 mode) {
  call(nid::kListSync, {id, mode});
  return v0();
}

u32 GeTest::draw_sync(u32 mode) {
  call(nid::kDrawSync, {mode});
  return v0();
}

u32 GeTest::update_stall(u32 id, u32 stall) {
  call(nid::kListUpdateStallAddr, {id, stall});
  return v0();
}

}  // namespace talvok::test
