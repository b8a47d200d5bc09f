// The marked-head list routines and the bump cursor.
#include <gtest/gtest.h>

#include <vector>

#include "fighters_guest.h"

namespace fighters_test {
namespace {

// Head and nodes share one layout of three words: owner at +0, previous at +4, next at +8. Nodes
// are therefore 12 bytes apart.
constexpr u32 kHead = GuestCall::kInput + 0x100, kNodes = kHead + 0x40, kCursor = kHead + 0x100;

// The owners in walk order from the head's first node to the head (owner 1).
std::vector<u32> walk(FightersGuest& g) {
  // An empty list ends at once, as the head's next is the head itself. The limit of eight keeps a
  // broken ring from looping forever.
  std::vector<u32> owners;
  for (u32 link = g.load(kHead + 8); g.load(link) != 1 && owners.size() < 8; link = g.load(link + 8)) {
    owners.push_back(g.load(link));
    EXPECT_EQ(g.load(g.load(link + 8) + 4), link) << "every next link's previous answers";
  }
  return owners;
}

TEST(ListRoutines, InsertAfterAndUnlinkKeepingTheNode) {
  FightersGuest g;
  g.call(symbols::sym_ListInitHead, {kHead});
  EXPECT_EQ(g.load(kHead), 1u);
  EXPECT_EQ(g.load(kHead + 4), kHead);
  EXPECT_EQ(g.load(kHead + 8), kHead);
  const u32 a = kNodes, b = kNodes + 12, c = kNodes + 24;
  EXPECT_EQ(g.call(symbols::sym_ListInsertAfter, {0xA, a, kHead}), a);
  g.call(symbols::sym_ListInsertAfter, {0xC, c, a});
  // B goes in after C but directly behind A, so the order A, B, C shows that insertion works in
  // mid-list and not just at the end.
  g.call(symbols::sym_ListInsertAfter, {0xB, b, a});
  EXPECT_EQ(walk(g), (std::vector<u32>{0xA, 0xB, 0xC}));
  EXPECT_EQ(g.load(kHead + 4), c) << "the head's last";
  g.call(symbols::sym_ListUnlinkKeep, {b});
  EXPECT_EQ(walk(g), (std::vector<u32>{0xA, 0xC}));
  EXPECT_EQ(g.load(b + 4), a) << "the node's own words stay";
  EXPECT_EQ(g.load(b + 8), c);
}

TEST(ListRoutines, BumpAllocHandsOutAndAdvances) {
  FightersGuest g;
  g.store(kCursor, 0x09000000);
  EXPECT_EQ(g.call(symbols::sym_BumpAlloc, {kCursor, 40}), 0x09000000u);
  // A size of zero returns the cursor, already moved by 40 (0x28), and leaves it there.
  EXPECT_EQ(g.call(symbols::sym_BumpAlloc, {kCursor, 0}), 0x09000028u);
  EXPECT_EQ(g.load(kCursor), 0x09000028u);
}

}  // namespace
}  // namespace fighters_test
