// The battle benchmarks' field: fresh heaps, tables and battle record, and fighters standing in
// their own team lists with a parameter set and an identity body matrix at their position.
#pragma once

#include <stdint.h>

#include "battle/battle_state.h"
#include "battle/param_sets.h"
#include "core/base/heap.h"
#include "core/base/math_tables.h"
#include "core/base/task.h"
#include "fighters/chr_status.h"
#include "fighters/chr_tables.h"
#include "fighters/hit_set.h"
#include "sdk/string.h"

// The heaps in the given areas, the angle tables, the task ring, a zeroed battle record (four
// players from three fighters on) and the object tables.
inline void bench_field_start(void* sys, uint32_t sys_bytes, void* heap, uint32_t heap_bytes, uint32_t count) {
  HeapInit(&SysHeap, sys, sys_bytes);
  HeapInit(&MainHeap, heap, heap_bytes);
  MathInitTables();
  TaskInit();
  memset(&GameBattle, 0, sizeof GameBattle);
  if (count > 2) GameBattle.battle_flags = static_cast<uint32_t>(kBattleFlagFourPlayers);
  ChrTablesInit();
}

// Fighter i of team and player i, in the action given, at x on the ground.
inline void bench_field_add(FighterObject& f, uint32_t i, int32_t action, ParamSet* sets, float x) {
  memset(&f, 0, sizeof f);
  f.team = static_cast<int32_t>(i);
  f.player = static_cast<int32_t>(i);
  f.pad_index = -1;
  f.action = action;
  ChrStatusReset(&f, 0);
  HitSetReset(&f.attack_set);
  ChrTeamLink(&f, f.team);
  ChrSlotRegister(&f);
  ChrVitalsInit(&f, sets);
  f.position[0] = x;
  for (int32_t r = 0; r < 4; ++r) f.body_matrix[5 * r] = 1.0f;
  f.body_matrix[12] = x;
}
