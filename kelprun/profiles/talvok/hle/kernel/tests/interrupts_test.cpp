/*
 * Checks that interrupt handlers and guest functions called from HLE borrow a thread's processor
 * state and give it back unharmed. Host functions registered at fixed guest addresses play the
 * guest code and note what they saw in two global vectors, which SetUp empties before each test.
 * Handlers registered under TalvokTest raise interrupts, copy the context or start a guest call,
 * so that a script can place these steps between its other calls. The tests then compare the
 * notes, the marker word, the script's log and the kernel's frame lists.
 */
#include <gtest/gtest.h>

#include <vector>

#include "guest_script.h"
#include "kelprun/dispatch.h"
#include "kelprun/hle.h"
#include "kernel_fixture.h"
#include "talvok/kernel/interrupts.h"
#include "talvok/kernel/threads.h"

namespace talvok::test {
namespace {

using Ctx = kelprun::AllegrexContext;
using kelprun::Runtime;

constexpr u32 kIrqHandler = 0x08806000;
constexpr u32 kDouble = 0x08806100;
constexpr u32 kBlocking = 0x08806200;
constexpr u32 kBlockingAfter = 0x08806210;
constexpr u32 kMarker = 0x08A2FFF0;

struct IrqRun {
  u32 a0, a1, a2, sp, ra;
  i32 uid;
  bool inside;
};
// Filled by irq_handler with one entry per run, in the order of the runs. It outlives a test, so
// SetUp must clear it.
std::vector<IrqRun> g_irq_runs;
std::vector<u32> g_sp_in_call;

// An interrupt handler that records what it was given and then clobbers every register.
bool irq_handler(Runtime&, Ctx& ctx) {
  g_irq_runs.push_back({ctx.a0(), ctx.a1(), ctx.a2(), ctx.sp(), ctx.ra(), current_thread_id(),
                        in_interrupt()});
  // Must be read before the loop below, which overwrites ra too; the handler ends by jumping back
  // to it.
  const u32 ra = ctx.ra();
  // Word 0 is the zero register and stays as it is. Each other word gets its own junk value, so a
  // register that is not restored differs from the copy taken before the interrupt.
  for (u32 i = 1; i < Ctx::kWordCount; ++i) ctx.words[i] = 0xDEAD0000u + i;
  ctx.pc() = ra;
  return true;
}

bool double_it(Runtime&, Ctx& ctx) {
  g_sp_in_call.push_back(ctx.sp());
  ctx.v0() = ctx.a0() * 2;
  ctx.pc() = ctx.ra();
  return true;
}

// A guest function that blocks in a delay before it answers.
bool blocking(Runtime& runtime, Ctx& ctx) {
  // The delay call below needs ra for itself, so the caller's ra waits on the guest stack.
  // blocking_after loads it from the same slot and takes the 8 bytes back; the two must agree on
  // this layout.
  ctx.sp() -= 8;
  runtime.memory.store32(ctx.sp(), ctx.ra());
  ctx.a0() = 100;
  // When the delay returns, the thread goes on at blocking_after. The function is cut in two here
  // because a host function cannot be left halfway while its thread waits.
  ctx.ra() = kBlockingAfter;
  ctx.pc() = stub_address(Import::DelayThread);
  return true;
}

bool blocking_after(Runtime& runtime, Ctx& ctx) {
  ctx.ra() = runtime.memory.load32(ctx.sp());
  ctx.sp() += 8;
  // Ten times the uid, 2570 for thread 257, leaves the last digit at zero for the continuation to
  // put its own result there.
  ctx.v0() = static_cast<u32>(current_thread_id()) * 10;
  ctx.pc() = ctx.ra();
  return true;
}

class InterruptsTest : public KernelTest {
 protected:
  void SetUp() override {
    KernelTest::SetUp();
    g_irq_runs.clear();
    g_sp_in_call.clear();
    register_guest_code(rt);
    rt.register_function(kIrqHandler, irq_handler, "irq_handler");
    rt.register_function(kDouble, double_it, "double_it");
    rt.register_function(kBlocking, blocking, "blocking");
    rt.register_function(kBlockingAfter, blocking_after, "blocking_after");
    // Copies the context as the probing call finds it, together with the number of handler runs so
    // far. That number shows whether an interrupt ran before or after the probe.
    kelprun::register_hle(rt, "TalvokTest", 2, [this](Runtime&, Ctx& ctx) {
      probes.push_back(ctx);
      irq_counts.push_back(static_cast<u32>(g_irq_runs.size()));
    });
  }

