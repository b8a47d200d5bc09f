// The computer player's entries for the tests to call one at a time: a fixture of four
// fighters on a fresh heap with the maths and game tables, shots linked into a fighter's
// list or made from the shot pool, runs of generator draws, and one behaviour frame as a
// script would run it.
#include <stdint.h>

#include "battle/shots/shot_life.h"
#include "battle/shots/shot_object.h"
#include "battle/shots/shot_pool.h"
#include "core/base/game_rand.h"
#include "core/base/heap.h"
#include "core/base/math_tables.h"
#include "core/base/node_pool.h"
#include "files/entry_list.h"
#include "fighters/chr_tables.h"
#include "fighters/cpu/cpu_awareness.h"
#include "fighters/cpu/cpu_candidates.h"
#include "fighters/cpu/cpu_geometry.h"
#include "fighters/cpu/cpu_level_tables.h"
#include "fighters/cpu/cpu_pad.h"
#include "fighters/cpu/cpu_plans.h"
#include "fighters/cpu/cpu_queries.h"
#include "fighters/cpu/cpu_situation.h"
#include "fighters/cpu/cpu_tables.h"
#include "fighters/frames_clock.h"
#include "guest_test.h"
#include "render3d/gmo/gmo_model.h"
#include "render3d/model/model_instance.h"
#include "render3d/model/model_node.h"
#include "sdk/string.h"

extern "C" {
uint32_t input_start(void);
uint32_t chain_prop_models(void);
uint32_t chain_prop_instance(int32_t m);
uint32_t chain_prop_state(int32_t m, int32_t n);
}

namespace {

// Room for the shot pools beside the states and awareness records.
uint8_t cpu_arena[1u << 20] __attribute__((aligned(64)));
ShotParams cpu_shot_params;

}  // namespace

