/*
 * Checks fixed-size block pools: how block and pool sizes are rounded, where a pool lies in its
 * partition, which creation arguments are refused, and what an allocation does when no block is
 * left. Host calls cover results that come at once, while a guest script covers the waits that
 * need virtual time to pass. Pools are uid 258 because they are the first object made after
 * user_main, 257.
 */
#include <gtest/gtest.h>

#include "guest_scenario.h"

namespace talvok::test {
namespace {

constexpr u32 kNoMemory = 0x80020190;
constexpr u32 kIllegalSize = 0x800201B7;
constexpr u32 kIllegalArgument = 0x800200D2;
constexpr u32 kCreateFpl = 0xC07BB470;
constexpr u32 kAllocate = 0xE7282CB6;
constexpr u32 kPartitionLow = 0x08A3F200;

using FixedPoolTest = GuestScenarioTest;

TEST_F(FixedPoolTest, BlocksComeRoundRobinThenTheCallerTimesOutOrBlocks) {
  boot_scenario();
  // A block size of 10 is rounded up to 12, so three blocks need 36 bytes, for which the partition
  // gives out 256.
  call(kThreadMan, kCreateFpl, {w.string("fpl"), 2, 0, 10, 3, 0});
  const u32 pool = v0();
  ASSERT_EQ(pool, 258u);
  const FixedPool& record = kernel().fixed_pools.at(258);
  EXPECT_EQ(record.block_size, 12u);
  EXPECT_EQ(record.base, kPartitionLow);
  EXPECT_EQ(kernel().partition.blocks.at(kPartitionLow), 256u);

  const u32 out = variable(0);
  for (const u32 expected : {kPartitionLow, kPartitionLow + 12, kPartitionLow + 24}) {
    call(kThreadMan, kAllocate, {pool, out, 0});
    EXPECT_EQ(v0(), 0u);
    EXPECT_EQ(load(out), expected);
  }
  EXPECT_EQ(record.next_index, 3u);
  // A time-out variable holding 0 makes the call on the exhausted pool fail at once, whereas a
  // null time-out pointer means waiting without limit.
  const u32 zero = variable(0);
  call(kThreadMan, kAllocate, {pool, out, zero});
  EXPECT_EQ(v0(), kTimeout);
  call(kThreadMan, kAllocate, {4242, out, 0});
  EXPECT_EQ(v0(), 0x8002019Du);

  // A guest thread waits 300 µs for a block that no call can give back; then user_main
  // waits without a time-out and the kernel sees that nothing can wake it.
  const u32 timeout = variable(300);
  const u32 script = w.begin();
  // Both waits belong to user_main. Only the first one returns, so the log holds a single entry,
  // at 300, and the thread is still in its pool wait when the run stops.
  w.call(Import::AllocateFpl, {pool, out, timeout}).log().call(Import::AllocateFpl, {pool, out, 0});
  w.set_main_script(script);
  EXPECT_EQ(run(), "Kernel deadlock: every PSP thread waits without a timeout");
  EXPECT_EQ(read_log(rt), (std::vector<LogEntry>{{257, 300, kTimeout}}));
  EXPECT_EQ(load(timeout), 0u);
  EXPECT_EQ(thread(257).wait.type, WaitType::fpl);
}

TEST_F(FixedPoolTest, CreationChecksAndBoundsRefuseWhatWouldWrap) {
  struct Case {
    const char* what;
    // `name` is a yes or no here: 0 passes a null pointer, and 1 passes a string written after the
    // reboot.
    u32 name, partition, attributes, block_size, count;
    std::vector<u32> option;  // written to guest memory when not empty
    u32 result;               // a uid (258) or an error code
    u32 block_size_after;
  } cases[] = {
      {"no name", 0, 2, 0, 10, 3, {}, kNoMemory, 0},
      {"partition 0", 1, 0, 0, 10, 3, {}, kIllegalArgument, 0},
      {"partition 7", 1, 7, 0, 10, 3, {}, kIllegalArgument, 0},
      {"partition 6", 1, 6, 0, 10, 3, {}, 258, 12},
      {"attributes", 1, 2, 0x200, 10, 3, {}, 0x80020191, 0},
      {"block size 0", 1, 2, 0, 0, 3, {}, kIllegalSize, 0},
      {"count 0", 1, 2, 0, 10, 0, {}, kIllegalSize, 0},
      {"aligned 64", 1, 2, 0, 10, 3, {8, 64}, 258, 64},
      {"aligned 48", 1, 2, 0, 10, 3, {8, 48}, kIllegalArgument, 0},
      {"short option", 1, 2, 0, 10, 3, {2, 48}, 258, 12},
      {"alignment 0", 1, 2, 0, 10, 3, {8, 0}, 258, 12},
      {"alignment 1", 1, 2, 0, 10, 3, {8, 1}, 258, 12},
      // Sizes whose 32-bit products or roundings would wrap to something small.
      {"block rounds past 32 bits", 1, 2, 0, 0xFFFFFFFF, 1, {}, kIllegalSize, 0},
      {"product of 2^32", 1, 2, 0, 0x40000000, 4, {}, kIllegalSize, 0},
      {"product past 2^32", 1, 2, 0, 0x10000, 0x10001, {}, kIllegalSize, 0},
      {"aligned block wraps", 1, 2, 0, 0xFFFFF001, 1, {8, 0x1000}, kIllegalSize, 0},
      {"total rounds past 32 bits", 1, 2, 0, 0xFFFFFF04, 1, {}, kNoMemory, 0},
      {"larger than the partition", 1, 2, 0, 0x01000000, 2, {}, kNoMemory, 0},
  };
  for (const Case& c : cases) {
    reboot();
    const u32 name = c.name != 0 ? w.string("pool") : 0;
    u32 option = 0;
    if (!c.option.empty()) {
      option = variable(c.option[0]);
      // variable() hands out adjacent words, so {8, 64} becomes one option block with its size
      // first and the alignment at offset 4. With a size of 2 the alignment of 48 has no effect.
      for (std::size_t i = 1; i < c.option.size(); ++i) variable(c.option[i]);
    }
    // Booting already reserves blocks, so a refused creation is compared with this copy and not
    // with an empty map.
    const auto blocks_before = kernel().partition.blocks;
    call(kThreadMan, kCreateFpl, {name, c.partition, c.attributes, c.block_size, c.count, option});
    EXPECT_EQ(v0(), c.result) << c.what;
    if (c.result == 258) {
      EXPECT_EQ(kernel().fixed_pools.at(258).block_size, c.block_size_after) << c.what;
    } else {
      EXPECT_TRUE(kernel().fixed_pools.empty()) << c.what;
      EXPECT_EQ(kernel().partition.blocks, blocks_before) << c.what;
    }
  }
}

TEST_F(FixedPoolTest, UnservedPartitionsStopTheRunAndTopPoolsSitHigh) {
  boot_scenario();
  call(kThreadMan, kCreateFpl, {w.string("top"), 2, 0x4000, 0x100, 4, 0});
  const FixedPool& pool = kernel().fixed_pools.at(static_cast<i32>(v0()));
  // Below the interrupt stack and user_main's stack at the top of the partition.
  EXPECT_EQ(pool.base, 0x09FBC000u - 0x400);
  // Partition 3 stops the run with a message, unlike 0 and 7 in the table above, which give the
  // guest an error code.
  call(kThreadMan, kCreateFpl, {w.string("p"), 3, 0, 16, 1, 0});
  EXPECT_EQ(rt.error_text(), "sceKernelCreateFpl in partition 3 is not implemented");
}

}  // namespace
}  // namespace talvok::test
