// Guest programs run on the booted kernel through run_booted.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "booted_threads_program.h"
#include "kelprun/env.h"
#include "kelprun/hle.h"
#include "support/booted_drawing.h"
#include "support/booted_run.h"
#include "support/sha1.h"
#include "talvok/gpu/gpu_state.h"
#include "talvok/gpu/render_pool.h"
#include "talvok/kernel/kernel_state.h"

namespace {

std::vector<unsigned> words(const std::vector<kelprun::u8>& bytes, std::size_t count) {
  std::vector<unsigned> out(count);
  std::memcpy(out.data(), bytes.data(), count * 4);
  return out;
}

// The worker's priority (0x30) is below the first thread's, so it runs only once the first
// thread waits for its end; the wait then returns 0.
const std::vector<unsigned> kThreadsResult = {1, 0x100, 0, 0x200, 8, 0xCAFE0001u, 0xCAFE0002u, 0, 0x300};

void expect_threads_run(const test_support::RecompiledRun& run) {
  EXPECT_EQ(run.stop_reason, test_support::kAllThreadsEnded);
  EXPECT_EQ(words(run.result, kThreadsResult.size()), kThreadsResult);
}

// The wait for the worker's end stores outside guest memory, as a guest's bad store does: the
// run throws while both threads, the main thread's wait and the worker, are in the kernel.
void fail_the_wait(kelprun::Runtime& runtime) {
  kelprun::register_hle(runtime, "ThreadManForUser", test_support::nid_of_name("sceKernelWaitThreadEnd"),
                        [](kelprun::Runtime& rt, kelprun::AllegrexContext&) { rt.memory.store32(0, 1); });
}

void expect_outside_memory_error(const std::function<void()>& run) {
  try {
    run();
    ADD_FAILURE() << "the run did not throw";
  } catch (const kelprun::Error& error) {
    EXPECT_NE(std::string(error.what()).find("Guest memory access outside"), std::string::npos) << error.what();
  }
}

TEST(BootedRun, WorkerThreadRunsWithItsArgumentsAndTheFirstThreadWaitsForIt) {
  expect_threads_run(test_support::run_booted(booted_threads_program(), {}));
}

TEST(BootedRun, AGuestErrorEndsTheKernelAndTheNextRunStartsClean) {
  expect_outside_memory_error([] { test_support::run_booted(booted_threads_program(), fail_the_wait); });
  EXPECT_TRUE(talvok::kernel().threads.empty());
  expect_threads_run(test_support::run_booted(booted_threads_program(), {}));
}

TEST(BootedRun, AGuestErrorEndsTheDrawingAndItsSwitches) {
  expect_outside_memory_error([] {
    test_support::run_booted_drawing(booted_threads_program(), fail_the_wait, 10000000, {},
                                     {{"TALVOK_RENDER_THREADS", "4"}, {"TALVOK_GE_STATS", "1"}});
  });
  EXPECT_TRUE(talvok::kernel().threads.empty());
  EXPECT_EQ(talvok::render_pool().running_threads(), 0u);
  EXPECT_EQ(talvok::gpu_state().raster.runtime, nullptr);  // no pointer to the ended run's Runtime
  for (const char* name : {"TALVOK_RENDER_FRAMES", "TALVOK_RENDER_THREADS", "TALVOK_GE_STATS"}) {
    EXPECT_FALSE(kelprun::env_value(name).has_value()) << name;
  }
  // The next run sets only its own switches.
  bool ge_stats_set = true;
  expect_threads_run(test_support::run_booted_drawing(
      booted_threads_program(), [&](kelprun::Runtime&) { ge_stats_set = kelprun::env_value("TALVOK_GE_STATS").has_value(); },
      10000000));
  EXPECT_FALSE(ge_stats_set);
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
