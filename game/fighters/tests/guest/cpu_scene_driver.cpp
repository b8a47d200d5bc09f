/*
 * Runs one computer fighter against an opponent whose attacks follow a fixed timetable, and
 * records frame by frame what the computer side saw and decided. CpuSceneSetUp comes first and has
 * to return 1; it keeps the fighter, rewinds the record count and starts the behaviour on the
 * tables below. Each CpuSceneStep then writes the opponent's attack state, copies both fighters
 * into the next record, runs the situation pass, plan commit, plan step and reaction in that
 * order, and adds the resulting decision state to the same record.
 */
#include "fighters/tests/guest/cpu_scene_driver.h"

#include "battle/btl_vitals.h"
#include "battle/player_entries.h"
#include "core/base/game_rand.h"
#include "core/base/math_tables.h"
#include "fighters/chr_slots.h"
#include "fighters/cpu/cpu_candidates.h"
#include "fighters/cpu/cpu_pad.h"
#include "fighters/cpu/cpu_plans.h"
#include "fighters/cpu/cpu_situation.h"
#include "fighters/cpu/cpu_state.h"
#include "script/seq_records.h"
#include "sdk/string.h"
#include "shared/fighter_object.h"

// Only the first CpuSceneFrameCount records belong to the current run; set-up resets the count and
// leaves older records in place.
CpuSceneFrame CpuSceneFrames[kCpuSceneMaxFrames];
int32_t CpuSceneFrameCount;
int32_t CpuSceneCreatedSeed;

namespace {

constexpr int32_t kController = 1;
constexpr uint32_t kAttacking = 0x2000, kWindowOpen = 0x1, kWindowEnded = 0x4;
constexpr uint32_t kAttackButton = 0x10, kBack = 0x4;
// These ids tie the candidate table to play_plan, which compares them with the current plan's id;
// a plan with another id presses nothing there.
constexpr uint8_t kCounterPlan = 1, kStepBackPlan = 2;
constexpr int16_t kCounterFrames = 6;
constexpr int32_t kStepBackFrames = 10;

// Fighter 0's attack windows: the first frame, the frames open and the frames after the end
// while the attack lasts.
struct Window {
  int32_t start, open, ended;
};
// The first entry is open on frames 45 to 54 and ended on 55 to 62; from 63 the attack is over.
constexpr Window kWindows[] = {{45, 10, 8}, {100, 10, 8}, {200, 10, 8}, {300, 10, 8}};

// Condition 0 of the six-entry table at 120 %, every other entry naming no condition.
CpuModifierBlock block = {0,
                          {{-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}},
                          {{0, 120}, {-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}}};
// The attack decision queues the counter at once; an attack of the opponent, rolled, queues a
// step back after a delay.
CpuCandidate candidates[] = {
    {0, 2, {}, 0x2, {}, 0, 0, {0x1, 3, kCounterPlan}},
    {kAttacking, 16, {}, 0x2, {}, 2, 12, {0x1, 2, kStepBackPlan}},
    {0, kCpuCandidateEnd, {}, 0, {}, 0, 0, {0, 0, kCpuNoPlan}},
};
SeqThread thread;
FighterObject* cpu_fighter;

FighterObject* opponent() { return reinterpret_cast<FighterObject*>(cpu_fighter->target); }

// Fighter 0's attack as its script would keep it: attacking with the window open, then
// ended and counting, then done.
void drive_opponent(FighterObject* o, int32_t frame) {
  uint32_t& s532 = o->status[kFighterStatus532];
  // Only the attacking bit is cleared, so the word's other bits stay as the fighter has them.
  s532 &= ~kAttacking;
  o->attack_set.state = 0;
  o->attack_set.ended_time = 0.0f;
  for (const Window& w : kWindows) {
    const int32_t n = frame - w.start;
    if (n < 0 || n >= w.open + w.ended) continue;
    s532 |= kAttacking;
    o->attack_set.state = n < w.open ? kWindowOpen : kWindowEnded;
    // Counts from 1: in the window starting at 45, frame 55 gives 10 - 10 + 1 = 1 and frame 62
    // gives 8.
    o->attack_set.ended_time = n < w.open ? 0.0f : static_cast<float>(n - w.open + 1);
  }
}

void read_fighter(CpuSceneFighter& r, const FighterObject* f, const FighterObject* other) {
  r.s532 = f->status[kFighterStatus532];
  r.s540 = f->status[kFighterStatus540];
  r.s548 = f->status[kFighterStatus548];
  r.s552 = f->status[kFighterStatus552];
  r.s560 = f->status[kFighterStatus560];
  r.action = f->action;
  memcpy(r.position, f->position, sizeof r.position);
  r.character = f->character;
  r.gauge = f->gauge;
  r.guard_stun = f->guard_stun_frames;
  r.set_state = f->attack_set.state;
  r.set_option = f->attack_set.flags_a;
  r.set_start_delay = f->attack_set.start_delay;
  r.set_ended_time = f->attack_set.ended_time;
  r.life_ratio = BtlLifeRatio(f);
  r.targets_other = f->target == reinterpret_cast<uint32_t>(other) ? 1 : 0;
}

// The record's first four bytes as one word, in memory order.
uint32_t plan_word(const CpuPlanRecord& p) {
  uint32_t w;
  memcpy(&w, &p, sizeof w);
  return w;
}

void read_state(CpuSceneFrame& r, const CpuAiState* s) {
  const CpuKnowledge& k = s->knowledge;
  r.buttons = s->pad.buttons;
  r.flags = k.flags;
  r.plan_flags = s->plan_flags;
  r.current = plan_word(s->current);
  r.previous = plan_word(s->previous);
  r.seed = s->seed, r.level = s->level, r.plan_idle = s->plan_idle, r.wait = s->wait;
  r.queued = s->queued, r.delay = s->delay, r.delay_priority = s->delay_priority, r.sub_state = s->sub_state;
  r.guard_count = k.guard_count, r.attack_count = k.attack_count, r.hits_taken = k.hits_taken;
  r.shot_distance = k.shot_distance, r.volume_distance = k.volume_distance;
  r.opponent_flat = k.opponent_flat, r.opponent_distance = k.opponent_distance;
  r.guards_standing = k.guards_standing, r.guards_crouching = k.guards_crouching;
  r.guards_and_attacks = k.guards_and_attacks, r.frames_0x20 = k.opponent_frames_0x20;
  r.moves_a = k.moves_a, r.moves_b = k.moves_b;
  r.recovery = k.recovery, r.allowance = k.allowance, r.impatience = k.impatience;
}

// The plan's own inputs once no reaction holds the script: the counter presses the attack
// button for its frames, the step back holds back for its frames; each then asks its end.
void play_plan(FighterObject* f, const CpuAiState* s) {
  if (s->current.id == kCounterPlan) {
    if (CpuPadHold(f, kCounterFrames, kAttackButton) != 0) CpuPlanRequestEnd(f);
  } else if (s->current.id == kStepBackPlan) {
    // Back is set again on every call because CpuWait is given no buttons, unlike CpuPadHold.
    CpuPadOr(f, kBack);
    if (CpuWait(f, kStepBackFrames) != 0) CpuPlanRequestEnd(f);
  }
}

}  // namespace

