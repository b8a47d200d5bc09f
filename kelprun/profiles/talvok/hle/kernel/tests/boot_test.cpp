/*
 * Checks what booting the kernel leaves behind: kernel state, stacks in guest memory, live
 * registers, the handler table and the dispatch hooks. Most tests boot through the shared fixture
 * and compare with literal addresses and uids, so a change in the order or size of boot's
 * allocations shows up here. Others cover handlers with fixed answers, boot failures, the clock
 * base taken from the environment, and repeated boots in one process.
 */
#include <gtest/gtest.h>

#include <malloc.h>

#include <cstddef>
#include <cstdlib>

#include "kelprun/dispatch.h"
#include "kelprun/error.h"
#include "kernel_fixture.h"
#include "talvok/kernel/boot.h"
#include "talvok/kernel/scheduler.h"
#include "talvok/kernel/threads.h"

namespace talvok::test {
namespace {

using Ctx = kelprun::AllegrexContext;

using BootTest = KernelTest;

// Follows one boot from the partition to the first thread's registers. The module takes uid 256
// and user_main 257, which leaves 258 as the next one.
TEST_F(BootTest, MakesUserMainRunningWithTheArgumentBelowItsControlArea) {
  boot(kEntry);
  const KernelState& k = kernel();
  EXPECT_EQ(k.partition.low, 0x08A3F200u);
  EXPECT_EQ(k.partition.high, 0x0A000000u);
  EXPECT_EQ(k.main_module_uid, 256);
  EXPECT_EQ(k.main_module_end, kImageEnd);
  EXPECT_EQ(k.next_uid, 258);
  EXPECT_EQ(k.gp, kGp);
  EXPECT_EQ(k.interrupt_stack_top, 0x0A000000u);
  EXPECT_EQ(k.clock_base_100ns, static_cast<i64>(kClockBaseSeconds) * 10000000);
  // The interrupt stack on top, user_main's stack below; the argument block is free again.
  const std::map<u32, u32> blocks = {{0x09FBC000, 0x40000}, {0x09FFC000, 0x4000}};
  // The blocks adjoin: 0x09FFC000 + 0x4000 is the partition's top at 0x0A000000, and 0x09FBC000 +
  // 0x40000 is 0x09FFC000. A third entry would mean the temporary argument block was not released.
  EXPECT_EQ(k.partition.blocks, blocks);

  const GuestThread& main = k.threads.at(257);
  EXPECT_EQ(main.name, "user_main");
  EXPECT_EQ(main.state, ThreadState::running);
  EXPECT_EQ(main.priority, 32);
  EXPECT_EQ(k.current_uid, 257);
  // The runtime keeps its own note of the current thread, set by load_thread, and it must agree
  // with current_uid.
  EXPECT_EQ(kelprun::current_thread_uid(), 257);
  EXPECT_STREQ(kelprun::current_thread_name(), "user_main");

  // The control area fills the last 256 bytes of the main stack, here from 0x09FFBF00.
  const u32 control = 0x09FFC000 - 256;
  const Ctx& live = rt.context;
  EXPECT_EQ(live.pc(), kEntry);
  // The 33 argument bytes round up to a 48-byte block at 0x09FFBED0, and sp lies 64 lower at
  // 0x09FFBE90.
  EXPECT_EQ(live.gpr(Ctx::kA0), 33u);
  EXPECT_EQ(live.gpr(Ctx::kA1), control - 48);
  EXPECT_EQ(rt.memory.read_string(control - 48, 64), kBootArgument);
  EXPECT_EQ(live.gpr(Ctx::kSp), control - 48 - 64);
  EXPECT_EQ(live.gpr(Ctx::kFp), control - 48 - 64);
  EXPECT_EQ(live.gpr(26), control);  // k0
  EXPECT_EQ(live.gpr(Ctx::kGp), kGp);
  // Address 0 holds the thread-return stub, whose name the next test checks.
  EXPECT_EQ(live.gpr(Ctx::kRa), 0u);
  // The uid is stored twice, in the lowest word of the stack and in the control area.
  EXPECT_EQ(rt.memory.load32(0x09FBC000), 257u);
  EXPECT_EQ(rt.memory.load32(control + 192), 257u);
  EXPECT_EQ(rt.memory.load32(control + 200), 0x09FBC000u);
  EXPECT_EQ(rt.memory.load32(control + 248), 0xFFFFFFFFu);
  EXPECT_EQ(rt.memory.load32(control + 252), 0xFFFFFFFFu);
}

// Pins the exact set of handlers, so adding or removing one means changing this table too. One id
// appears under two modules and has to be found under both.
TEST_F(BootTest, RegistersTheStubsTheHandlersAndTheSliceCallback) {
  boot(kEntry);
  // The three return stubs are one instruction word apart.
  EXPECT_EQ(*rt.function_name(0), "psp_thread_return");
  EXPECT_EQ(*rt.function_name(4), "psp_interrupt_return");
  EXPECT_EQ(*rt.function_name(8), "psp_guest_call_return");
  struct Expected {
    const char* module;
    u32 nid;
  } handlers[] = {
      {"ThreadManForUser", 0x446D8DE6}, {"ThreadManForUser", 0xF475845D},
      {"ThreadManForUser", 0xAA73C935}, {"ThreadManForUser", 0x809CE29B},
      {"ThreadManForUser", 0x3B183E26}, {"ThreadManForUser", 0x9FA03CD3},
      {"ThreadManForUser", 0x278C0DF5}, {"ThreadManForUser", 0xCEADEB47},
      {"ThreadManForUser", 0x68DA9E36}, {"ThreadManForUser", 0x94AA61EE},
      {"ThreadManForUser", 0x71BC9871}, {"ThreadManForUser", 0xEA748E31},
      {"ThreadManForUser", 0x369ED59D}, {"ThreadManForUser", 0xD6DA4BA1},
      {"ThreadManForUser", 0x28B6489C}, {"ThreadManForUser", 0x3F53E640},
      {"ThreadManForUser", 0x4E3A1105}, {"ThreadManForUser", 0x6D212BAC},
      {"ThreadManForUser", 0x55C20A00}, {"ThreadManForUser", 0xEF9E4C70},
      {"ThreadManForUser", 0x1FB15A32}, {"ThreadManForUser", 0x812346E4},
      {"ThreadManForUser", 0x402FCF22}, {"ThreadManForUser", 0x30FD48F0},
      {"ThreadManForUser", 0xE81CAF8F}, {"ThreadManForUser", 0x349D6D6C},
      {"ThreadManForUser", 0xC07BB470}, {"ThreadManForUser", 0xE7282CB6},
      {"ThreadManForUser", 0x56C039B5}, {"ThreadManForUser", 0x89B3D48C},
      {"ThreadManForUser", 0xBED27435}, {"ThreadManForUser", 0xB736E9FF},
      {"ThreadManForUser", 0x19CFF145}, {"ThreadManForUser", 0x60107536},
      {"ThreadManForUser", 0x293B45B8}, {"Kernel_Library", 0x293B45B8},
      {"ThreadManForUser", 0x616403BA}, {"ThreadManForUser", 0x383F7BCC},
      {"ThreadManForUser", 0xD13BDE95}, {"ThreadManForUser", 0x9944F31F},
      {"ThreadManForUser", 0x75156E8F},   {"Kernel_Library", 0x092968F4},
      {"Kernel_Library", 0x5F10D406},   {"Kernel_Library", 0x1839852A},
      {"Kernel_Library", 0xA089ECA4},   {"Kernel_Library", 0xBEA46419},
      {"Kernel_Library", 0x15B6446B},   {"SysMemUserForUser", 0x35669D4C},
      {"SysMemUserForUser", 0xF77D77CB}, {"SysMemUserForUser", 0x237DBD4F},
      {"SysMemUserForUser", 0xB6D61D02}, {"SysMemUserForUser", 0x9D9A5BA1},
      {"SysMemUserForUser", 0x13A5ABEF}, {"LoadExecForUser", 0x4AC57943},
      {"LoadExecForUser", 0x05572A5F},  {"ModuleMgrForUser", 0xD8B73127},
      {"ModuleMgrForUser", 0xF0A26395}, {"ModuleMgrForUser", 0x977DE386},
      {"ModuleMgrForUser", 0x50F0C1EC}, {"ModuleMgrForUser", 0xD1FF982A},
      {"ModuleMgrForUser", 0x2E0911AA}, {"UtilsForUser", 0x34B9FA9E},
      {"UtilsForUser", 0x3EE30821},     {"UtilsForUser", 0x79D1C3FA},
      {"UtilsForUser", 0xB435DEC5},     {"UtilsForUser", 0x37FB5C42},
      {"UtilsForUser", 0x91E4F6A7},     {"UtilsForUser", 0x27CC57F0},
      {"UtilsForUser", 0x71EC4271},     {"StdioForUser", 0x172D316E},
      {"StdioForUser", 0xA6BAB2E9},     {"StdioForUser", 0xF78BA90A},
      {"sceSuspendForUser", 0x090CCB3F}, {"sceSuspendForUser", 0xEADB1BD7},
      {"sceSuspendForUser", 0x3AEE7261},
  };
  for (const Expected& h : handlers) {
    EXPECT_NE(rt.hle_table.find(h.module, h.nid), nullptr) << h.module << std::hex << h.nid;
  }
  // The lookups prove that nothing listed is missing; the equal count proves that nothing else is
  // registered.
  EXPECT_EQ(rt.hle_table.size(), std::size(handlers));
  EXPECT_EQ(kelprun::g_dispatch.slice_callback, &slice_tick);
  EXPECT_EQ(kelprun::g_dispatch.slice_length, 4096u);
}

// Covers handlers whose answer does not depend on their arguments; each gets the same two.
TEST_F(BootTest, ConstantBodiesAnswerTheirValue) {
  boot(kEntry);
  struct Case {
    const char* module;
    u32 nid, v0;
  } cases[] = {
      {"LoadExecForUser", 0x4AC57943, 0}, {"UtilsForUser", 0x79D1C3FA, 0},
      {"UtilsForUser", 0xB435DEC5, 0},    {"UtilsForUser", 0x3EE30821, 0},
      {"UtilsForUser", 0x34B9FA9E, 0},    {"UtilsForUser", 0x37FB5C42, 0},
      {"sceSuspendForUser", 0xEADB1BD7, 0}, {"sceSuspendForUser", 0x3AEE7261, 0},
      {"sceSuspendForUser", 0x090CCB3F, 0}, {"StdioForUser", 0x172D316E, 0},
      {"ThreadManForUser", 0x349D6D6C, 0}, {"StdioForUser", 0xA6BAB2E9, 1},
      {"StdioForUser", 0xF78BA90A, 2},
  };
  for (const Case& c : cases) {
    // Preset to a value no case expects, so a handler that leaves v0 alone fails instead of
    // passing on a leftover.
    rt.context.v0() = 0x5555;
    call(c.module, c.nid, {0x08900000, 16});
    EXPECT_EQ(v0(), c.v0) << c.module << std::hex << c.nid;
  }
  EXPECT_FALSE(rt.stopped());
}

TEST_F(BootTest, ReplacesTheWholeKernel) {
  // Plants a uid counter and a semaphore that a fresh kernel would not have; boot must discard
  // both instead of building on them.
  kernel().next_uid = 999;
  kernel().semaphores[5] = Semaphore{"old", 1, 1};
  boot(kEntry);
  EXPECT_TRUE(kernel().semaphores.empty());
  EXPECT_EQ(kernel().next_uid, 258);
}

// Moves the image end up so that each case fails one allocation later. From 0x09FFD000 only 0x3000
// bytes remain, too few for the 0x4000 interrupt stack. From 0x09FF0000 that stack fits, but the
// 0x40000 main stack does not. From 0x09FBBF01 both fit and 255 bytes are left, where the argument
// block fails.
TEST_F(BootTest, FailuresThrowTheBootErrors) {
  struct Case {
    u32 image_end;
    const char* message;
  } cases[] = {
      {0x09FFD000, "Cannot allocate the interrupt stack"},
      {0x09FF0000, "Cannot allocate the main thread stack"},
      {0x09FBBF01, "Cannot allocate the main thread argument"},
  };
  for (const Case& c : cases) {
    reset_kernel();
    try {
      boot_kernel(rt, c.image_end, kGp, kEntry, kBootArgument);
      ADD_FAILURE() << c.message;
    } catch (const kelprun::Error& error) {
      EXPECT_STREQ(error.what(), c.message);
    }
  }
}

// Hexadecimal is accepted: 0x10 is 16 seconds, or 160000000 units of 100 ns. Trailing text and
// values above 922337203685 seconds must throw.
TEST_F(BootTest, ClockBaseComesFromTheEnvironmentWhenSet) {
  setenv("TALVOK_CLOCK_BASE", "0x10", 1);
  boot(kEntry);
  EXPECT_EQ(kernel().clock_base_100ns, 160000000);
  setenv("TALVOK_CLOCK_BASE", "12x", 1);
  EXPECT_THROW(boot(kEntry), kelprun::Error);
  setenv("TALVOK_CLOCK_BASE", "999999999999999", 1);  // beyond the 100 ns range
  EXPECT_THROW(boot(kEntry), kelprun::Error);
}

// Booting again replaces every handler of the last boot; none of them may stay behind, so
// a process that boots per input (fuzzers, tests) keeps a flat heap.
TEST_F(BootTest, RebootingKeepsTheLiveHeapFlat) {
  constexpr int kBoots = 10000;
  // Spread over 9999 reboots this allows about 6.5 bytes each, so even one small block left behind
  // per boot exceeds it.
  constexpr std::size_t kSlackBytes = 64 * 1024;
  boot(kEntry);
  // Measured after the first boot so that one-time allocations are not counted as growth. The
  // field counts bytes in use, not freed memory that malloc still holds.
  const std::size_t first = mallinfo2().uordblks;
  for (int i = 1; i < kBoots; ++i) boot(kEntry);
  const std::size_t last = mallinfo2().uordblks;
  EXPECT_LE(last, first + kSlackBytes) << "live heap after the first boot " << first
                                       << " bytes, after boot " << kBoots << " " << last;
  // Confirms that the last boot still produced a complete kernel with its main thread.
  EXPECT_EQ(kernel().threads.at(257).name, "user_main");
}

}  // namespace
}  // namespace talvok::test
