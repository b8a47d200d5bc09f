// Command 6 from an effect script on the three-node model: the tether against its spawn
// routine's from the same block, its ends placed on the model's nodes, matrices and vectors,
// each changing row's field, the weapon trail only on three models, null tethers taking the
// same words and an unknown sub-code stopping the instance.
#include "core/base/task.h"
#include "effects/commands/eft_commands.h"
#include "effects/common/eft_lookups.h"
#include "effects/objects/spawn.h"
#include "effects/system/effect_system.h"
#include "effects/system/eft_kills.h"
#include "object_blocks.h"
#include "script_program.h"
#include "shared/fighter_object.h"
#include "three_node_model.h"

namespace script_test {
namespace {

constexpr uint32_t kBlockAt = 128;
constexpr uint32_t imm = kImm << 24;
constexpr uint32_t kReg3 = 3u << 24, kReg6 = 6u << 24;

FIXED_ADDRESS ThreeNodeModel tether_model;
FIXED_ADDRESS FighterObject tether_owner;

uint32_t result(EftScript* s) { return static_cast<uint32_t>(s->threads[0]->r[27]); }

const SdkMat4* bone(int n) { return reinterpret_cast<const SdkMat4*>(tether_model.bones[n].world); }

void tethers(EftScript* s) {
  uint32_t block[25];
  tether_block(block);
  memcpy(&program[kBlockAt], block, sizeof block);
  const uint32_t owner = address(&tether_owner), model = address(&tether_model.instance), offset = kBlockAt * 4;
  result_put(run(s, {cmd(6, 0, kImm), owner, imm, model, imm, model, offset}));
  EftTether* t = reinterpret_cast<EftTether*>(static_cast<uintptr_t>(result(s)));
  if (t == nullptr) return;
  const EftTether* spawned = EftSpawnTether(&tether_owner, &tether_model.instance, &tether_model.instance, &program[kBlockAt]);
  result_put(spawned != nullptr && memcmp(t, spawned, sizeof *t) == 0);
  // 1 places both ends on world nodes 1 and 2 with offsets in hundredths.
  use_node_states(tether_model, true);
  result_put(run(s, {cmd(6, 1, kImm), owner, imm, model, imm, model, offset, 1, f32(100), 0, 0, 2, 0, f32(50), 0}));
  const EftTether* placed = reinterpret_cast<EftTether*>(static_cast<uintptr_t>(result(s)));
  result_put(placed->end_a == bone(1) && placed->end_b == bone(2));
  put_vec3(placed->offset_a);
  put_vec3(placed->offset_b);
  // A block on the models' bones makes nothing with a null model; one without them needs none.
  program[kBlockAt] &= ~kEftTetherNoBones;
  result_put(run(s, {cmd(6, 0, kImm), owner, imm, 0, imm, model, offset}));
  result_put(result(s));
  program[kBlockAt] |= kEftTetherNoBones;
  result_put(run(s, {cmd(6, 0, kImm), owner, imm, model, imm, 0, offset}));
  result_put(result(s) != 0);
  const uint32_t a = address(t);
  // 9: the extra node 2 of the model with its offset; a null model takes it away.
  result_put(run(s, {cmd(6, 9, kImm), a, imm, model, imm, 2, f32(300), 0, 0}));
  result_put(t->extra_node == bone(2));
  put_vec3(t->extra_offset);
  result_put(run(s, {cmd(6, 9, kImm), a, imm, 0, imm, 2, 0, 0, 0}));
  result_put(t->extra_node == nullptr);
  result_put(run(s, {cmd(6, 10, kImm), a, imm, model, imm, model, 2, 0, 0, 0, 1, 0, 0, f32(100)}));
  result_put(t->end_a == bone(2) && t->end_b == bone(1));
  use_node_states(tether_model, false);
  // 11: the ends from matrices with inline offsets; 12 with offsets from vectors (r3-r5, r6-r8).
  SdkMat4 m1, m2;
  sdk_mat4_identity(&m1);
  sdk_mat4_identity(&m2);
  result_put(run(s, {cmd(6, 11, kImm), a, imm, address(&m1), imm, address(&m2), f32(1), 0, 0, 0, 0, f32(200)}));
  result_put(t->end_a == &m1 && t->end_b == &m2);
  put_vec3(t->offset_b);
  for (int r = 3; r < 9; ++r) s->threads[0]->r[r] = static_cast<int32_t>(f32(static_cast<float>(r)));
  result_put(run(s, {cmd(6, 12, kImm), a, imm, address(&m2), kReg3, imm, address(&m1), kReg6}));
  result_put(t->end_a == &m2 && t->end_b == &m1);
  put_vec3(t->offset_a);
  put_vec3(t->offset_b);
  // Times in frames, sag in hundredths and lag, flags, pass mask, the stage's colour.
  result_put(run(s, {cmd(6, 2, kImm), a, 1, 2, 3}));
  result_put(static_cast<uint32_t>(t->delay));
  result_put(static_cast<uint32_t>(t->life));
  result_put(static_cast<uint32_t>(t->fade_out));
  result_put(run(s, {cmd(6, 5, kImm), a, imm, f32(50), 4}));
  result_put(f32(t->sag));
  result_put(static_cast<uint32_t>(t->lag));
  result_put(run(s, {cmd(6, 6, kImm), a, 0x100}));
  result_put(run(s, {cmd(6, 13, kImm), a, 0x8}));
  result_put(t->flags);
  result_put(run(s, {cmd(6, 7, kImm), a, 0x40}));
  result_put(run(s, {cmd(6, 19, kImm), a, imm, 0x3, imm, 0x40}));
  result_put(run(s, {cmd(6, 18, kImm), a, imm, 0x10, imm, 0x1}));
  result_put(t->pass_mask);
  t->state = 1;
  result_put(run(s, {cmd(6, 17, kImm), a, imm, 0x100, imm, 0x1}));
  result_put(static_cast<uint32_t>(t->state));
  t->colour_a = 0x11223344u;
  t->colour_b = 0x80FFFFFFu;
  result_put(run(s, {cmd(6, 8, kImm), a}));
  const uint32_t stage = EftStageColour(0) & 0x00FFFFFF;
  result_put(t->colour_a == (0x11000000u | stage) && t->colour_b == (0x80000000u | stage));
  // 20 and 21: the kill code in and out; 24, 25 the lagged middle; 15, 16 answer the tether.
  result_put(run(s, {cmd(6, 20, kImm), a, imm, 1010}));
  s->threads[0]->r[3] = 0;
  result_put(run(s, {cmd(6, 21, kImm), a, kReg3}));
  result_put(static_cast<uint32_t>(s->threads[0]->r[3]));
  result_put(run(s, {cmd(6, 24, kImm), a, imm, f32(2.5f)}));
  result_put(run(s, {cmd(6, 25, kImm), a, imm, 7}));
  result_put(f32(t->history[11].x));
  result_put(f32(t->history[11].y));
  s->threads[0]->r[27] = s->threads[0]->r[28] = 0;
  result_put(run(s, {cmd(6, 15, kImm), a, imm, address(&m1)}));
  result_put(t->end_b == &m1 && result(s) == a && static_cast<uint32_t>(s->threads[0]->r[28]) == a);
  s->threads[0]->r[27] = 0;
  result_put(run(s, {cmd(6, 16, kImm), a, imm, 99}));
  result_put(static_cast<uint32_t>(t->delay));
  result_put(result(s) == a);
  result_put(run(s, {cmd(6, 3, kImm), a}));
  result_put(run(s, {cmd(6, 23, kImm), a}));
  result_put(t->flags & 0x60000);
  // A null tether takes the same words and answers nothing.
  s->threads[0]->r[27] = 5;
  result_put(run(s, {cmd(6, 16, kImm), 0, imm, 99}));
  result_put(result(s));
  result_put(run(s, {cmd(6, 10, kImm), 0, imm, model, imm, model, 2, 0, 0, 0, 1, 0, 0, 0}));
}

void weapon_trails(EftScript* s) {
  uint32_t block[62];
  weapon_trail_block(block);
  memcpy(&program[kBlockAt], block, sizeof block);
  const uint32_t owner = address(&tether_owner), model = address(&tether_model.instance), offset = kBlockAt * 4;
  result_put(run(s, {cmd(6, 14, kImm), owner, imm, model, imm, 0, imm, model, offset}));
  result_put(result(s));
  result_put(run(s, {cmd(6, 14, kImm), owner, imm, model, imm, model, imm, model, offset}));
  result_put(result(s) != 0);
}

}  // namespace

void report_tether_commands() {
  const int pools[] = {kEftPoolTether, kEftPoolWeaponTrail};
  uint32_t free_before[2];
  for (int i = 0; i < 2; ++i) free_before[i] = free_items(GameEffects.pools[pools[i]]);
  build_three_node_model(tether_model);
  memset(&tether_owner, 0, sizeof tether_owner);
  tether_owner.model = address(&tether_model.instance);
  EftScript* s = EftScriptStart(1, 0, 0, kList);
  s->program_base = reinterpret_cast<uint8_t*>(program);
  tethers(s);
  weapon_trails(s);
  result_put(run(s, {cmd(6, 26, kImm), 0}));
  result_put((s->flags & kEftFaulted) != 0);
  EftScriptFree(s);
  EftKillAll();
  TaskSendList(kList, kTaskStep, 0);
  for (int i = 0; i < 2; ++i) result_put(free_items(GameEffects.pools[pools[i]]) == free_before[i]);
}

}  // namespace script_test
