/*
 * Checks event flags by two routes: guest threads that block in scripts and are judged by the log
 * they leave, and host calls by NID whose result is read from v0. The first test depends on its
 * order: variables first, then each waiter's script followed by its spawn, then user_main's
 * script, because all of them go into guest memory at one advancing cursor. Uids follow creation
 * order, so the flag is 258 and the waiters A to D appear in the log as 259 to 262.
 */
#include <gtest/gtest.h>

#include "guest_scenario.h"

namespace talvok::test {
namespace {

constexpr u32 kNoFlag = 0x8002019A;
constexpr u32 kPollFailed = 0x800201AF;
constexpr u32 kCreateEventFlag = 0x55C20A00;
constexpr u32 kPoll = 0x30FD48F0;
constexpr u32 kWait = 0x402FCF22;

// AND is the mode without kOr, which is why the plain waits pass 0.
constexpr u32 kOr = 0x01, kClearAll = 0x10, kClearPattern = 0x20;

using EventFlagTest = GuestScenarioTest;

TEST_F(EventFlagTest, SetWakesSatisfiedWaitersInPriorityOrderWithTheBitsTheyFound) {
  boot_scenario();
  call(kThreadMan, kCreateEventFlag, {w.string("flag"), 0x200, 0});
  const u32 flag = v0();
  // The out variables start as ~0, a value the flag never holds here, so a wait that stores
  // nothing can be told from the failed poll, which stores 0.
  const u32 out_a = variable(~0u), out_b = variable(~0u), out_c = variable(~0u);
  const u32 out_d = variable(~0u), out_poll = variable(~0u), out_main = variable(~0u);
  const u32 timeout_b = variable(300);

  // A (10) and B (20) wait for bit 0x1 in AND mode; A clears its pattern when served.
  const u32 a = w.begin();
  w.call(Import::WaitEventFlag, {flag, 0x1, kClearPattern, out_a, 0})
      .log()
      .call(Import::ExitThread, {0});
  spawn("A", 10, a);
  const u32 b = w.begin();
  w.call(Import::WaitEventFlag, {flag, 0x1, 0, out_b, timeout_b})
      .log()
      .call(Import::ExitThread, {0});
  spawn("B", 20, b);
  const u32 c = w.begin();
  w.call(Import::WaitEventFlag, {flag, 0x6, kOr | kClearAll, out_c, 0})
      .log()
      .call(Import::ExitThread, {0});
  spawn("C", 15, c);
  const u32 d = w.begin();
  w.call(Import::WaitEventFlag, {flag, 0x100, 0, out_d, 0}).log().call(Import::ExitThread, {0});
  spawn("D", 25, d);

  main_script();
  // The delay of 0 lets the four waiters reach their waits before the first bit is set.
  w.call(Import::DelayThread, {0})
      .call(Import::SetEventFlag, {flag, 0x1})  // A takes it and clears it: B stays
      .log()
      .call(Import::PollEventFlag, {flag, 0, kOr, out_poll})  // pattern 0 in OR mode fails
      .log()
      .call(Import::SetEventFlag, {flag, 0x4})  // C in OR mode, clearing all
      .log()
      .call(Import::DelayThread, {1000})  // B times out at 300
      .log()
      .call(Import::SetEventFlag, {flag, 0xF0})
      .call(Import::ClearEventFlag, {flag, 0x30})  // keeps 0x30
      .log()
      .call(Import::WaitEventFlag, {flag, 0x10, 0, out_main, 0})  // satisfied at once
      .log()
      .call(Import::DeleteEventFlag, {flag})  // D wakes with the deletion code
      .log()
      .call(Import::SetEventFlag, {flag, 1})
      .log()
      .call(Import::ExitThread, {0});

  EXPECT_EQ(run(), "All PSP threads have ended");
  // Each entry is uid, virtual time and v0. A woken waiter logs before user_main logs the call
  // that woke it: setting 0x1 gives 259, then 257. B's time-out at 300 falls inside user_main's
  // delay, so it precedes the entry at 1000.
  const std::vector<LogEntry> expected = {
      {259, 0, 0},          {257, 0, 0},    {257, 0, kPollFailed}, {261, 0, 0},
      {257, 0, 0},          {260, 300, kTimeout},
      {257, 1000, 0},       {257, 1000, 0}, {257, 1000, 0},
      {262, 1000, kDeleted}, {257, 1000, 0}, {257, 1000, kNoFlag},
  };
  EXPECT_EQ(read_log(rt), expected);
  EXPECT_EQ(load(out_a), 0x1u);
  EXPECT_EQ(load(out_b), ~0u);  // never satisfied
  EXPECT_EQ(load(out_c), 0x4u);
  EXPECT_EQ(load(out_d), ~0u);
  EXPECT_EQ(load(out_poll), 0u);
  EXPECT_EQ(load(out_main), 0x30u);
  // The time-out variable is written back: B used up its whole 300, so 0 remains.
  EXPECT_EQ(load(timeout_b), 0u);
}

TEST_F(EventFlagTest, PollAndImmediateWaitApplyModeAndClearing) {
  // `stored` holds the bits as found, before any clearing, and a failed poll stores them too. Bits
  // 0x7 with pattern 0x3 and kClearPattern store 0x7 and leave 0x7 & ~0x3 = 0x4.
  struct Case {
    u32 bits, pattern, mode, result, stored, bits_after;
  } cases[] = {
      {0x3, 0x3, 0, 0, 0x3, 0x3},                       // AND: all bits there
      {0x1, 0x3, 0, kPollFailed, 0x1, 0x1},             // AND: one missing
      {0x1, 0x3, kOr, 0, 0x1, 0x1},                     // OR: one suffices
      {0x5, 0x0, 0, 0, 0x5, 0x5},                       // AND with pattern 0: at once
      {0x5, 0x0, kOr, kPollFailed, 0x5, 0x5},           // OR with pattern 0: never
      {0x7, 0x3, kClearPattern, 0, 0x7, 0x4},           // the pattern's bits go
      {0x7, 0x3, kClearAll | kClearPattern, 0, 0x7, 0}, // clear-all wins
  };
  for (const Case& c : cases) {
    for (const u32 nid : {kPoll, kWait}) {
      if (nid == kWait && c.result != 0) continue;  // an unsatisfied wait would block
      reboot();
      call(kThreadMan, kCreateEventFlag, {0, 0, c.bits});
      const u32 flag = v0();
      const u32 out = variable(0xDEAD);
      call(kThreadMan, nid, {flag, c.pattern, c.mode, out, 0});
      EXPECT_EQ(v0(), c.result) << std::hex << nid << " " << c.bits << " " << c.pattern;
      EXPECT_EQ(load(out), c.stored);
      EXPECT_EQ(kernel().event_flags.at(static_cast<i32>(flag)).bits, c.bits_after);
    }
  }
}

TEST_F(EventFlagTest, UnknownIdsAnswerTheEventFlagCode) {
  boot_scenario();
  // The first three NIDs are the ones the script stubs use for DeleteEventFlag, SetEventFlag and
  // ClearEventFlag.
  for (const u32 nid : {0xEF9E4C70u, 0x1FB15A32u, 0x812346E4u, kWait, kPoll}) {
    call(kThreadMan, nid, {4242, 1, 0, 0, 0});
    EXPECT_EQ(v0(), kNoFlag) << std::hex << nid;
  }
  EXPECT_FALSE(rt.stopped());
}

TEST_F(EventFlagTest, CallbacksAreRecordedButNeverRun) {
  boot_scenario();
  call(kThreadMan, 0xE81CAF8F, {w.string("umd"), 0x08804100, 77});
  // v0 holds the new callback's uid only until the next call, so the record is looked up first.
  const KernelCallback& callback = kernel().callbacks.at(static_cast<i32>(v0()));
  EXPECT_EQ(callback.name, "umd");
  EXPECT_EQ(callback.function, 0x08804100u);
  EXPECT_EQ(callback.argument, 77u);
  call(kThreadMan, 0x349D6D6C);  // the callback check
  EXPECT_EQ(v0(), 0u);
}

}  // namespace
}  // namespace talvok::test
