// The round rules' frame for the battle rules benchmark, in both builds. Input: {frames, mode}.
// Mode 0: two fighters stand in a goal battle with twenty goal conditions (four in each list, none ever
// met); each frame runs the round's tick, the goal evaluation, the side timers and four face
// animation steps (two a fighter, over pose, hold and cycle keys; the fighters have no body
// model, so no picture or node is written). Output: the frames run, then a checksum of the
// goal frames, the round ticks, the side timers and the face keys. Mode 1: each frame starts
// a mode-3 knockout of 32 whose 31 opponents are drawn from a class row of every class; the
// checksum sums the entries' characters.
#include <stdint.h>

#include "battle/face_anim.h"
#include "battle/goal_list.h"
#include "battle/mode3_tournament.h"
#include "battle/player_entries.h"
#include "battle/round_result.h"
#include "battle/side_state.h"
#include "bench_field.h"
#include "files/res_cache.h"
#include "gamedata/gd_battle_entries.h"
#include "gamedata/gd_tables.h"
#include "guest_input.h"
#include "guest_test.h"

extern "C" {
uint8_t bench_heap_area[1u << 18] __attribute__((aligned(64)));
uint8_t bench_sys_area[0x20000] __attribute__((aligned(64)));
FighterObject bench_fighters[2];
}

namespace {

// A face animation of a pose key, a hold key, a cycle key and an end, with its two poses
// and a mouth sequence in resource entries.
struct BenchFace {
  FaceAnim anim;
  FaceKey more[4];
  FacePose poses[2];
  int32_t seq[10];
  ResEntry entries[3];
} bench_face;

void face_set_up(FighterObject& f) {
  FaceAnim& a = bench_face.anim;
  a.flags = 1;
  a.count = 5;
  FaceKey* k = a.keys;
  k[0] = {0, 0, 0, -1};
  k[1] = {20, 1, 1, 2};
  k[2] = {40, kFaceKeyHold, -1, 0};
  k[3] = {60, kFaceKeyCycle, 0, 0};
  k[4] = {120, kFaceKeyEmpty, -1, -1};
  bench_face.poses[1].position[1] = 0.5f;
  const int32_t seq[10] = {0, 0, 1, 3, 3, 0, 1, 2, 1, 0};
  memcpy(bench_face.seq, seq, sizeof seq);
  for (int i = 0; i < 2; ++i) {
    bench_face.entries[i].data = &bench_face.poses[i];
    bench_face.entries[i].size = sizeof(FacePose);
    f.face_poses[i] = reinterpret_cast<uint32_t>(&bench_face.entries[i]);
  }
  bench_face.entries[2].data = bench_face.seq;
  bench_face.entries[2].size = sizeof bench_face.seq;
  f.face_mouths[0] = reinterpret_cast<uint32_t>(&bench_face.entries[2]);
  f.face_anim_data = reinterpret_cast<uint32_t>(&a);
  f.face_anim_size = sizeof bench_face.anim + sizeof bench_face.more;
  f.face_anim = 1;
  f.face_step = 1.0f;
  f.blink_period = 120;
}

void face_steps(FighterObject& f) {
  for (int i = 0; i < 2; ++i) {
    if (ChrFaceAnimStep(&f, nullptr, nullptr) != 0) continue;
    f.face_time = 0.0f;
    f.face_key = 0;
  }
  f.blink_counter = f.blink_counter >= 126 ? 0 : f.blink_counter + 2;
}

constexpr int32_t kStanding = 1, kGoalMode = 2, kRulesOn = 0x1;

// Handlers over actions, attacks, flag words, counters, life, chains and events, each given a
// parameter its fighters never meet.
constexpr int32_t kLists[kGoalLists][kGoalConditions] = {
    {2, 5, 11, 22}, {26, 28, 9, 18}, {20, 24, 29, 30}, {3, 12, 21, 25}, {33, 34, 16, 23}};

void set_up() {
  bench_field_start(bench_sys_area, sizeof bench_sys_area, bench_heap_area, sizeof bench_heap_area, 2);
  ParamSet sets[2] = {{1000, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0}, {0, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0}};
  for (uint32_t i = 0; i < 2; ++i) bench_field_add(bench_fighters[i], i, kStanding, sets, 1.5f * static_cast<float>(i));
  bench_fighters[0].target = reinterpret_cast<uint32_t>(&bench_fighters[1]);
  bench_fighters[1].target = reinterpret_cast<uint32_t>(&bench_fighters[0]);
  GameBattle.game_mode = kGoalMode;
  GameBattle.round_flags = kRulesOn;
  GameBattle.time_limit = -1;
  GoalStateReset();
  for (int32_t l = 0; l < kGoalLists; ++l) {
    for (const int32_t h : kLists[l]) {
      GoalCondition* c = GoalAdd(l, h);
      GoalSetParam(c, 0, 9999);
      GoalSetParam(c, 1, 9998);
      GoalSetFloatParam(c, 0, -1.0f);
    }
  }
  SideStateInit();
  for (FighterObject& f : bench_fighters) face_set_up(f);
}

constexpr int32_t kContest = 3, kBenchRule = 0, kKnockoutOfSingles = 0x41, kEveryClass = -1;

void rule_set_up() {
  bench_field_start(bench_sys_area, sizeof bench_sys_area, bench_heap_area, sizeof bench_heap_area, 2);
  GdTablesInit();
  GameBattle.game_mode = kContest;
  GdEntry(0)->character = 1;
  Mode3Rule& rule = *ProgMasterRule(kBenchRule);
  rule.flags = kKnockoutOfSingles;
  rule.participants = 32;
  rule.rows[0].character = kEveryClass;
  rule.rows[0].row_flags = kRowClass;
}

void rule_starts(uint32_t frames_wanted) {
  rule_set_up();
  uint32_t sum = 0;
  for (uint32_t frame = 0; frame < frames_wanted; ++frame) {
    sum += static_cast<uint32_t>(ProgStartRule(kBenchRule));
    for (const Mode3Entry& e : GameMode3.entries) sum += static_cast<uint32_t>(e.row.character);
  }
  result_put(frames_wanted);
  result_put(sum);
}

}  // namespace

extern "C" void test_main(void) {
  uint32_t head[2];
  if (!guest_input_read(head, sizeof head)) {
    result_put(0xBAD);
    return;
  }
  const uint32_t frames_wanted = head[0];
  if (head[1] == 1) {
    rule_starts(frames_wanted);
    return;
  }
  set_up();
  uint32_t frames = 0, answers = 0;
  for (; frames < frames_wanted; ++frames) {
    BtlRoundTick(0);
    answers += static_cast<uint32_t>(GoalEvaluate());
    SideStateTick();
    for (FighterObject& f : bench_fighters) face_steps(f);
  }
  const BattleState& b = GameBattle;
  result_put(frames);
  result_put(static_cast<uint32_t>(b.goals.frames) * 31u + static_cast<uint32_t>(b.round_ticks) * 7u + answers +
             static_cast<uint32_t>(b.side_results[0].timer + b.side_results[1].timer) +
             static_cast<uint32_t>(bench_fighters[0].face_key + bench_fighters[1].face_eye));
}
