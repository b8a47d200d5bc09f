#include <gtest/gtest.h>

#include "guest_scenario.h"

namespace talvok::test {
namespace {

constexpr u32 kNoSema = 0x80020199;
constexpr u32 kCreateSema = 0xD6DA4BA1;
constexpr u32 kSignal = 0x3F53E640;
constexpr u32 kWait = 0x4E3A1105;
constexpr u32 kWaitCallbackVariant = 0x6D212BAC;

using SemaphoreTest = GuestScenarioTest;

// Four waiters by priority: A (10) needs 3, C (15) needs 5 with a 500 µs time-out, B (20)
// needs 1, D (25) needs 4. A waiter that does not fit blocks the ones behind it.
TEST_F(SemaphoreTest, SignalsServeWaitersInPriorityOrderUntilOneDoesNotFit) {
  boot_scenario();
  call(kThreadMan, kCreateSema, {w.string("sema"), 0, 0, 5});
  const u32 sema = v0();
  ASSERT_EQ(sema, 258u);
  const u32 timeout = variable(500);

  const u32 a = w.begin();
  w.log().call(Import::WaitSema, {sema, 3, 0}).log().call(Import::ExitThread, {0});
  spawn("A", 10, a);
  const u32 b = w.begin();
  w.log().call(Import::WaitSema, {sema, 1, 0}).log().call(Import::ExitThread, {0});
  spawn("B", 20, b);
  const u32 c = w.begin();
  w.log().call(Import::WaitSema, {sema, 5, timeout}).log().call(Import::ExitThread, {0});
  spawn("C", 15, c);
  const u32 d = w.begin();
  w.log().call(Import::WaitSema, {sema, 4, 0}).log().call(Import::ExitThread, {0});
  spawn("D", 25, d);

  main_script();
  w.call(Import::DelayThread, {0})
      .call(Import::SignalSema, {sema, 2})  // A needs 3: nobody is served
      .log()
      .call(Import::SignalSema, {sema, 1})  // A is served and runs at once
      .log()
      .call(Import::SignalSema, {999, 1})
      .log()
      .call(Import::WaitSema, {999, 1, 0})
      .log()
      .call(Import::DelayThread, {1000})  // C times out on the way
      .log()
      .call(Import::SignalSema, {sema, 0})  // a zero signal serves nobody new
      .log()
      .call(Import::SignalSema, {sema, 1})  // C has gone: B fits, D does not
      .log()
      .call(Import::DeleteSema, {sema})  // D wakes with the deletion code
      .log()
      .call(Import::DeleteSema, {sema})
      .log()
      .call(Import::ExitThread, {0});

  EXPECT_EQ(run(), "All PSP threads have ended");
  const std::vector<LogEntry> expected = {
      {259, 0, 0},   {261, 0, 0},      {260, 0, 0},          {262, 0, 0},
      {257, 0, 0},   {259, 0, 0},      {257, 0, 0},          {257, 0, kNoSema},
      {257, 0, kNoSema},
      {261, 500, kTimeout},  // C's time-out in virtual time
      {257, 1000, 0},        {257, 1000, 0},
      {260, 1000, 0},        {257, 1000, 0},
      {262, 1000, kDeleted}, {257, 1000, 0}, {257, 1000, kNoSema},
  };
  EXPECT_EQ(read_log(rt), expected);
  EXPECT_EQ(load(timeout), 0u);
  EXPECT_TRUE(kernel().semaphores.empty());
}

TEST_F(SemaphoreTest, ImmediateWaitsTakeTheCountWithEitherNid) {
  boot_scenario();
  call(kThreadMan, kCreateSema, {w.string("s"), 0, 4, 4});
  const u32 sema = v0();
  call(kThreadMan, kWait, {sema, 3, 0});
  EXPECT_EQ(v0(), 0u);
  call(kThreadMan, kWaitCallbackVariant, {sema, 1, 0});
  EXPECT_EQ(v0(), 0u);
  EXPECT_EQ(kernel().semaphores.at(static_cast<i32>(sema)).count, 0);
  EXPECT_EQ(kernel().semaphores.at(static_cast<i32>(sema)).name, "s");
  // No argument is checked at creation.
  call(kThreadMan, kCreateSema, {0, 0, 9, 0xFFFFFFFF});
  EXPECT_EQ(v0(), sema + 1);
  EXPECT_EQ(kernel().semaphores.at(static_cast<i32>(sema + 1)).max_count, -1);
}

TEST_F(SemaphoreTest, MisusesStopTheRunWithTheSemaphoresName) {
  struct Case {
    u32 nid, count;
    const char* message;
  } cases[] = {
      {kSignal, 3, "sceKernelSignalSema overflow on 'gate'"},  // 3 + 3 > 5
      {kSignal, 0xFFFFFFFF, "sceKernelSignalSema overflow on 'gate'"},
      {kWait, 0, "sceKernelWaitSema with an illegal count on 'gate'"},
      {kWait, 6, "sceKernelWaitSema with an illegal count on 'gate'"},
      {kWaitCallbackVariant, 0xFFFFFFFF, "sceKernelWaitSema with an illegal count on 'gate'"},
  };
  for (const Case& c : cases) {
    reboot();
    call(kThreadMan, kCreateSema, {w.string("gate"), 0, 3, 5});
    const u32 sema = v0();
    call(kThreadMan, c.nid, {sema, c.count, 0});
    EXPECT_EQ(rt.error_text(), c.message) << c.count;
    EXPECT_EQ(kernel().semaphores.at(static_cast<i32>(sema)).count, 3);
  }
}

}  // namespace
}  // namespace talvok::test
