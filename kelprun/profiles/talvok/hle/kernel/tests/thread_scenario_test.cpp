#include <gtest/gtest.h>

#include "guest_script.h"
#include <algorithm>

#include "kelprun/dispatch.h"
#include "kelprun/format.h"
#include "kernel_fixture.h"
#include "talvok/kernel/kernel_snapshot.h"
#include "talvok/kernel/scheduler.h"
#include "talvok/kernel/threads.h"
#include "talvok/kernel/virtual_time.h"

namespace talvok::test {
namespace {

constexpr u32 kNoThread = 0x80020198;

// Guest threads that create, start, delay, wait for, reprioritise and end each other.
class ThreadScenarioTest : public KernelTest {
 protected:
  void write_scenario() {
    ScriptWriter w(rt);
    const u32 script_a = w.begin();
    w.log().call(Import::DelayThread, {1000}).log().finish(7);
    const u32 script_b = w.begin();
    w.log()
        .call(Import::DelayThread, {0})
        .log()
        .call(Import::ChangePriority, {0, 45})
        .log()
        .call(Import::DelayThread, {2000})
        .log()
        .call(Import::ExitThread, {3});
    const u32 script_c = w.begin();
    w.log()
        .call(Import::GetThreadId)
        .log()
        .call(Import::ChangePriority, {259, 30})
        .log()
        .call(Import::WaitThreadEnd, {259, 0})
        .log()
        .call(Import::ExitStatus, {259})
        .log()
        .call(Import::ExitThread, {0});
    const u32 arg_a = w.argument_for(script_a);
    const u32 arg_b = w.argument_for(script_b);
    const u32 arg_c = w.argument_for(script_c);
    timeout_ = w.word(500);
    const u32 name_a = w.string("A"), name_b = w.string("B"), name_c = w.string("C");
    const u32 script_main = w.begin();
    w.log()
        .call(Import::CreateThread, {name_a, kInterpreter, 20, 0x1000, 0})
        .call(Import::CreateThread, {name_b, kInterpreter, 32, 0x1000, 0})
        .call(Import::CreateThread, {name_c, kInterpreter, 40, 0x1000, 0})
        .call(Import::StartThread, {258, 4, arg_a})
        .log()
        .call(Import::StartThread, {259, 4, arg_b})
        .call(Import::StartThread, {260, 4, arg_c})
        .call(Import::WaitThreadEnd, {258, timeout_})
        .log()
        .call(Import::WaitThreadEnd, {258, 0})
        .log()
        .call(Import::ExitStatus, {258})
        .log()
        .call(Import::DeleteThread, {258})
        .call(Import::ExitStatus, {258})
        .log()
        .call(Import::ExitDeleteThread, {0});
    w.set_main_script(script_main);
  }

  void start() {
    register_guest_code(rt);
    write_scenario();
    boot(kMainEntry);
  }

  std::vector<LogEntry> expected_log() const {
    return {
        {257, 0, 0},            // main starts
        {258, 0, 0},            // A, more urgent, runs as soon as it is started
        {257, 0, 0},            // A delays: main resumes after its start call
        {259, 0, 0},            // main waits for A (500 µs timeout): B runs
        {259, 0, 0},            // B's zero delay: nothing else of its priority is ready
        {260, 0, 0},            // B lowered to 45: C (40) takes over
        {260, 0, 260},          // C's own id
        {259, 0, 0},            // C raised B to 30: B runs before C's call returns
        {260, 0, 0},            // B delays 2000: C resumes after its priority call
        {257, 500, kTimeout},   // all wait: the clock jumps to main's timeout
        {258, 1000, 0},         // then to A's delay
        {257, 1000, 0},         // A returned: main's wait for its end succeeds
        {257, 1000, 7},         // A's exit status is its entry function's v0
        {257, 1000, kNoThread}, // A deleted
        {259, 2000, 0},         // main exited and deleted: the clock jumps to B's delay
        {260, 2000, 0},         // B's exit ends C's wait
        {260, 2000, 3},         // B's exit status
    };
  }

