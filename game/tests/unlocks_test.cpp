// The unlock rules recompiled over a new save's flags: the checks by kind, and the due query
// that only reports with apply 0 and grants (with the partner ids) with apply 1.
#include <gtest/gtest.h>

#include <vector>

#include "data_guest.h"

namespace data_test {
namespace {

constexpr u32 kUnlockBytes = 108;
constexpr u32 kSysFlagBytes = 176;

class UnlocksTest : public ::testing::Test {
 protected:
  // gtest builds a fresh fixture for each test, and guest is constructed before this body runs, so
  // no flags carry over between tests.
  UnlocksTest() { guest.call(symbols::sym_UnlockReset, {}); }
  int check(int kind, int id) {
    return static_cast<int>(guest.call(symbols::sym_GdRewardCheck, {static_cast<u32>(kind), static_cast<u32>(id)}));
  }
  // Read back as signed, since -1 is the answer when nothing is due. For kind 5, a is the apply
  // switch; for kind 4, a is the flag id and b the switch.
  int query(int kind, int a, int b) {
    return static_cast<int>(
        guest.call(symbols::sym_GdRewardQuery, {static_cast<u32>(kind), static_cast<u32>(a), static_cast<u32>(b)}));
  }
  bool unlocked(int id) { return guest.call(symbols::sym_ProgTestUnlock, {static_cast<u32>(id)}) != 0; }
  void unlock(int id) { guest.call(symbols::sym_ProgSetUnlock, {static_cast<u32>(id)}); }
  void option(u32 offset, u32 value) { guest.set_word(symbols::sym_GameOptions + offset, value); }
  std::vector<kelprun::u8> bytes(u32 address, u32 count) {
    std::vector<kelprun::u8> out(count);
    for (u32 i = 0; i < count; ++i) out[i] = guest.runtime().memory.load8(address + i);
    return out;
  }
  DataGuest guest;
};

// The steps share one guest and build on each other, so a 0 has to be read before the unlock or
// store that turns it to 1.
TEST_F(UnlocksTest, TheChecksByKind) {
  EXPECT_EQ(check(1, 542), 0);
  unlock(136);
  EXPECT_EQ(check(1, 542), 1);
  EXPECT_EQ(check(1, 541), 0);
  EXPECT_EQ(check(0, 419), 0);
  unlock(145);
  EXPECT_EQ(check(0, 419), 1) << "419 needs flag 145";
  EXPECT_EQ(check(0, 351), 0);
  unlock(320);
  EXPECT_EQ(check(0, 351), 1) << "a choice of the first group";
  EXPECT_EQ(check(0, 354), 0) << "the second group's choice is clear";
  EXPECT_EQ(check(0, 347), 0) << "outside 348-423";
  EXPECT_EQ(check(3, 770), 0);
  option(0xD0, 1);
  EXPECT_EQ(check(3, 770), 1) << "its own counter";
  EXPECT_EQ(check(3, 855), 0);
  EXPECT_EQ(check(4, 0), 0);
  for (int id = 341; id <= 424; ++id) unlock(id);
  EXPECT_EQ(check(4, 0), 1);
  EXPECT_EQ(check(5, 0), 0);
  for (u32 i = 0; i < 23; ++i) guest.runtime().memory.store8(symbols::sym_GameSave + 0x3234 + i, 1);
  EXPECT_EQ(check(5, 0), 1);
  // The words run from 100 down to 91, so the smallest is the last one and the result shows that
  // the walk reaches the tenth word.
  for (u32 i = 0; i < 10; ++i) option(0x24C + 4 * i, 100 - i);
  EXPECT_EQ(check(6, 0), 91) << "the smallest of the ten";
  for (u32 i = 0; i < 5; ++i) option(0xD4C + 4 * i, 3 * i);
  EXPECT_EQ(check(7, 0), 12) << "the largest of the five";
  for (int item = 1; item <= 232; ++item) {
    // One bit per item, lowest bit first: item 232 is bit 0 of byte 29. The load and OR keep the
    // bits already set for other items in that byte.
    const u32 at = symbols::sym_GameSave + 0x3044 + static_cast<u32>(item) / 8;
    guest.runtime().memory.store8(at, guest.runtime().memory.load8(at) | (1u << (item % 8)));
  }
  EXPECT_EQ(check(8, 0), 0) << "246-250 are missing";
  // Items 233-245 stay clear and the check still passes below, so it does not ask for them.
  for (int item = 246; item <= 250; ++item) {
    const u32 at = symbols::sym_GameSave + 0x3044 + static_cast<u32>(item) / 8;
    guest.runtime().memory.store8(at, guest.runtime().memory.load8(at) | (1u << (item % 8)));
  }
  EXPECT_EQ(check(8, 0), 1);
  EXPECT_EQ(check(9, 0), 0);
  for (u32 i = 0; i < 4; ++i) option(0x224 + 4 * i, 1);
  EXPECT_EQ(check(9, 0), 1);
  EXPECT_EQ(check(10, 0), 0);
  EXPECT_EQ(check(-1, 0), 0);
}

TEST_F(UnlocksTest, TheDueQueryReportsWithoutApplyAndGrantsWithIt) {
  // Six of 52 is 11.5 percent, where five would be 9.6; it is also well short of the 40 that 349
  // needs.
  for (int id = 112; id <= 117; ++id) unlock(id);  // 6 of 52 stage flags: above 10 percent
  const auto unlock_before = bytes(symbols::sym_GameSave + 0x2D9C, kUnlockBytes);
  const auto flags_before = bytes(symbols::sym_GameSysFlags, kSysFlagBytes);
  EXPECT_EQ(query(5, 0, 0), 340);
  EXPECT_EQ(bytes(symbols::sym_GameSave + 0x2D9C, kUnlockBytes), unlock_before);
  EXPECT_EQ(bytes(symbols::sym_GameSysFlags, kSysFlagBytes), flags_before);

  EXPECT_EQ(query(5, 1, 0), 340);
  // A grant also sets the partner at id + 86: 348 goes with 434, and 381 with 467.
  for (const int id : {348, 348 + 86, 381, 381 + 86}) EXPECT_TRUE(unlocked(id)) << id;
  EXPECT_FALSE(unlocked(349)) << "needs 40 percent";
  // Kind 0 is spent; the new save's defaults 8, 60 and 164 open 668-670 at once, 541 the
  // single 761, which comes alone.
  EXPECT_EQ(query(5, 0, 0), 668);
  EXPECT_EQ(query(5, 1, 0), 668);
  for (const int id : {668, 669, 670}) EXPECT_TRUE(unlocked(id)) << id;
  EXPECT_FALSE(unlocked(700)) << "needs flag 582 and 20 percent";
  EXPECT_EQ(query(5, 1, 0), 761);
  EXPECT_TRUE(unlocked(761));
  // 762 is still clear after the grant of 761 and is what the next call returns.
  EXPECT_FALSE(unlocked(762));
  EXPECT_EQ(query(5, 1, 0), 762);
}

TEST_F(UnlocksTest, TheLastStepsComeOneAtATime) {
  // Everything granted but unlock 4 and step 5: unlock 4 waits for its count word.
  for (int id = 0; id <= 855; ++id) {
    if (id != 4 && id != 5) unlock(id);
  }
  EXPECT_EQ(query(5, 0, 0), 5) << "step 5 needs unlock 542";
  unlock(5);
  // With step 5 set directly, only unlock 4 is left of 0-855, and its count word does not allow it
  // yet, so nothing is due.
  EXPECT_EQ(query(5, 0, 0), -1);
  option(0x1A14, 2);
  EXPECT_EQ(query(5, 0, 0), 4);
  EXPECT_FALSE(unlocked(4));
  EXPECT_EQ(query(5, 1, 0), 4);
  EXPECT_TRUE(unlocked(4));
  EXPECT_EQ(query(5, 1, 0), -1);
}

TEST_F(UnlocksTest, TheSystemFlagQuerySetsOnlyWhenAsked) {
  EXPECT_EQ(query(4, 600, 0), 1);
  EXPECT_EQ(guest.call(symbols::sym_BtlTestSysFlag, {600}), 0u);
  // The result tells whether the flag was clear when the call began: 1 here, although this call
  // sets it, then 0 on the repeat.
  EXPECT_EQ(query(4, 600, 1), 1);
  EXPECT_EQ(guest.call(symbols::sym_BtlTestSysFlag, {600}), 1u);
  EXPECT_EQ(query(4, 600, 1), 0);
  EXPECT_EQ(query(3, 600, 1), 0);
  EXPECT_EQ(query(6, 600, 1), 0);
}

}  // namespace
}  // namespace data_test
