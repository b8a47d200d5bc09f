// The action programs' cases the rules single out, the package data that would lead the
// interpreter outside its data block, and when a decision may be taken.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "action_guest.h"

namespace fighters_test {
namespace {

// As a table word this means no program. The full bind in action_program_model.cpp stops at the
// first such entry, so programs have to fill the table from entry 0 without gaps.
constexpr u32 kEnd = 0xFFFFFFFFu;

// A package of programs behind a 72-word table (the table's unused words -1).
std::vector<u32> package(const std::vector<std::vector<u32>>& programs) {
  // Table words are byte offsets from the data base. The first program therefore sits at 4 * 72 =
  // 288, and after a three-word program the second sits at 300.
  std::vector<u32> w(kTable, kEnd);
  for (size_t i = 0; i < programs.size(); ++i) {
    // The offset is taken before the insert, while w.size() is still the index of the program's
    // first word. At most 72 programs fit, since a larger i would overwrite program words.
    w[i] = static_cast<u32>(4 * w.size());
    w.insert(w.end(), programs[i].begin(), programs[i].end());
  }
  return w;
}

class ActionCases : public ::testing::Test {
 protected:
  // Bound and ready to run.
  FighterObject start(const std::vector<u32>& words, u32 flags = 0) {
    // The order matters: setup writes the package, action_table is set in the record, and then the
    // bind reads the table through it. The record is read again at the end because the bind
    // changes the guest's copy, not f.
    g.setup(words, flags);
    FighterObject f = g.read();
    f.action_table = g.base();
    g.write(f);
    bind(-1);
    return g.read();
  }
  // An index of -1 rebinds the whole table and empties the ring; 0 to 71 puts just that entry back
  // at its program's start.
  void bind(int index) { g.call(symbols::sym_act_bind, {g.fighter(), static_cast<u32>(index)}); }
  FighterObject run() {
    g.call(symbols::sym_act_run, {g.fighter()});
    return g.read();
  }
  // i counts words from the data base, table included, so program_at(kTable) is the first word of
  // the first program.
  u32 program_at(size_t i) const { return g.base() + 4 * static_cast<u32>(i); }
  ActionGuest g;
};

// Opcode 0 fires an action and takes two words, hence the + 8 on both positions. Entry 1
// overwrites entry 0's choice, so action 5 takes the one ring slot written and only entry 1 gets
// its fired byte. Opcode 0 names no linked action, which leaves -1.
TEST_F(ActionCases, TwoProgramsFiringRecordTheHigherButBothMovePast) {
  const std::vector<u32> words = package({{0, 3, 24}, {0, 5, 24}});
  const FighterObject f = start(words);
  const FighterObject after = run();
  EXPECT_EQ(after.decision_write, 1);
  EXPECT_EQ(after.decisions[0].action, 5);
  EXPECT_EQ(after.decisions[0].linked, -1);
  EXPECT_EQ(after.programs[0].position, f.programs[0].position + 8);
  EXPECT_EQ(after.programs[1].position, f.programs[1].position + 8);
  EXPECT_EQ(after.programs[0].fired, 0);
  EXPECT_EQ(after.programs[1].fired, 1);
}

// Opcode 2 sets the earliest frame to -1 (none), the close to 30 and the open to 4. Opcode 1 then
// fires 40 as both action and linked action, with 41 as the third.
TEST_F(ActionCases, AThrowAttemptCarriesItsTwoActionsAndWindow) {
  start(package({{2, u32(-1), 30, 4, 1, 40, 41}}));
  const FighterObject after = run();
  const ActionDecision& d = after.decisions[0];
  EXPECT_EQ(d.action, 40);
  EXPECT_EQ(d.linked, 40);
  EXPECT_EQ(d.third, 41);
  EXPECT_EQ(d.window_close, 30);
  EXPECT_EQ(d.window_open, 4);
}

// A restart moves only the position, from behind the fire back to word 72, so opcode 11 can still
// see that the entry has fired. The full rebind starts the entries and the ring afresh.
TEST_F(ActionCases, ARestartKeepsTheFiredByteAndAFullRebindClearsIt) {
  start(package({{0, 3, 24}}));
  FighterObject f = run();
  ASSERT_EQ(f.programs[0].fired, 1);
  bind(0);
  f = g.read();
  EXPECT_EQ(f.programs[0].fired, 1);
  EXPECT_EQ(f.programs[0].position, program_at(kTable));
  EXPECT_EQ(f.decision_write, 1) << "a restart leaves the ring";
  bind(-1);
  f = g.read();
  EXPECT_EQ(f.programs[0].fired, 0);
  EXPECT_EQ(f.decision_write, 0);
  EXPECT_EQ(f.decision_read, 0);
}

// The first run fires 3 and parks at word 74. With read 0 and write 1 the second run does nothing;
// the take moves read to 1, and the third run fires 4 into slot 1.
TEST_F(ActionCases, ProgramsWaitWhileTheRingHoldsADecision) {
  start(package({{0, 3, 0, 4, 24}}));
  FighterObject f = run();
  const u32 parked = f.programs[0].position;
  f = run();
  EXPECT_EQ(f.programs[0].position, parked);
  g.call(symbols::sym_act_take, {g.fighter()});
  f = run();
  EXPECT_EQ(f.decisions[1].action, 4);
}

TEST_F(ActionCases, AnInputTestWaitsForItsActionListAndEarliestFrame) {
  // Action list {7}, A = 10, then held & 0x10 == 0x10, then fire.
  start(package({{6, 1, 7, 2, 10, u32(-1), 0, 3, 1, 0x10, 0x10, 0, 9, 24}}));
  FighterObject f = g.read();
  f.action = 7;
  f.input.held = 0x10;
  // motion_frame counts in 1/256 of a frame. With A = 10 the test opens at frame 9, so frame 8 is
  // one too early.
  f.motion_frame = 256 * 8;  // frame 8 < A - 1
  g.write(f);
  f = run();
  EXPECT_EQ(f.decision_write, 0);
  // Being too early doesn't save the place, so the next run starts again from the action list.
  // Failing on the input itself would have parked the program at the test, word 79.
  EXPECT_EQ(f.programs[0].position, program_at(kTable)) << "stopped without keeping its place";
  // The action list matched before the program stopped, and its mark stays set.
  EXPECT_NE(f.status[kFighterStatus540] & 0x80000, 0u);
  f.motion_frame = 256 * 9;
  g.write(f);
  f = run();
  EXPECT_EQ(f.decision_write, 1);
  EXPECT_EQ(f.decisions[0].action, 9);
  // Once the frame check passes, the earliest frame is cleared, so a later test isn't held back by
  // it.
  EXPECT_EQ(f.programs[0].earliest, -1);
}

// The mended condition-kind indexes: only 0 and 1 store; a negative index would have written
// the stance (-1) or before the block (-6).
TEST_F(ActionCases, ConditionKindIndexesOutsideZeroAndOneStoreNothing) {
  // Opcode 18 stores a required kind and 19 a forbidden one. Opcode 12 first resets the block, so
  // any value other than -1 in it must come from the instruction under test.
  for (const u32 op : {18u, 19u}) {
    for (const int index : {-1, -6, 2, 100}) {
      start(package({{12, op, static_cast<u32>(index), 77, 0, 1, 24}}));
      // Sampled before the run, so a store just in front of the block shows up as a change in this
      // word.
      const u32 before_block = g.guest().load(symbols::sym_ActionConditions - 4);
      const FighterObject f = run();
      // The decision carries its own copy of the shared block, taken when it was recorded.
      const ActionConditionBlock b = f.decisions[0].conditions;
      EXPECT_EQ(b.stance, -1) << op << " " << index;
      for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(b.held_kinds[k], -1) << op << " " << index;
        EXPECT_EQ(b.absent_kinds[k], -1) << op << " " << index;
      }
      EXPECT_EQ(g.guest().load(symbols::sym_ActionConditions - 4), before_block);
    }
  }
  start(package({{12, 18, 1, 77, 19, 0, 78, 0, 1, 24}}));
  const ActionConditionBlock b = run().decisions[0].conditions;
  EXPECT_EQ(b.held_kinds[1], 77);
  EXPECT_EQ(b.absent_kinds[0], 78);
}

// Data that leads outside the block stops the program for the frame: the place it had kept,
// the shared block as the instructions before left it, no decision and no guest fault.
TEST_F(ActionCases, InstructionsThatLeaveTheBlockStopTheProgram) {
  struct Case {
    const char* name;
    std::vector<u32> tail;  // after "store 0x5 into the block's first word"
  };
  // Each tail is the last thing in the package, so its missing words lie past the block's end. The
  // huge action list also checks the arithmetic: 4 * (2 + 0x40000000) wraps to 8 in 32 bits and
  // would pass for a two-word instruction. The {6, 2, 1} list needs four words and has three.
  // Entry -1 is 0xFFFFFFFF when compared unsigned, so one upper bound covers it too.
  const Case cases[] = {
      {"an opcode without a meaning", {21, 0, 1}},
      {"opcode 25", {25, 0, 1}},
      {"an action list longer than the block", {6, 0x40000000}},
      {"an action list reaching one word past", {6, 2, 1}},
      {"an input test cut by the end", {3, 1, 0x10}},
      {"a label without its zero byte", {20, 0x41414141, 0x41414141}},
      {"a fired-byte test of entry 72", {11, 72, 0, 0, 1}},
      {"a fired-byte test of entry -1", {11, u32(-1), 0, 0, 1}},
  };
  for (const Case& c : cases) {
    // The leading store proves that the program did run up to the bad instruction, and that its
    // effect isn't undone.
    std::vector<u32> program = {13, 0x5};
    program.insert(program.end(), c.tail.begin(), c.tail.end());
    start(package({program}));
    const FighterObject f = run();
    EXPECT_EQ(f.decision_write, 0) << c.name;
    EXPECT_EQ(f.programs[0].position, program_at(kTable)) << c.name;
    EXPECT_EQ(g.block().any_540, 0x5u) << c.name;
  }
}

// The limit is 4096 instructions for a program in one frame. After 4095 labels the fire is the
// 4096th and still runs; after 4096 labels it would be the 4097th. The zero word behind each
// opcode 20 is its empty text, ended by its first byte.
TEST_F(ActionCases, AProgramStopsAtItsInstructionLimitInAFrame) {
  for (const u32 labels : {4095u, 4096u}) {
    std::vector<u32> program(2 * labels, 0);
    for (u32 k = 0; k < labels; ++k) program[2 * k] = 20;  // empty labels, two words each
    program.insert(program.end(), {0, 8, 24});
    start(package({program}));
    const FighterObject f = run();
    EXPECT_EQ(f.decision_write, labels == 4095u ? 1 : 0) << labels;
  }
}

TEST_F(ActionCases, BindingStaysInsideTheTableAndTheBlock) {
  std::vector<u32> words = package({{0, 3, 24}, {0, 4, 24}});
  // This word isn't -1, so it doesn't end the table: entry 1 is bound, but to position 0, which
  // means no program.
  words[1] = 0x7FFFFF00;  // far outside
  FighterObject f = start(words);
  EXPECT_EQ(f.programs[0].position, program_at(kTable));
  EXPECT_EQ(f.programs[1].position, 0u);
  // Zeroed as a marker, so that a restart of an index past the table would be noticed if it
  // rebound entry 0.
  f.programs[0].position = 0;
  g.write(f);
  for (const int index : {72, 1000}) bind(index);
  EXPECT_EQ(g.read().programs[0].position, 0u) << "restarting entry 72 or beyond does nothing";
  // A package whose programs are disabled binds nothing.
  f = start(package({{0, 3, 24}}), 0x10);
  EXPECT_EQ(f.programs[0].position, 0u);
}

// ChrDecisionReady over one decision, each condition in turn.
TEST_F(ActionCases, ADecisionIsReadyInsideItsWindowWhenItsConditionsHold) {
  start(package({}));
  FighterObject base = g.read();
  // Read 0 and write 1 make slot 0 the pending decision. The base record meets every condition, so
  // each case below shows the effect of its own change.
  base.decision_write = 1;
  base.attack_set.state = kHitSetOpen;
  base.attack_set.open_time = 5.0f;
  base.gauge = 1.0f;
  base.stance = 2;
  // A kind of -1 marks an empty slot. Slot 0 then gets kind 3, which the decision requires, while
  // the forbidden kind 4 is absent.
  for (FighterStatusSlot& s : base.status_slots) s.kind = -1;
  base.status_slots[0].kind = 3;
  ActionDecision& d = base.decisions[0];
  d.window_close = 10;
  d.window_open = 5;
  d.conditions = {0x1, 0x2, 0.5f, 0.5f, 2, {3, -1}, {4, -1}};
  base.status[kFighterStatus540] = 0x1;
  struct Case {
    const char* name;
    void (*change)(FighterObject&);
    u32 want;
  };
  // The window includes its open and excludes its close: 5.0 is ready, 4.9 and 10.0 are not. Bits
  // 0x8000 and 0x10000 of status 560 waive the first gauge minimum only, so the waiver case also
  // sets the second to 0 to let a gauge of 0.4 through.
  const Case cases[] = {
      {"all hold", [](FighterObject&) {}, 1},
      {"the ring empty", [](FighterObject& f) { f.decision_write = 0; }, 0},
      {"decisions held (+552 0x40000)", [](FighterObject& f) { f.status[kFighterStatus552] = 0x40000; }, 0},
      {"the attack set idle", [](FighterObject& f) { f.attack_set.state = kHitSetHeld; }, 0},
      {"the set ended counts", [](FighterObject& f) { f.attack_set.state = kHitSetEnded; }, 1},
      {"before the window", [](FighterObject& f) { f.attack_set.open_time = 4.9f; }, 0},
      {"at the close", [](FighterObject& f) { f.attack_set.open_time = 10.0f; }, 0},
      {"no close", [](FighterObject& f) { f.attack_set.open_time = 500.0f, f.decisions[0].window_close = -1; }, 1},
      {"no required +540 bit", [](FighterObject& f) { f.status[kFighterStatus540] = 0x4; }, 0},
      {"a forbidden +540 bit", [](FighterObject& f) { f.status[kFighterStatus540] = 0x3; }, 0},
      {"gauge below the first minimum", [](FighterObject& f) { f.gauge = 0.4f; }, 0},
      {"the first minimum waived", [](FighterObject& f) { f.gauge = 0.4f, f.decisions[0].conditions.gauge_minimum = 0; f.status[kFighterStatus560] = 0x10000; }, 1},
      {"the second minimum is never waived", [](FighterObject& f) { f.gauge = 0.4f; f.status[kFighterStatus560] = 0x8000; }, 0},
      {"another stance", [](FighterObject& f) { f.stance = 1; }, 0},
      {"any stance", [](FighterObject& f) { f.stance = 1, f.decisions[0].conditions.stance = -1; }, 1},
      {"a required kind missing", [](FighterObject& f) { f.status_slots[0].kind = 5; }, 0},
      {"a forbidden kind held", [](FighterObject& f) { f.status_slots[1].kind = 4; }, 0},
      {"the read index at the other slot", [](FighterObject& f) { f.decision_read = 1, f.decision_write = 0; }, 0},
  };
  for (const Case& c : cases) {
    FighterObject f = base;
    c.change(f);
    g.write(f);
    EXPECT_EQ(g.call(symbols::sym_act_ready, {g.fighter()}), c.want) << c.name;
  }
  // The last case left its change in the guest, so the ready record goes back in before the event
  // kinds are tried.
  g.write(base);
  for (const u32 kind : {1u, 2u, 8u, 7u}) {
    g.guest().store(symbols::sym_GameEventBlock + 4, kind);
    EXPECT_EQ(g.call(symbols::sym_act_ready, {g.fighter()}), kind == 7 ? 1u : 0u) << "event kind " << kind;
  }
}

// The ring stays empty here, with read and write both 0, and the window must open all the same: it
// depends on the slot's open time, not on a pending decision. An open_time equal to window_open
// already counts as open.
TEST_F(ActionCases, TheCancelWindowOpensAtTheDecisionsOpenTime) {
  start(package({}));
  FighterObject base = g.read();
  base.decisions[0].window_open = 6;
  base.attack_set.open_time = 6.0f;
  base.attack_set.active_time = -1.0f;
  base.action = 50;
  struct Case {
    const char* name;
    void (*change)(FighterObject&);
    u32 want;
  };
  const Case cases[] = {
      {"open", [](FighterObject&) {}, 1},
      {"too early", [](FighterObject& f) { f.attack_set.open_time = 5.0f; }, 0},
      {"the attack still running", [](FighterObject& f) { f.attack_set.active_time = 0.5f; }, 0},
      {"airborne (+532 0x8)", [](FighterObject& f) { f.status[kFighterStatus532] = 0x8; }, 0},
      {"airborne (+540 0x4)", [](FighterObject& f) { f.status[kFighterStatus540] = 0x4; }, 0},
      {"decisions held", [](FighterObject& f) { f.status[kFighterStatus552] = 0x40000; }, 0},
      {"action 54", [](FighterObject& f) { f.action = 54; }, 0},
      {"action 177", [](FighterObject& f) { f.action = 177; }, 0},
  };
  for (const Case& c : cases) {
    FighterObject f = base;
    c.change(f);
    g.write(f);
    EXPECT_EQ(g.call(symbols::sym_act_cancel_window, {g.fighter()}), c.want) << c.name;
  }
  g.write(base);
  // Kind 7 closes the cancel window although it leaves a decision ready in the test above.
  g.guest().store(symbols::sym_GameEventBlock + 4, 7);
  EXPECT_EQ(g.call(symbols::sym_act_cancel_window, {g.fighter()}), 0u) << "in a two-fighter event";
}

}  // namespace
}  // namespace fighters_test