  u32 timeout_ = 0;
};

TEST_F(ThreadScenarioTest, RunsInPriorityAndVirtualTimeOrderUntilAllThreadsEnd) {
  start();
  kelprun::run_loop(rt, rt.context.pc(), 100000);
  EXPECT_EQ(rt.error_text(), "All PSP threads have ended");
  EXPECT_EQ(read_log(rt), expected_log());
  EXPECT_EQ(rt.memory.load32(timeout_), 0u);  // a timed-out wait leaves 0 in its variable
  const KernelState& k = kernel();
  EXPECT_EQ(k.virtual_time_us, 2000u);
  EXPECT_EQ(k.current_uid, -1);
  ASSERT_EQ(k.threads.size(), 2u);  // main and A were deleted
  EXPECT_EQ(k.threads.at(259).state, ThreadState::dormant);
  EXPECT_EQ(k.threads.at(259).exit_status, 3u);
  EXPECT_EQ(k.threads.at(260).state, ThreadState::dormant);
  // Deleted threads gave their stacks back: the interrupt stack and two stacks remain.
  EXPECT_EQ(k.partition.blocks.size(), 3u);
}

TEST_F(ThreadScenarioTest, SnapshotRestoreGivesTheSameBytesAndTheSameContinuation) {
  start();
  const u32 marker = kLogAddress - 4;
  // An event that owns its data: it adds its time to a marker word.
  schedule_timed_event(700, [marker](kelprun::Runtime& runtime, u64 time) {
    runtime.memory.store32(marker, runtime.memory.load32(marker) + static_cast<u32>(time));
  });
  // Stop in the middle: main has timed out, A and B delay, C waits, the event is due.
  kelprun::run_loop(rt, rt.context.pc(), 40);
  ASSERT_EQ(rt.error_text(), "Dispatch limit reached at " + kelprun::format_hex32(rt.context.pc()));
  ASSERT_EQ(read_log(rt).size(), 10u);
  ASSERT_EQ(kernel().timed_events.size(), 1u);

  kernel_snapshot(3, true);
  std::vector<u8> saved_bytes;
  serialize_kernel(saved_bytes, rt.context);
  const std::vector<u8> saved_ram(rt.memory.ram_base(), rt.memory.ram_base() + rt.memory.ram_size());
  const kelprun::AllegrexContext saved_context = rt.context;
  const u64 saved_slice = rt.slice_counter;

  kelprun::run_loop(rt, rt.context.pc(), 100000);
  ASSERT_EQ(rt.error_text(), "All PSP threads have ended");
  const std::vector<LogEntry> first_log = read_log(rt);
  const u32 first_marker = rt.memory.load32(marker);
  std::vector<u8> first_end;
  serialize_kernel(first_end, rt.context);
  EXPECT_EQ(first_log, expected_log());
  EXPECT_EQ(first_marker, 700u);

  // Change more: a thread, a wait record, an event and the partition.
  ASSERT_EQ(create_thread(rt, "extra", kInterpreter, 50, 0x800, 0), 261u);
  kernel().threads.at(260).wait.type = WaitType::sema;
  schedule_timed_event(5, [](kelprun::Runtime&, u64) {});
  kernel().partition.allocate_low(0x100, 256);
  kernel().virtual_time_us = 99999;

  kernel_snapshot(3, false);
  std::copy(saved_ram.begin(), saved_ram.end(), rt.memory.ram_base());
  rt.context = saved_context;
  rt.slice_counter = saved_slice;
  std::vector<u8> restored_bytes;
  serialize_kernel(restored_bytes, rt.context);
  EXPECT_EQ(restored_bytes, saved_bytes);

  kelprun::run_loop(rt, rt.context.pc(), 100000);
  EXPECT_EQ(rt.error_text(), "All PSP threads have ended");
  EXPECT_EQ(read_log(rt), first_log);
  EXPECT_EQ(rt.memory.load32(marker), first_marker);  // the event ran again, once
  std::vector<u8> second_end;
  serialize_kernel(second_end, rt.context);
  EXPECT_EQ(second_end, first_end);
}

TEST_F(ThreadScenarioTest, EqualPrioritiesKeepTheRunningThreadUntilItWaitsThenDeadlock) {
  register_guest_code(rt);
  ScriptWriter w(rt);
  const u32 script_d = w.begin();
  w.log().call(Import::WaitThreadEnd, {257, 0}).log();
  const u32 arg_d = w.argument_for(script_d);
  const u32 name_d = w.string("D");
  const u32 script_main = w.begin();
  w.call(Import::CreateThread, {name_d, kInterpreter, 32, 0x1000, 0})
      .call(Import::StartThread, {258, 4, arg_d})  // equal priority: no switch
      .call(Import::ChangePriority, {0, 0})        // a yield: still no switch
      .log()
      .call(Import::DelayThread, {0})  // behind D
      .log()
      .call(Import::WaitThreadEnd, {258, 0});
  w.set_main_script(script_main);
  boot(kMainEntry);
  kelprun::run_loop(rt, rt.context.pc(), 100000);
  EXPECT_EQ(rt.error_text(), "Kernel deadlock: every PSP thread waits without a timeout");
  const std::vector<LogEntry> expected = {{257, 0, 0}, {258, 0, 0}, {257, 0, 0}};
  EXPECT_EQ(read_log(rt), expected);
  EXPECT_EQ(thread(257).state, ThreadState::waiting);
  EXPECT_EQ(thread(258).state, ThreadState::waiting);
}

// The slice callback of the test records at which nesting depth it switched threads.
std::vector<kelprun::i32> g_switch_depths;

void recording_slice(kelprun::Runtime& runtime, kelprun::AllegrexContext& ctx) {
  const kelprun::ThreadStamp before = kelprun::thread_stamp();
  slice_tick(runtime, ctx);
  if (!kelprun::same_thread(before)) g_switch_depths.push_back(runtime.call_depth);
}

TEST_F(ThreadScenarioTest, SliceSwitchesUnwindNestedCallsAndBothThreadsResumeIntact) {
  register_guest_code(rt);
  g_switch_depths.clear();
  ScriptWriter w(rt);
  const u32 script_p = w.begin();
  w.sum(60, 200).log().finish(0);  // about 24,000 dispatches, up to 60 deep
  const u32 script_q = w.begin();
  w.log()
      .call(Import::DelayThread, {150})
      .log()
      .sum(30, 50)
      .call(Import::DelayThread, {150})
      .log()
      .sum(30, 50)
      .log()
      .finish(0);
  const u32 arg_p = w.argument_for(script_p);
  const u32 arg_q = w.argument_for(script_q);
  const u32 name_p = w.string("P"), name_q = w.string("Q");
  const u32 script_main = w.begin();
  w.call(Import::CreateThread, {name_p, kInterpreter, 40, 0x4000, 0})
      .call(Import::CreateThread, {name_q, kInterpreter, 20, 0x4000, 0})
      .call(Import::StartThread, {258, 4, arg_p})
      .call(Import::StartThread, {259, 4, arg_q})
      .call(Import::WaitThreadEnd, {258, 0})
      .call(Import::ExitThread, {0});
  w.set_main_script(script_main);
  boot(kMainEntry);
  kelprun::set_slice_callback(recording_slice, kSliceDispatches);
  kelprun::run_loop(rt, rt.context.pc(), 1000000);

  EXPECT_EQ(rt.error_text(), "All PSP threads have ended");
  // Every sum of both threads was right, with the stack back where it was.
  EXPECT_EQ(rt.memory.load32(kSumResults + 8 * 2), 200u);
  EXPECT_EQ(rt.memory.load32(kSumResults + 8 * 2 + 4), 0u);
  EXPECT_EQ(rt.memory.load32(kSumResults + 8 * 3), 100u);
  EXPECT_EQ(rt.memory.load32(kSumResults + 8 * 3 + 4), 0u);
  // Q preempted P at the second slice (200 µs), inside P's nested calls.
  const std::vector<LogEntry> log = read_log(rt);
  ASSERT_EQ(log.size(), 5u);
  EXPECT_EQ(log[0], (LogEntry{259, 0, 0}));
  EXPECT_EQ(log[1], (LogEntry{259, 200, 0}));
  EXPECT_EQ(log[4].uid, 258u);
  EXPECT_GT(log[4].time, log[3].time);
  ASSERT_FALSE(g_switch_depths.empty());
  EXPECT_GT(*std::max_element(g_switch_depths.begin(), g_switch_depths.end()), 0);
  EXPECT_EQ(rt.call_depth, 0);
}

}  // namespace
}  // namespace talvok::test
