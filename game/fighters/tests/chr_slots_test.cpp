// The slot table's and team lists' lookups over tables written by the test, and their answers
// for indices outside the tables.
#include <gtest/gtest.h>

#include "fighters_guest.h"
#include "support/clock_at_zero.h"

namespace fighters_test {
namespace {

// Lays out fighter objects, the slot table and the team lists by hand in guest memory, then
// compares what the guest's lookups return with known addresses, slot numbers and sums. Slots
// empties the tables when built, place() links an object into them, and the tests query after
// placing everything, since targets and pairs refer to other objects. Objects lie 0x3000 = 12288
// bytes apart, more than the 11712 that place() clears, so neighbours stay intact.
constexpr u32 kObjects = GuestCall::kInput + 0x40000, kObjectBytes = 0x3000;
// Four heads of 32 bytes take 0x80 bytes, so the nodes at 0x100 begin after them.
constexpr u32 kHeads = GuestCall::kInput + 0x80000, kSlotNodes = kHeads + 0x100, kNodeBytes = 20;
// Is -1 to the guest: an index that names nothing, and also the kind that marks a status slot as
// free.
constexpr u32 kNoIndex = ~0u;

class Slots {
 public:
  Slots() {
    test_support::register_clock_at_zero(g.guest().runtime());
    g.call(symbols::sym_input_start, {});
    // 24 words are 12 slots of 8 bytes, an in-use word followed by the object's address.
    for (u32 word = 0; word < 24; ++word) g.store(symbols::sym_ObjectSlotTable + 4 * word, 0);
    for (u32 team = 0; team < 4; ++team) {
      g.store(kHeads + 32 * team + 12, 0);
      g.store(symbols::sym_GameTeamHeads + 4 * team, kHeads + 32 * team);
    }
  }
  // Plain address arithmetic, so an object can be named as a target before it is placed, as object
  // 1 is for object 0.
  static u32 object(u32 n) { return kObjects + kObjectBytes * n; }
  // Object n in slot `slot` of player `player` and team `team`, appended to its team list.
  void place(u32 n, u32 slot, u32 player, u32 team, u32 w528 = 0x5, u32 flags24 = 0, u32 target = 0) {
    const u32 at = object(n);
    // Clears the object first, so a test's own writes to it have to follow place().
    for (u32 w = 0; w < 11712; w += 4) g.store(at + w, 0);
    g.store(at, slot);
    g.store(at + 4, player);
    g.store(at + 12, team);
    g.store(at + 24, flags24);
    g.store(at + 528, w528);
    g.store(at + 11372, target);
    // Zero is a valid kind, so the clear above would leave six used status slots; -1 frees them.
    for (u32 s = 0; s < 6; ++s) g.store(at + 740 + 84 * s + 4, kNoIndex);
    // With kNoIndex the object still joins its team list but takes no table slot.
    if (slot != kNoIndex) {
      g.store(symbols::sym_ObjectSlotTable + 8 * slot, 1);
      g.store(symbols::sym_ObjectSlotTable + 8 * slot + 4, at);
    }
    // One node for each n. Placing the same n twice in one team would link the node to itself, and
    // the next walk to the tail would never end.
    const u32 node = kSlotNodes + kNodeBytes * n;
    for (u32 w = 0; w < kNodeBytes; w += 4) g.store(node + w, 0);
    g.store(node, at);
    // The head keeps its first node at +12, where a node keeps its next, so the walk treats the
    // head as a node and an empty list needs no special case.
    u32 last = kHeads + 32 * team;
    while (g.load(last + 12) != 0) last = g.load(last + 12);
    g.store(last + 12, node);
    g.store(node + 16, last);
  }
  u32 call(u32 fn, std::initializer_list<u32> args) { return g.call(fn, args); }
  FightersGuest g;
};

TEST(ChrSlots, LookupsAnswerNullOutsideTheirTables) {
  Slots s;
  // Object 0 alone has 0x20000000 at +24. With it, pair index 0 is expected to give object 2 and
  // index 2 object 0, while index 1 gives null.
  s.place(0, 0, 0, 0, 0x5, 0x20000000, Slots::object(1));
  s.place(1, 1, 1, 1);
  s.place(2, 2, 2, 0);
  // Slots 3 and 4 stay empty. The lookup by player must go on past them, while the target lookup
  // answers null although this object has a target.
  s.place(3, 5, 3, 1, 0x5, 0, Slots::object(0));  // past an empty slot
  // Leaders are 0 and 1. Side 3 wraps to 3 % 2 = 1, but -1 and -3 must give null and not wrap to
  // side 1.
  s.g.store(symbols::sym_ChrSideLeaders, 0);
  s.g.store(symbols::sym_ChrSideLeaders + 4, 1);
  struct Case {
    const char* name;
    u32 fn;
    u32 arg, want;
  };
  const Case cases[] = {
      {"slot 0", symbols::sym_ChrGetBySlot, 0, Slots::object(0)},
      {"an empty slot", symbols::sym_ChrGetBySlot, 3, 0},
      {"slot 12", symbols::sym_ChrGetBySlot, 12, 0},
      {"slot -1", symbols::sym_ChrGetBySlot, kNoIndex, 0},
      {"player 3 past an empty slot", symbols::sym_ChrGetByPlayer, 3, Slots::object(3)},
      {"player -1", symbols::sym_ChrGetByPlayer, kNoIndex, 0},
      {"target of player 0", symbols::sym_ChrGetTargetOfPlayer, 0, Slots::object(1)},
      {"target of player 3: the scan stops at slot 3", symbols::sym_ChrGetTargetOfPlayer, 3, 0},
      {"side 0's leader", symbols::sym_ChrGetSideLeader, 0, Slots::object(0)},
      {"side 3's leader (3 % 2)", symbols::sym_ChrGetSideLeader, 3, Slots::object(1)},
      {"side -1's leader", symbols::sym_ChrGetSideLeader, kNoIndex, 0},
      {"side -3's leader", symbols::sym_ChrGetSideLeader, static_cast<u32>(-3), 0},
      {"pair slot of 0", symbols::sym_ChrPairSlot, 0, 2},
      {"pair slot of 3", symbols::sym_ChrPairSlot, 3, 1},
      {"pair slot of 4", symbols::sym_ChrPairSlot, 4, kNoIndex},
      {"pair slot of -1", symbols::sym_ChrPairSlot, kNoIndex, kNoIndex},
      {"active in pair 0: a pair member", symbols::sym_ChrGetActiveInPair, 0, Slots::object(2)},
      {"active in pair 1: no pair flag", symbols::sym_ChrGetActiveInPair, 1, 0},
      {"active in pair 2", symbols::sym_ChrGetActiveInPair, 2, Slots::object(0)},
      {"active in pair 7", symbols::sym_ChrGetActiveInPair, 7, 0},
      {"team 1's first", symbols::sym_ChrGetTeamFirst, 1, Slots::object(1)},
      {"team 4's first", symbols::sym_ChrGetTeamFirst, 4, 0},
      {"team -1's first", symbols::sym_ChrGetTeamFirst, kNoIndex, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(s.call(c.fn, {c.arg}), c.want) << c.name;
  // This query takes an object's address instead of an index, so it stays out of the table above.
  EXPECT_EQ(s.call(symbols::sym_ChrIsSideLeader, {Slots::object(1)}), 1u);
  EXPECT_EQ(s.call(symbols::sym_ChrIsSideLeader, {Slots::object(2)}), 0u);
}

TEST(ChrSlots, TeamFlagsSumOverTheLists) {
  Slots s;
  s.place(0, 0, 0, 0, 0x5);
  s.place(1, 1, kNoIndex, 0, 0x9);
  s.place(2, 2, 1, 2, 0x5);
  s.g.store(Slots::object(1) + 532, 0x2000);
  s.g.store(Slots::object(2) + 532, 0x2001);
  s.g.store(Slots::object(2) + 536, 0x2000);  // word 1 (+536) adds nothing
  s.g.store(Slots::object(0) + 740 + 4, 0);  // a used status slot with flag word A 0x200
  s.g.store(Slots::object(0) + 740 + 16, 0x200);
  struct Case {
    u32 team, word, mask, want;
  };
  // The answer is a sum of masked words, not a count or an OR. For all teams, 0x4 in word 13 of
  // objects 0 and 2 gives 4 + 4 = 8, and 0x2000 twice in word 0 gives 0x4000. Team 4 gives 0 even
  // with a full mask.
  const Case cases[] = {{kNoIndex, 13, 0x4, 8},  {0, 13, 0x8, 8},          {kNoIndex, 0, 0x2000, 0x4000},
                        {2, 0, 0x2001, 0x2001}, {kNoIndex, 1, ~0u, 0},    {kNoIndex, 10, 0x200, 0x200},
                        {kNoIndex, 12, ~0u, 0}, {kNoIndex, 15, ~0u, 0},   {4, 13, ~0u, 0},
                        {kNoIndex, 14, ~0u, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(s.call(symbols::sym_ChrCountTeamFlags, {c.team, c.word, c.mask}), c.want)
        << "team " << static_cast<int>(c.team) << " word " << c.word;
  }
}

}  // namespace
}  // namespace fighters_test
