// Group 70's pairing, lead, model-sync and drawing rows run by fighter 0's own package script
// in the booted two-fighter scene (fighter_script_scene_program.cpp), the battle's step only
// committing actions so that nothing but the rows moves the words: the opponents paired by
// the sides and by the side bits, the lead marks chosen and checked, the facing saved from
// the model without the speeds applied, and a fighter drawn into the frame's display list
// outright or when the task message marks its slot.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fighter_script_scene_run.h"

namespace {

using fighter_script_scene::Base;
using fighter_script_scene::BattleStep;
using fighter_script_scene::kAfterBattleFrame;
using fighter_script_scene::kAfterScripts;
using fighter_script_scene::ScriptRun;
using fighter_script_scene::Watched;
using u32 = uint32_t;

constexpr u32 kRosterFrames = 12;
constexpr u32 kLeadMark = 0x1, kNotDrawn = 0x40000, kTaskCodeOffset = 0x170;
constexpr u32 kDisplayModes = 4 * 20;  // the game state record's words 20-31, a slot each
constexpr u32 kYaw = 0x1234;
constexpr u32 kBoardStrip = 0x04u << 24 | 4u << 16 | 4u;  // primitive: a triangle strip of 4

// h44 is fighter 0, r10 fighter 1, r11 the task message's code word and r12 slot 0's display
// mode; +724 to +736 take the rows' results.
std::string roster_script() {
  return ".program threads=1 globals=2928 stack=4\n"
         "  chr_set_wait_a h44, #1\n"
         "  chr_wait_a h44\n"
         "  fighter_by_player #1\n"
         "  mov r10, r19\n"
         "  mov r11, #" +
         std::to_string(fighter_script_scene::sys_work_address() + kTaskCodeOffset) +
         "\n"
         // frame 0: both opponents cleared, then the sides paired
         "  mov [h44+11372], #0\n"
         "  mov [r10+11372], #0\n"
         "  pair_opponents #0\n"
         "  waitf 1\n"
         // frame 1: cleared again; side bit 0x1 pairs player 0 alone
         "  mov [h44+11372], #0\n"
         "  mov [r10+11372], #0\n"
         "  mov [b56+4], #0x1\n"
         "  pair_by_flags\n"
         "  waitf 1\n"
         // frame 2: side bit 0x2 pairs player 1
         "  mov [b56+4], #0x2\n"
         "  pair_by_flags\n"
         "  mov [b56+4], #0\n"
         "  waitf 1\n"
         // frame 3: the marks of mode 0; mode 1 without a team rule bit, then with team 1's
         "  team_pick_lead #0, #0\n"
         "  mov [h44+724], r19\n"
         "  mov [h44+728], r21\n"
         "  team_pick_lead #1, #0\n"
         "  mov [h44+732], r19\n"
         "  mov [h44+736], r21\n"
         "  mov [b56+32], #0x2000\n"
         "  team_pick_lead #1, #0\n"
         "  mov [h44+724], r19\n"
         "  mov [h44+728], r21\n"
         "  waitf 1\n"
         // frame 4: team 1's one member idle: ready
         "  team_lead_ready #0\n"
         "  mov [h44+732], r21\n"
         "  waitf 1\n"
         // frame 5: the member busy with an action: not ready, its mark cleared
         "  mov [r10+1512], #5\n"
         "  team_lead_ready #0\n"
         "  mov [h44+732], r21\n"
         "  mov [r10+1512], #0\n"
         "  mov [b56+32], #0\n"
         "  waitf 1\n"
         // frame 6: the body model turned, the turn read back
         "  mdl_set_yaw [h44+88], #" +
         std::to_string(kYaw) +
         "\n"
         "  mdl_get_yaw [h44+88], r20\n"
         "  mov [h44+736], r20\n"
         "  waitf 1\n"
         // frame 7: the model sync takes the facing from the model
         "  fighter_sync_model h44\n"
         "  waitf 1\n"
         // frame 8: slots 0 and 1 shown (the scene leaves their display modes 0, hidden), then
         // fighter 0 drawn (its not-drawn mark set first)
         "  mov r12, #" +
         std::to_string(fighter_script_scene::game_state_address() + kDisplayModes) +
         "\n"
         "  mov [r12+0], #1\n  mov [r12+4], #1\n"
         "  mov r20, [h44+528]\n  ior r20, r20, #0x40000\n  mov [h44+528], r20\n"
         "  fighter_draw h44\n"
         "  waitf 1\n"
         // frame 9: no slot marked: nothing drawn
         "  mov r20, [h44+528]\n  ior r20, r20, #0x40000\n  mov [h44+528], r20\n"
         "  mov r20, [r10+528]\n  ior r20, r20, #0x40000\n  mov [r10+528], r20\n"
         "  mov [r11+0], #0\n"
         "  fighter_draw_marked h44\n"
         "  waitf 1\n"
         // frame 10: slot 0 marked: fighter 0 drawn, fighter 1 not
         "  mov [r11+0], #1\n"
         "  fighter_draw_marked h44\n"
         "  fighter_draw_marked r10\n"
         "  mov [r11+0], #0\n"
         "  hold\n";
}

enum RosterWord {
  kTarget0, kTarget1, kMarks0, kMarks1, kResult0, kResult1, kResult2, kResult3, kSideFlags, kRoundFlags,
  kFacing0, kState0, kState1, kAction0, kAction1, kTeam0, kTeam1, kSlot0
};

std::vector<Watched> roster_watched() {
  return {{Base::kFighter0, 11372}, {Base::kFighter1, 11372}, {Base::kFighter0, 544}, {Base::kFighter1, 544},
          {Base::kFighter0, 724},   {Base::kFighter0, 728},   {Base::kFighter0, 732}, {Base::kFighter0, 736},
          {Base::kBattle, 4},       {Base::kBattle, 32},      {Base::kFighter0, 1328}, {Base::kFighter0, 528},
          {Base::kFighter1, 528},   {Base::kFighter0, 1512},  {Base::kFighter1, 1512}, {Base::kFighter0, 12},
          {Base::kFighter1, 12},    {Base::kFighter0, 0}};
}

const ScriptRun& roster_scene() {
  static const std::string script = roster_script();
  static const ScriptRun run =
      fighter_script_scene::run_scene(script.c_str(), roster_watched(), kRosterFrames, BattleStep::kCommitsOnly);
  return run;
}

// The scene started with fighter 0 in slot 0 and team 0, fighter 1 in team 1, both idle and no
// side or round bits set.
void expect_roster_started(const ScriptRun& run) {
  ASSERT_GE(run.result.size(), 4u) << run.stop_reason;
  ASSERT_EQ(run.result[0], 1u) << "the scene started";
  ASSERT_EQ(run.result[3], kRosterFrames) << run.stop_reason;
  const std::vector<u32>& first = run.log[0][kAfterScripts];
  ASSERT_EQ(first[kSlot0], 0u);
  ASSERT_EQ(first[kTeam0], 0u);
  ASSERT_EQ(first[kTeam1], 1u);
  ASSERT_EQ(first[kAction0], 0u);
  ASSERT_EQ(first[kAction1], 0u);
  ASSERT_EQ(first[kSideFlags], 0u);
  ASSERT_EQ(first[kRoundFlags], 0u);
}

u32 fighter(const ScriptRun& run, int n) { return run.result[1 + n]; }

// Frame 0 pairs the two sides with each other; on frame 1 side bit 0x1 pairs player 0 alone
// and on frame 2 bit 0x2 player 1; the commits leave the opponents.
TEST(FighterRosterScene, PairingRowsSetTheOpponentsBySidesAndSideBits) {
  const ScriptRun& run = roster_scene();
  expect_roster_started(run);
  const u32 f0 = fighter(run, 0), f1 = fighter(run, 1);
  struct Frame {
    u32 n, target0, target1;
  };
  const Frame frames[] = {{0, f1, f0}, {1, f1, 0}, {2, f1, f0}};
  for (const Frame& f : frames) {
    SCOPED_TRACE("frame " + std::to_string(f.n));
    for (int phase : {kAfterScripts, kAfterBattleFrame}) {
      EXPECT_EQ(run.log[f.n][phase][kTarget0], f.target0) << "phase " << phase;
      EXPECT_EQ(run.log[f.n][phase][kTarget1], f.target1) << "phase " << phase;
    }
  }
  EXPECT_EQ(run.log[2][kAfterScripts][kSideFlags], 0u) << "the script put the side bits back";
}

// Mode 0 marks players 0 and 1 (r19 0, r21 1); mode 1 finds no leading team without a rule bit
// (both 0) and, under team 1's bit 0x2000, its marked member's player (1, 1). The check on
// team 1 is ready while its member idles and not while it acts, which also clears its mark.
TEST(FighterRosterScene, LeadRowsChooseAndCheckTheLeadingTeamsMember) {
  const ScriptRun& run = roster_scene();
  expect_roster_started(run);
  const std::vector<u32>& chosen = run.log[3][kAfterScripts];
  EXPECT_EQ(chosen[kMarks0] & kLeadMark, kLeadMark);
  EXPECT_EQ(chosen[kMarks1] & kLeadMark, kLeadMark);
  EXPECT_EQ(chosen[kResult2], 0u) << "mode 1 without a rule bit: r19";
  EXPECT_EQ(chosen[kResult3], 0u) << "mode 1 without a rule bit: r21";
  EXPECT_EQ(chosen[kResult0], 1u) << "team 1's marked member is player 1";
  EXPECT_EQ(chosen[kResult1], 1u);
  EXPECT_EQ(chosen[kRoundFlags], 0x2000u);
  const std::vector<u32>& idle = run.log[4][kAfterScripts];
  EXPECT_EQ(idle[kResult2], 1u) << "ready";
  EXPECT_EQ(idle[kMarks1] & kLeadMark, kLeadMark);
  const std::vector<u32>& busy = run.log[5][kAfterScripts];
  EXPECT_EQ(busy[kResult2], 0u) << "not ready while the member acts";
  EXPECT_EQ(busy[kMarks1] & kLeadMark, 0u);
  EXPECT_EQ(busy[kMarks0] & kLeadMark, kLeadMark) << "team 0's mark is not the check's";
}

// Turning the body model leaves the facing word (+1328, a 16-bit angle) as it was; the model
// sync of frame 7, with no speeds applied in the scene, takes the model's yaw into it.
TEST(FighterRosterScene, TheModelSyncSavesTheFacingFromTheModel) {
  const ScriptRun& run = roster_scene();
  expect_roster_started(run);
  const u32 before = run.log[5][kAfterBattleFrame][kFacing0] & 0xFFFF;
  const u32 yaw = run.log[6][kAfterScripts][kResult3] & 0xFFFF;
  ASSERT_NE(yaw, before) << "the turn changes the model's yaw";
  EXPECT_LE(yaw > kYaw ? yaw - kYaw : kYaw - yaw, 1u) << "the model turned to the yaw asked";
  for (int phase : {kAfterScripts, kAfterBattleFrame}) {
    EXPECT_EQ(run.log[6][phase][kFacing0] & 0xFFFF, before) << "only turned, phase " << phase;
  }
  EXPECT_EQ(run.log[7][kAfterScripts][kFacing0] & 0xFFFF, yaw) << "synced";
  EXPECT_EQ(run.log[7][kAfterScripts][kState0] & 0x100, 0x100u) << "the position-synced bit";
  EXPECT_EQ(run.log[7][kAfterBattleFrame][kFacing0] & 0xFFFF, yaw);
}

// Frame 8's draw puts fighter 0's model in the list (its board, one primitive: a strip of four
// vertices) and clears its not-drawn mark; with no slot marked frame 9 draws nothing; frame 10 marks slot 0,
// so fighter 0 is drawn alike and fighter 1 is not.
TEST(FighterRosterScene, DrawingRowsPutTheFightersModelInTheFramesList) {
  const ScriptRun& run = roster_scene();
  expect_roster_started(run);
  ASSERT_EQ(run.drawn.size(), kRosterFrames);
  for (u32 n = 0; n < 8; ++n) EXPECT_EQ(run.drawn[n].words, 0u) << "no drawing before, frame " << n;
  const fighter_script_scene::Drawn drawn = run.drawn[8];
  EXPECT_GT(drawn.words, 0u);
  EXPECT_EQ(drawn.draws, 1u) << "the body model's one board";
  EXPECT_EQ(drawn.first, kBoardStrip);
  EXPECT_EQ(run.log[8][kAfterScripts][kState0] & kNotDrawn, 0u);
  EXPECT_EQ(run.drawn[9].words, 0u) << "no slot marked";
  EXPECT_EQ(run.log[9][kAfterScripts][kState0] & kNotDrawn, kNotDrawn);
  EXPECT_EQ(run.drawn[10].words, drawn.words) << "slot 0 marked: fighter 0's model alone";
  EXPECT_EQ(run.drawn[10].draws, 1u);
  EXPECT_EQ(run.drawn[10].first, kBoardStrip);
  EXPECT_EQ(run.log[10][kAfterScripts][kState0] & kNotDrawn, 0u);
  EXPECT_EQ(run.log[10][kAfterScripts][kState1] & kNotDrawn, kNotDrawn) << "fighter 1's slot is not marked";
}

// The same script twice: the same words every frame and the same memory at the end.
TEST(FighterRosterScene, TwoRunsLeaveTheSameMemory) {
  const ScriptRun& first = roster_scene();
  const std::string script = roster_script();
  const ScriptRun again =
      fighter_script_scene::run_scene(script.c_str(), roster_watched(), kRosterFrames, BattleStep::kCommitsOnly);
  expect_roster_started(again);
  EXPECT_EQ(again.log, first.log);
  EXPECT_EQ(again.ram_sha256, first.ram_sha256);
}

}  // namespace
