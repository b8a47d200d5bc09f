// The control step asks the selection chain for a fighter free of every stop: the stick's
// moves become the current action with the old one kept and the change marked; the same
// action stays unless it is restarted; stops, removal and the pause leave the words alone.
#include <gtest/gtest.h>

#include "battle_guest.h"

namespace battle_test {
namespace {

constexpr u32 kCommitted = 1516, kPrevious = 1520;
constexpr u32 kForward = 0x8, kBack = 0x4;
constexpr u32 kNewActionBit = 0x1000000, kRestart = 0x10000000, kRemoved = 0x80;
constexpr u32 kMarkedBefore = 77, kCommittedBefore = 5;

TEST(ChainStep, TheControlStepTakesTheChainsAnswer) {
  struct Case {
    const char* name;
    u32 action, held, s532, hit_stop, stop_a, state;
    u32 pause;
    u32 want_action, want_previous;
    bool marked;
    int32_t want_committed;
  };
  const Case cases[] = {
      {"forward walks", 0, kForward, 0, 0, 0, 0, 0, 1, 0, true, kCommittedBefore},
      {"back walks back", 0, kBack, 0, 0, 0, 0, 0, 2, 0, true, kCommittedBefore},
      {"letting go ends the walk", 1, 0, 0, 0, 0, 0, 0, 22, 1, true, kCommittedBefore},
      {"the walk goes on", 1, kForward, 0, 0, 0, 0, 0, 1, kMarkedBefore, false, kCommittedBefore},
      {"standing stays", 0, 0, 0, 0, 0, 0, 0, 0, kMarkedBefore, false, kCommittedBefore},
      {"the same action restarted", 1, kForward, kRestart, 0, 0, 0, 0, 1, 1, true, -1},
      {"in hit-stop", 0, kForward, 0, 3, 0, 0, 0, 0, kMarkedBefore, true, kCommittedBefore},
      {"stopped", 0, kForward, 0, 0, 2, 0, 0, 0, kMarkedBefore, true, kCommittedBefore},
      {"removed", 0, kForward, 0, 0, 0, kRemoved, 0, 0, kMarkedBefore, true, kCommittedBefore},
      {"paused", 0, kForward, 0, 0, 0, 0, 1, 0, kMarkedBefore, true, kCommittedBefore},
  };
  for (const Case& c : cases) {
    BattleGuest g;
    const u32 f = g.add(0, 0);
    const u32 o = g.add(1, 1);
    g.store(f + kTarget, o);
    g.store(o + kTarget, f);
    g.store(f + kAction, c.action);
    g.store(f + kPrevious, kMarkedBefore);
    g.store(f + kCommitted, kCommittedBefore);
    g.store(f + kHeldInput, c.held);
    g.store(f + k532, c.s532);
    g.store(f + k540, kNewActionBit);  // last step's mark
    g.store(f + kHitStop, c.hit_stop);
    g.store(f + kStopA, c.stop_a);
    g.store(f + kState, c.state);
    g.store(symbols::sym_GamePause, c.pause);  // the pause value, the low half
    g.call(symbols::sym_ChrControlStep, {f});
    EXPECT_EQ(g.load(f + kAction), c.want_action) << c.name;
    EXPECT_EQ(g.load(f + kPrevious), c.want_previous) << c.name;
    EXPECT_EQ((g.load(f + k540) & kNewActionBit) != 0, c.marked) << c.name;
    EXPECT_EQ(g.sload(f + kCommitted), c.want_committed) << c.name;
  }
}

}  // namespace
}  // namespace battle_test
