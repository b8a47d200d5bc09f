// Two fighters' action programs, facing and commit of a battle frame for the action
// benchmark, in both builds. Input: {frames, mode}. The package holds 72 programs that wait
// on action lists and input tests and fire; each frame the fighters' input words change,
// every program runs, a ready decision is taken and committed. Output: the frames run, then
// a checksum of actions, facings and ring indices.
#include <stdint.h>

#include "bench_packages.h"
#include "core/base/heap.h"
#include "core/base/math_tables.h"
#include "fighters/action_commit.h"
#include "fighters/action_programs.h"
#include "fighters/chr_facing.h"
#include "guest_input.h"
#include "guest_test.h"
#include "shared/fighter_object.h"

extern "C" {
extern FighterObject act_fighters[2];
extern uint8_t act_package[1u << 16];
uint32_t act_setup(uint32_t size, uint32_t lead, uint32_t flags);
void act_take(FighterObject* f);
uint8_t bench_sys_area[0x20000] __attribute__((aligned(64)));
}

namespace {

uint32_t write_package() { return 4 * bench_write_programs(reinterpret_cast<uint32_t*>(act_package), 0); }

}  // namespace

extern "C" void test_main(void) {
  uint32_t head[2];
  if (!guest_input_read(head, sizeof head)) {
    result_put(0xBAD);
    return;
  }
  HeapInit(&SysHeap, bench_sys_area, sizeof bench_sys_area);
  MathInitTables();
  act_setup(write_package(), 0, 0);
  for (FighterObject& f : act_fighters) {
    for (FighterStatusSlot& slot : f.status_slots) slot.kind = -1;
    f.action_table = reinterpret_cast<uint32_t>(act_package);
    f.status[kFighterStatus540] = 0x1 | 0x8000;
    f.committed_action = -1;
    ChrBindActionTable(&f, -1);
  }
  act_fighters[0].target = reinterpret_cast<uint32_t>(&act_fighters[1]);
  act_fighters[1].target = reinterpret_cast<uint32_t>(&act_fighters[0]);
  act_fighters[1].position[2] = 3.0f;
  uint32_t seed = 68, sum = 0, frames = 0;
  for (uint32_t t = 0; t < head[0]; ++t, ++frames) {
    for (FighterObject& f : act_fighters) {
      seed = seed * 1103515245u + 12345u;
      f.input.pressed = (seed >> 12) & 0xF0u;
      f.input.held ^= (seed >> 20) & 0x3Fu;
      // Each action's attack window opens again (the commit resets the set).
      f.attack_set.state = kHitSetOpen;
      f.attack_set.open_time = static_cast<float>(t % 50);
      ChrRunActionPrograms(&f);
      ChrUpdateFacing(&f);
      if (ChrDecisionReady(&f) != 0) {
        f.requested_action = f.decisions[f.decision_read & 1].action;
        f.state_flags |= kActionRequested;
        act_take(&f);
      }
      ChrCommitAction(&f);
      sum = sum * 31 + static_cast<uint32_t>(f.action) + static_cast<uint32_t>(f.facing) + f.decision_write;
    }
  }
  result_put(frames);
  result_put(sum);
}
