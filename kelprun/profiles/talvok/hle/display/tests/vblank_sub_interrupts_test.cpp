/*
 * Runs a small guest thread that waits for vertical blanks and checks which registered
 * sub-interrupt handlers run meanwhile. The thread is a ring of registered functions: wait_loop
 * enters the wait stub, after_counted_wait counts the finished wait and jumps back, until the
 * wanted number is reached. The handler notes its time and arguments in g_runs, which the tests
 * compare afterwards. Handlers must be registered and enabled before wait_blanks, which runs the
 * thread to its end.
 */
#include <gtest/gtest.h>

#include <vector>

#include "display_fixture.h"
#include "kelprun/dispatch.h"
#include "kelprun/unit_contract.h"
#include "support/hle_call.h"
#include "talvok/display/vblank_clock.h"
#include "talvok/display/vblank_sub_interrupts.h"
#include "talvok/kernel/interrupts.h"
#include "talvok/kernel/virtual_time.h"

namespace talvok::test {
namespace {

using kelprun::AllegrexContext;
using kelprun::Runtime;

constexpr u32 kRegister = 0xCA04A2B9, kRelease = 0xD61E6961, kEnable = 0xFB8E22EC, kDisable = 0x8A389411;
constexpr u32 kHandler = 0x08804100;
constexpr u32 kWaits = 0x08900000;

struct HandlerRun {
  u64 time;
  u32 sub_interrupt, argument;
  bool operator==(const HandlerRun&) const = default;
};
// Global because the registered guest functions are free functions without access to the fixture;
// SetUp empties it for each test.
std::vector<HandlerRun> g_runs;
u32 g_waits_wanted = 0;

bool handler(Runtime&, AllegrexContext& ctx) {
  g_runs.push_back({virtual_time(), ctx.a0(), ctx.a1()});
  // Jumping to ra is the handler's return.
  ctx.pc() = ctx.ra();
  return true;
}

bool wait_loop(Runtime& runtime, AllegrexContext& ctx) {
  // The count sits in guest memory and rises by one per wait, so testing for equality is enough as
  // long as the target is not below it.
  if (runtime.memory.load32(kWaits) == g_waits_wanted) {
    ctx.pc() = kThreadReturnAddress;
    return true;
  }
  // The return address is set to the counting step, so a wait is counted only once the stub has
  // returned.
  ctx.ra() = kAfterWait;
  ctx.pc() = kWaitStub;
  return true;
}

bool after_counted_wait(Runtime& runtime, AllegrexContext& ctx) {
  runtime.memory.store32(kWaits, runtime.memory.load32(kWaits) + 1);
  ctx.pc() = kLoop;
  return true;
}

class VblankSubInterruptTest : public DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    g_runs.clear();
    rt.register_function(kLoop, wait_loop, "wait_loop");
    rt.register_function(kAfterWait, after_counted_wait, "wait_loop_after");
    rt.register_function(kHandler, handler, "vblank_handler");
    // Sends the thread's wait through the import stub path, as a game's own call would go.
    rt.register_function(kWaitStub, [](Runtime& r, AllegrexContext& c) {
      return kelprun::call_import_stub(r, c, 0, kDisplay, kWaitVblankStart);
    }, "sceDisplay::wait");
    // The loop compares this word with its target, so it must start at 0.
    rt.memory.store32(kWaits, 0);
  }
  u32 interrupt_call(u32 nid, std::initializer_list<u32> args) {
    EXPECT_TRUE(test_support::call_handler(rt, "InterruptManager", nid, args));
    return v0();
  }
  void wait_blanks(u32 count) {
    g_waits_wanted = count;
    kelprun::run_loop(rt, rt.context.pc(), 100000);
    // Reaching the wanted count sends the thread to kThreadReturnAddress. With no thread left the
    // runtime stops with this text, which here means a normal end.
    EXPECT_EQ(rt.error_text(), "All PSP threads have ended");
  }
};

TEST_F(VblankSubInterruptTest, AnEnabledHandlerRunsAtEveryBlankWithItsNumberAndArgument) {
  ASSERT_EQ(interrupt_call(kRegister, {kVblankInterrupt, 0, kHandler, 0x55}), 0u);
  ASSERT_EQ(interrupt_call(kRegister, {kVblankInterrupt, 3, kHandler, 0x66}), 0u);
  // Slot 3 is enabled before slot 0, yet slot 0 is expected first at each blank.
  ASSERT_EQ(interrupt_call(kEnable, {kVblankInterrupt, 3}), 0u);
  ASSERT_EQ(interrupt_call(kEnable, {kVblankInterrupt, 0}), 0u);
  wait_blanks(4);
  std::vector<HandlerRun> expected;
  for (u64 n = 1; n <= 4; ++n) {
    expected.push_back({vblank_start_time(n), 0, 0x55});
    expected.push_back({vblank_start_time(n), 3, 0x66});
  }
  EXPECT_EQ(g_runs, expected);
  // Four blanks with two enabled handlers each.
  EXPECT_EQ(vblank_sub_interrupts().raised, 8u);
}

TEST_F(VblankSubInterruptTest, DisabledOrReleasedHandlersDoNotRun) {
  ASSERT_EQ(interrupt_call(kRegister, {kVblankInterrupt, 0, kHandler, 1}), 0u);
  ASSERT_EQ(interrupt_call(kRegister, {kVblankInterrupt, 1, kHandler, 2}), 0u);
  // Both slots are enabled first, so it is the disable and the release that keep the handlers from
  // running.
  ASSERT_EQ(interrupt_call(kEnable, {kVblankInterrupt, 0}), 0u);
  ASSERT_EQ(interrupt_call(kEnable, {kVblankInterrupt, 1}), 0u);
  ASSERT_EQ(interrupt_call(kDisable, {kVblankInterrupt, 0}), 0u);
  ASSERT_EQ(interrupt_call(kRelease, {kVblankInterrupt, 1}), 0u);
  wait_blanks(3);
  EXPECT_TRUE(g_runs.empty());
}

TEST_F(VblankSubInterruptTest, CallsOnOtherInterruptsOrEmptySlotsAreRefused) {
  // Fills slot 2 for the taken slot case; slot 5 stays empty for the last two.
  ASSERT_EQ(interrupt_call(kRegister, {kVblankInterrupt, 2, kHandler, 0}), 0u);
  const struct {
    const char* what;
    u32 nid, interrupt, slot;
    u32 error;
  } cases[] = {
      {"another interrupt", kRegister, 29, 0, 0x80020065},
      {"a slot past the last", kEnable, kVblankInterrupt, kVblankSubInterrupts, 0x80020065},
      {"a taken slot", kRegister, kVblankInterrupt, 2, 0x80020067},
      {"enabling an empty slot", kEnable, kVblankInterrupt, 5, 0x80020068},
      {"releasing an empty slot", kRelease, kVblankInterrupt, 5, 0x80020068},
  };
  for (const auto& c : cases) {
    // One argument list serves all the calls; enable and release are given the handler and
    // argument too.
    EXPECT_EQ(interrupt_call(c.nid, {c.interrupt, c.slot, kHandler, 0}), c.error) << c.what;
  }
}

}  // namespace
}  // namespace talvok::test
