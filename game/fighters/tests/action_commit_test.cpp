// The action commit: queued and requested actions, the status words an action change keeps,
// what a new action resets, the partner switch by the switch test's answers, the switch count
// and the detail word of wireless play.
#include <gtest/gtest.h>

#include <vector>

#include "action_guest.h"
#include "battle_record.h"
#include "shared/battle_state.h"

namespace fighters_test {
namespace {


// Runs the guest's action commit on one fighter. Each test reads the fighter record, sets the
// fields that matter, commits and checks the record that comes back; the battle and event words
// start at zero so that a case sets just what it needs.
class ActionCommit : public ::testing::Test {
 protected:
  ActionCommit() {
    // One program at the table's first word, so that a rebind is seen in its position.
    std::vector<u32> words(72, 0xFFFFFFFFu);
    // The table takes 72 words, so the first entry's offset is 4 * 72 = 288 bytes, where the
    // program appended below begins. The other entries stay all ones.
    words[0] = 4 * 72;
    words.insert(words.end(), {6, 1, 99, 0, 1, 24});
    g.setup(words);
    for (u32 w = 0; w < 64; w += 4) g.guest().store(symbols::sym_GameBattle + w, 0);
    g.guest().store(symbols::sym_GameEventBlock + 4, 0);
    FighterObject f = g.read();
    f.action_table = g.base();
    f.status[kFighterStatus540] = 0x1;  // grounded
    g.write(f);
  }
  // Writes f to the guest, runs the commit and reads the record back into f, so a second commit
  // with the same f carries on from what the first one left.
  u32 commit(FighterObject& f) {
    g.write(f);
    const u32 result = g.call(symbols::sym_act_commit, {g.fighter()});
    f = g.read();
    return result;
  }
  // Stores one word of the guest's battle state at a byte offset.
  void battle(u32 offset, u32 value) { g.guest().store(symbols::sym_GameBattle + offset, value); }
  ActionGuest g;
};

TEST_F(ActionCommit, AQueuedActionThenARequestWhileGrounded) {
  FighterObject f = g.read();
  f.action = f.committed_action = 1;
  f.queued_action = 2;
  f.requested_action = 3;
  // Bit 0x400 announces the request and 0x800 the queued action; both must be gone after the
  // commit.
  f.state_flags = 0x400 | 0x800;
  EXPECT_EQ(commit(f), 1u);
  EXPECT_EQ(f.action, 3);
  // The previous action is 2, not 1: the queued action became current first and the request then
  // replaced it within the same commit.
  EXPECT_EQ(f.previous_action, 2);
  EXPECT_EQ(f.committed_action, 3);
  EXPECT_EQ(f.state_flags & 0xC00, 0u);
}

TEST_F(ActionCommit, AQueuedActionWaitsForTheGround) {
  // Not grounded at all, then grounded but with bit 0x2 or 0x4 also up: each one holds the queued
  // action back.
  for (const u32 s540 : {0x0u, 0x1u | 0x2u, 0x1u | 0x4u}) {
    FighterObject f = g.read();
    f.action = f.committed_action = 1;
    f.queued_action = 2;
    f.state_flags = 0x800;
    f.status[kFighterStatus540] = s540;
    EXPECT_EQ(commit(f), 0u) << s540;
    EXPECT_EQ(f.action, 1) << s540;
    // The queue bit survives the refusal, so the action stays waiting for a later commit.
    EXPECT_EQ(f.state_flags, 0x800u) << s540;
  }
  FighterObject f = g.read();
  // Only the ground word changes here; the queued action and its bit are still in the record from
  // the loop above.
  f.status[kFighterStatus540] = 0x1;
  EXPECT_EQ(commit(f), 1u);
  EXPECT_EQ(f.action, 2);
  EXPECT_EQ(f.previous_action, 1);
  // A queued action equal to the current one still forces a commit.
  f.queued_action = 2;
  f.state_flags = 0x800;
  f.motion_frame = 700;
  // Set again because f now holds the status words as the last commit left them.
  f.status[kFighterStatus540] = 0x1;
  EXPECT_EQ(commit(f), 1u);
  // The previous action stays 1 although the commit ran; the zeroed motion frame is what shows it.
  EXPECT_EQ(f.previous_action, 1);
  EXPECT_EQ(f.motion_frame, 0);
}

TEST_F(ActionCommit, ARequestForTheCurrentActionStillCommits) {
  FighterObject f = g.read();
  f.action = f.committed_action = 5;
  f.requested_action = 5;
  f.state_flags = 0x400;
  f.motion_frame = 1234;
  f.action_time = 4.5f;
  f.action_frames = 9;
  EXPECT_EQ(commit(f), 1u);
  // The old frame is saved before the counter is reset.
  EXPECT_EQ(f.motion_frame_before, 1234);
  EXPECT_EQ(f.motion_frame, 0);
  EXPECT_EQ(f.action_time, 0.0f);
  EXPECT_EQ(f.action_frames, 0);
  // A request for the current action does move it into the previous action, unlike the equal
  // queued action in the test above.
  EXPECT_EQ(f.previous_action, 5);
  f.motion_frame = 50;
  // The first commit used up the request bit, so the same record now changes nothing and the new
  // frame number survives.
  EXPECT_EQ(commit(f), 0u) << "nothing left to commit";
  EXPECT_EQ(f.motion_frame, 50);
}

// All ones in: each status word comes out as the bits an action change keeps (and +540 without
// the decision bits the programs' rebind clears).
TEST_F(ActionCommit, TheStatusWordsKeepTheirMasks) {
  struct Case {
    const char* name;
    int32_t action;
    u32 s548, round_flags;
    u32 want540, want544, want552, want556, want560, want564;
  };
  // The expected words are written as the kept mask and then the bits forced off or on. For action
  // 10, +544 is ~0x1D0E without 0x200 and with 0x400, so 0xFFFFE4F1; action 70 keeps 0x200 and
  // gives 0xFFFFE6F1.
  const Case cases[] = {
      {"action 10", 10, 0xFFFFFFFF, 0x1, 0x53FF3EBF & ~0xC0000u, ~0x1D0Eu & ~0x200u | 0x400, 0x80876200, 0x9FB902B8 | 0x10000 | 0x10,
       0xE02795FF, 0xFBB0FF6B},
      {"an action in 65-111 keeps +544 0x200", 70, 0xFFFFFFFF, 0x1, 0x53FF3EBF & ~0xC0000u, ~0x1D0Eu | 0x400, 0x80876200,
       0x9FB902B8 | 0x10000 | 0x10, 0xE02795FF, 0xFBB0FF6B},
      {"+548 without 0x10000000 drops +556 0x10000", 10, 0xEFFFFFFF, 0x1, 0x53FF3EBF & ~0xC0000u, ~0x1D0Eu & ~0x200u | 0x400,
       0x80876200, 0x9FB902B8 & ~0x10000u, 0xE02795FF, 0xFBB0FF6B},
  };
  for (const Case& c : cases) {
    battle(kRoundFlags, c.round_flags);
    FighterObject f = g.read();
    for (u32& w : f.status) w = 0xFFFFFFFF;
    f.status[kFighterStatus548] = c.s548;
    // With no request or queue bit up, the difference between action and committed_action is what
    // makes the commit due.
    f.committed_action = 0;
    f.action = c.action;
    f.vertical_offset = 2.0f;
    // One nonzero value in all four counters, so that the combined check below is zero only if
    // each was cleared.
    f.action_timers[0] = f.action_timers[1] = f.second_combo_count = f.reaction_count = 7;
    f.state_flags = 0;
    EXPECT_EQ(commit(f), 1u) << c.name;
    EXPECT_EQ(f.status[kFighterStatus540], c.want540) << c.name;
    // The status array starts at +532 with a word per index, so index 1 is +536, 3 is +544 and 6
    // is +556.
    EXPECT_EQ(f.status[3], c.want544) << c.name;
    EXPECT_EQ(f.status[kFighterStatus552], c.want552) << c.name;
    EXPECT_EQ(f.status[6], c.want556) << c.name;
    EXPECT_EQ(f.status[kFighterStatus560], c.want560) << c.name;
    EXPECT_EQ(f.status[kFighterStatus564], c.want564) << c.name;
    EXPECT_EQ(f.status[1], 0u) << c.name;
    EXPECT_EQ(f.status[kFighterStatus532], 0xFFFFFFFFu) << c.name;
    EXPECT_EQ(f.vertical_offset, 0.0f) << c.name;
    EXPECT_EQ(f.action_timers[0] | f.action_timers[1] | f.second_combo_count | f.reaction_count, 0) << c.name;
  }
  // +556 bit 0x10 marks an airborne fighter's change in a round with round flag 0.
  for (const u32 round_flags : {0u, 1u}) {
    // Bits 0x4 and 0x20000 each count as airborne, while 0x1 alone is grounded. The other status
    // words are zero, so 0x10 is all that can appear in +556.
    for (const u32 s540 : {0x4u, 0x20000u, 0x1u}) {
      battle(kRoundFlags, round_flags);
      FighterObject f = g.read();
      for (u32& w : f.status) w = 0;
      f.status[kFighterStatus540] = s540;
      f.committed_action = 0;
      f.action = 10;
      commit(f);
      EXPECT_EQ(f.status[6], round_flags == 1 && s540 != 0x1 ? 0x10u : 0u) << round_flags << " " << s540;
    }
  }
}

TEST_F(ActionCommit, CommandActionsKeepTheProgramsRunning) {
  struct Case {
    int32_t action;
    bool rebound;
  };
  // The two edges of the range: 144 to 319 leave the programs alone, 143 and 320 just outside it
  // bind them again.
  for (const Case c : {Case{143, true}, Case{144, false}, Case{319, false}, Case{320, true}}) {
    FighterObject f = g.read();
    // Two words past the program's start at word 72, so a rebind shows as the position going back
    // and a kept program as it staying at word 74.
    f.programs[0].position = g.base() + 4 * 74;
    f.programs[0].fired = 1;
    f.decision_write = 1;
    f.committed_action = 0;
    f.action = c.action;
    EXPECT_EQ(commit(f), 1u);
    EXPECT_EQ(f.programs[0].position, c.rebound ? g.base() + 4 * 72 : g.base() + 4 * 74) << c.action;
    EXPECT_EQ(f.programs[0].fired, c.rebound ? 0 : 1) << c.action;
    EXPECT_EQ(f.decision_write, c.rebound ? 0 : 1) << c.action;
  }
}

TEST_F(ActionCommit, ASphereAttackSetBecomesTheFightersCapsuleSetAgain) {
  FighterObject f = g.read();
  // The set's owner must come out as this slot number, so it is given a value of its own.
  f.slot = 3;
  f.attack_set.volume_kind = 1;
  f.attack_set.state = kHitSetOpen;
  f.committed_action = 0;
  f.action = 8;
  EXPECT_EQ(commit(f), 1u);
  EXPECT_EQ(f.attack_set.volume_kind, 2);
  EXPECT_EQ(f.attack_set.owner_id, 3);
  EXPECT_EQ(f.attack_set.volume_count, 12);
  // The volumes point into the fighter's own record, at byte 4076.
  EXPECT_EQ(f.attack_set.volumes, g.fighter() + 4076);
  EXPECT_EQ(f.attack_set.state & kHitSetOpen, 0u) << "reset";
}

// The switch actions by the switch test's answer: 1 goes ahead with the extras, 2 refuses,
// 0 and -1 commit the switch action as it is; a team-attack event commits it untested.
TEST_F(ActionCommit, ThePartnerSwitchFollowsTheSwitchTest) {
  struct Case {
    const char* name;
    int32_t action;
    u32 boost, side_flags, partner_action, event_kind;
    u32 want_result;
    int32_t want_action;
    u32 want_link;
  };
  // Going ahead needs boost mode, side flag 0x4 and a partner in action 19. An action 193 that
  // goes ahead turns into 192, but one committed as it is stays 193. Event kind 9 commits even
  // though the partner is in action 5.
  const Case cases[] = {
      {"goes ahead", 192, 1, 0x4, 19, 0, 1, 192, 392 + 0x100000},
      {"goes ahead from 193", 193, 1, 0x4, 19, 0, 1, 192, 392 + 0x100000},
      {"refused: the partner not waiting", 192, 1, 0x4, 5, 0, 0, 40, 0},
      {"not in boost mode", 192, 0, 0x4, 19, 0, 1, 192, 0},
      {"the side may not switch", 193, 1, 0x8, 19, 0, 1, 193, 0},
      {"a team-attack event", 192, 1, 0x4, 5, 9, 1, 192, 0},
  };
  for (const Case& c : cases) {
    battle(kSideFlags, c.side_flags);
    g.guest().store(symbols::sym_GameEventBlock + 4, c.event_kind);
    FighterObject partner = g.read(g.partner());
    partner.action = static_cast<int32_t>(c.partner_action);
    // Bit 0x400000 is the one a switch that goes ahead must clear; 0x1 is there to show that the
    // others are left alone.
    partner.state_flags = 0x400000 | 0x1;
    partner.stop_counter = partner.stop_counter_b = partner.hold_words[0] = partner.hold_words[1] = 6;
    g.write(partner, g.partner());
    FighterObject f = g.read();
    f.partner = g.partner();
    f.boost_active = static_cast<int32_t>(c.boost);
    f.partner_link = 0;
    // A refused switch falls back to this action, so the refused case expects 40.
    f.previous_action = 40;
    f.committed_action = 40;
    f.action = c.action;
    f.requested_action = 77;
    EXPECT_EQ(commit(f), c.want_result) << c.name;
    EXPECT_EQ(f.action, c.want_action) << c.name;
    EXPECT_EQ(static_cast<u32>(f.partner_link), c.want_link) << c.name;
    partner = g.read(g.partner());
    // Only the cases that go ahead set a partner link, so a nonzero link also tells whether the
    // partner should have been released.
    const bool extras = c.want_link != 0;
    EXPECT_EQ(partner.state_flags, extras ? 0x1u : 0x400001u) << c.name;
    EXPECT_EQ(partner.stop_counter | partner.hold_words[1], extras ? 0 : 6) << c.name;
    // A refusal also drops the waiting request, 77 here, so it cannot start after the switch was
    // turned down.
    if (c.want_result == 0) {
      EXPECT_EQ(f.committed_action, 40) << c.name;
      EXPECT_EQ(f.requested_action, 0) << c.name;
    }
  }
}

TEST_F(ActionCommit, SwitchesOfPlayerZerosTeamAreCountedInABattleRoyale) {
  // Player 0 is the other fighter, on team 0.
  g.guest().store(symbols::sym_ObjectSlotTable, 1);
  g.guest().store(symbols::sym_ObjectSlotTable + 4, g.partner());
  FighterObject first = g.read(g.partner());
  first.player = 0;
  first.team = 0;
  g.write(first, g.partner());
  struct Case {
    const char* name;
    u32 mode;
    int32_t team, count_before, count_after;
  };
  // Only mode 6 and player 0's team count: 4 becomes 5, 99 stays 99, and another team or mode
  // leaves 4.
  const Case cases[] = {{"counted", 6, 0, 4, 5},
                        {"at most 99", 6, 0, 99, 99},
                        {"another team", 6, 1, 4, 4},
                        {"another mode", 5, 0, 4, 4}};
  for (const Case& c : cases) {
    battle(kGameMode, c.mode);
    FighterObject f = g.read();
    // The switching fighter is player 1, so a count shows that the team decides and not the player
    // number.
    f.player = 1;
    f.team = c.team;
    f.switch_count = c.count_before;
    // Set for each case because the record still holds the action committed by the case before.
    f.committed_action = 10;
    f.action = 192;
    commit(f);
    EXPECT_EQ(f.switch_count, c.count_after) << c.name;
  }
}

TEST_F(ActionCommit, TheDetailWordOfAnAction) {
  struct Case {
    int32_t action;
    u32 held, s532;
    int32_t want;
  };
  // The same held bit reads differently by action: 0x4 gives 1 for action 10 but 2 for 17 and 18.
  // With 0x8 held as well, 18 gives 1. Nothing held is 0 for 18 and -1 for 16. Action 36 gives -2,
  // and so does action 10 once +532 has 0x2000.
  const Case cases[] = {
      {36, 0, 0, -2},   {10, 0x4, 0, 1},    {10, 0x8, 0, 0},   {18, 0x8 | 0x4, 0, 1}, {18, 0x4, 0, 2},
      {18, 0, 0, 0},    {16, 0x8, 0, 1},    {17, 0x4, 0, 2},   {16, 0, 0, -1},        {5, 0xF, 0, -1},
      {10, 0x4, 0x2000, -2},
  };
  for (const Case& c : cases) {
    FighterObject f = g.read();
    f.action = c.action;
    f.input.held = c.held;
    f.status[kFighterStatus532] = c.s532;
    g.write(f);
    // Calls the detail function directly, with no commit; the guest returns an unsigned word, so
    // it is cast to compare the negative answers.
    EXPECT_EQ(static_cast<int32_t>(g.call(symbols::sym_act_detail, {g.fighter()})), c.want) << c.action << " " << c.held;
  }
}

}  // namespace
}  // namespace fighters_test
