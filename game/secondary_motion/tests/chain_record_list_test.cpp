// The script-built record lists, recompiled: items per record within the script's array,
// and the heap and node pool given back.
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "chain_guest.h"

namespace chain_test {
namespace {

// Builds record lists in guest memory from up to eight 52-byte records and walks the result to see
// which records became items. SetUp gives the records distinct floats at offset 36, which come
// back at offset 16 of the items. A build must add one node and one heap block per item, and a
// free must bring both counts back. Clear empties the list head but leaves nodes and blocks in
// use.
constexpr u32 kRecords = GuestCall::kInput + 0x2000;
constexpr u32 kRecordBytes = 52;

class ChainRecordListTest : public ::testing::Test {
 protected:
  ChainGuest guest;
  void SetUp() override {
    guest.call(symbols::sym_owner_setup, {});
    for (u32 i = 0; i < 8; ++i) guest.set_word(kRecords + kRecordBytes * i + 36, bits(0.5f + static_cast<float>(i)));
  }
  u32 head(int list) { return guest.word(symbols::sym_ChainRecordLists + 4 * list); }
  u32 heap_blocks() { return guest.call(symbols::sym_heap_used_blocks, {}); }
  u32 nodes() { return guest.call(symbols::sym_owner_nodes_in_use, {}); }
  // The items along the built list: (record address, value).
  std::vector<std::pair<u32, float>> items() {
    std::vector<std::pair<u32, float>> out;
    // The limit of 64 ends the walk even if the links form a loop.
    for (u32 node = head(1); node != 0 && out.size() < 64; node = guest.word(node + 8)) {
      const u32 item = guest.word(node + 12);
      out.push_back({guest.word(item), from_bits(guest.word(item + 16))});
      EXPECT_EQ(guest.word(item + 20), 0u);
    }
    return out;
  }
};

TEST_F(ChainRecordListTest, BuildTakesTheCountButNoRecordPastTheArray) {
  // Only whole records count: 4 * 52 - 1 = 207 bytes hold three, so a count of 4 yields 3 items. A
  // count of 100 is cut to the five that fit, and 0 or -2 builds none.
  const struct {
    int32_t count;
    u32 bytes;
    std::size_t items;
  } cases[] = {{3, 8 * kRecordBytes, 3}, {100, 5 * kRecordBytes, 5}, {4, 4 * kRecordBytes - 1, 3},
               {0, 8 * kRecordBytes, 0}, {-2, 8 * kRecordBytes, 0}};
  // Taken once before the loop, so a block left behind by one case also shows in the next.
  const u32 blocks = heap_blocks();
  for (const auto& c : cases) {
    guest.call(symbols::sym_ChainRecordListBuild, {static_cast<u32>(c.count), kRecords, c.bytes});
    const auto got = items();
    ASSERT_EQ(got.size(), c.items) << c.count << " in " << c.bytes;
    for (u32 i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].first, kRecords + kRecordBytes * i);
      EXPECT_EQ(got[i].second, 0.5f + static_cast<float>(i));
    }
    EXPECT_EQ(nodes(), c.items);
    EXPECT_EQ(heap_blocks(), blocks + c.items);
    guest.call(symbols::sym_ChainRecordListFree, {});
    EXPECT_EQ(head(0), 0u);
    EXPECT_EQ(head(1), 0u);
    EXPECT_EQ(nodes(), 0u);
    EXPECT_EQ(heap_blocks(), blocks);
  }
}

TEST_F(ChainRecordListTest, ClearForgetsTheListsWithoutFreeing) {
  const u32 blocks = heap_blocks();
  guest.call(symbols::sym_ChainRecordListBuild, {2, kRecords, 2 * kRecordBytes});
  guest.call(symbols::sym_ChainRecordListClear, {});
  EXPECT_EQ(head(1), 0u);
  EXPECT_EQ(nodes(), 2u);
  EXPECT_EQ(heap_blocks(), blocks + 2);
}

}  // namespace
}  // namespace chain_test
