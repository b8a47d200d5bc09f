// Two fighters' battle frame for the frame benchmark, in both builds. Input: {frames, mode}.
// Each fighter has a one-bone body model, 52 special-move commands and 72 action programs in
// its package and stands in a room of 200 triangles facing the other; each frame the pads
// take new buttons from a fixed generator, the fighters' speeds follow their actions (as
// their character scripts set them), attack windows open again, and the harness runs the
// frame: in mode 1 the fighters' own steps (input steps, decision, speeds, ground, position
// sync, push-out, facing, centre, commits), in mode 2 the battle's passes (the control pass's
// input steps, the control step with the selection chain, the speeds, the resync, the frame
// step with ground, push-out and centre, the commits), the fighters then in their team lists
// with a parameter set in a round that is on. Output: the frames run, the action changes, then a
// checksum of actions, positions and facings.
#include <stdint.h>

#include "battle/battle_state.h"
#include "battle/param_sets.h"
#include "bench_packages.h"
#include "core/base/heap.h"
#include "core/base/math_tables.h"
#include "core/platform/pad_input.h"
#include "fighters/action_programs.h"
#include "fighters/chr_commands.h"
#include "fighters/chr_placement.h"
#include "fighters/chr_slots.h"
#include "fighters/chr_tables.h"
#include "fighters/fighter_input.h"
#include "fighters/hit_set.h"
#include "fighters/stage_collision.h"
#include "gamedata/gd_tables.h"
#include "guest_input.h"
#include "guest_test.h"
#include "sdk/string.h"
#include "shared/fighter_object.h"
#include "tests/guest/battle_harness/harness_frame.h"
#include "tests/guest/battle_harness/harness_world.h"

extern "C" {
extern FighterObject act_fighters[2];
extern uint8_t act_package[1u << 16];
uint32_t act_setup(uint32_t size, uint32_t lead, uint32_t flags);
extern const uint8_t fighters_pack[];
extern const uint32_t fighters_pack_size;
}

namespace {

alignas(64) uint8_t main_area[1u << 20];
alignas(64) uint8_t sys_area[0x20000];
alignas(64) uint8_t bank[1u << 18];
// Forward speeds of actions 0-8: standing, walking, dashing, backing off.
constexpr float kActionSpeeds[9] = {0.0f, 0.04f, 0.08f, -0.03f, 0.0f, 0.06f, 0.0f, -0.05f, 0.02f};
constexpr uint32_t kFightersOwnSteps = 1, kBattlePasses = 2;
constexpr uint32_t kRoundActing = 0x1;
constexpr int32_t kAttackCapsules = 12;
// Life 1000, then the table's end.
ParamSet sets[2] = {{1000, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0}, {0, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0}};

uint32_t bits(float f) {
  uint32_t w;
  memcpy(&w, &f, 4);
  return w;
}

bool set_up(uint32_t mode) {
  HeapInit(&MainHeap, main_area, sizeof main_area);
  HeapInit(&SysHeap, sys_area, sizeof sys_area);
  MathInitTables();
  GdTablesInit();
  ChrTablesInit();
  uint32_t* words = reinterpret_cast<uint32_t*>(act_package);
  const uint32_t table = bench_write_commands(words);
  const uint32_t end = bench_write_programs(words, table);
  act_setup(4 * end, 0, 0);
  if (HarnessOpenPack(fighters_pack, fighters_pack_size, bank, sizeof bank) == 0) return false;
  StgColInit();
  if (StgColCreate("room", kStgColEnabled, 0) == nullptr) return false;
  for (int32_t p = 0; p < 2; ++p) {
    FighterObject& f = act_fighters[p];
    ChrLoadButtonPreset(p, p);
    f.player = p;
    f.pad_index = p;
    for (FighterStatusSlot& slot : f.status_slots) slot.kind = -1;
    f.command_list = reinterpret_cast<uint32_t>(act_package);
    f.action_table = reinterpret_cast<uint32_t>(words + table);
    f.status[kFighterStatus540] = 0x1 | 0x8000;
    f.committed_action = -1;
    f.volumes_b[1] = 0x1 | 0x20 | 0x80 | 0x100;
    f.volumes_b[6] = bits(0.4f);
    f.target = reinterpret_cast<uint32_t>(&act_fighters[1 - p]);
    ChrBindCommands(&f, -2);
    ChrBindActionTable(&f, -1);
    if (HarnessGiveModel(&f, p) == 0) return false;
    const SdkVec3 at = {0.0f, 0.0f, p == 0 ? -1.5f : 1.5f};
    ChrPlaceAt(&f, &at, p == 0 ? 0 : 180, 0);
    ChrSlotTable()[p] = {1, {}, &f};
    HitSetInitCapsules(&f.attack_set, kHitTargetFighter, p, &f.time_step, f.attack_capsules,
                       reinterpret_cast<SdkVec3*>(f.attack_points), kAttackCapsules);
    if (mode == kBattlePasses) {
      ChrTeamLink(&f, p);
      ChrVitalsInit(&f, sets);
    }
  }
  if (mode == kBattlePasses) GameBattle.round_flags |= kRoundActing;
  return true;
}

}  // namespace

extern "C" void test_main(void) {
  uint32_t head[2];
  if (!guest_input_read(head, sizeof head) || (head[1] != kFightersOwnSteps && head[1] != kBattlePasses) ||
      !set_up(head[1])) {
    result_put(0xBAD);
    return;
  }
  uint32_t seed = 68, sum = 0, frames = 0, changes = 0;
  int32_t last_action[2] = {act_fighters[0].action, act_fighters[1].action};
  for (uint32_t t = 0; t < head[0]; ++t, ++frames) {
    for (int32_t p = 0; p < 2; ++p) {
      seed = seed * 1103515245u + 12345u;
      GamePads.records[p].buttons ^= (seed >> 8) & (seed >> 16) & 0xF3F0u;
    }
    for (FighterObject& f : act_fighters) {
      const uint32_t action = static_cast<uint32_t>(f.action);
      f.speed_forward = action < 9 ? kActionSpeeds[action] : 0.0f;
      f.attack_set.state = kHitSetOpen;
      f.attack_set.open_time = static_cast<float>(t % 50);
    }
    if (head[1] == kBattlePasses) {
      HarnessBattlePasses(nullptr);
    } else {
      HarnessBattleFrame(nullptr);
    }
    for (const FighterObject& f : act_fighters) {
      if (f.action != last_action[&f - act_fighters]) ++changes;
      last_action[&f - act_fighters] = f.action;
      sum = sum * 31 + static_cast<uint32_t>(f.action) + static_cast<uint32_t>(f.facing) + bits(f.position[0]) +
            bits(f.position[2]) + f.status[kFighterStatus540];
    }
  }
  result_put(frames);
  result_put(changes);
  result_put(sum);
}
