/*
 * Checks the kernel's thread calls step by step; no run loop turns here, so threads switch only
 * inside the kernel functions the tests invoke. Each test starts with user_main running as uid 257
 * at priority 32. It then sends calls by number through call(), or uses create_thread,
 * start_thread, begin_wait and wake_waiters directly. A call acts for whichever thread is current
 * and v0() reads the current context, so after a switch the results belong to another thread.
 */
#include <gtest/gtest.h>

#include "kernel_fixture.h"
#include "talvok/kernel/interrupts.h"
#include "talvok/kernel/scheduler.h"
#include "talvok/kernel/threads.h"

namespace talvok::test {
namespace {

constexpr u32 kCreateThread = 0x446D8DE6, kStart = 0xF475845D, kExitStatus = 0x3B183E26,
              kDeleteThread = 0x9FA03CD3, kWaitEnd = 0x278C0DF5, kDelay = 0xCEADEB47,
              kGetPriority = 0x94AA61EE, kChangePriority = 0x71BC9871, kChangeAttr = 0xEA748E31,
              kExit = 0xAA73C935, kTerminate = 0x616403BA, kTerminateDelete = 0x383F7BCC,
              kStackFree = 0xD13BDE95, kSuspend = 0x9944F31F, kResume = 0x75156E8F;
using Ctx = kelprun::AllegrexContext;

class ThreadCallsTest : public KernelTest {
 protected:
  // The base fixture is set up before boot, which makes user_main uid 257; the first thread a test
  // creates therefore gets uid 258.
  void SetUp() override {
    KernelTest::SetUp();
    boot(kEntry);
  }
  u32 create(i32 priority, u32 stack_size) {
    return create_thread(rt, "t", kEntry, priority, stack_size, 0);
  }
};

TEST_F(ThreadCallsTest, StackSizesAreRoundedAndTakenFromTheTop) {
  // Sizes are rounded up to a multiple of 256 with a floor of 512: 513 becomes 768, while 0 and 1
  // become 512.
  struct Case {
    u32 requested, size;
  } cases[] = {{0, 512}, {1, 512}, {512, 512}, {513, 768}, {0x1000, 0x1000}};
  // Expected end of the next stack. Each stack ends where the one before it begins: the first, of
  // 512 bytes, starts at 0x09FBBE00, and top then moves down to that address.
  u32 top = 0x09FBC000;
  for (const Case& c : cases) {
    const u32 uid = create(32, c.requested);
    const GuestThread& t = thread(static_cast<i32>(uid));
    EXPECT_EQ(t.stack_size, c.size) << c.requested;
    EXPECT_EQ(t.stack_base, top - c.size);
    EXPECT_EQ(t.state, ThreadState::dormant);
    EXPECT_EQ(t.exit_status, 0x800201A2u);
    top -= c.size;
  }
}

TEST_F(ThreadCallsTest, CreateRefusesPrioritiesAndFailedCreationsTakeNoUid) {
  const u32 name = 0x08900000;
  rt.memory.copy_in(name, {reinterpret_cast<const u8*>("worker"), 7});
  // Priorities 8 to 119 pass and their neighbours 7 and 120 do not. Rounding 0xFFFFFFFF up to 256
  // in 32 bits would wrap to 0, so that size must be refused before it can turn into a tiny stack.
  struct Case {
    u32 priority, stack;
    u32 expected;
  } cases[] = {
      {7, 0x1000, 0x80020193},    {120, 0x1000, 0x80020193}, {32, 0x7FFFFF00, 0x80020190},
      {32, 0xFFFFFFFF, 0x80020190}, {8, 0x1000, 258},        {119, 0x1000, 259},
  };
  for (const Case& c : cases) {
    call(kThreadMan, kCreateThread, {name, kEntry, c.priority, c.stack, 0x80000000});
    EXPECT_EQ(v0(), c.expected) << c.priority << " " << std::hex << c.stack;
  }
  EXPECT_EQ(thread(258).name, "worker");
  EXPECT_EQ(thread(258).attributes, 0x80000000u);
  // Only two of the six creations succeed, as 258 and 259, so a next uid of 260 shows that the
  // four refusals used none.
  EXPECT_EQ(kernel().next_uid, 260);
}

TEST_F(ThreadCallsTest, StartPlacesTheArgumentBlockAndRefusesOneThatDoesNotFit) {
  const u32 data = 0x08900000;
  rt.memory.store32(data, 0x11223344);
  // The block lies directly below the 256-byte control area and its size is rounded up to 16, so
  // 17 bytes take 32. The stack pointer goes 64 bytes lower. A length of 3776 puts the block at
  // base + 64 and sp exactly at the base; 3777 would round to 3792 and push sp 16 bytes below the
  // stack.
  struct Case {
    u32 length, address;
    u32 result;
    u32 block_below;  // bytes between the block and the control area; 0 = no block
  } cases[] = {
      {0, data, 0, 0},
      {4, 0, 0, 0},
      {1, data, 0, 16},
      {16, data, 0, 16},
      {17, data, 0, 32},
      {0x1000 - 256 - 64, data, 0, 0x1000 - 256 - 64},  // just fits above sp
      {0x1000 - 256 - 63, data, 0x800200D2, 0},
      {0xFFFFFFFF, data, 0x800200D2, 0},  // refused before anything is copied
  };
  for (const Case& c : cases) {
    const u32 uid = create(40, 0x1000);
    GuestThread& t = thread(static_cast<i32>(uid));
    const u32 control = t.stack_base + t.stack_size - 256;
    EXPECT_EQ(start_thread(rt, t, c.length, c.address), c.result) << c.length;
    if (c.result != 0) {
      EXPECT_EQ(t.state, ThreadState::dormant);
      // The lowest word of the zeroed stack is still 0 after a refusal.
      EXPECT_EQ(rt.memory.load32(t.stack_base), 0u);
      continue;
    }
    EXPECT_EQ(t.state, ThreadState::ready);
    const u32 block = c.block_below != 0 ? control - c.block_below : 0;
    // The thread receives the exact length, not the rounded one. Without a block both arguments
    // are 0, even when a length of 4 came with a null address.
    EXPECT_EQ(t.context.gpr(Ctx::kA0), block != 0 ? c.length : 0u);
    EXPECT_EQ(t.context.gpr(Ctx::kA1), block);
    EXPECT_EQ(t.context.gpr(Ctx::kSp), (block != 0 ? block : control) - 64) << c.length;
    EXPECT_EQ(t.context.pc(), kEntry);
    if (block != 0) {
      // Guest memory is little-endian, so the first byte of 0x11223344 is 0x44; a length of 1
      // copies just this byte.
      EXPECT_EQ(rt.memory.load8(block), 0x44u);
    }
  }
}

// A dormant thread reports 0x800201A2, a started one 0x800201A4 and an unknown uid 0x80020198, the
// code that delete and wait-for-end also give for an unknown uid.
TEST_F(ThreadCallsTest, ExitStatusFollowsTheThreadsLife) {
  const u32 uid = create(40, 0x1000);
  call(kThreadMan, kExitStatus, {uid});
  EXPECT_EQ(v0(), 0x800201A2u);
  call(kThreadMan, kExitStatus, {999});
  EXPECT_EQ(v0(), 0x80020198u);
  start_thread(rt, thread(static_cast<i32>(uid)), 0, 0);
  call(kThreadMan, kExitStatus, {uid});
  EXPECT_EQ(v0(), 0x800201A4u);
  call(kThreadMan, kDeleteThread, {uid + 1});
  EXPECT_EQ(v0(), 0x80020198u);
  call(kThreadMan, kWaitEnd, {uid + 1, 0});
  EXPECT_EQ(v0(), 0x80020198u);
}

TEST_F(ThreadCallsTest, MisuseStopsTheRunWithItsMessage) {
  const u32 uid = create(40, 0x1000);
  start_thread(rt, thread(static_cast<i32>(uid)), 0, 0);
  // A marker value: if a misused call wrote any result, the check of v0() further down would no
  // longer find it.
  rt.context.v0() = 0x5555;
  call(kThreadMan, kStart, {257, 0, 0});
  EXPECT_EQ(rt.error_text(),
            "sceKernelStartThread on a thread that is not dormant: uid=257 'user_main' prio=32 "
            "running pc=0x08804000");
  call(kThreadMan, kDeleteThread, {uid});
  EXPECT_EQ(rt.error_text(),
            "sceKernelDeleteThread on a thread that is not dormant: uid=258 't' prio=40 ready "
            "pc=0x08804000");
  EXPECT_EQ(v0(), 0x5555u);  // the handler writes no result
  EXPECT_EQ(thread(258).state, ThreadState::ready);

  // One frame on the stack is enough for the kernel to count as being inside an interrupt handler,
  // where the current thread may neither end nor block.
  kernel().interrupt_frames.emplace_back();
  call(kThreadMan, kExit, {0});
  EXPECT_EQ(rt.error_text(), "Thread exit inside an interrupt handler");
  call(kThreadMan, kDelay, {10});
  EXPECT_EQ(rt.error_text(), "Blocking kernel wait inside an interrupt handler");
  EXPECT_EQ(thread(257).state, ThreadState::running);
  // The frame is removed so that the exit and delay cases below meet only the missing current
  // thread.
  kernel().interrupt_frames.clear();

  // The uid is -1 when no thread is current, as it is after all threads have ended.
  kernel().current_uid = -1;
  struct Case {
    u32 nid;
    const char* message;
  } cases[] = {
      {kGetPriority, "sceKernelGetThreadCurrentPriority without a current thread"},
      {kChangeAttr, "sceKernelChangeCurrentThreadAttr without a current thread"},
      {kExit, "Thread exit without a current thread"},
      {kDelay, "Kernel wait without a current thread"},
  };
  for (const Case& c : cases) {
    rt.clear_stop();
    call(kThreadMan, c.nid, {0, 0});
    EXPECT_EQ(rt.error_text(), c.message);
  }
}

TEST_F(ThreadCallsTest, PriorityAndAttributeCalls) {
  call(kThreadMan, kGetPriority);
  EXPECT_EQ(v0(), 32u);
  thread(257).attributes = 0xF0;
  // The first argument names the bits to clear and the second the bits to set: 0xF0 without 0x30
  // is 0xC0, and adding 0x1 gives 0xC1.
  call(kThreadMan, kChangeAttr, {0x30, 0x1});
  EXPECT_EQ(thread(257).attributes, 0xC1u);
  // Keeping the caller's priority does not switch; raising another above it does.
  const u32 uid = create(40, 0x1000);
  start_thread(rt, thread(static_cast<i32>(uid)), 0, 0);
  // No guest code made this call, so the return address is set by hand; the kernel takes it as the
  // place where the caller resumes.
  rt.context.ra() = 0x08804444;
  // Uid 0 stands for the caller and priority 0 for the caller's own priority.
  call(kThreadMan, kChangePriority, {0, 0});
  EXPECT_EQ(v0(), 0u);
  EXPECT_EQ(kernel().current_uid, 257);
  EXPECT_EQ(rt.context.pc(), 0x08804444u);  // resumes after the call
  call(kThreadMan, kChangePriority, {uid, 120});
  EXPECT_EQ(v0(), 0x80020193u);
  call(kThreadMan, kChangePriority, {999, 20});
  EXPECT_EQ(v0(), 0x80020198u);
  // Priority 20 beats user_main's 32, so the switch happens inside the call. From here v0() would
  // read the new thread's register, and the caller's result has to be looked up in its saved
  // context.
  call(kThreadMan, kChangePriority, {uid, 20});
  EXPECT_EQ(kernel().current_uid, static_cast<i32>(uid));
  EXPECT_EQ(rt.context.pc(), kEntry);
  EXPECT_EQ(thread(257).state, ThreadState::ready);
  EXPECT_EQ(thread(257).context.pc(), 0x08804444u);
  EXPECT_EQ(thread(257).context.v0(), 0u);
}

TEST_F(ThreadCallsTest, DeleteFreesTheStackAndWaitingOnADormantThreadReturnsAtOnce) {
  const u32 uid = create(40, 0x1000);
  // The base is read first because deletion removes the thread record, and it is the key of the
  // stack's block in the partition.
  const u32 base = thread(static_cast<i32>(uid)).stack_base;
  call(kThreadMan, kWaitEnd, {uid, 0});
  EXPECT_EQ(v0(), 0u);
  EXPECT_EQ(thread(257).state, ThreadState::running);
  call(kThreadMan, kDeleteThread, {uid});
  EXPECT_EQ(v0(), 0u);
  EXPECT_FALSE(kernel().threads.contains(static_cast<i32>(uid)));
  EXPECT_FALSE(kernel().partition.blocks.contains(base));
}

// A terminated thread leaves its wait and becomes dormant with the "terminated" status; the
// threads waiting for its end wake. A thread cannot terminate itself or a dormant thread.
TEST_F(ThreadCallsTest, TerminateReleasesTheWaitAndWakesTheEndWaiters) {
  const i32 a = static_cast<i32>(create(40, 0x1000));
  const i32 w = static_cast<i32>(create(40, 0x1000));
  // Both threads have priority 40, so the order of the starts decides who runs first when
  // user_main blocks: a, then w.
  start_thread(rt, thread(a), 0, 0);
  start_thread(rt, thread(w), 0, 0);
  call(kThreadMan, kWaitEnd, {u32(a), 0});  // main waits for a's end; a runs
  ASSERT_EQ(kernel().current_uid, a);
  // No semaphore 5 exists; begin_wait needs only a type and an id to park the current thread.
  WaitRecord wait;
  wait.type = WaitType::sema;
  wait.id = 5;
  begin_wait(rt, rt.context, wait);  // a waits on a semaphore; w runs
  ASSERT_EQ(kernel().current_uid, w);
  call(kThreadMan, kTerminate, {u32(a)});
  EXPECT_EQ(v0(), 0u);
  EXPECT_EQ(thread(a).state, ThreadState::dormant);
  EXPECT_EQ(thread(a).wait.type, WaitType::none);
  EXPECT_EQ(thread(a).exit_status, 0x800201ACu);
  // Terminate makes user_main ready but does not switch to it, although 32 beats 40. The thread w
  // stays current, which is why its own uid is refused below as a thread terminating itself.
  EXPECT_EQ(thread(257).state, ThreadState::ready) << "the end waiter wakes";
  const struct {
    u32 uid, expected;
  } refusals[] = {{u32(a), 0x800201A2}, {u32(w), 0x80020197}, {999, 0x80020198}};
  for (const auto& r : refusals) {
    call(kThreadMan, kTerminate, {r.uid});
    EXPECT_EQ(v0(), r.expected) << r.uid;
    call(kThreadMan, kTerminateDelete, {r.uid});
    EXPECT_EQ(v0(), r.expected) << r.uid;
  }
}

// A suspended ready thread leaves the processor until its resume; a suspended waiting thread
// keeps its wait and, when the wait ends, stays off until the resume. Terminate lifts it.
TEST_F(ThreadCallsTest, SuspendHoldsAThreadOffTheProcessorUntilItsResume) {
  const i32 a = static_cast<i32>(create(40, 0x1000));
  const i32 b = static_cast<i32>(create(40, 0x1000));
  start_thread(rt, thread(a), 0, 0);
  start_thread(rt, thread(b), 0, 0);
  const u32 main_uid = static_cast<u32>(kernel().current_uid);
  call(kThreadMan, kSuspend, {u32(a)});
  EXPECT_EQ(v0(), 0u);
  EXPECT_EQ(thread(a).state, ThreadState::suspended);
  // In order: a is already suspended, user_main would suspend itself, 999 is unknown, and b was
  // never suspended.
  const struct {
    u32 function, uid, expected;
  } refusals[] = {{kSuspend, u32(a), 0x800201A3}, {kSuspend, main_uid, 0x80020197},
                  {kSuspend, 999, 0x80020198},    {kResume, u32(b), 0x800201A5},
                  {kResume, 999, 0x80020198}};
  for (const auto& r : refusals) {
    call(kThreadMan, r.function, {r.uid});
    EXPECT_EQ(v0(), r.expected) << std::hex << r.function << " " << r.uid;
  }
  // The thread a was started before b at the same priority and would run first if it were not
  // suspended.
  call(kThreadMan, kDelay, {100});  // main sleeps: b runs, a may not
  ASSERT_EQ(kernel().current_uid, b);
  WaitRecord wait;
  wait.type = WaitType::sema;
  wait.id = 5;
  // With a suspended and b waiting, nothing is ready, so the clock moves on to the end of
  // user_main's delay.
  begin_wait(rt, rt.context, wait);  // b waits; main wakes after its delay
  ASSERT_EQ(u32(kernel().current_uid), main_uid);
  call(kThreadMan, kSuspend, {u32(b)});
  EXPECT_EQ(thread(b).state, ThreadState::waiting) << "its wait goes on";
  // The suspension is kept apart from the state: b reads as waiting until this wake, and then goes
  // to suspended where other waiters become ready.
  wake_waiters(rt, WaitType::sema, 5, 0);
  EXPECT_EQ(thread(b).state, ThreadState::suspended) << "the wait ended while suspended";
  call(kThreadMan, kResume, {u32(a)});
  EXPECT_EQ(v0(), 0u);
  EXPECT_TRUE(thread(a).state == ThreadState::ready || thread(a).state == ThreadState::running);
  call(kThreadMan, kTerminate, {u32(b)});
  EXPECT_EQ(thread(b).state, ThreadState::dormant);
  EXPECT_FALSE(thread(b).suspended);
  call(kThreadMan, kSuspend, {u32(b)});
  EXPECT_EQ(v0(), 0x800201A2u) << "a dormant thread";
}

TEST_F(ThreadCallsTest, TerminateDeleteFreesTheStackAndTheUid) {
  const i32 a = static_cast<i32>(create(40, 0x1000));
  start_thread(rt, thread(a), 0, 0);
  const u32 base = thread(a).stack_base;
  call(kThreadMan, kTerminateDelete, {u32(a)});
  EXPECT_EQ(v0(), 0u);
  EXPECT_FALSE(kernel().threads.contains(a));
  EXPECT_FALSE(kernel().partition.blocks.contains(base));
}

// The free size is the untouched run of the zeroed stack from its low end.
TEST_F(ThreadCallsTest, StackFreeSizeCountsTheUntouchedLowEnd) {
  const u32 uid = create(40, 0x1000);
  // Creation leaves the whole stack zero, so a thread that has not started counts all 0x1000
  // bytes, control area included.
  call(kThreadMan, kStackFree, {uid});
  EXPECT_EQ(v0(), 0x1000u);
  // Bytes 0 to 99 stay zero and the count stops at the first non-zero byte, giving 100.
  rt.memory.store8(thread(static_cast<i32>(uid)).stack_base + 100, 1);
  call(kThreadMan, kStackFree, {uid});
  EXPECT_EQ(v0(), 100u);
  // Uid 0 asks about the running thread.
  call(kThreadMan, kStackFree, {0});
  EXPECT_LT(v0(), thread(257).stack_size) << "the running thread has used its stack";
  call(kThreadMan, kStackFree, {999});
  EXPECT_EQ(v0(), 0x80020198u);
}

TEST_F(ThreadCallsTest, DescribeThreadNamesTheWait) {
  GuestThread t;
  t.uid = 263;
  t.name = "Main";
  t.priority = 17;
  t.state = ThreadState::waiting;
  t.wait.type = WaitType::sema;
  t.wait.id = 270;
  t.context.pc() = 0x0880ABC0;
  EXPECT_EQ(describe_thread(t), "uid=263 'Main' prio=17 waiting on sema 270 pc=0x0880ABC0");
  // The wait record still holds semaphore 270, but it is printed only while the state is waiting.
  t.state = ThreadState::dormant;
  EXPECT_EQ(describe_thread(t), "uid=263 'Main' prio=17 dormant pc=0x0880ABC0");
}

TEST_F(ThreadCallsTest, GuestNamesAreAtMost32BytesWithTheTerminator) {
  const u32 at = 0x08900000;
  const std::string longest(31, 'n');
  rt.memory.copy_in(at, {reinterpret_cast<const u8*>(longest.c_str()), 32});
  EXPECT_EQ(guest_name(rt, at), longest);
  EXPECT_EQ(guest_name(rt, 0), "");
  // This overwrites the terminator, the 32nd byte. A name with no zero in its first 32 bytes
  // throws instead of being cut short.
  rt.memory.store8(at + 31, 'x');
  EXPECT_THROW(guest_name(rt, at), kelprun::Error);
}

}  // namespace
}  // namespace talvok::test