extern "C" {

// Strength, controller and game seed are written before CpuAssignStates, so the states are created
// under this scene's values. Returns 0 when the fighter has no state afterwards.
int32_t CpuSceneSetUp(FighterObject* cpu, int32_t strength, uint32_t game_seed) {
  cpu_fighter = cpu;
  CpuSceneFrameCount = 0;
  memset(&thread, 0, sizeof thread);
  GamePlayerEntries.entries[cpu->player].cpu_strength = strength;
  cpu->controller = kController;
  MathSeedRandom(game_seed);
  CpuAssignStates();
  const CpuAiState* s = CpuStateOf(cpu);
  if (s == nullptr) return 0;
  // Read before CpuStart, so it is the seed as created, whatever the start does to it.
  CpuSceneCreatedSeed = s->seed;
  CpuStart(cpu, &block, candidates);
  return 1;
}

// With no target, no state or a full record array the call changes nothing. The frame number
// selects the attack window only; the record index is the separate count.
void CpuSceneStep(int32_t frame) {
  FighterObject* f = cpu_fighter;
  FighterObject* o = opponent();
  CpuAiState* s = CpuStateOf(f);
  if (o == nullptr || s == nullptr || CpuSceneFrameCount >= kCpuSceneMaxFrames) return;
  // Has to precede both the record and the pass, so that they see this frame's attack.
  drive_opponent(o, frame);
  CpuSceneFrame& r = CpuSceneFrames[CpuSceneFrameCount++];
  read_fighter(r.cpu, f, o);
  read_fighter(r.opponent, o, f);
  r.game_seed_before = GameMath.random_seed;
  CpuSituationPass(f);
  CpuPlanCommit(f, &thread);
  r.step = CpuPlanStep(f, &thread);
  r.react = CpuReact(f, 0);
  if (r.react == 0) play_plan(f, s);
  r.game_seed_after = GameMath.random_seed;
  r.register2 = static_cast<int32_t>(thread.r[2]);
  r.register21 = static_cast<int32_t>(thread.r[21]);
  // Taken last, so it shows the state after the decisions, while the fighters above were read
  // before them.
  read_state(r, s);
}

}  // extern "C"
