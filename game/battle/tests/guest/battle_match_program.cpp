// The two-fighter scene played as a match on the booted kernel: a versus battle (mode 6)
// called from the battle scene (12), two rounds to win, set up through the battle's own
// starts (mode, match, round) with the round time and time option the test gives. Each frame,
// before the passes, every task runs as the battle's main loop runs them (fighter 0's package
// script fires its shot when a button is pressed); after them the flow steps as the battle
// script does: while a round is fought the pause step, and when it answers 0 a round tick;
// a round that ended is scored and the match decided; an undecided match waits, puts both
// fighters back at their places with their life restored and starts the next round; a
// decided one takes the winner's outcome mark and asks the outcome code. The frames are the
// harness's records and BattleMatchFrames; the result is the scene's start (1; 0 when it
// failed or ran past the first frame's vblank) and the frames.
#include <stdint.h>

#include "battle/battle_outcome.h"
#include "battle/battle_pause.h"
#include "battle/battle_phase_init.h"
#include "battle/battle_state.h"
#include "battle/btl_vitals.h"
#include "battle/extra_volumes.h"
#include "battle/param_sets.h"
#include "battle/player_entries.h"
#include "battle/round_result.h"
#include "battle/shots/shot_object.h"
#include "battle/shots/shot_pool.h"
#include "core/base/task.h"
#include "core/platform/pad_input.h"
#include "core/spine/game_records.h"
#include "fighters/chr_placement.h"
#include "fighters/chr_slots.h"
#include "guest_test.h"
#include "sdk/ctrl.h"
#include "sdk/string.h"
#include "sdk/system.h"
#include "shared/battle_match_frames.h"
#include "shared/fighter_object.h"
#include "tests/guest/battle_harness/harness_battle_record.h"
#include "tests/guest/battle_harness/harness_fighter_bodies.h"
#include "tests/guest/battle_harness/harness_scene.h"

// The run's frames, the options' round time (seconds, -1 none) and time option and the
// fighters' base life, written by the test; the match's frames, read by it.
extern "C" {
int32_t scene_frames;
int32_t scene_round_seconds;
int32_t scene_time_option;
int32_t scene_base_life[2];
BattleMatchFrame BattleMatchFrames[kBattleMatchMaxFrames];
int32_t BattleMatchFrameCount;
}

namespace {

constexpr int32_t kVersusMode = 6, kBattleScene = 12, kTwoRoundsToWin = 1;
constexpr uint32_t kRoundActing = 0x1, kMergePads = 0x2, kPauseAllowed = 0x10;
constexpr uint32_t kWonMark = 0x200, kLostMark = 0x100;
constexpr float kApart = 3.02f, kBodyRadius = 0.4f;
// The frames the flow waits after an undecided round before the next one starts.
constexpr int32_t kBetweenRounds = 20;

enum Phase { kFighting, kBetween, kOver };
Phase phase = kFighting;
int32_t waited = 0;

// Both fighters in the attack passes with their shots, their life the base the test gave.
HarnessFighterBodies bodies = {{0, 0}, kSphereInListA, kBodyRadius, 1};

// A round's start: both fighters back at their places facing each other with their life
// restored, the round started and fought.
void start_round() {
  for (int32_t p = 0; p < 2; ++p) {
    FighterObject* f = ChrGetBySlot(p);
    ChrVitalsRestart(f);
    const SdkVec3 at = {0.0f, 0.0f, p == 0 ? -0.5f * kApart : 0.5f * kApart};
    ChrPlaceAt(f, &at, p == 0 ? 0 : 180, 0);
    memcpy(f->previous_position, f->position, sizeof f->position);
  }
  BtlPhaseInit(kPhaseRound);
  GameBattle.round_flags |= kRoundActing | kMergePads;
}

// The match as the versus battle's script starts it: the mode, the match and its first round.
void start_match() {
  BattleState& b = GameBattle;
  b.game_mode = kVersusMode;
  b.scene_code = kBattleScene;
  GameOptions.time_limit_option = kTwoRoundsToWin;
  GameOptions.time_option = static_cast<uint32_t>(scene_time_option);
  GamePlayerEntries.words_12[0] = scene_round_seconds;
  BtlPhaseInit(kPhaseModeStart);
  BtlPhaseInit(kPhaseMatch);
  b.battle_flags |= kPauseAllowed;
  start_round();
}

// The decided match's outcome: the winner's mark, then the code the script branches on.
int32_t outcome() {
  BattleState& b = GameBattle;
  b.round_flags &= ~kRoundActing;
  if ((b.round_flags & (kRoundSideWon << 0)) != 0) b.battle_flags |= kWonMark;
  if ((b.round_flags & (kRoundSideWon << 1)) != 0) b.battle_flags |= kLostMark;
  return BtlOutcomeCode();
}

void fight(BattleMatchFrame& r) {
  r.pause = BtlPauseStep();
  if (r.pause != 0) return;
  r.tick = BtlRoundTick(0);
  if (r.tick == 0) return;
  r.scored = BtlRoundResult(0);
  r.decided = BtlRoundResult(1);
  if (r.decided != 0) {
    r.outcome = outcome();
    phase = kOver;
    return;
  }
  GameBattle.round_flags &= ~kRoundActing;
  phase = kBetween;
  waited = 0;
}

void flow_step(BattleMatchFrame& r) {
  switch (phase) {
    case kFighting:
      fight(r);
      break;
    case kBetween:
      if (++waited < kBetweenRounds) break;
      start_round();
      r.round_started = 1;
      phase = kFighting;
      break;
    case kOver:
      break;
  }
}

void record_fighter(BattleMatchFighter& x, const FighterObject* f) {
  x.damage = f->damage;
  x.max_life = f->max_life;
  x.state_flags = f->state_flags;
  x.hit_stop = f->hit_stop;
  x.s532 = f->status[kFighterStatus532];
  x.rounds_won = f->rounds_won;
  x.pad_buttons = f->pad_index >= 0 && f->pad_index < kPadRecords ? GamePads.records[f->pad_index].buttons : 0;
}

void after_frame(int32_t n) {
  if (BattleMatchFrameCount < kBattleMatchMaxFrames) {
    BattleMatchFrame& r = BattleMatchFrames[BattleMatchFrameCount++];
    r.pause = r.tick = r.scored = r.decided = r.outcome = kBattleMatchNotAsked;
    r.round_started = 0;
    flow_step(r);
    const BattleState& b = GameBattle;
    r.battle_flags = b.battle_flags;
    r.round_flags = b.round_flags;
    r.rounds_to_win = b.rounds_to_win;
    r.unfinished_rounds = b.word_64;
    r.time_left = b.time_limit;
    r.round_ticks = b.round_ticks;
    memcpy(r.sides, b.side_results, sizeof r.sides);
    memcpy(r.scores, b.scores, sizeof r.scores);
    for (int32_t p = 0; p < 2; ++p) record_fighter(r.fighters[p], ChrGetBySlot(p));
  }
  HarnessRecordBattle(n);
}

void before_frame(int32_t) { TaskRunAll(); }

void prepare() {
  bodies.base_life[0] = scene_base_life[0];
  bodies.base_life[1] = scene_base_life[1];
  HarnessSetUpFighters(&bodies);
  BattleMatchFrameCount = 0;
  start_match();
}

}  // namespace

extern "C" void test_main(void) {
  const HarnessSceneSpec spec = {{1, 2}, kApart, 0, kBodyRadius, nullptr, nullptr, -1, 1, before_frame, after_frame};
  HarnessRunScene(&spec, prepare, scene_frames);
}