  // Raise queues `count` interrupts with a0 = 1, 2, ...; each continuation adds its
  // number to the marker word.
  void raise_interrupts(u32 count) {
    kelprun::register_hle(rt, "TalvokTest", 1, [this, count](Runtime& runtime, Ctx& ctx) {
      // Taken before v0 is set, so the copy still has the old v0 and the later comparison has to
      // leave that word out.
      at_raise = ctx;
      // The call's result. The thread must still find it in v0 afterwards, although irq_handler
      // overwrites that register.
      ctx.v0() = 0x1234;
      for (u32 i = 1; i <= count; ++i) {
        InterruptRequest request;
        request.handler = kIrqHandler;
        request.arguments[0] = i;
        request.arguments[1] = 0x22;
        request.arguments[2] = 0x33;
        // Captures i by value, as the loop is over when the continuation runs. Shifting by a
        // decimal digit records the order too: 1 and then 2 leaves 12, the reverse would leave 21.
        request.continuation = [i](Runtime& r, Ctx&) {
          r.memory.store32(kMarker, r.memory.load32(kMarker) * 10 + i);
        };
        queue_interrupt(runtime, ctx, true, std::move(request));
      }
    });
  }

  void run(u32 script) {
    ScriptWriter(rt).set_main_script(script);
    boot(kMainEntry);
    kelprun::run_loop(rt, rt.context.pc(), 100000);
  }

