// Command 11 from an effect script on the three-node model: the chain band against its spawn
// routine's from the same block (but for the arrays each owns), the root node written into the
// block, the fields read, stored, added and multiplied with the values each refuses, a null
// band taking the same words and an unknown sub-code stopping the instance.
#include "core/base/task.h"
#include "effects/commands/eft_commands.h"
#include "effects/objects/spawn.h"
#include "effects/system/eft_kills.h"
#include "script_program.h"
#include "shared/fighter_object.h"
#include "three_node_model.h"

namespace script_test {
namespace {

constexpr uint32_t kBlockAt = 128, kNodesAt = 160;
constexpr uint32_t imm = kImm << 24;

FIXED_ADDRESS ThreeNodeModel chain_model;
FIXED_ADDRESS FighterObject chain_owner;

uint32_t first_result(EftScript* s) { return static_cast<uint32_t>(s->threads[0]->r[27]); }

// Row 4 (integer fields) or 5 (floats) on field `field` with operation `op` and value `value`.
void field_op(EftScript* s, uint32_t a, uint32_t row, uint32_t field, uint32_t op, uint32_t value) {
  result_put(run(s, {cmd(11, row, kImm), a, imm, value, field, op}));
}

void chain_bands(EftScript* s) {
  const uint32_t block[28] = {0x4 | 0x8000000, 0x80, 0, kList, 0, 0, 0, 0, f32(20.0f), 4, 0, 0, 0, f32(1.0f),
                              0xFF40A0FF, 0xFFFFFFFF, 0, 0, 0, 4, 0, 0, 0, 0, 2, f32(2.0f), 3, 0};
  // Four joints on nodes 1, 2, 0 and 1.
  const uint32_t nodes[16] = {1, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0};
  memcpy(&program[kBlockAt], block, sizeof block);
  memcpy(&program[kNodesAt], nodes, sizeof nodes);
  const uint32_t owner = address(&chain_owner), model = address(&chain_model.instance);
  result_put(run(s, {cmd(11, 0, kImm), owner, imm, model, kBlockAt * 4, kNodesAt * 4}));
  EftChainBand* c = reinterpret_cast<EftChainBand*>(static_cast<uintptr_t>(first_result(s)));
  if (c == nullptr) return;
  const EftChainBand* spawned = EftSpawnChainBand(&chain_owner, &chain_model.instance, &program[kBlockAt], &program[kNodesAt]);
  result_put(spawned != nullptr && memcmp(c, spawned, __builtin_offsetof(EftChainBand, spline_positions)) == 0);
  // 1 writes node 2 into the block's root-node word.
  result_put(run(s, {cmd(11, 1, kImm), owner, imm, model, imm, 2, kBlockAt * 4, kNodesAt * 4}));
  result_put(program[kBlockAt + 4]);
  result_put(first_result(s) != 0);
  const uint32_t a = address(c), last = static_cast<uint32_t>(c->total - 1);
  result_put(last);
  // Life: read, stored; refused once the band ends (state 239).
  field_op(s, a, 4, 0, 0, 0);
  result_put(first_result(s) == static_cast<uint32_t>(c->life));
  field_op(s, a, 4, 0, 1, 50);
  c->state = 239;
  field_op(s, a, 4, 0, 1, 60);
  c->state = 1;
  field_op(s, a, 4, 0, 2, 5);
  field_op(s, a, 4, 0, 3, 2);
  result_put(static_cast<uint32_t>(c->life));
  // The split point only on a textured band and inside 1 .. T - 2.
  c->split = 0;
  field_op(s, a, 4, 1, 1, 2);
  result_put(run(s, {cmd(11, 3, kImm), a, imm, 0x800000, imm, 0x4}));
  field_op(s, a, 4, 1, 1, last);
  field_op(s, a, 4, 1, 1, 2);
  result_put(static_cast<uint32_t>(c->split));
  result_put(c->flags);
  // Taper points: negative is the last point, 0 and past the last refused.
  field_op(s, a, 4, 2, 1, static_cast<uint32_t>(-1));
  result_put(static_cast<uint32_t>(c->taper_first));
  field_op(s, a, 4, 3, 1, 3);
  field_op(s, a, 4, 3, 1, 0);
  field_op(s, a, 4, 3, 1, last + 1);
  result_put(static_cast<uint32_t>(c->taper_last));
  // Floats: the half-width in hundredths stored, added, multiplied and read; a factor; an
  // operation past 3 and a field past 2 do nothing.
  field_op(s, a, 5, 0, 1, f32(30));
  field_op(s, a, 5, 0, 2, f32(10));
  field_op(s, a, 5, 0, 3, f32(200));
  field_op(s, a, 5, 0, 0, 0);
  result_put(first_result(s));
  field_op(s, a, 5, 1, 1, f32(1.5f));
  field_op(s, a, 5, 1, 4, f32(9));
  field_op(s, a, 5, 3, 1, f32(9));
  result_put(f32(c->taper_factor_1));
  result_put(run(s, {cmd(11, 2, kImm), a}));
  result_put(c->flags & 0x20000);
  result_put(run(s, {cmd(11, 4, kImm), 0, imm, 5, 0, 1}));
}

}  // namespace

void report_chain_commands() {
  // Chain bands are tasks of their own with heap arrays: every task ends with the kill-all.
  const uint32_t tasks = TaskCount();
  build_three_node_model(chain_model);
  memset(&chain_owner, 0, sizeof chain_owner);
  chain_owner.model = address(&chain_model.instance);
  EftScript* s = EftScriptStart(1, 0, 0, kList);
  s->program_base = reinterpret_cast<uint8_t*>(program);
  chain_bands(s);
  result_put(run(s, {cmd(11, 6, kImm), 0}));
  result_put((s->flags & kEftFaulted) != 0);
  EftScriptFree(s);
  EftKillAll();
  TaskSendList(kList, kTaskStep, 0);
  result_put(TaskCount() == tasks);
}

}  // namespace script_test
