/*
 * Checks the ways the kernel state leaves the kernel: the serialised bytes, the snapshot slots and
 * the texts for statistics, modules and register dumps. The byte tests walk the output by offset,
 * from the fixed header through the thread records to the frames, objects, timed events and the
 * partition's bounds. A field added to or dropped from the serialiser shifts what follows it, so
 * the offsets here must change along with it. Most state is written straight into kernel() to keep
 * the expected values fixed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "kernel_fixture.h"
#include "talvok/kernel/kernel_report.h"
#include "talvok/kernel/kernel_snapshot.h"
#include "talvok/kernel/scheduler.h"
#include "talvok/kernel/threads.h"
#include "talvok/kernel/virtual_time.h"

namespace talvok::test {
namespace {

// Three 8-byte and five 4-byte fields: 24 + 20 = 44.
constexpr std::size_t kHeader = 44;
// 52 bytes about the thread, then its register context of 212 words, 848 bytes.
constexpr std::size_t kThreadBytes = 52 + 848;

u32 u32_at(const std::vector<u8>& bytes, std::size_t at) {
  // Lowest byte first. The top byte is cast before its shift because a u8 would otherwise become a
  // signed int and reach the sign bit.
  return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<u32>(bytes[at + 3]) << 24;
}
u64 u64_at(const std::vector<u8>& bytes, std::size_t at) {
  return u32_at(bytes, at) | static_cast<u64>(u32_at(bytes, at + 4)) << 32;
}

class KernelReportTest : public KernelTest {
 protected:
  void SetUp() override {
    KernelTest::SetUp();
    boot(kEntry);
  }
  std::vector<u8> serialized() {
    std::vector<u8> out;
    serialize_kernel(out, rt.context);
    return out;
  }
};

TEST_F(KernelReportTest, SerialisationRightAfterBoot) {
  rt.context.gpr(9) = 0xABCD;  // live registers stand for the running thread
  const std::vector<u8> bytes = serialized();
  ASSERT_EQ(bytes.size(), kHeader + kThreadBytes + 8);
  const u64 header[] = {u64_at(bytes, 0), u32_at(bytes, 8),  u64_at(bytes, 12), u64_at(bytes, 20),
                        u32_at(bytes, 28), u32_at(bytes, 32), u32_at(bytes, 36), u32_at(bytes, 40)};
  const u64 expected[] = {0, 257, 1, 0, 258, 1, 0, 0};
  for (std::size_t i = 0; i < std::size(expected); ++i) EXPECT_EQ(header[i], expected[i]) << i;
  const std::size_t t = kHeader;
  EXPECT_EQ(u32_at(bytes, t), 257u);
  EXPECT_EQ(u32_at(bytes, t + 4), 32u);
  EXPECT_EQ(u32_at(bytes, t + 8), 2u);  // running
  EXPECT_EQ(u64_at(bytes, t + 12), 1u);
  EXPECT_EQ(u32_at(bytes, t + 20), 0u);
  EXPECT_EQ(u32_at(bytes, t + 24), 0u);
  EXPECT_EQ(u64_at(bytes, t + 28), ~u64{0});  // no deadline
  EXPECT_EQ(u32_at(bytes, t + 48), 0u);      // exit status
  EXPECT_EQ(u32_at(bytes, t + 52 + 4 * 9), 0xABCDu);
  // Word 34 of the context is pc, still at the entry the kernel was booted with.
  EXPECT_EQ(u32_at(bytes, t + 52 + 4 * 34), kEntry);
  // The output closes with the partition's bounds. The lower one is kImageEnd, 0x08A3F123, rounded
  // up to a multiple of 256.
  EXPECT_EQ(u32_at(bytes, t + kThreadBytes), 0x08A3F200u);
  EXPECT_EQ(u32_at(bytes, t + kThreadBytes + 4), 0x0A000000u);
}

TEST_F(KernelReportTest, SerialisationCoversWaitsFramesObjectsAndEvents) {
  const i32 other = static_cast<i32>(create_thread(rt, "o", kEntry, 40, 0x1000, 0));
  start_thread(rt, thread(other), 0, 0);
  // Makes user_main wait for the new thread, so its record shows a wait type, a target uid and no
  // deadline.
  call("ThreadManForUser", 0x278C0DF5, {static_cast<u32>(other), 0});  // wait, no deadline
  KernelState& k = kernel();
  k.semaphores[300] = Semaphore{"s", -2, 5};
  k.event_flags[301] = EventFlag{"f", 0, 0xF0F0};
  k.memory_blocks[302] = MemoryBlock{"m", 0x09000000, 0x100};
  k.fixed_pools[303] = FixedPool{"p", 0, 0x09100000, 64, {true, false, true}, 7};
  k.lw_mutexes[304] = LwMutex{"l", 0, 0x08900000};  // not serialised
  // Scheduled in the opposite order of their times, so that the output shows whether events are
  // sorted.
  schedule_timed_event(90, [](kelprun::Runtime&, u64) {});
  schedule_timed_event(50, [](kelprun::Runtime&, u64) {});
  k.guest_call_frames[other].emplace_back();
  k.interrupt_frames.emplace_back();
  k.interrupt_frames.back().context.words[5] = 0x55;

  const std::vector<u8> bytes = serialized();
  const std::size_t t = kHeader;
  EXPECT_EQ(u32_at(bytes, 40), 1u);  // one interrupt frame
  EXPECT_EQ(u32_at(bytes, t + 8), 3u);  // main waits
  EXPECT_EQ(u32_at(bytes, t + 20), 4u);  // on threadend
  EXPECT_EQ(u32_at(bytes, t + 24), static_cast<u32>(other));
  EXPECT_EQ(u64_at(bytes, t + 28), ~u64{0});
  EXPECT_EQ(u64_at(bytes, t + 40), 1u);  // the first wait stamp
  // Both thread records come first, whatever their state; the frames follow them.
  std::size_t at = t + 2 * kThreadBytes;
  EXPECT_EQ(u32_at(bytes, at), static_cast<u32>(other));  // its guest-call frames
  at += 4 + 848;
  EXPECT_EQ(u32_at(bytes, at + 4 * 5), 0x55u);  // the interrupt frame
  at += 848;
  // The uid is followed only by selected fields: the semaphore's -2 appears as 0xFFFFFFFE, but its
  // 5 does not, and the pool's address and block size are left out. An entry for the mutex would
  // shift the events behind it.
  const u32 objects[] = {300, 0xFFFFFFFE, 301, 0xF0F0, 302, 0x09000000, 0x100, 303, 7, 1, 0, 1};
  for (const u32 value : objects) {
    EXPECT_EQ(u32_at(bytes, at), value);
    at += 4;
  }
  // Ordered by time, each with its number in the order of scheduling: the event at 50 was the
  // second one, the event at 90 the first.
  const u64 events[] = {50, 2, 90, 1};
  for (const u64 value : events) {
    EXPECT_EQ(u64_at(bytes, at), value);
    at += 8;
  }
  EXPECT_EQ(bytes.size(), at + 8);
}

TEST_F(KernelReportTest, SnapshotSlotsAreIndependentCopies) {
  // Slot 0 holds one thread and slot 11 two. Restoring 0 and then 11 shows that neither a later
  // save nor a restore changes another slot.
  kernel_snapshot(0, true);
  create_thread(rt, "later", kEntry, 40, 0x1000, 0);
  kernel_snapshot(11, true);
  const std::vector<u8> with_thread = serialized();
  kernel_snapshot(0, false);
  EXPECT_EQ(kernel().threads.size(), 1u);
  kernel_snapshot(11, false);
  EXPECT_EQ(serialized(), with_thread);
  EXPECT_THROW(kernel_snapshot(12, true), kelprun::Error);
}

TEST_F(KernelReportTest, StatisticsText) {
  KernelState& k = kernel();
  k.virtual_time_us = 1234;
  GuestThread& waiting = k.threads[263];
  waiting.uid = 263;
  waiting.name = "Main";
  waiting.priority = 17;
  waiting.state = ThreadState::waiting;
  waiting.wait.type = WaitType::sema;
  waiting.wait.id = 270;
  waiting.context.pc() = 0x08812340;
  k.semaphores[270] = Semaphore{};
  // The largest free block is the gap between kLow and kTaken: 0x09FBC000 - 0x08A3F200 =
  // 0x0157CE00, which is 22531584. A change of the image size or of the boot stacks changes this
  // text.
  EXPECT_EQ(kernel_statistics_text(),
            "Kernel: virtual time 1234 us, 2 threads, 1 semaphores, 0 lwmutexes, 0 event flags, 0 "
            "memory blocks, 0 FPLs, 0 VPLs, largest free block 22531584 bytes\n"
            "  uid=257 'user_main' prio=32 running pc=0x08804000  <- current\n"
            "  uid=263 'Main' prio=17 waiting on sema 270 pc=0x08812340\n");
  k.pending_interrupts.emplace_back();
  // The interrupt line stands between the summary and the threads, and only when there is
  // something to report: the text above has none.
  EXPECT_NE(kernel_statistics_text().find("\n  interrupts: 0 running, 1 pending\n  uid=257"),
            std::string::npos);
}

TEST_F(KernelReportTest, ModuleStatisticsText) {
  EXPECT_EQ(module_statistics_text(), "Modules: 0 loaded by sceKernelLoadModule\n");
  kernel().modules[300] = ModuleRecord{"disc0:/PSP_GAME/USRDIR/a.prx", "sceA", 0x08A40000, 0x2300, 1, 0};
  EXPECT_EQ(module_statistics_text(),
            "Modules: 1 loaded by sceKernelLoadModule\n"
            "  uid=300 'sceA' 0x00002300 bytes at 0x08A40000 from disc0:/PSP_GAME/USRDIR/a.prx, "
            "started 1, stopped 0\n");
}

TEST_F(KernelReportTest, DumpShowsEveryThreadsRegisters) {
  // Each register holds its own number, so a value printed under the wrong name stands out.
  for (u32 i = 0; i < 32; ++i) rt.context.gpr(i) = i;
  rt.context.fpr(31) = 0x3F800000;
  rt.context.hi() = 0xAA;
  const std::string text = dump_kernel(rt.context);
  const std::string first =
      "virtual time 0 us, current thread 257\n"
      "thread 257 user_main: state 2, priority 32, wait 0 on 0, pc 0x08804000, hi 0x000000AA, lo "
      "0x00000000\n"
      "  r0=0x00000000 r1=0x00000001";
  EXPECT_EQ(text.substr(0, first.size()), first);
  EXPECT_NE(text.find(" r31=0x0000001F\n  f0=0x00000000 f1="), std::string::npos);
  // Sixteen characters: the space, the name with its equals sign, ten for the value and the line
  // end.
  EXPECT_EQ(text.substr(text.size() - 16), " f31=0x3F800000\n");
  // One line each for the clock, the thread, its integer registers and its float registers.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 4);
}

}  // namespace
}  // namespace talvok::test
