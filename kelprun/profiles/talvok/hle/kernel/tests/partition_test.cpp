#include "talvok/kernel/partition.h"

#include <gtest/gtest.h>

#include "kelprun/runtime.h"

namespace talvok {
namespace {

Partition empty_partition() {
  Partition p;
  p.low = 0x08A3F200;
  p.high = 0x0A000000;
  return p;
}

TEST(PartitionTest, AllocateHighTakesTheHighestAlignedPlace) {
  struct Case {
    u32 size, alignment, expected;
  } cases[] = {
      {0x100, 0x1000, 0x09FFF000},
      {0x4000, 0x100, 0x09FFC000},
      {0x1, 0x100, 0x09FFFF00},
      {0x015C0E00, 0x100, 0x08A3F200},  // exactly the whole partition
      {0x015C0F00, 0x100, 0},           // one block too many
      {0xFFFFFFFF, 0x100, 0},           // larger than the top address: no wrap
  };
  for (const Case& c : cases) {
    Partition p = empty_partition();
    EXPECT_EQ(p.allocate_high(c.size, c.alignment), c.expected) << std::hex << c.size;
    EXPECT_EQ(p.blocks.size(), c.expected != 0 ? 1u : 0u);
  }
}

TEST(PartitionTest, AllocateHighWalksTheGapsFromTheTopDown) {
  Partition p = empty_partition();
  EXPECT_EQ(p.allocate_high(0x4000, 256), 0x09FFC000u);
  EXPECT_EQ(p.allocate_high(0x40000, 256), 0x09FBC000u);
  EXPECT_EQ(p.allocate_high(0x200, 256), 0x09FBBE00u);
  // A hole between two blocks is used when it is large enough.
  p.free_block(0x09FBC000);
  EXPECT_EQ(p.allocate_high(0x1000, 256), 0x09FFB000u);
  EXPECT_EQ(p.allocate_high(0x3F000, 256), 0x09FBC000u);
  EXPECT_EQ(p.allocate_high(0x100, 256), 0x09FBBD00u);
}

TEST(PartitionTest, AllocateLowUsesAnExactGapAndSkipsAShortOne) {
  Partition p = empty_partition();
  p.insert_block(0x08A40000, 0x100);
  p.insert_block(0x08A40300, 0x100);  // gap of 0x200 between them
  p.insert_block(0x08A40500, 0x100);
  p.insert_block(0x08A407FF, 0x1);    // gap of 0x1FF after 0x08A40600
  // Before the first block: [0x08A3F200, 0x08A40000) = 0xE00 bytes.
  EXPECT_EQ(p.allocate_low(0xE00, 256), 0x08A3F200u);
  EXPECT_EQ(p.allocate_low(0x200, 256), 0x08A40100u);  // the exact gap
  EXPECT_EQ(p.allocate_low(0x200, 256), 0x08A40800u);  // 0x100 and 0x1FF are too short
  EXPECT_EQ(p.allocate_low(0x100, 0x1000), 0x08A41000u);
  EXPECT_EQ(p.allocate_low(0x2000000, 256), 0u);
  EXPECT_EQ(p.allocate_low(0xFFFFFFFF, 256), 0u);  // the sum does not wrap
}

TEST(PartitionTest, InsertKeepsAnExistingBlockAndFreeForgetsOne) {
  Partition p = empty_partition();
  EXPECT_EQ(p.insert_block(0x09000000, 0x100), 0x09000000u);
  EXPECT_EQ(p.insert_block(0x09000000, 0x900), 0x09000000u);
  EXPECT_EQ(p.blocks.at(0x09000000), 0x100u);
  p.free_block(0x09000080);  // starts no block
  EXPECT_EQ(p.blocks.size(), 1u);
  p.free_block(0x09000000);
  EXPECT_TRUE(p.blocks.empty());
}

TEST(PartitionTest, LargestFreeBlockMeasuresGapsAndSeesFreedNeighboursAsOne) {
  Partition p;
  p.low = 0x09000000;
  p.high = 0x09001000;
  p.insert_block(0x09000000, 0x200);
  p.insert_block(0x09000200, 0x300);
  p.insert_block(0x09000500, 0xB00);
  EXPECT_EQ(p.largest_free_block(), 0u);  // no gap at all
  p.free_block(0x09000500);
  p.insert_block(0x09000500, 0x901);  // gap of 0x1FF at the top
  EXPECT_EQ(p.largest_free_block(), 0x100u);
  p.free_block(0x09000200);
  EXPECT_EQ(p.largest_free_block(), 0x300u);
  p.free_block(0x09000000);
  EXPECT_EQ(p.largest_free_block(), 0x500u);  // the two freed blocks form one gap
  EXPECT_EQ(p.allocate_low(0x500, 256), 0x09000000u);
}

TEST(PartitionTest, CheckPartitionId) {
  struct Case {
    u32 id;
    bool accepted;
    bool stops;
  } cases[] = {{2, true, false}, {6, true, false}, {1, false, true},  {3, false, true},
               {4, false, true}, {5, false, true}, {0, false, false}, {7, false, false}};
  for (const Case& c : cases) {
    kelprun::Runtime rt(0x2000000);
    rt.context.v0() = 0x1234;
    EXPECT_EQ(check_partition_id(rt, rt.context, c.id, "sceKernelAllocPartitionMemory"),
              c.accepted);
    EXPECT_EQ(rt.stopped(), c.stops) << c.id;
    if (c.stops) {
      EXPECT_EQ(rt.error_text(), "sceKernelAllocPartitionMemory in partition " +
                                     std::to_string(c.id) + " is not implemented");
    }
    EXPECT_EQ(rt.context.v0(), (c.accepted || c.stops) ? 0x1234u : 0x800200D2u) << c.id;
  }
}

}  // namespace
}  // namespace talvok
