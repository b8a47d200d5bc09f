/*
 * Drives the guest calls that allocate, free and locate partition memory, and checks both the
 * answers in v0 and the kernel's own records. An allocation shows up twice: as a named object
 * under its id in memory_blocks, and as an address-to-size entry in partition.blocks. Requests
 * that cannot be met return kNoMemory and leave the block list as it was, while unsupported
 * alignments and types stop the run with a message.
 */
#include <gtest/gtest.h>

#include "kernel_fixture.h"

namespace talvok::test {
namespace {

constexpr const char* kSysMem = "SysMemUserForUser";
constexpr u32 kAlloc = 0x237DBD4F;
constexpr u32 kFree = 0xB6D61D02;
constexpr u32 kHead = 0x9D9A5BA1;
constexpr u32 kNoMemory = 0x80020190;
constexpr u32 kHigh = 0x0A000000;

class PartitionCallsTest : public KernelTest {
 protected:
  void SetUp() override {
    KernelTest::SetUp();
    boot(0x08804000);
    // The length 4 takes in the terminating zero of the name.
    rt.memory.copy_in(kName, {reinterpret_cast<const u8*>("blk"), 4});
  }
  static constexpr u32 kName = 0x08900000;
};

TEST_F(PartitionCallsTest, BlockTypesPlaceTheBlockOrRefuse) {
  // For type 2, place is the exact address wanted; for types 3 and 4 it is an alignment. Sizes
  // round up to a multiple of 0x100: 0x1001 becomes 0x1100, while 0xFFFFFF01 would become
  // 0x100000000. In the wrapping case 0xFFFFFF00 + 0x200 is 0x100 in 32 bits, which must not pass
  // as a low end.
  struct Case {
    const char* what;
    u32 type, size, place;
    u32 address;  // 0: refused with kNoMemory
    u32 size_after;
  } cases[] = {
      {"low", 0, 0x1001, 0, kLow, 0x1100},
      {"high", 1, 0x100, 0, kTaken - 0x100, 0x100},
      {"at a free address", 2, 0x100, 0x09000010, 0x09000010, 0x100},
      {"at the low bound", 2, 0x100, kLow, kLow, 0x100},
      {"below the low bound", 2, 0x100, kLow - 0x100, 0, 0},
      {"inside a taken block", 2, 0x100, kTaken + 0x80, 0, 0},
      {"running into a taken block", 2, 0x200, kTaken - 0x100, 0, 0},
      {"past the high bound", 2, 0x100, kHigh - 0x80, 0, 0},
      {"an end that would wrap", 2, 0x200, 0xFFFFFF00, 0, 0},
      {"aligned low", 3, 0x100, 0x1000, 0x08A40000, 0x100},
      {"small alignment counts as 256", 3, 0x100, 0x10, kLow, 0x100},
      {"aligned high", 4, 0x100, 0x10000, 0x09FB0000, 0x100},
      {"size 0", 0, 0, 0, 0, 0},
      {"a size that rounds past 32 bits", 0, 0xFFFFFF01, 0, 0, 0},
      {"more than the partition", 1, 0x02000000, 0, 0, 0},
  };
  for (const Case& c : cases) {
    // A fresh kernel drops the previous case's block and restarts the ids, so the new block is 258
    // again.
    reset_kernel();
    boot(0x08804000);
    const std::size_t blocks_before = kernel().partition.blocks.size();
    call(kSysMem, kAlloc, {2, kName, c.type, c.size, c.place});
    if (c.address == 0) {
      EXPECT_EQ(v0(), kNoMemory) << c.what;
      EXPECT_EQ(kernel().partition.blocks.size(), blocks_before) << c.what;
      continue;
    }
    const u32 uid = v0();
    EXPECT_EQ(uid, 258u) << c.what;
    const MemoryBlock& block = kernel().memory_blocks.at(static_cast<i32>(uid));
    EXPECT_EQ(block.name, "blk");
    EXPECT_EQ(block.address, c.address) << c.what;
    EXPECT_EQ(block.size, c.size_after) << c.what;
    EXPECT_EQ(kernel().partition.blocks.at(c.address), c.size_after) << c.what;
    call(kSysMem, kHead, {uid});
    EXPECT_EQ(v0(), c.address) << c.what;
  }
  EXPECT_FALSE(rt.stopped());
}

TEST_F(PartitionCallsTest, FreeingGivesTheMemoryBackOnce) {
  // Type 0 takes the lowest free place, here kLow, which the check after the free relies on.
  call(kSysMem, kAlloc, {2, kName, 0, 0x300, 0});
  const u32 uid = v0();
  call(kSysMem, kFree, {uid});
  EXPECT_EQ(v0(), 0u);
  EXPECT_FALSE(kernel().partition.blocks.contains(kLow));
  call(kSysMem, kFree, {uid});
  EXPECT_EQ(v0(), 0x800200CBu);
  // Asking for the address of a freed id gives 0, not an error code.
  call(kSysMem, kHead, {uid});
  EXPECT_EQ(v0(), 0u);
}

TEST_F(PartitionCallsTest, BadAlignmentsAndTypesStopTheRun) {
  struct Case {
    u32 type, place;
    const char* message;
  } cases[] = {
      {3, 0x30, "sceKernelAllocPartitionMemory with alignment 0x00000030"},
      {4, 0, "sceKernelAllocPartitionMemory with alignment 0x00000000"},
      {5, 0, "sceKernelAllocPartitionMemory block type 5 is not implemented"},
  };
  for (const Case& c : cases) {
    // The stop left by the previous case is cleared so that the message read below belongs to this
    // one.
    rt.clear_stop();
    call(kSysMem, kAlloc, {2, kName, c.type, 0x100, c.place});
    EXPECT_EQ(rt.error_text(), c.message);
    EXPECT_TRUE(kernel().memory_blocks.empty());
  }
}

}  // namespace
}  // namespace talvok::test
