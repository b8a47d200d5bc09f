// Display lists written by guest programs with the SDK's writer, run by the GE on the booted
// kernel: callbacks as interrupts, stalls and syncs as the guest sees them.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "booted_ge_program.h"
#include "booted_ge_wait_program.h"
#include "kelprun/runtime.h"
#include "support/booted_run.h"
#include "talvok/gpu/ge.h"
#include "talvok/gpu/gpu_state.h"
#include "talvok/kernel/kernel_state.h"

namespace {

using kelprun::u32;

std::vector<u32> words(const std::vector<kelprun::u8>& bytes, std::size_t count) {
  std::vector<u32> out(count);
  std::memcpy(out.data(), bytes.data(), count * 4);
  return out;
}

struct GeRun {
  test_support::RecompiledRun run;
  talvok::GeState ge;
  u32 vertex_address = 0;
  u32 index_address = 0;
};

GeRun run_with_ge(const test_support::RecompiledProgram& program, u32 sdk_version) {
  talvok::reset_gpu_state();
  GeRun out;
  out.run = test_support::run_booted(
      program,
      [&](kelprun::Runtime& runtime) {
        talvok::install_ge(runtime);
        talvok::kernel().sdk_version = sdk_version;
      },
      10000000,
      [&](kelprun::Runtime&) {
        out.ge = talvok::ge_state();
        out.vertex_address = talvok::gpu_state().addresses.vertex_address;
        out.index_address = talvok::gpu_state().addresses.index_address;
      });
  talvok::reset_ge_state();
  talvok::reset_gpu_state();
  return out;
}

class BootedGe : public ::testing::TestWithParam<u32> {};

TEST_P(BootedGe, CallbacksRunAsInterruptsAndTheQueueRunsOnWhenTheyReturn) {
  const u32 sdk_version = GetParam();
  const GeRun r = run_with_ge(booted_ge_program(), sdk_version);
  ASSERT_EQ(r.run.stop_reason, test_support::kAllThreadsEnded);
  const std::vector<u32> head = words(r.run.result, 5);
  EXPECT_EQ(head[0], 0x04000000u);
  EXPECT_EQ(head[1], 0u);  // callback slot
  const u32 signal_end = head[2], finish_end = head[3];
  EXPECT_EQ(head[4], 0u);  // the writer had room
  const bool after_end = sdk_version >= 0x2000011;
  const std::vector<u32> expected = {
      0x04000000, 0, signal_end, finish_end, 0,
      // The signal callback, inside sceGeListEnQueue: its arguments, the list stalled at the
      // first stall, running once the stall moves, and a list enqueued behind it.
      0x5100, 0x77, 0x5A, after_end ? signal_end + 4 : 0, 3, 0, 2, 1, 1,
      // Back in the thread with the list's id; the list stalled at the moved stall.
      0x1000, 0, 3, 3,
      // The stall update lets the list finish; its finish callback sees the second list
      // still queued, which then runs before the thread resumes.
      0xF100, 0x99, 0xF0, after_end ? finish_end + 4 : 0, 1, 0,
      0x2000, 0, 0, 0, 0x80000100};
  EXPECT_EQ(words(r.run.result, expected.size()), expected);
  EXPECT_EQ(r.ge.lists_enqueued, 2u);
  EXPECT_EQ(r.ge.lists_completed, 2u);
  EXPECT_EQ(r.ge.signal_callbacks_raised, 1u);
  EXPECT_EQ(r.ge.finish_callbacks_raised, 1u);
  EXPECT_TRUE(r.ge.queue.empty());
  EXPECT_EQ(r.vertex_address, 0x08400000u);  // from the called list
  EXPECT_EQ(r.index_address, 0x08500000u);   // from the second list
}

INSTANTIATE_TEST_SUITE_P(SdkVersions, BootedGe, ::testing::Values(0x6060010u, 0x2000011u, 0x2000010u, 0u));

TEST(BootedGeWait, WaitOnAStalledListStopsTheRun) {
  const GeRun r = run_with_ge(booted_ge_wait_program(), 0);
  EXPECT_EQ(r.run.stop_reason, "sceGeListSync would have to wait for unfinished list 0");
  EXPECT_EQ(words(r.run.result, 2), (std::vector<u32>{0, 0}));
  EXPECT_EQ(r.ge.queue.size(), 1u);
}

}  // namespace
