// The motion classes and the action changes that open a transition window, recompiled, over
// a fighter record in guest memory.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "chain_guest.h"
#include "chain_test_words.h"

namespace chain_test {
namespace {

// Runs the motion-class and transition-rule functions on a fighter record written into guest
// memory. place() fills the record and then sets the slot's action words and the battle flags
// through guest calls; motion_class() and rule() both start with it, so each table case begins
// from a complete state. The tables pair inputs that differ in one detail, such as a bit in status
// word 1 against the same bit in word 0, to pin which detail decides.
constexpr u32 kFighter = GuestCall::kInput + 0x1000;
constexpr u32 kStatus0 = 528;
constexpr u32 kMoving = 0x2000;  // a motion-definition flag of 0x22000
constexpr u32 kFourPlayers = 0x80000000u;

struct Fighter {
  int32_t character = 10;
  int32_t action = 0;
  // Status word k is written at offset 528 + 4 * k, so word 1 sits at 532 and word 4 at 544.
  u32 status[10] = {};
  u32 motion_flags = 0;
  int32_t sub_state = 0;
  u32 battle_flags = 0;
};

class ChainRulesTest : public ::testing::Test {
 protected:
  ChainGuest guest;

  // The record is zeroed first and the flags are written even when they are 0; otherwise a
  // four-player case could still affect the case after it.
  void place(const Fighter& f, u32 slot = 3) {
    for (u32 i = 0; i < kFighterBytes; i += 4) guest.set_word(kFighter + i, 0);
    guest.set_word(kFighter + kSlot, slot);
    guest.set_word(kFighter + kCharacter, static_cast<u32>(f.character));
    guest.set_word(kFighter + kAction, static_cast<u32>(f.action));
    for (u32 k = 0; k < 10; ++k) guest.set_word(kFighter + kStatus0 + 4 * k, f.status[k]);
    guest.call(symbols::sym_chain_set_action_words, {slot, f.motion_flags, static_cast<u32>(f.sub_state)});
    guest.call(symbols::sym_chain_set_battle_flags, {f.battle_flags});
  }

  int32_t motion_class(const Fighter& f) {
    place(f);
    return static_cast<int32_t>(guest.call(symbols::sym_ChainMotionClass, {kFighter}));
  }