extern "C" {

FighterObject cpu_fighters[4] __attribute__((aligned(16)));
ShotObject cpu_shots[4] __attribute__((aligned(16)));
SeqThread cpu_thread;
uint32_t cpu_out[20000];
CpuCandidate cpu_list[300];
int32_t cpu_words[256];

// A fresh heap, node pool, tables and four cleared fighters (slot and player n, team n % 2),
// none linked into a team list. The fighters' address.
uint32_t cpu_begin(void) {
  input_start();
  HeapInit(&MainHeap, cpu_arena, sizeof cpu_arena);
  memset(&GameShots, 0, sizeof GameShots);  // its pools were on an older heap
  NodeInit();
  ChrTablesInit();
  CpuTablesReset();
  memset(cpu_fighters, 0, sizeof cpu_fighters);
  memset(cpu_shots, 0, sizeof cpu_shots);
  memset(&cpu_thread, 0, sizeof cpu_thread);
  for (int32_t i = 0; i < 4; ++i) {
    FighterObject& f = cpu_fighters[i];
    f.slot = f.player = i;
    f.team = i % 2;
    f.max_life = 1000;
  }
  return reinterpret_cast<uint32_t>(cpu_fighters);
}

// `count` draws of the state's generator (lo and hi both -1: CpuRand) into cpu_out.
void cpu_draws(CpuAiState* state, int32_t count, int32_t lo, int32_t hi) {
  for (int32_t i = 0; i < count; ++i) {
    cpu_out[i] = static_cast<uint32_t>(lo == -1 && hi == -1 ? CpuRand(state) : CpuRandRange(state, lo, hi));
  }
}

// Puts the shot at the front of the fighter's shot list (a head marked 1 in the fighter).
void cpu_link_shot(FighterObject* owner, ShotObject* shot) {
  auto* head = reinterpret_cast<ShotListNode*>(reinterpret_cast<uint8_t*>(owner) + kFighterShotList);
  head->data = kShotListEnd;
  ShotListNode* first = head->next != nullptr ? head->next : head;
  shot->node.data = reinterpret_cast<uint32_t>(shot);
  shot->node.next = first;
  shot->node.previous = head;
  head->next = &shot->node;
}

// A shot of the owner made from the shot pool (set up the first time) into its shot list
// (linked the first time); null when the pool has none.
ShotObject* cpu_pool_shot(FighterObject* owner) {
  ShotListNode* head = ChrShotListHead(owner);
  if (head->next == nullptr) ListInitHead(reinterpret_cast<ListLink*>(head));
  if (GameShots.started == 0) ShotPoolInit();
  return ShotCreate(owner, 0, 0, 0, 0, &cpu_shot_params);
}

// The answers of `count` calls of a hold or wait kind (0 hold, 1 random hold, 2 wait, 3
// random wait, 4 level wait with `divisor`) into cpu_out, with the buttons after each.
void cpu_waits(FighterObject* f, int32_t kind, int32_t count, int32_t frames, uint32_t bits, int32_t divisor) {
  const CpuAiState* s = CpuStateOf(f);
  for (int32_t i = 0; i < count; ++i) {
    int32_t answer = 0;
    switch (kind) {
      case 0: answer = CpuPadHold(f, static_cast<int16_t>(frames), bits); break;
      case 1: answer = CpuPadHoldRandom(f, static_cast<int16_t>(frames), bits); break;
      case 2: answer = CpuWait(f, frames); break;
      case 3: answer = CpuWaitRandom(f, static_cast<int16_t>(frames)); break;
      default: answer = CpuWaitByLevel(f, frames, divisor); break;
    }
    cpu_out[2 * i] = static_cast<uint32_t>(answer);
    cpu_out[2 * i + 1] = s != nullptr ? s->pad.buttons : 0;
  }
}

// One frame of a behaviour script: the pass, the commit, the plan step and reaction 0, then
// the pad by the current plan (1 walk toward the opponent, 2 press button 1, 3 stand still),
// the held buttons last. The buttons word.
uint32_t cpu_frame(FighterObject* f) {
  CpuSituationPass(f);
  CpuPlanCommit(f, &cpu_thread);
  CpuPlanStep(f, &cpu_thread);
  const CpuAiState* s = CpuStateOf(f);
  if (CpuReact(f, 0) == 0 && s != nullptr) {
    switch (s->current.id) {
      case 1: CpuStickToward(f, reinterpret_cast<FighterObject*>(f->target), 128); break;
      case 2: CpuPadOr(f, 0x10); break;
      case 3: CpuStickNeutral(f); break;
      default: break;
    }
  }
  CpuSeqStep(f);
  for (int32_t q = 0; q < 10; ++q) CpuQueryState(f, q, q & 1, &cpu_thread);
  return s != nullptr ? s->pad.buttons : 0;
}

// Gives fighters a and b the two small models of the chain fixture (b -1 none); node 3 of
// fighter a's model at (x, y, z) hundredths.
void cpu_body_node(FighterObject* a, FighterObject* b, int32_t x, int32_t y, int32_t z) {
  auto* instances = reinterpret_cast<ModelInstance*>(chain_prop_models());
  a->model = reinterpret_cast<uint32_t>(&instances[0]);
  if (b != nullptr) b->model = reinterpret_cast<uint32_t>(&instances[1]);
  GmoBone* bone = GmoGetBone(instances[0].model, 3);
  bone->world[12] = 0.01f * static_cast<float>(x);
  bone->world[13] = 0.01f * static_cast<float>(y);
  bone->world[14] = 0.01f * static_cast<float>(z);
}

// Node 0 of fixture model m placed at (x, 0, z) hundredths and turned by the 16-bit yaw.
void cpu_model_pose(int32_t m, int32_t x, int32_t z, int32_t yaw) {
  auto* instance = reinterpret_cast<ModelInstance*>(chain_prop_instance(m));
  float* w = GmoGetBone(instance->model, 0)->world;
  const float sine = MathSin16(yaw), cosine = MathCos16(yaw);
  memset(w, 0, 16 * sizeof(float));
  w[0] = cosine, w[2] = -sine, w[5] = 1.0f, w[8] = sine, w[10] = cosine, w[15] = 1.0f;
  w[12] = 0.01f * static_cast<float>(x), w[14] = 0.01f * static_cast<float>(z);
  reinterpret_cast<ModelNode*>(chain_prop_state(m, 0))->flags |= kNodePlaced;
}

// The gates and geometry that take a float, with it given in hundredths.
int32_t cpu_hundredths(int32_t which, FighterObject* f, int32_t a, int32_t x) {
  const float v = 0.01f * static_cast<float>(x);
  switch (which) {
    case 0: return CpuHeightGate(f, static_cast<int16_t>(a), v);
    case 1: return CpuHeightGateOpponent(f, a, v);
    case 2: return CpuHeightDiffCompare(f, v, &cpu_thread);
    default: return CpuStageAhead(f, v, a);
  }
}

void cpu_angles(FighterObject* f, int32_t magnitude) {
  const CpuAiState* s = CpuStateOf(f);
  for (int32_t d = -1; d < 360; ++d) {
    CpuStick(f, d, magnitude);
    cpu_out[2 * (d + 1)] = static_cast<uint32_t>(s->pad.stick_x);
    cpu_out[2 * (d + 1) + 1] = static_cast<uint32_t>(s->pad.stick_y);
  }
}

void cpu_hms(int32_t frames, int32_t clock) {
  int32_t* out = reinterpret_cast<int32_t*>(cpu_out);
  if (clock != 0) {
    FramesToClock(frames, &out[0], &out[1], &out[2]);
  } else {
    FramesToHms(frames, &out[0], &out[1], &out[2]);
  }
}

float cpu_float_answer(int32_t which, FighterObject* f, int32_t a, int32_t b) {
  switch (which) {
    case 0: return CpuAwarenessDistance(f, reinterpret_cast<FighterObject*>(a), &cpu_thread);
    case 1: return CpuMoveReach(f, a, &cpu_thread);
    case 2: {
      SdkVec3 out;
      CpuPointToward(f, reinterpret_cast<FighterObject*>(a), static_cast<float>(b) * 0.01f, &out);
      memcpy(cpu_out, &out, sizeof out);
      return out.x;
    }
    default: return 0.0f;
  }
}

// The fuzzer's set-up, which no input changes: the game's tables, a fresh heap, node pool and
// fighter and computer tables.
void cpu_fuzz_start(void) {
  input_start();
  HeapInit(&MainHeap, cpu_arena, sizeof cpu_arena);
  memset(&GameShots, 0, sizeof GameShots);  // its pools were on an older heap
  NodeInit();
  ChrTablesInit();
  CpuTablesReset();
}

// The fuzzer's start over the action fixture's pair, from the state cpu_fuzz_start left:
// fighter f a computer fighter against p, its behaviour's modifier block, candidate list and
// move table at the given places of the package (null when the offset is -1).
void cpu_fuzz_begin(FighterObject* f, FighterObject* p, const uint8_t* block, const uint8_t* list, const uint8_t* moves) {
  FighterObject* const pair[2] = {f, p};
  for (FighterObject* x : pair) {
    ChrSlotRegister(x);
    ChrTeamLink(x, x->team);
  }
  f->controller = 1;
  f->target = reinterpret_cast<uint32_t>(p);
  p->target = reinterpret_cast<uint32_t>(f);
  CpuAssignStates();
  CpuStart(f, reinterpret_cast<const CpuModifierBlock*>(block), reinterpret_cast<const CpuCandidate*>(list));
  CpuSetMoveTable(f, reinterpret_cast<const CpuMoveEntry*>(moves));
  CpuSetMoveTable(p, reinterpret_cast<const CpuMoveEntry*>(moves));
  CpuAwarenessCreate(f);
  CpuAwarenessCreate(p);
}

// One fuzzed frame: the pass, the plan commit and step, a reaction, the sequence, every
// query, gate and geometry question, the awareness update and the move-table answers.
uint32_t cpu_fuzz_frame(FighterObject* f, const int32_t* sequence, uint32_t word) {
  FighterObject* p = reinterpret_cast<FighterObject*>(f->target);
  CpuSituationPass(f);
  CpuPlanCommit(f, &cpu_thread);
  CpuPlanStep(f, &cpu_thread);
  if ((word & 0x30) == 0) CpuPlanRequestEnd(f);
  CpuReact(f, static_cast<int32_t>(word & 0x3));
  if ((word & 0x40) != 0 && CpuSeqGet(f) == nullptr) CpuSeqStart(f, sequence);
  CpuSeqStep(f);
  uint32_t sum = 0;
  for (int32_t q = 0; q < 124; ++q) {
    sum += static_cast<uint32_t>(CpuQueryState(f, q, q & 1, &cpu_thread));
    sum += static_cast<uint32_t>(CpuQueryValue(f, q, static_cast<int32_t>(word >> 8), q & 1, &cpu_thread));
    sum += static_cast<uint32_t>(CpuGateState(f, q, q & 1));
    sum += static_cast<uint32_t>(CpuGateValue(f, q, static_cast<int32_t>(word >> 12), q & 1));
    sum += CpuFlagWord(f, word, q % 16, q & 1);
  }
  for (int32_t list = -1; list <= kCpuAwarenessLists; ++list) {
    sum += static_cast<uint32_t>(CpuListCount(f, list, &cpu_thread));
    sum += reinterpret_cast<uint32_t>(CpuListNearest(f, list, &cpu_thread));
    sum += reinterpret_cast<uint32_t>(CpuListFarthest(f, list, &cpu_thread));
  }
  for (int32_t action = 126; action < 178; ++action) {
    sum += static_cast<uint32_t>(CpuMoveWord(f, action, action % 5, &cpu_thread));
    sum += static_cast<uint32_t>(CpuMoveReach(f, action, &cpu_thread));
  }
  const int32_t flag = static_cast<int32_t>(word >> 7 & 1);
  sum += static_cast<uint32_t>(CpuRelativeYawCompare(f, static_cast<int32_t>(word % 360), flag) + CpuSideSign(f, flag) +
                               CpuRootSide(f, flag) + CpuAngleWithin(f, static_cast<int32_t>(word % 720) - 360, 90, flag));
  sum += static_cast<uint32_t>(CpuHeightGate(f, static_cast<int16_t>(word % 5), 1.0f) + CpuHeightGateOpponent(f, flag, 0.5f));
  sum += static_cast<uint32_t>(CpuShotCloser(f) + CpuHasShots(p) + CpuLifeVsPair(f, 81 + flag, 3) + CpuCountEnemies(f));
  sum += static_cast<uint32_t>(CpuStageAhead(f, 1.0f, static_cast<int32_t>(word % 360)));
  CpuAwarenessUpdate(f);
  CpuAwarenessUpdate(p);
  sum += static_cast<uint32_t>(CpuBestOfSix(f, p, &cpu_thread) + CpuPunishClass(f, p, &cpu_thread));
  sum += static_cast<uint32_t>(CpuThreatHold(f, &cpu_thread) + CpuThreatCheck(f, &cpu_thread) + CpuThreatCheckHold(f, &cpu_thread));
  sum += static_cast<uint32_t>(CpuCounterSet(f, static_cast<int32_t>(word % 7) - 1, 3, static_cast<int32_t>(word >> 3 & 3)));
  sum += CpuGetPad(f)->buttons;
  return sum;
}

void cpu_entries(void) {
  const void* const entries[] = {
      reinterpret_cast<const void*>(cpu_begin),        reinterpret_cast<const void*>(cpu_draws),
      reinterpret_cast<const void*>(cpu_link_shot),    reinterpret_cast<const void*>(cpu_waits),
      reinterpret_cast<const void*>(cpu_frame),        reinterpret_cast<const void*>(cpu_angles),
      reinterpret_cast<const void*>(cpu_hms),          reinterpret_cast<const void*>(cpu_float_answer),
      reinterpret_cast<const void*>(cpu_fighters),     reinterpret_cast<const void*>(cpu_shots),
      reinterpret_cast<const void*>(&cpu_thread),      reinterpret_cast<const void*>(cpu_out),
      reinterpret_cast<const void*>(cpu_list),         reinterpret_cast<const void*>(cpu_words),
      reinterpret_cast<const void*>(CpuCreateState),   reinterpret_cast<const void*>(CpuAssignStates),
      reinterpret_cast<const void*>(CpuDestroyState),  reinterpret_cast<const void*>(CpuGetPad),
      reinterpret_cast<const void*>(CpuRand),          reinterpret_cast<const void*>(CpuRandRange),
      reinterpret_cast<const void*>(CpuPadSet),        reinterpret_cast<const void*>(CpuPadOrRaw),
      reinterpret_cast<const void*>(CpuPadClearRaw),   reinterpret_cast<const void*>(CpuPadReset),
      reinterpret_cast<const void*>(CpuHeldSet),       reinterpret_cast<const void*>(CpuHeldTick),
      reinterpret_cast<const void*>(CpuCounterSet),    reinterpret_cast<const void*>(CpuSeqStart),
      reinterpret_cast<const void*>(CpuSeqStep),       reinterpret_cast<const void*>(CpuSeqGet),
      reinterpret_cast<const void*>(CpuFaceTarget),    reinterpret_cast<const void*>(CpuPickOpponent),
      reinterpret_cast<const void*>(CpuStickFacing),   reinterpret_cast<const void*>(CpuStart),
      reinterpret_cast<const void*>(CpuRestart),       reinterpret_cast<const void*>(CpuSituationPass),
      reinterpret_cast<const void*>(CpuTestCandidates), reinterpret_cast<const void*>(CpuCandidateRoll),
      reinterpret_cast<const void*>(CpuCandidateFull), reinterpret_cast<const void*>(CpuPlanPush),
      reinterpret_cast<const void*>(CpuPlanCommit),    reinterpret_cast<const void*>(CpuPlanStep),
      reinterpret_cast<const void*>(CpuPlanRequestEnd), reinterpret_cast<const void*>(CpuPlanDelay),
      reinterpret_cast<const void*>(CpuReact),         reinterpret_cast<const void*>(CpuDecideAttack),
      reinterpret_cast<const void*>(CpuQueryState),    reinterpret_cast<const void*>(CpuQueryValue),
      reinterpret_cast<const void*>(CpuGateState),     reinterpret_cast<const void*>(CpuGateValue),
      reinterpret_cast<const void*>(CpuCountEnemies),  reinterpret_cast<const void*>(CpuAngleWithin),
      reinterpret_cast<const void*>(CpuSideSign),      reinterpret_cast<const void*>(CpuAwarenessCreate),
      reinterpret_cast<const void*>(CpuAwarenessUpdate), reinterpret_cast<const void*>(CpuAwarenessDestroy),
      reinterpret_cast<const void*>(CpuListNearest),   reinterpret_cast<const void*>(CpuListFarthest),
      reinterpret_cast<const void*>(CpuListCount),     reinterpret_cast<const void*>(CpuSetMoveTable),
      reinterpret_cast<const void*>(CpuMoveWord),      reinterpret_cast<const void*>(CpuBestOfSix),
      reinterpret_cast<const void*>(CpuPunishClass),   reinterpret_cast<const void*>(CpuThreatCheck),
      reinterpret_cast<const void*>(CpuThreatHold),    reinterpret_cast<const void*>(CpuModifierLookup),
      reinterpret_cast<const void*>(CpuLevelByte),     reinterpret_cast<const void*>(&CpuLevelTables),
      reinterpret_cast<const void*>(&CpuReachTable),   reinterpret_cast<const void*>(game_rand),
      reinterpret_cast<const void*>(&GameMath),        reinterpret_cast<const void*>(&CpuObjectTable),
      reinterpret_cast<const void*>(ChrTeamLink),      reinterpret_cast<const void*>(NodeCount),
      reinterpret_cast<const void*>(cpu_body_node),    reinterpret_cast<const void*>(CpuGuardPatience),
      reinterpret_cast<const void*>(CpuAwarenessUpdateAll), reinterpret_cast<const void*>(cpu_model_pose),
      reinterpret_cast<const void*>(cpu_hundredths),   reinterpret_cast<const void*>(CpuRelativeYawCompare),
      reinterpret_cast<const void*>(CpuRootSide),      reinterpret_cast<const void*>(CpuFlagWord),
      reinterpret_cast<const void*>(CpuLifeVsPair),    reinterpret_cast<const void*>(CpuThreatCheckHold),
      reinterpret_cast<const void*>(CpuRelativeYaw),   reinterpret_cast<const void*>(CpuHasShots),
      reinterpret_cast<const void*>(cpu_fuzz_begin),   reinterpret_cast<const void*>(cpu_fuzz_frame),
      reinterpret_cast<const void*>(cpu_pool_shot),    reinterpret_cast<const void*>(ShotFree),
      reinterpret_cast<const void*>(cpu_fuzz_start)};
  for (const void* entry : entries) result_put(static_cast<unsigned>(reinterpret_cast<uintptr_t>(entry)));
}

}  // extern "C"
