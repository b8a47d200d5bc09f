/*
 * Checks how the scheduler orders threads, timed events and timeouts on the virtual clock. Tests
 * start from a booted kernel whose main thread, id 257, is running at time 0, and call the
 * scheduler directly or through guest calls. When no thread can run, the clock jumps to the next
 * event or wake-up, so one blocking call may run several events and come back with main current
 * again. Event actions leave their trace in guest memory, which records() reads back in the order
 * they ran.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kernel_fixture.h"
#include "talvok/kernel/scheduler.h"
#include "talvok/kernel/threads.h"
#include "talvok/kernel/virtual_time.h"

namespace talvok::test {
namespace {

constexpr u32 kVariable = 0x08900000;
constexpr u32 kRecords = 0x08900100;  // count, then (tag, time) pairs

// Records (tag, the time the event was scheduled for) in guest memory; owns its data.
TimedAction record(u32 tag) {
  return [tag](kelprun::Runtime& runtime, u64 time) {
    const u32 count = runtime.memory.load32(kRecords);
    runtime.memory.store32(kRecords + 4 + 8 * count, tag);
    runtime.memory.store32(kRecords + 8 + 8 * count, static_cast<u32>(time));
    runtime.memory.store32(kRecords, count + 1);
  };
}

class SchedulerTest : public KernelTest {
 protected:
  void SetUp() override {
    KernelTest::SetUp();
    boot(kEntry);
  }
  // Starting makes the thread ready but does not switch to it, even if it is more urgent than
  // main.
  i32 started_thread(i32 priority) {
    const i32 uid = static_cast<i32>(create_thread(rt, "t", kEntry, priority, 0x1000, 0));
    start_thread(rt, thread(uid), 0, 0);
    return uid;
  }
  std::vector<std::pair<u32, u32>> records() const {
    std::vector<std::pair<u32, u32>> out;
    for (u32 i = 0; i < rt.memory.load32(kRecords); ++i) {
      out.emplace_back(rt.memory.load32(kRecords + 4 + 8 * i), rt.memory.load32(kRecords + 8 + 8 * i));
    }
    return out;
  }
  // No semaphore 5 is created: the scheduler only compares type and id, so the wait ends by
  // timeout or by an explicit wake. A timeout_address of 0 means no timeout.
  void wait_on_sema(u32 timeout_address) {
    WaitRecord wait;
    wait.type = WaitType::sema;
    wait.id = 5;
    wait.timeout_address = timeout_address;
    begin_wait(rt, rt.context, wait);
  }
};

TEST_F(SchedulerTest, ZeroTimeoutWakesInTheSameStep) {
  // This less urgent thread would become current if main's wait lasted at all.
  started_thread(40);
  rt.memory.store32(kVariable, 0);
  rt.context.ra() = 0x08804100;
  wait_on_sema(kVariable);
  EXPECT_EQ(kernel().current_uid, 257);
  EXPECT_EQ(rt.context.v0(), 0x800201A8u);
  // A finished wait resumes at the caller's return address with its result in v0.
  EXPECT_EQ(rt.context.pc(), 0x08804100u);
  EXPECT_EQ(rt.memory.load32(kVariable), 0u);
  EXPECT_EQ(virtual_time(), 0u);
}

TEST_F(SchedulerTest, IdleJumpsRunEarlierEventsFirstAndEventsBeforeThreads) {
  schedule_timed_event(600, [](kelprun::Runtime& runtime, u64 time) {
    record(1)(runtime, time);
    schedule_timed_event(time, record(2));  // already due: runs in the same pass
    schedule_timed_event(time + 50, record(3));
  });
  schedule_timed_event(600, record(4));
  const u64 cancelled = schedule_timed_event(620, record(5));
  cancel_timed_event(cancelled);
  cancel_timed_event(12345);  // unknown ids are ignored
  call("ThreadManForUser", 0xCEADEB47, {1000});
  EXPECT_EQ(kernel().current_uid, 257);
  EXPECT_EQ(virtual_time(), 1000u);
  // Events due at the same time run in the order they were scheduled, so record 2, added while 1
  // runs, comes after 4. The event at 620 was cancelled and leaves no record.
  const std::vector<std::pair<u32, u32>> expected = {{1, 600}, {4, 600}, {2, 600}, {3, 650}};
  EXPECT_EQ(records(), expected);
  EXPECT_TRUE(kernel().timed_events.empty());
}

// The idle hook lets the clock go 300 µs at a time: the scheduler asks again until the
// moment, and an event is still run at its own time.
TEST_F(SchedulerTest, IdleHookMovesTheClockInTheStepsItAllows) {
  std::vector<std::pair<u64, u64>> asked;
  // The returned time is a limit, not a target: asked at 600 about 700, the hook answers 900 and
  // the clock still stops at 700.
  set_idle_advance_hook([&asked](u64 now, u64 moment) {
    asked.emplace_back(now, moment);
    return now + 300;
  });
  schedule_timed_event(700, record(1));
  call("ThreadManForUser", 0xCEADEB47, {1000});
  // The hook refers to the local list, so it has to be removed before the test returns.
  set_idle_advance_hook({});
  EXPECT_EQ(virtual_time(), 1000u);
  const std::vector<std::pair<u64, u64>> expected = {{0, 700}, {300, 700}, {600, 700}, {700, 1000}};
  EXPECT_EQ(asked, expected);
  EXPECT_EQ(records(), (std::vector<std::pair<u32, u32>>{{1, 700}}));
}

TEST_F(SchedulerTest, EventsRunBeforeTimeoutsAndWakesWriteTheRemainingTime) {
  struct Case {
    u64 event_time;
    u32 result;
    u32 remaining;
  } cases[] = {{1000, 0x42, 0}, {700, 0x42, 300}, {1200, 0x800201A8, 0}};
  for (const Case& c : cases) {
    // The fixture has already been set up once when the loop starts, hence TearDown first; each
    // case needs the clock back at 0 and no event left over.
    TearDown();
    SetUp();
    rt.memory.store32(kVariable, 1000);
    schedule_timed_event(c.event_time, [](kelprun::Runtime& runtime, u64) {
      wake_thread(runtime, kernel().threads.at(257), 0x42);
    });
    wait_on_sema(kVariable);
    EXPECT_EQ(rt.context.v0(), c.result) << c.event_time;
    EXPECT_EQ(rt.memory.load32(kVariable), c.remaining) << c.event_time;
    EXPECT_EQ(virtual_time(), std::min<u64>(c.event_time, 1000));
  }
}

TEST_F(SchedulerTest, RunningThreadKeepsTiesThroughSlicesAndYields) {
  // Priority 32 equals main's, so only the tie rule decides who runs.
  const i32 other = started_thread(32);
  for (int i = 0; i < 3; ++i) {
    slice_tick(rt, rt.context);
    yield_thread(rt, rt.context);
  }
  EXPECT_EQ(kernel().current_uid, 257);
  // Each slice tick adds 100 µs; the yields add nothing.
  EXPECT_EQ(virtual_time(), 300u);
  // A zero delay queues the caller behind the other thread of its priority.
  call("ThreadManForUser", 0xCEADEB47, {0});
  EXPECT_EQ(kernel().current_uid, other);
  EXPECT_EQ(thread(257).state, ThreadState::ready);
  EXPECT_GT(thread(257).ready_sequence, thread(other).ready_sequence);
}

TEST_F(SchedulerTest, InsideAnInterruptRescheduleDoesNothingButTheSliceStillCounts) {
  started_thread(8);
  // A single interrupt frame is enough to count as being inside an interrupt.
  kernel().interrupt_frames.emplace_back();
  slice_tick(rt, rt.context);
  reschedule(rt, rt.context, true);
  EXPECT_EQ(kernel().current_uid, 257);
  EXPECT_EQ(virtual_time(), 100u);
  kernel().interrupt_frames.clear();
  // With the frame gone, the next slice lets the more urgent thread 258 take over.
  slice_tick(rt, rt.context);
  EXPECT_EQ(kernel().current_uid, 258);
  EXPECT_EQ(virtual_time(), 200u);
}

TEST_F(SchedulerTest, WaiterListsOrderByPriorityOrByArrival) {
  KernelState& k = kernel();
  struct Waiter {
    i32 uid, priority;
    u64 sequence;
  } waiters[] = {{300, 40, 3}, {301, 20, 4}, {302, 40, 1}, {303, 20, 2}};
  for (const Waiter& w : waiters) {
    GuestThread& t = k.threads[w.uid];
    t.uid = w.uid;
    t.priority = w.priority;
    t.state = ThreadState::waiting;
    t.wait.type = WaitType::sema;
    t.wait.id = 9;
    t.wait.sequence = w.sequence;
  }
  k.threads[304] = k.threads[300];
  k.threads[304].uid = 304;
  k.threads[304].wait.id = 10;  // another object
  auto uids = [](const std::vector<GuestThread*>& list) {
    std::vector<i32> out;
    for (const GuestThread* t : list) out.push_back(t->uid);
    return out;
  };
  // find_waiters sorts by priority and leaves equals in id order, ignoring arrival: 301 comes
  // before 303 although it arrived later.
  EXPECT_EQ(uids(find_waiters(WaitType::sema, 9)), (std::vector<i32>{301, 303, 300, 302}));
  // Attribute 0 orders by arrival alone; 0x100 orders by priority first and by arrival among
  // equals.
  EXPECT_EQ(uids(ordered_waiters(WaitType::sema, 9, 0)), (std::vector<i32>{302, 303, 300, 301}));
  EXPECT_EQ(uids(ordered_waiters(WaitType::sema, 9, 0x100)), (std::vector<i32>{303, 301, 302, 300}));
  EXPECT_TRUE(find_waiters(WaitType::eventflag, 9).empty());
}

TEST_F(SchedulerTest, HleWaitsWakeOnlyForTheirOwnId) {
  const i32 other = started_thread(40);
  rt.context.ra() = 0x08804200;
  wait_hle(rt, rt.context, 9);
  EXPECT_EQ(kernel().current_uid, other);
  // A wake is refused for a wrong wait id, for a thread that is not waiting and for an unknown
  // thread.
  EXPECT_FALSE(wake_hle_waiter(rt, 257, 8, 1));
  EXPECT_FALSE(wake_hle_waiter(rt, other, 9, 1));
  EXPECT_FALSE(wake_hle_waiter(rt, 999, 9, 1));
  EXPECT_TRUE(wake_hle_waiter(rt, 257, 9, 77));
  // Waking only makes the thread ready; it becomes current at the next reschedule, here the yield.
  EXPECT_EQ(thread(257).state, ThreadState::ready);
  yield_thread(rt, rt.context);  // main is more urgent
  EXPECT_EQ(kernel().current_uid, 257);
  EXPECT_EQ(rt.context.v0(), 77u);
  EXPECT_EQ(rt.context.pc(), 0x08804200u);
  // The time is absolute. The other thread then sleeps until 10000, so the idle clock stops at
  // 5000, where main wakes first.
  delay_thread_until(rt, rt.context, 5000, 0x99);
  EXPECT_EQ(kernel().current_uid, other);
  call("ThreadManForUser", 0xCEADEB47, {10000});
  EXPECT_EQ(kernel().current_uid, 257);
  EXPECT_EQ(virtual_time(), 5000u);
  EXPECT_EQ(rt.context.v0(), 0x99u);
}

TEST_F(SchedulerTest, WakeWaitersWakesEveryWaiterOfTheObject) {
  const i32 other = started_thread(40);
  wait_on_sema(0);
  EXPECT_EQ(kernel().current_uid, other);
  wake_waiters(rt, WaitType::sema, 5, 0x800201B5);
  EXPECT_EQ(thread(257).state, ThreadState::ready);
  // Main is not current, so its result sits in its saved context and not in rt.context.
  EXPECT_EQ(thread(257).context.v0(), 0x800201B5u);
  wake_thread(rt, thread(other), 1);  // not waiting: nothing changes
  EXPECT_EQ(thread(other).state, ThreadState::running);
}

TEST_F(SchedulerTest, TimeCallsReadTheVirtualClockAndTheFixedBase) {
  // Beyond 32 bits on purpose: both calls return just the low word, 2500000.
  kernel().virtual_time_us = (u64{1} << 32) + 2500000;
  call("ThreadManForUser", 0x369ED59D);
  EXPECT_EQ(v0(), 2500000u);
  call("UtilsForUser", 0x91E4F6A7);
  EXPECT_EQ(v0(), 2500000u);
  kernel().virtual_time_us = 2500000;
  advance_virtual_time(250);
  call("UtilsForUser", 0x27CC57F0, {kVariable});
  // The base is 1700000000 seconds; 2500250 µs adds 2 whole seconds, and the remaining 500250 µs
  // show up in the second word of the later call.
  EXPECT_EQ(v0(), 1700000002u);
  EXPECT_EQ(rt.memory.load32(kVariable), 1700000002u);
  // With address 0 the time is still returned in v0.
  call("UtilsForUser", 0x27CC57F0, {0});
  EXPECT_EQ(v0(), 1700000002u);
  call("UtilsForUser", 0x71EC4271, {kVariable, 0});
  EXPECT_EQ(v0(), 0u);
  EXPECT_EQ(rt.memory.load32(kVariable), 1700000002u);
  EXPECT_EQ(rt.memory.load32(kVariable + 4), 500250u);
  // The base is added when the time is read, so a change shows at once: 100 + 2 = 102.
  set_clock_base(100);
  call("UtilsForUser", 0x27CC57F0, {0});
  EXPECT_EQ(v0(), 102u);
}

}  // namespace
}  // namespace talvok::test
