// Guest programs run on the booted kernel through run_booted.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "booted_threads_program.h"
#include "support/booted_run.h"

namespace {

std::vector<unsigned> words(const std::vector<kelprun::u8>& bytes, std::size_t count) {
  std::vector<unsigned> out(count);
  std::memcpy(out.data(), bytes.data(), count * 4);
  return out;
}

TEST(BootedRun, WorkerThreadRunsWithItsArgumentsAndTheFirstThreadWaitsForIt) {
  const test_support::RecompiledRun run = test_support::run_booted(booted_threads_program(), {});
  EXPECT_EQ(run.stop_reason, test_support::kAllThreadsEnded);
  // The worker's priority (0x30) is below the first thread's, so it runs only once the first
  // thread waits for its end; the wait then returns 0.
  const std::vector<unsigned> expected = {1,           0x100,       0, 0x200, 8,
                                          0xCAFE0001u, 0xCAFE0002u, 0, 0x300};
  EXPECT_EQ(words(run.result, expected.size()), expected);
}

TEST(BootedRun, InspectSeesTheRuntimeAfterTheRunAndADispatchCapStopsIt) {
  bool inspected = false;
  const test_support::RecompiledRun run = test_support::run_booted(
      booted_threads_program(), {}, 5, [&](kelprun::Runtime& runtime) {
        inspected = true;
        EXPECT_NE(runtime.error_text(), test_support::kAllThreadsEnded);
      });
  EXPECT_TRUE(inspected);
  EXPECT_NE(run.stop_reason, test_support::kAllThreadsEnded);
}

}  // namespace
