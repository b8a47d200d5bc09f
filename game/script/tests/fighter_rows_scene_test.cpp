// Fighter-script rows of the vitals, placement and movement, looks, object-pair and roster
// families run by fighter 0's own package script in the booted two-fighter scene
// (fighter_script_scene_program.cpp), a few rows a frame: the words they leave equal the rows'
// frame by frame (the movement rows' against a model of them on the logged positions), rows
// past their tables stop the game, and two runs leave the same RAM.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "fighter_script_scene_run.h"

namespace {

using fighter_script_scene::as_float;
using fighter_script_scene::Base;
using fighter_script_scene::kAfterBattleFrame;
using fighter_script_scene::kAfterScripts;
using fighter_script_scene::ScriptRun;
using u32 = uint32_t;

constexpr u32 kRowsFrames = 10;

// h44 is the script's globals, the fighter object itself; +724 to +736 (the script floats)
// take the results the rows leave in r19 and r21.
const char* const kRowsScript =
    ".program threads=1 globals=2928 stack=4\n"
    "  chr_set_wait_a h44, #1\n"
    "  chr_wait_a h44\n"
    // frame 0: vitals
    "  chr_set_max_life h44, #1000\n"
    "  chr_set_damage_floor_ratio h44, #0.25\n"
    "  chr_query #2, h44, 1\n"
    "  mov [h44+724], r19\n"
    "  chr_set_gauge h44, #50.0\n"
    "  chr_set_penalty_level h44, #28\n"
    "  chr_add_penalty_level h44, #5\n"
    "  chr_set_script_float h44, #1.5, 3, 0\n"
    "  chr_set_script_float h44, #0.25, 3, 1\n"
    "  waitf 1\n"
    // frame 1: placement and movement
    "  chr_move h44, #10, #256, #0, #0\n"
    "  chr_distance_to h44, [h44+11372]\n"
    "  mov [h44+728], r19\n"
    "  chr_turn_to_target h44, 4, 0, 90, 0\n"
    "  chr_set_move_2_speeds h44, 2, 0.5, 0.25\n"
    "  chr_jump_to_bone h44, [h44+11372], #0, #0, #0.0, #-50.0, #0.0\n"
    "  waitf 1\n"
    // frame 2: a jump onto the other fighter's root bone, half a unit below it
    "  chr_jump_to_bone h44, [h44+11372], #30, #0, #0.0, #-50.0, #0.0\n"
    "  waitf 1\n"
    // frame 3: looks and the pair words
    "  mov [h44+11040], #7\n"
    "  chr_look_set_a h44, #0\n"
    "  chr_look_set_b_i h44, 9\n"
    "  chr_look_pulse h44, #-1\n"
    "  chr_look_ramp h44, #12\n"
    "  mov [h44+1264], #5\n"
    "  mov [h44+1268], #2.5\n"
    "  obj_clear_pair h44\n"
    "  chr_face_patterns h44, 1, 3\n"
    "  waitf 1\n"
    // frame 4: status words, fighters and score records
    "  fighter_word_op h44, #0x100, 0x10009\n"
    "  mov [h44+724], r19\n"
    "  mov r19, #5\n"
    "  fighter_word_op h44, #0x180, 0x40009\n"
    "  mov [h44+728], r19\n"
    "  mov [h44+732], r21\n"
    "  fighter_by_player #1\n"
    "  mov [h44+736], r19\n"
    "  score_set #0, #1234\n"
    "  score_set_value #1, #77\n"
    "  waitf 1\n"
    // frame 5: a placement by n/256, the facing word, the life under the floor and the match
    // point (three rounds to win) before and at it
    "  chr_move h44, #4, #256, #0, #-512\n"
    "  chr_set_facing_word h44, #0x4000\n"
    "  chr_set_life h44, #600\n"
    "  mov [b56+60], #3\n"
    "  mov [h44+11312], #1\n"
    "  fighter_match_point h44, #0\n"
    "  mov [h44+724], r19\n"
    "  mov [h44+728], r21\n"
    "  mov [h44+11312], #2\n"
    "  fighter_match_point h44, #0\n"
    "  mov [h44+732], r19\n"
    "  mov [h44+736], r21\n"
    "  waitf 1\n"
    // frame 6: the owner of a main fighter, the current parameter index and query 0 of an
    // empty slot
    "  mov r19, #9\n"
    "  mov r21, #9\n"
    "  fighter_owner h44\n"
    "  mov [h44+724], r19\n"
    "  mov [h44+728], r21\n"
    "  chr_query #11, h44, 1\n"
    "  mov [h44+732], r19\n"
    "  mov r19, #9\n"
    "  chr_query #0, #5, 0\n"
    "  mov [h44+736], r19\n"
    "  chr_face_patterns h44, 0, 2\n"
    "  waitf 1\n"
    // frame 7: the team order of a one-member team; the match point with the handicap of the
    // rule bits (0x4 of 0x20004, 0x1000 for team 0) takes a round off
    "  mov r19, #9\n"
    "  mov r21, #9\n"
    "  team_order_index h44, #0\n"
    "  mov [h44+724], r19\n"
    "  mov [h44+728], r21\n"
    "  mov [b56+32], #0x1004\n"
    "  fighter_match_point h44, #1\n"
    "  mov [h44+732], r19\n"
    "  mov [h44+736], r21\n"
    "  hold\n";

// The watched words, in the order of `Word`.
enum RowWord {
  kMaxLife, kDamageFloor, kDamage, kGauge, kPenalty, kScratch0, kScratch1, kScratch2, kScratch3,
  kPosX, kPosY, kPosZ, kOtherX, kOtherY, kOtherZ, kFacing, kTurnFrames, kTurnAmount, kTurnStep, kStatus540,
  kMove2Speed, kMove2Value, kVerticalSpeed, kGravity, kHorizontalSpeed, kHorizontalChange,
  kLookA, kLookB, kLook11060, kLook11068, kLook11072, kLook11092, kLook11100, kLook11104,
  kDashFrames, kDashSpeed, kStatus9, kScore0, kScore1Value, kTarget, kParamIndex, kEyePattern, kMouthPattern,
  kWords
};

const std::vector<fighter_script_scene::Watched> kRowsWatched = {
    {Base::kFighter0, 628},   {Base::kFighter0, 632},   {Base::kFighter0, 636},   {Base::kFighter0, 656},
    {Base::kFighter0, 11640}, {Base::kFighter0, 724},   {Base::kFighter0, 728},   {Base::kFighter0, 732},
    {Base::kFighter0, 736},   {Base::kFighter0, 1280},  {Base::kFighter0, 1284},  {Base::kFighter0, 1288},
    {Base::kFighter1, 1280},  {Base::kFighter1, 1284},  {Base::kFighter1, 1288},  {Base::kFighter0, 1328},
    {Base::kFighter0, 1436},  {Base::kFighter0, 1440},  {Base::kFighter0, 1444},  {Base::kFighter0, 540},
    {Base::kFighter0, 1408},  {Base::kFighter0, 1412},  {Base::kFighter0, 1348},  {Base::kFighter0, 1352},
    {Base::kFighter0, 1372},  {Base::kFighter0, 1376},  {Base::kFighter0, 11044}, {Base::kFighter0, 11048},
    {Base::kFighter0, 11060}, {Base::kFighter0, 11068}, {Base::kFighter0, 11072}, {Base::kFighter0, 11092},
    {Base::kFighter0, 11100}, {Base::kFighter0, 11104}, {Base::kFighter0, 1264},  {Base::kFighter0, 1268},
    {Base::kFighter0, 568},   {Base::kBattle, 276},     {Base::kBattle, 276 + 24 + 8}, {Base::kFighter0, 11372},
    {Base::kFighter0, 612},   {Base::kFighter0, 444},   {Base::kFighter0, 448}};
static_assert(kWords <= 48);

const ScriptRun& rows_scene() {
  static const ScriptRun run = fighter_script_scene::run_scene(kRowsScript, kRowsWatched, kRowsFrames);
  return run;
}

u32 bits(float f) { return std::bit_cast<u32>(f); }
// A word the battle frame leaves alone: from the frame its row runs on it holds the row's value
// after the scripts and after the battle frame; before it, the fresh fighter's (or the earlier
// row's) value.
struct Held {
  const char* row;
  RowWord word;
  u32 first, last;
  u32 value;
};

constexpr u32 kLast = kRowsFrames - 1;

const Held kHeld[] = {
    // set_max_life 1000, then the floor at 0.25: 1000 - (int)(1000 x 0.25), the damage raised to it
    {"set_max_life", kMaxLife, 0, kLast, 1000},
    {"set_damage_floor_ratio", kDamageFloor, 0, kLast, 750},
    {"set_damage_floor_ratio, then set_life 600 held at the floor", kDamage, 0, kLast, 750},
    {"query 2: the life left", kScratch0, 0, 3, 1000 - 750},
    {"set_gauge 50 percent", kGauge, 0, kLast, bits(50.0f / 100.0f)},
    {"penalty level 28 + 5 held at 30", kPenalty, 0, kLast, 30},
    {"set_script_float 3: 1.5, then += 0.25", kScratch3, 0, 3, bits(1.5f + 0.25f)},
    {"distance_to not yet", kScratch1, 0, 0, 0},
    {"looks not yet", kLookA, 0, 2, 0},
    {"look_set_a 0: the default", kLookA, 3, kLast, 7},
    {"look_set_b_i", kLookB, 0, 2, 0},
    {"look_set_b_i", kLookB, 3, kLast, 9},
    {"look_pulse -1", kLook11060, 3, kLast, 0},
    {"look_pulse -1", kLook11068, 0, 2, 0},
    {"look_pulse -1", kLook11068, 3, kLast, 1},
    {"look_pulse -1", kLook11072, 3, kLast, 0xFFFFFFFF},
    {"look_ramp 12", kLook11092, 3, kLast, 0},
    {"look_ramp 12", kLook11100, 0, 2, 0},
    {"look_ramp 12", kLook11100, 3, kLast, 12},
    {"look_ramp 12", kLook11104, 3, kLast, 0},
    {"clear_object_pair", kDashFrames, 3, kLast, 0},
    {"clear_object_pair", kDashSpeed, 3, kLast, bits(0.0f)},
    // word 9 ORed with 0x100 (r19 the new word); the test with 0x180 answers in r21 only
    {"fighter_word_op: status word 9", kStatus9, 0, 3, 0},
    {"fighter_word_op: status word 9 | 0x100", kStatus9, 4, kLast, 0x100},
    {"fighter_word_op: r19 the new word", kScratch0, 4, 4, 0x100},
    {"fighter_word_op test: r19 kept", kScratch1, 4, 4, 5},
    {"fighter_word_op test: r21 = word & 0x180", kScratch2, 4, 4, 0x100},
    {"score records not yet", kScore0, 0, 3, 0},
    {"score_set 0", kScore0, 4, kLast, 1234},
    {"score_set_value 1", kScore1Value, 4, kLast, 77},
    {"fighter_match_point: 1 of 3 rounds", kScratch0, 5, 5, 0},
    {"fighter_match_point: 1 of 3 rounds", kScratch1, 5, 5, 0},
    {"fighter_match_point: 2 of 3 rounds", kScratch2, 5, 5, 1},
    {"fighter_match_point: 2 of 3 rounds", kScratch3, 5, 5, 1},
    {"fighter_owner: none", kScratch0, 6, 6, 0},
    {"fighter_owner: none", kScratch1, 6, 6, 0},
    {"query 0 of an empty slot", kScratch3, 6, 6, 0},
    {"team_order_index: one member", kScratch0, 7, kLast, 0},
    {"team_order_index: one member", kScratch1, 7, kLast, 1},
    {"fighter_match_point: 2 of 3 less the handicap", kScratch2, 7, kLast, 0},
    {"fighter_match_point: 2 of 3 less the handicap", kScratch3, 7, kLast, 0},
};

TEST(FighterRowsScene, HeldWordsFollowTheRowsFrameByFrame) {
  const ScriptRun& run = rows_scene();
  ASSERT_GE(run.result.size(), 4u) << run.stop_reason;
  ASSERT_EQ(run.result[0], 1u) << "the scene started";
  ASSERT_EQ(run.result[3], kRowsFrames);
  for (const Held& h : kHeld) {
    for (u32 n = h.first; n <= h.last; ++n) {
      for (int phase : {kAfterScripts, kAfterBattleFrame}) {
        EXPECT_EQ(run.log[n][phase][h.word], h.value) << h.row << ", frame " << n << ", phase " << phase;
      }
    }
  }
  // fighter_by_player 1 gives the other fighter.
  EXPECT_EQ(run.log[4][kAfterScripts][kScratch3], run.result[2]);
  // Query 11: the current parameter index, signed 16-bit.
  const std::vector<u32>& params = run.log[6][kAfterScripts];
  EXPECT_EQ(params[kScratch2], static_cast<u32>(static_cast<int32_t>(static_cast<int16_t>(params[kParamIndex] >> 16))));
}

struct Vec {
  float x, y, z;
};

Vec vec_at(const std::vector<u32>& words, RowWord x) {
  return {as_float(words[x]), as_float(words[x + 1]), as_float(words[x + 2])};
}

// Frame 1: form 10 moves the root by (256, 0, 0)/256 from where the last battle frame left it;
// the distance to the target is then measured; the target straight enough ahead for mode 0
// (|d| at most h) gets h = (int)(182.04444 x 90) / 2 = 8192 over 4 frames, the step h / 4 as the
// given one is 0; the second movement's mode 2 takes its two floats.
TEST(FighterRowsScene, MovementRowsOnTheirFrame) {
  const ScriptRun& run = rows_scene();
  ASSERT_GE(run.result.size(), 4u) << run.stop_reason;
  const std::vector<u32>& before = run.log[0][kAfterBattleFrame];
  const std::vector<u32>& now = run.log[1][kAfterScripts];
  const Vec was = vec_at(before, kPosX), at = vec_at(now, kPosX), other = vec_at(now, kOtherX);
  EXPECT_EQ(at.x, was.x + 1.0f);
  EXPECT_EQ(at.y, was.y);
  EXPECT_EQ(at.z, was.z);
  EXPECT_EQ(now[kTarget], run.result[2]) << "fighter 1 is the target";
  const float dx = other.x - at.x, dy = other.y - at.y, dz = other.z - at.z;
  EXPECT_FLOAT_EQ(as_float(now[kScratch1]), std::sqrt(dx * dx + dy * dy + dz * dz));

  // 182.04444 is 65536 / 360, whose nearest float makes 90 degrees 16384 units.
  const int32_t h = static_cast<int32_t>(65536.0f / 360.0f * 90.0f) / 2;
  const double toward = std::atan2(dx, dz) * 32768.0 / M_PI;
  const int32_t toward_units = static_cast<int32_t>(std::lround(toward));
  const int16_t d = static_cast<int16_t>(toward_units - static_cast<int32_t>(before[kFacing]));
  ASSERT_LE(std::abs(d), h) << "the target is within the limit";
  EXPECT_EQ(static_cast<int32_t>(now[kTurnAmount]), 8192);
  EXPECT_EQ(static_cast<int32_t>(now[kTurnAmount]), h);
  EXPECT_EQ(static_cast<int32_t>(now[kTurnStep]), h / 4);
  EXPECT_EQ(now[kTurnFrames], 4u);
  EXPECT_EQ(now[kStatus540], before[kStatus540] | 0x4000);
  EXPECT_EQ(before[kTurnFrames], 0u) << "no turn before the row";
  EXPECT_EQ(as_float(now[kMove2Speed]), 0.5f);
  EXPECT_EQ(as_float(now[kMove2Value]), 0.25f);
}

// Frame 2: the jump onto fighter 1's root bone, offset (0, -50, 0) hundredths, in 30 frames:
// the flattened distance over 30 (not negated: fighter 1 stands no nearer to fighter 0 than the
// target does), no change, gravity -0.0098 and the vertical speed that reaches the target's
// height, 0.13033 from the ground.
TEST(FighterRowsScene, JumpToBoneOnItsFrame) {
  const ScriptRun& run = rows_scene();
  ASSERT_GE(run.result.size(), 4u) << run.stop_reason;
  const std::vector<u32>& now = run.log[2][kAfterScripts];
  // Frame 1's jump in 0 frames changes nothing.
  for (RowWord w : {kVerticalSpeed, kGravity, kHorizontalSpeed}) {
    EXPECT_EQ(as_float(run.log[1][kAfterScripts][w]), 0.0f) << "no jump in 0 frames, word " << w;
  }
  const Vec a = vec_at(now, kPosX), b = vec_at(now, kOtherX);
  const Vec target = {b.x, b.y - 0.5f, b.z};
  const float n = 30.0f, g = -0.0098f;
  const float fx = target.x - a.x, fz = target.z - a.z;
  EXPECT_FLOAT_EQ(as_float(now[kHorizontalSpeed]), std::sqrt(fx * fx + fz * fz) / n);
  EXPECT_EQ(as_float(now[kHorizontalChange]), 0.0f);
  EXPECT_EQ(as_float(now[kGravity]), g);
  EXPECT_FLOAT_EQ(as_float(now[kVerticalSpeed]), -((a.y - target.y) + g * n * n / 2.0f) / n);
  ASSERT_EQ(a.y, 0.0f) << "fighter 0 on the ground";
  EXPECT_NEAR(as_float(now[kVerticalSpeed]), 0.13033f, 1e-5f);
}

// Frame 5: form 4 puts the root at (256, 0, -512)/256 = (1, 0, -2); the facing word takes
// 0x4000 x 360 / 65536, truncated.
TEST(FighterRowsScene, PlacementRowsOnTheirFrame) {
  const ScriptRun& run = rows_scene();
  ASSERT_GE(run.result.size(), 4u) << run.stop_reason;
  const std::vector<u32>& now = run.log[5][kAfterScripts];
  const Vec at = vec_at(now, kPosX);
  // The fighter's copy comes back through the model's turned root matrix: within a few steps
  // of the float.
  EXPECT_FLOAT_EQ(at.x, 1.0f);
  EXPECT_FLOAT_EQ(at.y, 0.0f);
  EXPECT_FLOAT_EQ(at.z, -2.0f);
  EXPECT_NE(vec_at(run.log[4][kAfterBattleFrame], kPosX).z, -2.0f) << "elsewhere before the row";
  EXPECT_EQ(now[kFacing], 0x4000u * 360u / 65536u);
}

// The face's last eye and mouth values as the face records them (slot id x 65536 + pattern,
// fighter 0's slots 150 and 166; -1 where the call asked for no picture and the texture stays):
// frame 3's s = 1 sets the mouth alone, frame 6's s = 0 the eyes alone.
TEST(FighterRowsScene, FacePatternsByKind) {
  const ScriptRun& run = rows_scene();
  ASSERT_GE(run.result.size(), 4u) << run.stop_reason;
  const u32 eye = 150u << 16, mouth = 166u << 16, none = 0xFFFFFFFFu;
  EXPECT_EQ(run.log[2][kAfterBattleFrame][kEyePattern], 0u) << "the default eyes before";
  EXPECT_EQ(run.log[2][kAfterBattleFrame][kMouthPattern], 0u) << "the default mouth before";
  for (u32 n = 3; n < kRowsFrames; ++n) {
    SCOPED_TRACE("frame " + std::to_string(n));
    EXPECT_EQ(run.log[n][kAfterScripts][kEyePattern], n < 6 ? none : eye + 2);
    EXPECT_EQ(run.log[n][kAfterScripts][kMouthPattern], n < 6 ? mouth + 3 : none);
  }
}

// Rows that index past a fixed table stop the game with the fatal line that names the row.
TEST(FighterRowsScene, RowsPastTheirTablesStopTheGame) {
  struct Case {
    const char* line;
    const char* where;
    const char* reason;
  };
  const Case cases[] = {
      {"chr_set_script_float h44, #1.0, 4, 0", "group 73 sub 33", "script float outside"},
      {"chr_script_float h44, 4", "group 73 sub 38", "script float outside"},
      {"score_clear #4", "group 70 sub 28", "outside the four"},
      {"chr_texpack_release #16", "group 74 sub 23", "outside the sixteen"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const std::string script = std::string(".program threads=1 globals=2928 stack=4\n"
                                           "  chr_set_wait_a h44, #1\n  chr_wait_a h44\n  ") +
                               c.line + "\n  hold\n";
    testing::internal::CaptureStderr();
    const ScriptRun run = fighter_script_scene::run_scene(script.c_str(), {{Base::kFighter0, 1512}}, 4);
    const std::string out = testing::internal::GetCapturedStderr();
    EXPECT_NE(out.find(c.where), std::string::npos) << out;
    EXPECT_NE(out.find(c.reason), std::string::npos) << out;
    EXPECT_NE(run.stop_reason.find("outside PSP RAM/EDRAM at 0x00000004"), std::string::npos) << run.stop_reason;
  }
}

TEST(FighterRowsScene, TwoRunsLeaveTheSameMemory) {
  const ScriptRun second = fighter_script_scene::run_scene(kRowsScript, kRowsWatched, kRowsFrames);
  ASSERT_GE(second.result.size(), 4u) << second.stop_reason;
  EXPECT_EQ(second.ram_sha256.size(), 64u);
  EXPECT_EQ(rows_scene().ram_sha256, second.ram_sha256);
  EXPECT_EQ(rows_scene().log, second.log);
}

}  // namespace
