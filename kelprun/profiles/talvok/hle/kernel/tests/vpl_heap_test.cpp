#include "talvok/kernel/vpl_heap.h"

#include <gtest/gtest.h>

#include <vector>

#include "kelprun/runtime.h"

namespace talvok {
namespace {

using kelprun::u8;

constexpr u32 kE = 0x09000000;
constexpr u32 kEnd = kE + 4096 - 8;
constexpr u32 kFirst = kE + 24;

class VplHeapTest : public ::testing::Test {
 protected:
  void SetUp() override { vpl_heap_init(rt, kE, 4096); }
  u32 word(u32 offset) const { return rt.memory.load32(kE + offset); }
  void set_word(u32 offset, u32 value) { rt.memory.store32(kE + offset, value); }
  // (link, size) of the block header at an offset.
  std::pair<u32, u32> header(u32 offset) const { return {word(offset), word(offset + 4)}; }
  std::vector<u8> bytes() const {
    std::vector<u8> out(4096);
    rt.memory.copy_out(kE, out);
    return out;
  }

  kelprun::Runtime rt{0x2000000};
};

TEST_F(VplHeapTest, CreationLayout) {
  const u32 expected[] = {kE, kE, kE + 7, 4088, 0, kFirst, kEnd, 508};
  for (u32 i = 0; i < 8; ++i) EXPECT_EQ(word(4 * i), expected[i]) << i;
  EXPECT_EQ(header(4088), std::make_pair(kFirst, 0u));
}

TEST_F(VplHeapTest, AllocationCutsFromTheTailAndFreeMergesBack) {
  const u32 block = vpl_heap_allocate(rt, kE, 1);
  EXPECT_EQ(block, kE + 4080);
  EXPECT_EQ(header(4072), std::make_pair(kE + 8, 2u));  // allocated mark, 2 units
  EXPECT_EQ(header(24), std::make_pair(kEnd, 506u));
  EXPECT_EQ(word(16), 2u);
  EXPECT_EQ(word(20), kEnd);  // the rover
  EXPECT_TRUE(vpl_heap_free(rt, kE, block));
  EXPECT_EQ(header(24), std::make_pair(kEnd, 508u));
  EXPECT_EQ(word(16), 0u);
  EXPECT_FALSE(vpl_heap_free(rt, kE, block));  // twice: no longer marked allocated
}

TEST_F(VplHeapTest, FreeingInAnyOrderCoalescesIntoOneBlock) {
  const int orders[][3] = {{0, 1, 2}, {1, 0, 2}, {2, 0, 1}, {1, 2, 0}};
  for (const auto& order : orders) {
    vpl_heap_init(rt, kE, 4096);
    const u32 blocks[3] = {vpl_heap_allocate(rt, kE, 100), vpl_heap_allocate(rt, kE, 200),
                           vpl_heap_allocate(rt, kE, 300)};
    EXPECT_EQ(blocks[0], kE + 4088 - 14 * 8 + 8);
    EXPECT_EQ(blocks[1], blocks[0] - 26 * 8);
    EXPECT_EQ(blocks[2], blocks[1] - 39 * 8);
    EXPECT_EQ(word(16), 14u + 26 + 39);
    for (const int i : order) EXPECT_TRUE(vpl_heap_free(rt, kE, blocks[i]));
    EXPECT_EQ(header(24), std::make_pair(kEnd, 508u)) << order[0] << order[1] << order[2];
    EXPECT_EQ(header(4088), std::make_pair(kFirst, 0u));
    EXPECT_EQ(word(16), 0u);
  }
}

TEST_F(VplHeapTest, ExhaustionAndExactFit) {
  EXPECT_EQ(vpl_heap_allocate(rt, kE, 4064), 0u);  // 509 units: one too many
  const u32 whole = vpl_heap_allocate(rt, kE, 4056);  // 507 + 1 units: exactly the block
  EXPECT_EQ(whole, kFirst + 8);
  EXPECT_EQ(header(4088), std::make_pair(kEnd, 0u));  // the list holds only the end marker
  EXPECT_EQ(vpl_heap_allocate(rt, kE, 1), 0u);
  EXPECT_TRUE(vpl_heap_free(rt, kE, whole));
  EXPECT_EQ(header(24), std::make_pair(kEnd, 508u));
}

TEST_F(VplHeapTest, FreeRefusesAddressesThatNameNoBlockAndChangesNothing) {
  const u32 block = vpl_heap_allocate(rt, kE, 64);
  const std::vector<u8> before = bytes();
  const u32 refused[] = {0, 4, kE + 16, kE + 24, kEnd, kEnd + 8, block + 8, 0x00010000};
  for (const u32 address : refused) {
    EXPECT_FALSE(vpl_heap_free(rt, kE, address)) << std::hex << address;
    EXPECT_EQ(bytes(), before) << std::hex << address;
  }
  EXPECT_FALSE(rt.stopped());
}

TEST_F(VplHeapTest, DamagedListsAnswerNothingOrStopTheRunInsteadOfHanging) {
  // A link outside guest memory: a plain refusal.
  set_word(24, 0x00000010);
  EXPECT_EQ(vpl_heap_allocate(rt, kE, 8), 0u);
  EXPECT_FALSE(rt.stopped());

  // A loop that never comes back to the start: the walk is cut off with a message.
  vpl_heap_init(rt, kE, 4096);
  const u32 loop = kE + 100;
  set_word(24, loop);
  set_word(100, loop);
  set_word(104, 0);
  EXPECT_EQ(vpl_heap_allocate(rt, kE, 8), 0u);
  EXPECT_EQ(rt.error_text(), "Variable pool heap at 0x09000000 has a damaged free list");

  rt.clear_stop();
  vpl_heap_init(rt, kE, 4096);
  const u32 block = vpl_heap_allocate(rt, kE, 8);
  set_word(4088, loop);  // the end marker now leads into the loop below the block
  EXPECT_FALSE(vpl_heap_free(rt, kE, block));
  EXPECT_EQ(rt.error_text(), "Variable pool heap at 0x09000000 has a damaged free list");

  // A header claiming a huge heap still bounds the walk by guest memory.
  rt.clear_stop();
  set_word(12, 0xFFFFFFF0);
  set_word(20, kFirst);
  set_word(24, loop);
  EXPECT_EQ(vpl_heap_allocate(rt, kE, 8), 0u);
  EXPECT_TRUE(rt.stopped());
}

}  // namespace
}  // namespace talvok