  // The action numbers go in as arguments, apart from f.action in the record. The sub_state
  // argument is also separate from f.sub_state: "15, sub-state 18 after 15" puts 18 in the action
  // words and passes 15 here.
  int32_t rule(const Fighter& f, int32_t next, int32_t current, int32_t previous, int32_t sub_state) {
    place(f);
    return static_cast<int32_t>(guest.call(symbols::sym_ChainTransitionRule,
                                           {kFighter, static_cast<u32>(next), static_cast<u32>(current),
                                            static_cast<u32>(previous), static_cast<u32>(sub_state)}));
  }
};

Fighter moving(int32_t action, int32_t character = 10) {
  Fighter f;
  f.action = action, f.character = character, f.motion_flags = kMoving;
  return f;
}

// Takes the fighter by value and ORs the bits in, so the caller's fighter is unchanged and flags
// set earlier survive.
Fighter with_status(Fighter f, int k, u32 bits) {
  f.status[k] |= bits;
  return f;
}

// Many cases meet two conditions at once to show which one wins. Action 66 alone gives 2, but with
// 0x2000000 in word 1 it gives 7; that same bit gives 8 in action 54 and 9 for character 77 in
// action 176. Without a moving flag, action 54 gives 0.
TEST_F(ChainRulesTest, MotionClassFollowsTheRulesInOrder) {
  Fighter four_players = moving(162, 76);
  four_players.battle_flags = kFourPlayers;
  Fighter other_moving = moving(0);
  other_moving.motion_flags = 0x20000;
  Fighter still_crouch = {};
  // A still fighter with 0x8000 in word 1 is class 3, but in action 195 that bit gives 0, while
  // 0x1000000 still gives 3.
  still_crouch.action = 195;
  const struct {
    const char* what;
    Fighter fighter;
    int32_t cls;
  } cases[] = {
      {"moving, nothing else", moving(0), 1},
      {"moving by 0x20000", other_moving, 1},
      {"being hit", with_status(moving(0), 1, 0x100000), 2},
      {"word 1 0x8000000", with_status(moving(0), 1, 0x8000000), 2},
      {"action 66", moving(66), 2},
      {"action 84", moving(84), 2},
      {"action 108", moving(108), 1},
      {"action 396", moving(396), 2},
      {"character 84, word 1 0x20", with_status(moving(0, 84), 1, 0x20), 4},
      {"character 84, action 12", moving(12, 84), 4},
      {"character 83, action 12", moving(12, 83), 1},
      {"held by word 1", with_status(moving(66), 1, 0x2000000), 7},
      {"held by word 4", with_status(moving(0), 4, 0x2), 7},
      {"word 0 is not word 1", with_status(moving(0), 0, 0x2000000), 1},
      {"character 77 in 176", with_status(moving(176, 77), 1, 0x2000000), 9},
      {"action 54 wins over 7", with_status(moving(54), 1, 0x2000000), 8},
      {"character 76 in 162, two players", moving(162, 76), 1},
      {"character 76 in 162, four players", four_players, 8},
      {"still", Fighter{}, 0},
      {"still, word 1 0x8000", with_status(Fighter{}, 1, 0x8000), 3},
      {"still in 195, word 1 0x8000", with_status(still_crouch, 1, 0x8000), 0},
      {"still in 195, word 1 0x1000000", with_status(still_crouch, 1, 0x1000000), 3},
      {"still in 129", [] { Fighter f; f.action = 129; return f; }(), 3},
      {"still, character 77 in 177", [] { Fighter f; f.action = 177, f.character = 77; return f; }(), 9},
      {"still, action 54", [] { Fighter f; f.action = 54; return f; }(), 0},
  };
  for (const auto& c : cases) EXPECT_EQ(motion_class(c.fighter), c.cls) << c.what;
  // A zero fighter address must give class 0.
  EXPECT_EQ(guest.call(symbols::sym_ChainMotionClass, {0}), 0u);
}

TEST_F(ChainRulesTest, MotionFlagsOfAnotherSlotAreNotRead) {
  // The action words belong to the fighter's own slot.
  Fighter f = moving(0);
  place(f, 5);
  // Clearing slot 3 leaves the class at 1 because the fighter is in slot 5. Clearing slot 5 then
  // drops it to 0, though the record itself has not changed.
  guest.call(symbols::sym_chain_set_action_words, {3, 0, 0});
  EXPECT_EQ(guest.call(symbols::sym_ChainMotionClass, {kFighter}), 1u);
  guest.call(symbols::sym_chain_set_action_words, {5, 0, 0});
  EXPECT_EQ(guest.call(symbols::sym_ChainMotionClass, {kFighter}), 0u);
}

TEST_F(ChainRulesTest, TransitionRulesPerCase) {
  // The 0x2000 bit of word 1 opens further transitions: 4 from 99 and 13 from 32 fire only with
  // it. It does not make every change fire, as 4 from 64 shows.
  Fighter attacking = with_status(Fighter{}, 1, 0x2000);
  Fighter sub18;
  sub18.sub_state = 18;
  const struct {
    const char* what;
    Fighter fighter;
    int32_t next, current, previous, sub_state;
    int32_t fires;
  } cases[] = {
      {"13 from 49", Fighter{}, 13, 49, 0, 0, 1},
      {"13 from 51", Fighter{}, 13, 51, 0, 0, 0},
      {"0 from 14", Fighter{}, 0, 14, 0, 0, 1},
      {"0 from 8 after 34", Fighter{}, 0, 8, 34, 0, 1},
      {"0 from 8 after 68", Fighter{}, 0, 8, 68, 0, 1},
      {"0 from 8 after 33", Fighter{}, 0, 8, 33, 0, 0},
      {"0 from 230", Fighter{}, 0, 230, 0, 0, 1},
      {"0 from 57", Fighter{}, 0, 57, 0, 0, 1},
      {"0 from 72", Fighter{}, 0, 72, 0, 0, 1},
      {"0 from 83", Fighter{}, 0, 83, 0, 0, 1},
      {"0 from 84", Fighter{}, 0, 84, 0, 0, 0},
      {"0 from 512", Fighter{}, 0, 512, 0, 0, 1},
      {"15, sub-state 18 after 15", sub18, 15, 3, 0, 15, 1},
      {"15, sub-state 18 after 14", sub18, 15, 3, 0, 14, 0},
      {"15, sub-state 0 after 15", Fighter{}, 15, 3, 0, 15, 0},
      {"5 from 0 after 227", Fighter{}, 5, 0, 227, 0, 1},
      {"131 from 228", Fighter{}, 131, 228, 0, 0, 1},
      {"2 from 57 (not in L1)", Fighter{}, 2, 57, 0, 0, 0},
      {"2 from 64", Fighter{}, 2, 64, 0, 0, 1},
      {"4 from 64 (no rule for 4)", Fighter{}, 4, 64, 0, 0, 0},
      {"4 from 64 attacking", attacking, 4, 64, 0, 0, 0},
      {"4 from 99 attacking", attacking, 4, 99, 0, 0, 1},
      {"4 from 0 after 228 attacking", attacking, 4, 0, 228, 0, 1},
      {"4 from 8 after 52 attacking", attacking, 4, 8, 52, 0, 1},
      {"4 from 8 after 34 attacking", attacking, 4, 8, 34, 0, 0},
      {"13 from 32 attacking (13's case failed)", attacking, 13, 32, 0, 0, 1},
      {"13 from 32", Fighter{}, 13, 32, 0, 0, 0},
      {"word 0 is not word 1", with_status(Fighter{}, 0, 0x2000), 4, 99, 0, 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(rule(c.fighter, c.next, c.current, c.previous, c.sub_state), c.fires) << c.what;
  }
  // A change from 14 to 0 fires for a plain fighter, so the 0 here comes from the zero address
  // alone.
  EXPECT_EQ(guest.call(symbols::sym_ChainTransitionRule, {0, 0, 14, 0, 0}), 0u);
}

}  // namespace
}  // namespace chain_test
