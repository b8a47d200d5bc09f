// The computer player's frame for the opponent benchmark, in both builds. Input: {frames,
// mode}. Mode 1: one computer fighter against a moving opponent runs what its behaviour
// script runs each frame: the situation pass over a 16-entry candidate list, the plan commit
// and step, reaction 0 and ten state queries. Mode 2: four fighters each update their
// awareness record while eight shots fly. Output: the frames run, then a checksum of the pad
// words, the plan and the lists.
#include <stdint.h>

#include "battle/battle_state.h"
#include "battle/shots/shot_object.h"
#include "core/base/heap.h"
#include "core/base/math_tables.h"
#include "core/base/node_pool.h"
#include "fighters/chr_tables.h"
#include "fighters/cpu/cpu_awareness.h"
#include "fighters/cpu/cpu_candidates.h"
#include "fighters/cpu/cpu_plans.h"
#include "fighters/cpu/cpu_queries.h"
#include "fighters/cpu/cpu_situation.h"
#include "fighters/cpu/cpu_tables.h"
#include "gamedata/gd_tables.h"
#include "guest_input.h"
#include "guest_test.h"
#include "sdk/string.h"

extern "C" {
uint8_t bench_heap_area[1u << 18] __attribute__((aligned(64)));
uint8_t bench_sys_area[0x20000] __attribute__((aligned(64)));
FighterObject bench_fighters[4];
ShotObject bench_shots[8];
}

namespace {

constexpr uint8_t kKinds[16] = {2, 5, 6, 3, 4, 7, 8, 14, 16, 1, 5, 6, 14, 16, 2, 0};
CpuCandidate bench_list[17];
CpuModifierBlock bench_block;
SeqThread bench_thread;

void set_up(uint32_t count) {
  HeapInit(&SysHeap, bench_sys_area, sizeof bench_sys_area);
  HeapInit(&MainHeap, bench_heap_area, sizeof bench_heap_area);
  MathInitTables();
  GdTablesInit();
  NodeInit();
  memset(&GameBattle, 0, sizeof GameBattle);
  GameBattle.round_flags = 0x2;  // a team battle: the awareness update runs for every object
  ChrTablesInit();
  CpuTablesReset();
  for (uint32_t i = 0; i < count; ++i) {
    FighterObject& f = bench_fighters[i];
    memset(&f, 0, sizeof f);
    f.team = static_cast<int32_t>(i % 2);
    f.player = static_cast<int32_t>(i);
    f.max_life = 1000;
    f.position[0] = 1.1f * static_cast<float>(i);
    ChrTeamLink(&f, f.team);
    ChrSlotRegister(&f);
  }
  for (uint32_t i = 0; i < count; ++i) bench_fighters[i].target = reinterpret_cast<uint32_t>(&bench_fighters[(i + 1) % count]);
  bench_fighters[0].controller = 1;
  CpuAssignStates();
  for (uint32_t i = 0; i < 16; ++i) {
    CpuCandidate& c = bench_list[i];
    memset(&c, 0, sizeof c);
    c.kind = kKinds[i];
    c.mask = 0x800;
    c.conditions = static_cast<uint16_t>(i & 0x3);
    c.priority = static_cast<uint8_t>(i);
    c.delay = static_cast<int16_t>(i % 4 == 0 ? 6 : 0);
    c.plan = {1, static_cast<uint8_t>(i), static_cast<uint8_t>(1 + i % 3)};
  }
  bench_list[16].kind = kCpuCandidateEnd;
  memset(&bench_block, 0xFF, sizeof bench_block);
  CpuStart(&bench_fighters[0], &bench_block, bench_list);
  for (uint32_t i = 0; i < count; ++i) CpuAwarenessCreate(&bench_fighters[i]);
  for (uint32_t s = 0; s < 8; ++s) {
    ShotObject& shot = bench_shots[s];
    memset(&shot, 0, sizeof shot);
    FighterObject& owner = bench_fighters[s % count];
    auto* head = reinterpret_cast<ShotListNode*>(reinterpret_cast<uint8_t*>(&owner) + kFighterShotList);
    head->data = kShotListEnd;
    shot.node.data = reinterpret_cast<uint32_t>(&shot);
    shot.node.next = head->next != nullptr ? head->next : head;
    shot.node.previous = head;
    head->next = &shot.node;
    shot.direction = {-1.0f, 0.0f, 0.0f};
    shot.speed = 0.2f;
  }
}

// The opponent's state words and position change as a hand-driven fighter's would.
void move_opponent(uint32_t t) {
  FighterObject& o = bench_fighters[1];
  o.status[kFighterStatus532] = t % 40 < 15 ? 0x2000u : 0u;
  o.status[kFighterStatus540] = (t % 9 == 0 ? 0x80000u : 0u) | (t % 13 == 0 ? 0x800u : 0u);
  o.action = t % 40 < 15 ? 144 : 0;
  o.attack_set.state = t % 40 < 10 ? 0x1u : 0x4u;
  o.position[0] = 1.0f + 0.02f * static_cast<float>(t % 100);
}

void fly_shots(uint32_t t) {
  for (uint32_t s = 0; s < 8; ++s) {
    bench_shots[s].position = {4.0f - 0.05f * static_cast<float>((t + 13 * s) % 120), 1.0f, 0.3f * static_cast<float>(s)};
  }
}

}  // namespace

extern "C" void test_main(void) {
  uint32_t head[2];
  if (!guest_input_read(head, sizeof head) || (head[1] != 1 && head[1] != 2)) {
    result_put(0xBAD);
    return;
  }
  const uint32_t count = 4;
  set_up(count);
  FighterObject* cpu = &bench_fighters[0];
  uint32_t frames = 0, sum = 0;
  for (uint32_t t = 0; t < head[0]; ++t, ++frames) {
    if (head[1] == 1) {
      move_opponent(t);
      CpuSituationPass(cpu);
      CpuPlanCommit(cpu, &bench_thread);
      CpuPlanStep(cpu, &bench_thread);
      CpuReact(cpu, 0);
      for (int32_t q = 0; q < 10; ++q) sum += static_cast<uint32_t>(CpuQueryState(cpu, q, q & 1, &bench_thread));
      sum = sum * 31u + CpuGetPad(cpu)->buttons;
    } else {
      fly_shots(t);
      CpuAwarenessUpdateAll();
      sum = sum * 31u + static_cast<uint32_t>(CpuListCount(cpu, 13, nullptr) + CpuListCount(cpu, 2, nullptr));
    }
  }
  result_put(frames);
  result_put(sum);
}