  std::vector<Ctx> probes;
  std::vector<u32> irq_counts;
  Ctx at_raise{};
};

TEST_F(InterruptsTest, HandlerRunsOnTheInterruptStackAndTheThreadResumesIntact) {
  raise_interrupts(1);
  ScriptWriter w(rt);
  const u32 script = w.begin();
  w.fill_registers().call(Import::Raise).call(Import::Probe).finish(0);
  run(script);
  EXPECT_EQ(rt.error_text(), "All PSP threads have ended");
  ASSERT_EQ(g_irq_runs.size(), 1u);
  const IrqRun& run = g_irq_runs[0];
  EXPECT_EQ(run.a0, 1u);
  EXPECT_EQ(run.a1, 0x22u);
  EXPECT_EQ(run.a2, 0x33u);
  EXPECT_EQ(run.sp, 0x0A000000u - 64);
  // The handler returns to address 4 and a guest call to address 8, so the two kinds of return
  // stay apart.
  EXPECT_EQ(run.ra, 4u);
  EXPECT_EQ(run.uid, 257);
  EXPECT_TRUE(run.inside);
  EXPECT_EQ(rt.memory.load32(kMarker), 1u);  // the continuation ran
  ASSERT_EQ(probes.size(), 1u);
  // Between the two calls only the pc, the script pointer (s0) and v0 differ.
  for (u32 i = 0; i < Ctx::kWordCount; ++i) {
    if (i == Ctx::kPc || i == 16 || i == Ctx::kV0) continue;
    EXPECT_EQ(probes[0].words[i], at_raise.words[i]) << "word " << i;
  }
  EXPECT_EQ(probes[0].v0(), 0x1234u);
  EXPECT_EQ(probes[0].words[16], at_raise.words[16] + 12);
  EXPECT_TRUE(kernel().interrupt_frames.empty());
}

TEST_F(InterruptsTest, BackToBackInterruptsRunInOrderBeforeTheThreadContinues) {
  raise_interrupts(2);
  ScriptWriter w(rt);
  const u32 script = w.begin();
  w.call(Import::Raise).call(Import::Probe).finish(0);
  run(script);
  ASSERT_EQ(g_irq_runs.size(), 2u);
  EXPECT_EQ(g_irq_runs[0].a0, 1u);
  EXPECT_EQ(g_irq_runs[1].a0, 2u);
  // The second run starts at the same stack top, although the first one left junk in sp.
  EXPECT_EQ(g_irq_runs[1].sp, 0x0A000000u - 64);
  EXPECT_EQ(rt.memory.load32(kMarker), 12u);
  // The single probe already counts two runs, so the thread got no turn between them.
  EXPECT_EQ(irq_counts, (std::vector<u32>{2}));
}

TEST_F(InterruptsTest, SuspendedInterruptsStartAtTheResumeCall) {
  raise_interrupts(1);
  ScriptWriter w(rt);
  const u32 script = w.begin();
  w.call(Import::SuspendInterrupts)
      .log()
      .call(Import::SuspendInterrupts)
      .log()
      .call(Import::Raise)
      .call(Import::Probe)
      .call(Import::ResumeInterrupts, {1})
      .call(Import::Probe)
      .finish(0);
  run(script);
  // Suspending answers with the state before the call: 1 the first time, 0 when interrupts are
  // already off. Passing the 1 back to the resume call turns them on again.
  const std::vector<LogEntry> expected = {{257, 0, 1}, {257, 0, 0}};
  EXPECT_EQ(read_log(rt), expected);
  EXPECT_EQ(irq_counts, (std::vector<u32>{0, 1}));
  EXPECT_EQ(kernel().interrupts_enabled, 1u);
}

TEST_F(InterruptsTest, ReturnStubsWithoutFramesStopTheRun) {
  boot(kMainEntry);
  return_from_interrupt(rt, rt.context);
  EXPECT_EQ(rt.error_text(), "Interrupt return without an interrupt frame");
  return_from_guest_call(rt, rt.context);
  EXPECT_EQ(rt.error_text(), "Guest call return without a guest call frame");
  // Frames are kept under the uid of the calling thread, so without a current thread the call has
  // to be refused before it stores one.
  kernel().current_uid = -1;
  const u32 args[4] = {};
  call_guest(rt, rt.context, kDouble, args, nullptr);
  EXPECT_EQ(rt.error_text(), "Guest call from HLE outside a thread");
  EXPECT_TRUE(kernel().guest_call_frames.empty());
}

TEST_F(InterruptsTest, GuestCallsAlignTheStackAndRestoreTheCaller) {
  boot(kMainEntry);
  struct Case {
    // The stack pointer is rounded down to 16 bytes and then lowered by 64. 0x09FF0008 becomes
    // 0x09FF0000 and then 0x09FEFFC0, 72 below the start; an aligned value loses only the 64.
    u32 sp, expected;
  } cases[] = {{0x09FF0008, 0x09FF0008 - 72}, {0x09FF0000, 0x09FF0000 - 64}};
  for (const Case& c : cases) {
    rt.context.sp() = c.sp;
    rt.context.ra() = 0x08804444;
    rt.context.pc() = 0x089F7D34;
    const Ctx before = rt.context;
    const u32 args[4] = {21, 2, 3, 4};
    call_guest(rt, rt.context, kDouble, args, [](Runtime&, Ctx& ctx, u32 result) {
      ctx.v0() = result + 1;
    });
    EXPECT_EQ(rt.context.pc(), kDouble);
    EXPECT_EQ(rt.context.sp(), c.expected);
    EXPECT_EQ(rt.context.ra(), 8u);
    EXPECT_EQ(rt.context.a3(), 4u);
    // No run loop here: the test itself runs the function and then the return step, in the order
    // the guest would.
    double_it(rt, rt.context);
    return_from_guest_call(rt, rt.context);
    EXPECT_EQ(rt.context.v0(), 43u);
    // The caller goes on at the ra it had when it made the call, not at its old pc, just as if the
    // HLE function had returned normally.
    EXPECT_EQ(rt.context.pc(), 0x08804444u);
    EXPECT_EQ(rt.context.sp(), before.words[Ctx::kSp]);
    EXPECT_TRUE(kernel().guest_call_frames.empty());
  }
}

TEST_F(InterruptsTest, BlockingGuestCallsOfTwoThreadsKeepTheirOwnFrames) {
  // Each thread's continuation captures its uid by value and checks who returns.
  kelprun::register_hle(rt, "TalvokTest", 3, [](Runtime& runtime, Ctx& ctx) {
    const i32 caller = current_thread_id();
    const u32 args[4] = {};
    call_guest(runtime, ctx, kBlocking, args, [caller](Runtime&, Ctx& inner, u32 result) {
      inner.v0() = result + (current_thread_id() == caller ? 1 : 0);
    });
  });
  ScriptWriter w(rt);
  const u32 script_b = w.begin();
  w.call(Import::GuestCall).log().finish(0);
  const u32 arg_b = w.argument_for(script_b);
  const u32 name = w.string("B");
  const u32 script = w.begin();
  // The script names uid 258 before the thread exists. It is the next uid after user_main's 257,
  // so creating another object first would break the script.
  w.call(Import::CreateThread, {name, kInterpreter, 32, 0x1000, 0})
      .call(Import::StartThread, {258, 4, arg_b})
      .call(Import::GuestCall)
      .log()
      .call(Import::WaitThreadEnd, {258, 0})
      .finish(0);
  run(script);
  EXPECT_EQ(rt.error_text(), "All PSP threads have ended");
  // 257 * 10 + 1 and 258 * 10 + 1: the final 1 says that each continuation ran on the thread that
  // had made the call. Both answers come at 100 µs, so the two calls were open at the same time.
  const std::vector<LogEntry> expected = {{257, 100, 2571}, {258, 100, 2581}};
  EXPECT_EQ(read_log(rt), expected);
  EXPECT_TRUE(kernel().guest_call_frames.empty());
}

TEST_F(InterruptsTest, ThreadWhoseEntryReturnsEndsWithItsV0) {
  ScriptWriter w(rt);
  const u32 script = w.begin();
  w.finish(7);
  run(script);
  EXPECT_EQ(rt.error_text(), "All PSP threads have ended");
  EXPECT_EQ(thread(257).state, ThreadState::dormant);
  EXPECT_EQ(thread(257).exit_status, 7u);
  EXPECT_EQ(kernel().current_uid, -1);
}

TEST_F(InterruptsTest, CallbackExistsLooksTheUidUp) {
  kernel().callbacks[300] = KernelCallback{"cb", 0x08804000, 0};
  EXPECT_TRUE(callback_exists(300));
  EXPECT_FALSE(callback_exists(301));
}

}  // namespace
}  // namespace talvok::test
